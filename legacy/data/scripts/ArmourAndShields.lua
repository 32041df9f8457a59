-- How much of a "Bullet" shield's charge a hit drains per point of damage it soaks up, by the
-- weapon's shield word. "None" soaks without draining, "Enhanced" drains twice as fast, and a value
-- below 0 ("Bypass") passes the shield by. A word not listed here counts as "Normal".
WeoponStatic =
{
    None = 0,
    Normal = 1,
    Enhanced = 2,
    Bypass = -1,
}
