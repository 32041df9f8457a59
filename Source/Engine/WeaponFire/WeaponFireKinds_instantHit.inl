// Inside class InstantHit (WeaponFireKinds.h): what both editions' beams declare alike.
    InstantHit(const char* typeName, Ent* owner, const WeaponTargetInfo& target);
    explicit InstantHit(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "InstantHit"; }
    bool isMoving() const override { return true; }
    bool isRotating() const override { return true; }

    bool update(float dt) override;
    bool hitsEnt(Ent* object, const vector3& position, const vector3& normal) override;
    void PerformCollisionDetection() override;
    bool ShouldIgnore(Ent* object) override;

    struct Entry {
        Ent* object;
        Collision::QV2_Point entry;
        Collision::QV2_Point exit;
    };
    void CollisionResponse(const std::vector<Entry>& entries);

    const WeaponTargetInfo& getTarget() const { return m_target; }
    const vector3& getInaccurateOffset() const { return m_inaccurateOffset; }
    // The drawn length of the beam (its range until something stops it).
    float getBeamLength() const { return m_beamLength; }
