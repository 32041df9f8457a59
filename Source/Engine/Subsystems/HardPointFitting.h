// Inside the hardpoint's class: this edition's fitting. The default subsystem is fitted at start; a
// subsystem that is done is killed (to explode) or deleted; a removal asked for while the fitted
// subsystem's update runs waits until it has returned.
// No include guard: read once, inside the class.
public:
    // Fits the default subsystem.
    void init();
    // Makes a subsystem of the type for the ship's owner and fits it; null (the hardpoint stays
    // free) for id 0 or when none is made.
    SubSystem* createSubSystem(uint32_t id);
    // The fitted subsystem's update; a subsystem that is done is removed (killed when it is to
    // explode, else deleted).
    void update(float dt);
    // With `deleteOnly` deletes the subsystem; otherwise kills it and queues it as a zombie.
    void removeSubSystem(bool deleteOnly);
    // Deletes the subsystem, the ship first taking its collateral damage when asked.
    void destroySubSystem(bool damageShip);

    void postRestore(SaveGameData*) override {}

private:
    // Set while the fitted subsystem's update runs: a removal asked for during it (a recycle that
    // ends) waits until the update has returned.
    bool m_updating = false;
    bool m_removeAfterUpdate = false;
    friend class HardPointSaveAccess;
