// Inside class EntRigidBody (EntRigidBody.h), at the end of its public part: what both editions'
// rigid-body objects declare alike, the body's transform (EntRigidBody_body.cpp), the latch and
// the members. It leaves the class's protected part open.
    EntRigidBody* getEntRigidBodyPtr() override { return this; }
    bool HasRigidBody() const override { return true; }
    bool update(float dt) override;

    // Inline: asked many times a tick of every object (the broad phase, avoidance, controllers).
    vector3 getPosition() const override { return m_rigidBody != nullptr ? m_rigidBody->getPosition() : vector3::zero; }
    vector3 getUp() const override { return getCoordSys().GetRow(1); }
    matrix3 getCoordSys() const override;
    quat getCoordSysQuat() const override;
    vector3 getVelocity() const override { return m_rigidBody != nullptr ? m_rigidBody->getVelocity() : vector3::zero; }
    vector3 getAngularVelocity() const override
    {
        return m_rigidBody != nullptr ? m_rigidBody->getAngularVelocity() : vector3::zero;
    }
    vector3 getOldPosition() const override;
    quat getOldCoordSysQuat() const override;
    vector3 getOldVelocity() const override;
    vector3 getOldAngularVelocity() const override;
    void setPosition(const vector3& position) override;
    void setCoordSys(const quat& orientation) override;
    void setCoordSys(const matrix3& orientation) override;
    void setTransform(const vector3& position, const matrix3& orientation) override;
    void setVelocity(const vector3& velocity) override;
    void setAngularVelocity(const vector3& velocity) override;
    // Four draws from stream 7 (direction x, y, z, then speed), whatever the maximum.
    void setRandomAngularVelocity(float maxSpeed) override;
    bool isMoving() const override;
    bool isRotating() const override;
    void RemoveFromSimulation() override;

    vector3 getHeading() const { return getCoordSys().GetRow(2); }
    void fullStop();
    // Adds a force from outside a step: it reaches the body's next step.
    void addForce(const vector3& force);
    // Takes the body out of the physics engine and deletes it; nothing without one.
    void RemoveAllSimData();
    void setLatched(const EntID& target);
    void unSetLatched();
    bool isLatched() const { return m_bLatched; }
    Ent* getWhatWeAreLatchedTo() const { return m_latchedObjectID.getEntPtr(); }
    // Outside code that pushes the body calls it: the orientation is taken afresh at its next
    // reading.
    void invalidateOrientationCache() { cacheFrame = -1; }
    RigidBody* getRigidBody() const { return m_rigidBody; }

protected:
    RigidBody* m_rigidBody = nullptr;
    // Set while a reading of the orientation fills no cache.
    static bool s_cacheFillsHeld;
    mutable matrix3 cachedCoordSys = matrix3::ident;
    mutable int32_t cacheFrame = -1;
    EntID m_latchedObjectID;
    bool m_bLatched = false;
