// Inside class AttackStyle (AttackStyle.h), in its public part: what both editions' styles declare
// alike: the style types, the choice of a type, the names scripts see, the formation's lead ship
// and health, the current target's keeping, the draws of stream 8 and the saved record.
    enum AttackStyleType : int32_t {
        JustShoot = 0,
        MoveToTargetAndShoot = 1,
        DogFight = 2,
        CircleStrafe = 3,
        FlyRound = 4,
        FaceTarget = 5,
        Kamikaze = 6,
        AttackRun = 7,
        NoStyle = 8,
    };
    enum BreakStyle : int32_t { StraightAndScatter = 0, ClimbAndPeelOff = 1, BreakImmediately = 2 };
    enum CoordSys : int32_t { TargetPoint = 0, Target = 1, Attacker = 2 };
    static constexpr int32_t kRandomStream = 8;

    // The style type the attacker uses against the target (8: none).
    static int32_t getAttackStyleTypeFor(Ship* attacker, Ent* target);
    static const char* getStringForAttackStyle(int32_t type);
    // The style, action, break style and coordinate-system names as global numbers.
    static void exportAttackStyleEnums(LuaConfig& config);

    // The current target kept when it is in the new selection (which becomes the style's).
    bool handleNewTargets(const Selection& targets);
    Ship* getLeadShip() const;
    Squadron* getSquadron() const;
    float getHealthOfOurShips() const;

    // Validates the current target (re-picking when it went) and measures the range to it.
    const WeaponTargetInfo& GetAndUpdateCurrentTarget();
    void PickFreshTarget();
    Ent* findBestTarget();
    void RepickAttackPointOnTarget();
    void updateCurrentTargetPoint(const vector3& localPoint);
    bool ActionFinished() const;
    // One draw from stream 8, raw and as a unit number.
    static uint32_t draw();
    static float drawUnit();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "AttackStyle"; }
    bool isDeterministic() const override { return true; }
