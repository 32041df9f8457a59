// Inside class Bullet (WeaponFireKinds.h): what both editions' bullets declare alike.
    Bullet(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
    explicit Bullet(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Bullet"; }

    bool update(float dt) override;
    void initialize(const WeaponStatic* type) override;
    void PerformCollisionDetection() override;

    // The weapon's miss results where the bullet ends (no object).
    void spawnMissResults(const vector3& position, const vector3& direction);
    void CollisionResponse(Ent* object, const Collision::QV2_Point& point);

    const WeaponTargetInfo& getTarget() const { return m_target; }
    float getSpeed() const { return m_speed; }
