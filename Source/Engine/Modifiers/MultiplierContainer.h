// Per-object stat multipliers: for each multiplier type a research (permanent) factor and a
// temporary factor that the modifier effects rebuild every tick. A ship's effective multiplier is
// the product of the two and its squadron's tactics factor; nothing of it is cached.
//
// Every living container is in a class-wide list (construction to destruction). A container whose
// temporary factors changed since the last reset is also in a class-wide list of touched ones, so
// that the tick's reset of all temporary factors visits only those. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"

// The kinds of stat multiplier; names in scripts are the upper-case names below.
enum MultiplierType : int32_t {
    MT_Invalid = 0,
    MAXHEALTH = 1,
    SPEED = 2,
    BUILDSPEED = 3,
    SHIPHOLDREPAIRSPEED = 4,
    HEALTHREGENERATIONRATE = 5,
    WEAPONACCURACY = 6,
    WEAPONDAMAGE = 7,
    SHIELDREGENERATIONRATE = 8,
    MAXSHIELD = 9,
    HYPERSPACERECOVERYTIME = 10,
    HYPERSPACETIME = 11,
    HYPERSPACECOST = 12,
    HYPERSPACEABORTDAMAGE = 13,
    CAPTURE = 14,
    SENSORDISTORTION = 15,
    CLOAKINGTIME = 16,
    CLOAKINGSTRENGTH = 17,
    CLOAKDETECTION = 18,
    MAXSPEED = 19,
    VISUALRANGE = 20,
    PRIMARYSENSORSRANGE = 21,
    SECONDARYSENSORSRANGE = 22,
    DUSTCLOUDSENSITIVITY = 23,
    NEBULASENSITIVITY = 24,
    RESOURCECOLLECTIONRATE = 25,
    RESOURCEDROPOFFRATE = 26,
    RESOURCECAPACITY = 27,
    DEFENSEFIELDTIME = 28,
    CUSTOMCOMMANDTIME = 29,
    ROTATION = 30,
    ROTATIONACCEL = 31,
    ROTATIONBRAKE = 32,
    THRUSTER = 33,
    THRUSTERACCEL = 34,
    THRUSTERBRAKE = 35,
    ENGINEACCEL = 36,
    ENGINEBRAKE = 37,
    WEAPONCONE = 38,
    BULLETSPEED = 39,
    TURRETSPEED = 40,
    DAMAGEAPPLIED = 41,
    ACCURACYAPPLIED = 42,
    FLIGHTPERF = 43,
    EXPIRETIME = 44,
    FIRERATE = 45,
    MT_Count = 46,
};
constexpr int32_t NUM_MultiplierTypes = MT_Count;

// The type whose name equals `name` without regard to case; 0 for any other name.
MultiplierType getMultiplierTypeFromString(const std::string& name);
// The script name of a type ("" for 0 and out-of-range values).
const char* getMultiplierTypeName(int32_t type);

// Where each type's pair lies in a container's table. The factors a flying ship reads every tick
// (its nine flight figures' eleven, then its shield regeneration's two) come first, so that they
// share two cache lines; the rest follow in type order. Only memory is in this order: the saved
// row writes the pairs in type order.
namespace MultiplierLayout {
struct Slots {
    int8_t of[MT_Count];
};
inline constexpr MultiplierType kHotTypes[] = {SPEED,         MAXSPEED,      FLIGHTPERF,    THRUSTER,
                                               THRUSTERACCEL, THRUSTERBRAKE, ROTATION,      ROTATIONACCEL,
                                               ROTATIONBRAKE, ENGINEACCEL,   ENGINEBRAKE,   MAXSHIELD,
                                               SHIELDREGENERATIONRATE};
constexpr Slots MakeSlots()
{
    Slots slots{};
    for (int8_t& slot : slots.of)
        slot = -1;
    int8_t next = 0;
    for (MultiplierType type : kHotTypes)
        slots.of[type] = next++;
    for (int32_t type = 0; type < MT_Count; ++type) {
        if (slots.of[type] < 0)
            slots.of[type] = next++;
    }
    return slots;
}
inline constexpr Slots kSlots = MakeSlots();
}  // namespace MultiplierLayout

class MultiplierContainer : public Saveable {
public:
    MultiplierContainer();
    ~MultiplierContainer() override;
    MultiplierContainer(const MultiplierContainer&) = delete;
    MultiplierContainer& operator=(const MultiplierContainer&) = delete;

    // temporary[t] × value, capped at the type's cap (no lower bound). Types outside 0..45 are
    // ignored.
    void addTemporaryMultiplier(MultiplierType type, float value);
    void setResearchMultiplier(MultiplierType type, float value);
    // Read several times per ship per tick: inline.
    float getResearchMultiplier(MultiplierType type) const { return Valid(type) ? At(type).research : 1.0f; }
    float getTemporaryMultiplier(MultiplierType type) const { return Valid(type) ? At(type).temporary : 1.0f; }
    // Every living container's temporary factors back to 1.
    static void cleanAllTemporaryMultipliers();
    static uint32_t livingCount();

    // The cap of each type: the tuning table "MultiplierCap" (its default 1.5 until it is read).
    static float getCap(MultiplierType type);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "MultiplierContainer"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct MultiplierContainerSaveAccess;
    struct Pair {
        float research;
        float temporary;
    };
    static bool Valid(int32_t type) { return type >= 0 && type < MT_Count; }
    const Pair& At(int32_t type) const { return m_multipliers[MultiplierLayout::kSlots.of[type]]; }

    // The saved row: the pairs in type order, entry by entry as a plain row of 2 x MT_Count floats.
    static bool SaveTable(void* member, SaveGameData* data, SaveType type);
    static bool LoadTable(void* member, SaveGameData* data);

    // Puts the container in the touched list (once).
    void Touch();

    Pair m_multipliers[MT_Count];
    bool m_touched = false;
    MultiplierContainer* m_prevLiving = nullptr;
    MultiplierContainer* m_nextLiving = nullptr;
};
