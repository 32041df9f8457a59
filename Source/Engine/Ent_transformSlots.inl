// Inside class Ent (Ent.h): the tick and transform slots, which both object interfaces hold alike
// and in this order. The base has no transform of its own: zero, identity, or nothing done.
    virtual bool update(float dt);
    virtual void reloadStats();
    virtual vector3 getPosition() const { return vector3::zero; }
    virtual vector3 getUp() const { return vector3::zero; }
    virtual matrix3 getCoordSys() const { return matrix3::zero; }
    virtual quat getCoordSysQuat() const { return quat::identity; }
    virtual vector3 getVelocity() const { return vector3::zero; }
    virtual vector3 getVelocityOfBSPosition(const vector3& bodyPoint) const;
    virtual vector3 getAngularVelocity() const { return vector3::zero; }
    virtual void resetTransform(const vector3& position, const matrix3& orientation);
    virtual void setPosition(const vector3&) {}
    virtual void setCoordSys(const quat&) {}
    virtual void setCoordSys(const matrix3&) {}
    virtual void setTransform(const vector3&, const matrix3&) {}
    virtual void setVelocity(const vector3&) {}
    virtual void setAngularVelocity(const vector3&) {}
    virtual void setRandomAngularVelocity(float) {}
    virtual void changedPosition();
    virtual vector3 getOldPosition() const { return getPosition(); }
    virtual quat getOldCoordSysQuat() const { return getCoordSysQuat(); }
    virtual vector3 getOldVelocity() const { return getVelocity(); }
    virtual vector3 getOldAngularVelocity() const { return getAngularVelocity(); }
