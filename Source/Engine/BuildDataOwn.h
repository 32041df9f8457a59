// Inside the build item's class: this edition finds the thing's definition once and keeps it, and
// tells a subsystem apart by its generic type.
// No include guard: read once, inside the class.
public:
    bool allDependenciesMetNoBuild(Ship* ship) { return DependencyData::allDependenciesMet(ship); }
    // The identifier of the thing built.
    uint32_t thingId() const { return m_thingId; }

    int32_t m_SubSystemType = 4;
    // Rebuilt from the name, not saved.
    uint32_t m_thingId = 0;
    EntStatic* m_static = nullptr;
    uint32_t m_genericSubSystemType = 0;

public:
