// Inside the build job type's class: this edition's job type carries the type id and name of what
// it builds and, for a ship, the unit caps it counts against.
// No include guard: read once, inside the class.
public:
    BuildJobType(BuildData* data, int32_t originalCost, const QV2_Fixed<10>& costPerSecond, bool useUnitCaps,
                 int32_t ucFamilyIndex, int32_t ucShipTypeIndex)
        : SaveObject(true), originalCost(originalCost), costPerSecond(costPerSecond),
          typeIdToBuild(data != nullptr ? data->m_typeid : 0),
          entNameToBuild(data != nullptr ? data->m_ThingToBuild : std::string()), m_pBuildData(data),
          m_useUnitCaps(useUnitCaps), m_UCFamilyIndex(ucFamilyIndex), m_UCShipTypeIndex(ucShipTypeIndex)
    {
    }

    uint32_t typeIdToBuild = 0;
    std::string entNameToBuild;
    BuildData* m_pBuildData = nullptr;  // not owned
    bool m_useUnitCaps = false;
    int32_t m_UCFamilyIndex = 0;
    int32_t m_UCShipTypeIndex = 0;

public:
