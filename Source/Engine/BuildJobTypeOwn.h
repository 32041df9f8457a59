// Inside the build job type's class: this edition's job type knows its build item and whether it
// counts against the owner's supply.
// No include guard: read once, inside the class.
public:
    BuildJobType(BuildData* buildData, int32_t originalCost, QV2_Fixed<10> costPerSecond, bool useUnitCaps)
        : SaveObject(true), originalCost(originalCost), costPerSecond(costPerSecond), buildData(buildData),
          useUnitCaps(useUnitCaps)
    {
    }

    BuildData* buildData = nullptr;  // not owned
    bool useUnitCaps = false;

public:
