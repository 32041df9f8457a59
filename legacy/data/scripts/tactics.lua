-- How far each tactic answers an attack: the retaliation level the squadrons' search uses
-- (0 aggressive, 1 defensive, 3 passive: passive squadrons retaliate against nothing).
AgressiveRetaliation = 0
DefensiveRetaliation = 1
PassiveRetaliation = 3
