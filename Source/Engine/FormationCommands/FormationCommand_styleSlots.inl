// Inside FormationCommand: the attack style flying the formation, null when none; the way it wants
// the formation turned; whether one flies it, and its speed factor (1 without).
    virtual AttackStyle* getAttackStyle() const { return nullptr; }
    virtual bool getCommandOrientInfo(vector3& out) const
    {
        (void)out;
        return false;
    }
    bool hasAttackStyle() const { return getAttackStyle() != nullptr; }
    float attackStyleMultiplier() const;
