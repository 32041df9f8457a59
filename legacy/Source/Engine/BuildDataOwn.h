// Inside the build item's class: this edition's items carry the unit-caps family and ship type of
// what they build and its type id, saved, and a subsystem's type, found again after a load.
// No include guard: read once, inside the class.
public:
    // The identifier of the thing built.
    uint32_t thingId() const { return m_typeid; }

    int32_t m_SubSystemType = 3;
    int32_t m_ucFamilyIndex = -1;
    int32_t m_ucShipTypeIndex = -1;
    uint32_t m_typeid = 0;
    // A subsystem's type-string id (0 for a ship); not saved.
    uint32_t m_subSystemTypeId = 0;

public:
