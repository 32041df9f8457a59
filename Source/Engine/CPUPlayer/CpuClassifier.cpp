/*
 * Keeps lists of object type ids under 32 numbered classes, and tables of demand per type id. The
 * CpuClassifier constructor publishes the class numbers and member functions to the player's Lua
 * state, so scripts can fill the lists and query them. The queries go through members(), which
 * turns a bad class number into an empty list, and the squadron totals are summed over the ids
 * found there. DemandSys stands apart from the classes: callers add or set demand, and findhighest
 * draws one id at random from those near the top.
 */
#include "Source/Engine/CPUPlayer/CpuClassifier.h"

#include <utility>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Qv2Identify.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Shared by all classifiers and 0 until the first one is constructed; each later constructor looks
// the ids up again.
uint32_t CpuClassifier::s_ald_battlecruiser_id = 0;
uint32_t CpuClassifier::s_mth_battlecruiser_id = 0;
uint32_t CpuClassifier::s_hyperspace_id = 0;

namespace {

// Indexed by the Class value, so the order must match the enum; the constructor reads up to and
// including eMaxCount.
const char* const kClassNames[] = {"eMotherShip", "eCollector", "eRefinery", "eBuilder", "eScout", "eDropOff",
                                   "eFighter", "eFrigate", "eCorvette", "eCapital", "eAntiFighter", "eAntiCorvette",
                                   "eAntiFrigate", "ePlatform", "eNonThreat", "eSalvageDropOff", "eHyperspaceGate",
                                   "eCapture", "eShield", "eSubSystemAttackers", "eNonCriticalSubSys",
                                   "eGoodRepairAttackers", "eMaxCount"};

bool ValidClass(int32_t cls) { return cls >= 0 && cls < CpuClassifier::kClassCount; }

// members() and className() return these by reference for a bad class, so they have to outlive the
// call.
const std::vector<uint32_t> kNoMembers;
const std::string kNoName;

}  // namespace

// Copies the player and proxy pointers out of common, so both, and the Lua state, must be set
// there first; a later change in common does not reach this object.
CpuClassifier::CpuClassifier(CpuCommon& common)
    : m_classes(kClassCount), m_player(common.player), m_proxy(common.simProxy)
{
    s_ald_battlecruiser_id = Qv2Identify::GetEntStaticId("ALD_BATTLECRUISER");
    s_mth_battlecruiser_id = Qv2Identify::GetEntStaticId("MTH_BATTLECRUISER");
    s_hyperspace_id = Qv2Identify::GetEntStaticId("HYPERSPACE");
    LuaConfig* lua = common.lua;
    for (int32_t i = 0; i < eMaxCount + 1; ++i)
        lua->SetNumber(kClassNames[i], i);
    // eMaxCount is 22 and eMaxUserCount 32, which leaves scripts the numbers 22 to 31 for classes
    // of their own.
    lua->SetNumber("eMaxUserCount", kClassCount);
    using LuaBinding::Bind;
    m_bindings.push_back(Bind(lua, "AddToClass", "AddToClass(typeId, class)", this, &CpuClassifier::AddToClass));
    m_bindings.push_back(Bind(lua, "AddClassName", "AddClassName(class, name)", this, &CpuClassifier::AddClassName));
    m_bindings.push_back(Bind(lua, "isOfClass", "isOfClass(typeId, class)", this, &CpuClassifier::isOfClass));
    m_bindings.push_back(Bind(lua, "classSize", "classSize(class)", this, &CpuClassifier::classSize));
    m_bindings.push_back(Bind(lua, "classAt", "classAt(class, position)", this, &CpuClassifier::classAt));
    m_bindings.push_back(
        Bind(lua, "numActiveOfClass", "numActiveOfClass(player, class)", this, &CpuClassifier::numActiveOfClass));
    m_bindings.push_back(Bind(lua, "numQueueOfClass", "numQueueOfClass(class)", this, &CpuClassifier::numQueueOfClass));
}

CpuClassifier::~CpuClassifier()
{
    // Drops the bindings last first; a vector's own destructor does not promise that order.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

// Duplicates are kept: a type added twice raises classSize by 2, and its squadrons count twice in
// the totals.
void CpuClassifier::AddToClass(uint32_t type, int32_t cls)
{
    if (ValidClass(cls))
        m_classes[static_cast<size_t>(cls)].ids.push_back(type);
}

void CpuClassifier::AddClassName(int32_t cls, const char* name)
{
    if (ValidClass(cls) && name != nullptr)
        m_classes[static_cast<size_t>(cls)].name = name;
}

const std::vector<uint32_t>& CpuClassifier::members(int32_t cls) const
{
    return ValidClass(cls) ? m_classes[static_cast<size_t>(cls)].ids : kNoMembers;
}

const std::string& CpuClassifier::className(int32_t cls) const
{
    return ValidClass(cls) ? m_classes[static_cast<size_t>(cls)].name : kNoName;
}

bool CpuClassifier::isOfClass(uint32_t type, int32_t cls) const
{
    for (uint32_t id : members(cls)) {
        if (id == type)
            return true;
    }
    return false;
}

uint32_t CpuClassifier::classSize(int32_t cls) const { return static_cast<uint32_t>(members(cls).size()); }

uint32_t CpuClassifier::classAt(int32_t cls, int32_t position) const
{
    const std::vector<uint32_t>& ids = members(cls);
    if (position < 0 || static_cast<size_t>(position) >= ids.size())
        return 0;
    return ids[static_cast<size_t>(position)];
}

uint32_t CpuClassifier::numActiveOfClass(int32_t player, int32_t cls) const
{
    if (player < 0)
        return 0;
    uint32_t count = 0;
    for (uint32_t id : members(cls))
        count += CpuSquadronsActive(player, id);
    return count;
}

uint32_t CpuClassifier::numQueueOfClass(int32_t cls) const
{
    if (m_player == nullptr || m_proxy == nullptr)
        return 0;
    uint32_t count = 0;
    for (uint32_t id : members(cls))
        count += m_proxy->NumSquadrons(id) + m_proxy->NumSquadronsQ(id);
    return count;
}

// The first add starts from 0, not from the -1000 that get reports for an absent id: add(7, 2) and
// then add(7, 3) leave 5.
void DemandSys::add(uint32_t id, float value)
{
    const auto found = m_demand.find(id);
    if (found == m_demand.end())
        m_demand.emplace(id, value);
    else
        found->second += value;
}

float DemandSys::get(uint32_t id) const
{
    const auto found = m_demand.find(id);
    return found != m_demand.end() ? found->second : -1000.0f;
}

uint32_t DemandSys::findhighest(Filter filter, void* context, float& highest) const
{
    if (m_demand.empty())
        return 0;
    std::vector<std::pair<uint32_t, float>> pairs;
    for (const auto& [id, demand] : m_demand) {
        // Negative demand rules an id out before the filter is asked.
        if (demand >= 0.0f && (filter == nullptr || filter(context, id)))
            pairs.emplace_back(id, demand);
    }
    if (pairs.empty())
        return 0;
    VRK::StdLib::Sort::sort(pairs.begin(), pairs.end(),
                            [](const std::pair<uint32_t, float>& a, const std::pair<uint32_t, float>& b) {
                                return a.second > b.second;
                            });
    highest = pairs.front().second;
    // With demands 5, 4.5 and 3 and a range of 1 the bound is 4, so count becomes 2 and one of the
    // first two is drawn.
    const float bound = highest - m_range;
    uint32_t count = 0;
    while (count < pairs.size() && pairs[count].second >= bound)
        ++count;
    // A negative range puts the bound above the highest demand; without this check the modulo
    // below would divide by zero.
    if (count == 0)
        return 0;
    // A number is drawn even for a single candidate, so every successful pick advances the stream.
    return pairs[CpuRandom() % count].first;
}
