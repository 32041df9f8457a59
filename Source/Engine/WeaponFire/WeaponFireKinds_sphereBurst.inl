// Inside class SphereBurst (WeaponFireKinds.h): what both editions' sphere bursts declare alike.
    SphereBurst(const char* typeName, Ent* owner);
    explicit SphereBurst(SaveGameData* data);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "SphereBurst"; }

    bool update(float dt) override;
    bool hitsEnt(Ent* object, const vector3& position, const vector3& normal) override;
    void PerformCollisionDetection() override;
    bool ShouldIgnore(Ent* object) override;
    void setRadius(float radius) { m_radius = radius; }
    // The ids of the objects already hit.
    const std::vector<uint32_t>& getHitEnts() const { return m_hitEnts; }
