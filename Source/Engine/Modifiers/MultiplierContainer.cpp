/*
 * Keeps a research and a temporary factor per multiplier type, and resets the temporary ones of
 * all containers in one sweep. Constructor and destructor link each container into a doubly linked
 * list of the living. Whatever may move a temporary factor away from 1 calls Touch first, and
 * cleanAllTemporaryMultipliers visits just the touched ones. In memory the pairs lie in
 * MultiplierLayout's slot order, while saving and loading go in type order, so every access by
 * type goes through kSlots.
 */
#include "Source/Engine/Modifiers/MultiplierContainer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/savestream.h"

namespace {

// Indexed by MultiplierType, so the order must follow the enum. The names must stay upper case,
// since the lookup raises only its input.
const char* const kNames[MT_Count] = {
    "",
    "MAXHEALTH",
    "SPEED",
    "BUILDSPEED",
    "SHIPHOLDREPAIRSPEED",
    "HEALTHREGENERATIONRATE",
    "WEAPONACCURACY",
    "WEAPONDAMAGE",
    "SHIELDREGENERATIONRATE",
    "MAXSHIELD",
    "HYPERSPACERECOVERYTIME",
    "HYPERSPACETIME",
    "HYPERSPACECOST",
    "HYPERSPACEABORTDAMAGE",
    "CAPTURE",
    "SENSORDISTORTION",
    "CLOAKINGTIME",
    "CLOAKINGSTRENGTH",
    "CLOAKDETECTION",
    "MAXSPEED",
    "VISUALRANGE",
    "PRIMARYSENSORSRANGE",
    "SECONDARYSENSORSRANGE",
    "DUSTCLOUDSENSITIVITY",
    "NEBULASENSITIVITY",
    "RESOURCECOLLECTIONRATE",
    "RESOURCEDROPOFFRATE",
    "RESOURCECAPACITY",
    "DEFENSEFIELDTIME",
    "CUSTOMCOMMANDTIME",
    "ROTATION",
    "ROTATIONACCEL",
    "ROTATIONBRAKE",
    "THRUSTER",
    "THRUSTERACCEL",
    "THRUSTERBRAKE",
    "ENGINEACCEL",
    "ENGINEBRAKE",
    "WEAPONCONE",
    "BULLETSPEED",
    "TURRETSPEED",
    "DAMAGEAPPLIED",
    "ACCURACYAPPLIED",
    "FLIGHTPERF",
    "EXPIRETIME",
    "FIRERATE",
};

// The living containers, oldest first.
MultiplierContainer* g_firstLiving = nullptr;
MultiplierContainer* g_lastLiving = nullptr;
uint32_t g_livingCount = 0;
// The containers whose temporary factors may differ from 1, in the order they were touched.
std::vector<MultiplierContainer*> g_touched;

}  // namespace

MultiplierType getMultiplierTypeFromString(const std::string& name)
{
    std::string upper(name);
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Starts at 1, past the empty name of MT_Invalid.
    for (int32_t type = 1; type < MT_Count; ++type) {
        if (upper == kNames[type])
            return static_cast<MultiplierType>(type);
    }
    return MT_Invalid;
}

const char* getMultiplierTypeName(int32_t type) { return type > 0 && type < MT_Count ? kNames[type] : ""; }

struct MultiplierContainerSaveAccess {
    static const SaveData rows[1];
};

constexpr SaveData MultiplierContainerSaveAccess::rows[1] = {
    SaveRow::Custom("m_multipliers", QV_SAVE_OFFSET(MultiplierContainer, m_multipliers), &MultiplierContainer::SaveTable,
                    &MultiplierContainer::LoadTable, SDF_Determ),
};

// Entry by entry, research then temporary, type by type: the bytes of the plain row the table was
// saved as while it lay in type order.
namespace {

// The types whose pairs lie one after another in both orders (type order and the table's), each
// with the first type and its slot: the saved row is put in type order a run at a time.
struct SlotRun {
    int32_t type = 0;
    int32_t slot = 0;
    int32_t count = 0;
};
struct SlotRuns {
    SlotRun runs[MT_Count];
    size_t count = 0;
};
// Extends the last run while both type and slot go up by one, else opens a new run. The 13 hot
// types take slots 0 to 12, so types 0 and 1 lie at 13 and 14 and form the run {0, 13, 2}; type 2
// (SPEED) lies at slot 0 and starts {2, 0, 1}; types 3 to 7 at slots 15 to 19 give {3, 15, 5}.
constexpr SlotRuns MakeSlotRuns()
{
    SlotRuns made;
    for (int32_t type = 0; type < MT_Count; ++type) {
        const int32_t slot = MultiplierLayout::kSlots.of[type];
        if (made.count > 0) {
            SlotRun& last = made.runs[made.count - 1];
            if (last.type + last.count == type && last.slot + last.count == slot) {
                ++last.count;
                continue;
            }
        }
        made.runs[made.count++] = SlotRun{type, slot, 1};
    }
    return made;
}
// Must be a compile-time constant: its count sizes the index sequence in SaveTable.
constexpr SlotRuns kSlotRuns = MakeSlotRuns();

// Copies of a known size, one for each run.
template <class Pair, size_t... I>
void PutInTypeOrder(Pair* ordered, const Pair* table, std::index_sequence<I...>)
{
    ((std::memcpy(ordered + kSlotRuns.runs[I].type, table + kSlotRuns.runs[I].slot,
                  sizeof(Pair) * kSlotRuns.runs[I].count)),
     ...);
}

}  // namespace

// Writes the table in type order whatever the slot order, so kHotTypes can change without changing
// the saved layout. The binary branch gathers all 46 pairs (368 bytes) into a local array for a
// single write.
bool MultiplierContainer::SaveTable(void* member, SaveGameData* data, SaveType)
{
    const Pair* table = static_cast<const Pair*>(member);
    SaveStream& s = *data->getStream();
    if (s.writeMode() != SSWM_HexText) {
        // In binary the entries are their bytes one after another: put in order here, one write.
        static_assert(sizeof(Pair) == 8, "a pair is two floats without padding");
        Pair ordered[MT_Count];
        PutInTypeOrder(ordered, table, std::make_index_sequence<kSlotRuns.count>{});
        s.writeBinaryEntry(ordered, sizeof ordered);
        return true;
    }
    // Hex text is written value by value, two floats per type, instead of as one block.
    for (int32_t type = 0; type < MT_Count; ++type) {
        const Pair& pair = table[MultiplierLayout::kSlots.of[type]];
        s.writeEntry(&pair.research, 4);
        s.writeEntry(&pair.temporary, 4);
    }
    return true;
}

// Reads in the order SaveTable writes, research before temporary for each type, and puts each pair
// straight into its slot.
bool MultiplierContainer::LoadTable(void* member, SaveGameData* data)
{
    Pair* table = static_cast<Pair*>(member);
    SaveStream& s = *data->getStream();
    for (int32_t type = 0; type < MT_Count; ++type) {
        Pair& pair = table[MultiplierLayout::kSlots.of[type]];
        s.readEntry(&pair.research, 4);
        s.readEntry(&pair.temporary, 4);
    }
    return true;
}

// Starts with neutral factors, so the container needs no entry in the touched list, and joins the
// living list at its tail.
MultiplierContainer::MultiplierContainer()
{
    for (Pair& pair : m_multipliers)
        pair = {1.0f, 1.0f};
    m_prevLiving = g_lastLiving;
    if (g_lastLiving != nullptr)
        g_lastLiving->m_nextLiving = this;
    else
        g_firstLiving = this;
    g_lastLiving = this;
    ++g_livingCount;
}

// Unlinks from the living list; a missing neighbour means this was the head or tail, so that
// global moves instead.
MultiplierContainer::~MultiplierContainer()
{
    if (m_prevLiving != nullptr)
        m_prevLiving->m_nextLiving = m_nextLiving;
    else
        g_firstLiving = m_nextLiving;
    if (m_nextLiving != nullptr)
        m_nextLiving->m_prevLiving = m_prevLiving;
    else
        g_lastLiving = m_prevLiving;
    --g_livingCount;
    // Without this the next reset would write through a dangling pointer. Touch adds a container
    // once, so one erase is enough.
    if (m_touched)
        g_touched.erase(std::find(g_touched.begin(), g_touched.end(), this));
}

void MultiplierContainer::Touch()
{
    if (!m_touched) {
        m_touched = true;
        g_touched.push_back(this);
    }
}

void MultiplierContainer::addTemporaryMultiplier(MultiplierType type, float value)
{
    if (!Valid(type))
        return;
    Touch();
    float& temporary = m_multipliers[MultiplierLayout::kSlots.of[type]].temporary;
    temporary = temporary * value;
    const float cap = getCap(type);
    if (temporary > cap)
        temporary = cap;
}

// Stored as given, without a cap. No Touch is needed, because the reset leaves research factors
// alone.
void MultiplierContainer::setResearchMultiplier(MultiplierType type, float value)
{
    if (Valid(type))
        m_multipliers[MultiplierLayout::kSlots.of[type]].research = value;
}

// A container never touched still has every temporary factor at 1.
void MultiplierContainer::cleanAllTemporaryMultipliers()
{
    for (MultiplierContainer* c : g_touched) {
        for (Pair& pair : c->m_multipliers)
            pair.temporary = 1.0f;
        // Must be cleared along with the list: a flag left set would make Touch skip the
        // container, and its later temporary factors would never be reset.
        c->m_touched = false;
    }
    g_touched.clear();
}

uint32_t MultiplierContainer::livingCount() { return g_livingCount; }

// Falls back to 1.5 when there is no tweak object or the type is out of range.
float MultiplierContainer::getCap(MultiplierType type)
{
    const ITweak* tweaks = ITweak::i();
    return tweaks != nullptr && Valid(type) ? tweaks->GetMultiplierCap(type) : 1.5f;
}

bool MultiplierContainer::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MultiplierContainerSaveAccess::rows>(data, "MultiplierContainer", this, type);
}

bool MultiplierContainer::restore(SaveGameData* data)
{
    // The restored temporary factors may be anything.
    Touch();
    return data->readChunks("MultiplierContainer", this, MultiplierContainerSaveAccess::rows);
}
