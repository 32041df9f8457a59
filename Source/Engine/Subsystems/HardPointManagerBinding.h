// Inside the hardpoint manager's class: this edition's binding to its ship and what a load gives
// back (statics again by index, then the hardpoints left without one deleted).
// No include guard: read once, inside the class.
public:
    void bind(Ship* ship) { m_ship = ship; }
    // Hardpoint i gets static hardpoint i of the ship's type (none when the type has fewer).
    void postRestore(SaveGameData* data) override;
    // Deletes the hardpoints left without static data, keeping the order of the rest, and fits the
    // loaded subsystems to the others again.
    void postPostRestoreCleanup();

private:
    void updateHardPointStatics();
