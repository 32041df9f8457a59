// Inside class Ent (Ent.h), in its public part: what every object declares alike whichever
// interface it has, the reasons of death and the flag, health, geometry and identity members that
// are no slots. The flag words' bits are the class's own enums.

    // Why an object died. Ships give 3 a meaning of their own; other values pass through.
    enum ReasonDied : int32_t {
        RD_None = 0,
        RD_Damage = 1,
        RD_Scuttle = 2,
        RD_ShipSpecial = 3,
        RD_KilledWithCarrier = 4,
        RD_ScriptGroupKill = 5,
    };

    // Flags.
    uint32_t getDeterministicFlags() const { return m_deterministicFlags; }
    uint32_t getLocalFlags() const { return m_localFlags; }
    bool isDead() const { return (m_deterministicFlags & DF_Dead) != 0; }
    bool isZombie() const { return (m_deterministicFlags & DF_Zombie) != 0; }
    bool isNewborn() const { return (m_deterministicFlags & DF_Newborn) != 0; }
    bool isSleeping() const { return (m_deterministicFlags & DF_Sleeping) != 0; }
    bool isInvincible() const { return (m_deterministicFlags & DF_Invincible) != 0; }
    bool isInHyperspace() const { return (m_deterministicFlags & DF_InHyperspace) != 0; }
    void setNewborn(bool on) { SetBits(m_deterministicFlags, DF_Newborn, on); }
    void setInvincible(bool on) { SetBits(m_deterministicFlags, DF_Invincible, on); }
    void setNISShip(bool on) { SetBits(m_deterministicFlags, DF_NIS, on); }
    void setSelected(bool on) { SetBits(m_localFlags, LF_Selected, on); }
    void setHidden(bool on) { SetBits(m_localFlags, LF_Hidden, on); }
    bool isSelected() const { return (m_localFlags & LF_Selected) != 0; }
    void setLocalFlag(uint32_t bits, bool on) { SetBits(m_localFlags, bits, on); }
    bool isLocalFlagSet(uint32_t bits) const { return (m_localFlags & bits) != 0; }
    void setScriptFlag(uint32_t bits, bool on) { SetBits(m_scriptingFlags, bits, on); }
    bool isScriptFlagSet(uint32_t bits) const { return (m_scriptingFlags & bits) != 0; }

    // Health and death.
    float getCurrentHealth() const { return m_currentHealth; }
    void setCurrentHealth(float health);
    void forceCurrentHealthTo(float health);
    void enforceHealthBounds();
    void regenerateHealth(float dt);
    bool kill();
    void makeZombie();

    // Geometry, the broad phase and identity.
    void CreateCollisionProxies();
    void DestroyCollisionProxies();
    void jumpedPosition() { changedPosition(); }
    void staticInit();
    // The object itself when it is a ship, else null.
    Ship* getShipPtr();
    EntType getEntType() const { return m_entType; }
    const std::string& getEntName() const { return m_entName; }
    const EntID& getEntID() const { return m_entID; }
    uint32_t getID() const { return m_entID.getID(); }
    EntStatic* getStatic() const { return m_static; }
    float getDistanceToCamera() const { return m_distanceToCamera; }
    void setDistanceToCamera(float distance) { m_distanceToCamera = distance; }
    const Collision::AABB& getBox() const { return box; }
    const Collision::Sphere& getBoundingSphere() const { return boundingSphere; }
    Collision::Proxy* getCollisionProxy() const { return collisionProxy; }
    Collision::Proxy* getAvoidanceProxy() const { return avoidanceProxy; }
