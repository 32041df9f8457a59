// The legacy objects' stat multipliers: per multiplier type a permanent (research) factor and a
// temporary factor that the tick rebuilds from nothing; a stat is its static value times the pair's
// product. 29 pairs in type order, saved as they lie (29 x 8 bytes). Every living container is in
// one class-wide list, oldest first, so that the tick's reset reaches them all. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"

// The legacy multiplier types, as scripts name them (upper case).
enum MultiplierType : int32_t {
    MT_Invalid = 0,
    MAXHEALTH = 1, SPEED, BUILDSPEED, SHIPHOLDREPAIRSPEED, HEALTHREGENERATIONRATE, WEAPONACCURACY,
    WEAPONDAMAGE, SHIELDREGENERATIONRATE, MAXSHIELD, HYPERSPACERECOVERYTIME, HYPERSPACETIME,
    HYPERSPACECOST, HYPERSPACEABORTDAMAGE, CAPTURE, SENSORDISTORTION, CLOAKINGTIME, CLOAKINGSTRENGTH,
    CLOAKDETECTION, MAXSPEED, VISUALRANGE, PRIMARYSENSORSRANGE, SECONDARYSENSORSRANGE,
    DUSTCLOUDSENSITIVITY, NEBULASENSITIVITY, RESOURCECOLLECTIONRATE, RESOURCEDROPOFFRATE,
    RESOURCECAPACITY, DEFENSEFIELDTIME,
    MT_Count,
};
constexpr int32_t NUM_MultiplierTypes = MT_Count;
static_assert(DEFENSEFIELDTIME == 28 && NUM_MultiplierTypes == 29, "the legacy types run 1 to 28");

// Both in MultiplierTypes.cpp. The name is upper-cased, then compared; 0 for any other text.
MultiplierType getMultiplierTypeFromString(const std::string& name);
// The script name of a type ("" for 0 and values outside 1 to 28).
const char* getMultiplierTypeName(int32_t type);

class MultiplierContainer : public Saveable {
public:
    MultiplierContainer();
    ~MultiplierContainer() override;
    MultiplierContainer(const MultiplierContainer&) = delete;
    MultiplierContainer& operator=(const MultiplierContainer&) = delete;

    // The temporary factor times `factor`, lowered to the type's cap when above it. Types outside
    // 0 to 28 change nothing.
    void addTemporaryMultiplier(MultiplierType type, float factor);
    void setResearchMultiplier(MultiplierType type, float factor);
    float getResearchMultiplier(MultiplierType type) const { return Valid(type) ? m_multipliers[type].permanent : 1.0f; }
    float getTemporaryMultiplier(MultiplierType type) const { return Valid(type) ? m_multipliers[type].temporary : 1.0f; }
    // M(T): the product of the pair (1 for types outside 0 to 28).
    float getMultiplier(MultiplierType type) const
    {
        return Valid(type) ? m_multipliers[type].permanent * m_multipliers[type].temporary : 1.0f;
    }
    // Every living container's temporary factors back to 1.
    static void cleanAllTemporaryMultipliers();
    static uint32_t livingCount();
    // The cap of a type's temporary factor, from the tuning record's "MultiplierCap" (1.5 without
    // a record; MultiplierContainer_cap.cpp). The rest of the class is in MultiplierPairs.cpp.
    static float getCap(MultiplierType type);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "MultiplierContainer"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct MultiplierContainerRows;
    struct Pair {
        float permanent;
        float temporary;
    };
    static bool Valid(int32_t type) { return type >= 0 && type < MT_Count; }

    Pair m_multipliers[MT_Count];
    MultiplierContainer* m_prevLiving = nullptr;
    MultiplierContainer* m_nextLiving = nullptr;
};
