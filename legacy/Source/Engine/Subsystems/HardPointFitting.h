// Inside the legacy hardpoint's class: it makes the subsystem, runs its update and deletes it once
// the update answers true. Its saved record is the subsystem's handle alone; its static and
// manager are given again after a load.
// No include guard: read once, inside the class.
public:
    // Fits the default subsystem of its static, if it names one.
    void init();
    // Makes a subsystem of the type for the owner of the manager's ship, fits it and deploys it.
    // Null (the hardpoint stays free, nothing made) for a type the identifiers do not know, one
    // without a mesh file (reported, naming it) or a subsystem or hardpoint of no type (reported,
    // naming the type and the ship).
    SubSystem* addSubSystem(uint32_t staticId);
    // With a fitted subsystem: the ship first takes the subsystem's collateral damage when asked,
    // then the subsystem is deleted.
    void destroySubSystem(bool damageShip);
    // Deletes the fitted subsystem, if any.
    void removeSubSystem();
    // The fitted subsystem's update; deleted when it answers true.
    void update(float dt);

    void postRestore() override {}

private:
    friend struct HardPointSaveAccess;
