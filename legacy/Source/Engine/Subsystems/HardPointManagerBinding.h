// Inside the legacy hardpoint manager's class: embedded in the ship and saved with it (the count
// of hardpoints, then each hardpoint's record); binding to the ship and a load give the hardpoints
// this manager and their statics of the ship's type again.
// No include guard: read once, inside the class.
public:
    // The ship; the hardpoints take this manager and their statics of the ship's type again (a
    // loaded ship binds it once it knows its type).
    void bind(Ship* ship);
    // Hardpoint i takes static hardpoint i of the ship's type again (none when the type has
    // fewer) and this manager.
    void postRestore() override;

private:
    friend struct HardPointManagerSaveAccess;
    void updateHardPointStatics();
