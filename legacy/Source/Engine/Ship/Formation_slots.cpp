// The legacy formation's pattern and slots: the pattern by name, the greedy slot assignment, the
// slots placed round the body (mirrored, banked and swayed) and the per-slot sway drawn from
// deterministic stream 3.
#include <cmath>
#include <set>

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

Ship* SlotShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

// The pattern flown when the game's data has none at all (not even "delta"): the ships one
// spacing apart in a column behind the first, facing forward. It keeps a formation flying on data
// that lacks its patterns, which have been reported by then.
const FormationPattern& ColumnPattern()
{
    static const FormationPattern column = [] {
        FormationPattern pattern("column");
        constexpr int kSlots = 64;
        for (int k = 0; k < kSlots; ++k)
            pattern.addSlot({vector3(0.0f, 0.0f, -static_cast<float>(k)), vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 1.0f, 0.0f)});
        return pattern;
    }();
    return column;
}

// The ship types whose sway period of 0 or less has been reported (once each).
std::set<std::string>& ReportedSwayTypes()
{
    static std::set<std::string> types;
    return types;
}

// v rotated by the unit quaternion (w; x, y, z): q v q*.
vector3 RotateByQuat(float w, const vector3& axis, const vector3& v)
{
    // t = 2 (axis × v); v' = v + w t + axis × t.
    const vector3 t = cross(axis, v) * 2.0f;
    return v + t * w + cross(axis, t);
}

}  // namespace

const FormationPattern* Formation::lookUpPattern(const std::string& name) const
{
    const FormationPattern* pattern = FormationPatternManager::getInstance()->getPattern(name);
    return pattern != nullptr && pattern->getNumberOfSlots() > 0 ? pattern : nullptr;
}

const char* Formation::firstShipName() const
{
    const Ship* first = m_Ships.count() > 0 ? SlotShip(m_Ships[0]) : nullptr;
    return first != nullptr ? first->getEntName().c_str() : "(none)";
}

void Formation::reportMissingPattern(const std::string& name) const
{
    dbFatalfAux("FormationPatternManager::loadPattern :  Cannot find formation script %s.lua in ship %s! The ship is "
                "probably an old ship that is still referenced in a level. Remove the ship from the level and from "
                "perforce.",
                name.c_str(), firstShipName());
}

void Formation::choosePattern(const std::string& name)
{
    m_patternName = name;
    if (const FormationPattern* pattern = lookUpPattern(name)) {
        m_pattern = pattern;
        return;
    }
    dbTracefAux("Formation: no formation pattern %s (data:scripts\\formations\\%s.lua) for ship %s; the formation "
                "flies another",
                name.c_str(), name.c_str(), firstShipName());
    // A formation that never had one takes "delta", then the built-in column.
    const FormationPattern* delta = name != "delta" ? lookUpPattern("delta") : nullptr;
    m_pattern = delta != nullptr ? delta : &ColumnPattern();
}

bool Formation::setPattern(const std::string& name, bool reassign)
{
    const FormationPattern* pattern = lookUpPattern(name);
    if (pattern == nullptr) {
        // A name the data lacks ends the change: the formation flies, and saves, the pattern it had.
        reportMissingPattern(name);
        return false;
    }
    m_patternName = name;
    m_pattern = pattern;
    reinitialize(reassign);
    return true;
}

float Formation::swayPeriod() const
{
    const Ship* first = m_Ships.count() > 0 ? SlotShip(m_Ships[0]) : nullptr;
    const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
    if (type == nullptr)
        return 0.0f;
    if (!(type->swayUpdateTime > 0.0f)) {
        // The refill adds the period until the slot's time is no longer negative: a period of 0
        // or less never gets there. Such a type sways not at all.
        if (ReportedSwayTypes().insert(first->getEntName()).second)
            dbTracefAux("Formation: ship type %s has swayUpdateTime %g (it must be above 0); its formations do not sway",
                        first->getEntName().c_str(), static_cast<double>(type->swayUpdateTime));
        return 0.0f;
    }
    return type->swayUpdateTime;
}

float Formation::spacing() const
{
    const Ship* first = m_Ships.count() > 0 ? SlotShip(m_Ships[0]) : nullptr;
    const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
    if (first == nullptr)
        return kDefaultSpacing;
    return type != nullptr ? type->formationSpacing : kDefaultSpacing;
}

void Formation::reinitialize(bool reassign)
{
    m_currentReinitializeTime = 0.0f;
    if (m_Ships.count() == 0) {
        m_shipsFormationPosition.clear();
        return;
    }
    const uint32_t slots = m_pattern != nullptr ? m_pattern->getNumberOfSlots() : 0u;
    if (slots != m_offsets.size()) {
        m_offsets.assign(slots, vector3::zero);
        m_newoffsets.assign(slots, vector3::zero);
        m_ups.assign(slots, 0.0f);
        m_newups.assign(slots, 0.0f);
        // The slots' periods staggered evenly over one period.
        const float period = swayPeriod();
        m_time.assign(slots, 0.0f);
        for (uint32_t j = 0; j < slots; ++j)
            m_time[j] = static_cast<float>(j) * (period / static_cast<float>(slots));
    }
    if (reassign) {
        m_shipsFormationPosition.clear();
        std::vector<Ship*> candidates;
        for (Ent* ent : m_Ships) {
            if (Ship* ship = SlotShip(ent))
                candidates.push_back(ship);
        }
        // Greedy in slot order: each slot takes the nearest ship left, the earlier on a tie.
        for (uint32_t k = 0; k < slots && !candidates.empty(); ++k) {
            vector3 at, forward, up;
            transformFormationSlot(static_cast<int>(k), at, forward, up);
            size_t best = 0;
            float bestDistance = (candidates[0]->getPosition() - at).lengthSquared();
            for (size_t i = 1; i < candidates.size(); ++i) {
                const float distance = (candidates[i]->getPosition() - at).lengthSquared();
                if (distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            m_shipsFormationPosition.push_back(candidates[best]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    determineProperties();
}

void Formation::transformLocalFormationSlot(int k, vector3& position) const
{
    if (m_pattern == nullptr || k < 0 || static_cast<uint32_t>(k) >= m_pattern->getNumberOfSlots()) {
        position = vector3::zero;
        return;
    }
    position = m_pattern->getSlot(static_cast<unsigned>(k)).position * spacing();
}

void Formation::transformFormationSlot(int k, vector3& position, vector3& forward, vector3& up) const
{
    const matrix3 frame = getCoordSys();
    const vector3 origin = getPosition();
    if (m_pattern == nullptr || k < 0 || static_cast<uint32_t>(k) >= m_pattern->getNumberOfSlots()) {
        position = origin;
        forward = frame.GetRow(2);
        up = frame.GetRow(1);
        return;
    }
    const FormationPattern::FormationSlot& slot = m_pattern->getSlot(static_cast<unsigned>(k));
    const float s = spacing();
    const vector3 r0 = frame.GetRow(0), r1 = frame.GetRow(1), r2 = frame.GetRow(2);
    const float x = m_inverted ? -slot.position.x : slot.position.x;
    position = origin + r0 * (x * s) + r1 * (slot.position.y * s) + r2 * (slot.position.z * s);
    forward = r0 * slot.forward.x + r1 * slot.forward.y + r2 * slot.forward.z;
    const vector3 worldUp = r0 * slot.up.x + r1 * slot.up.y + r2 * slot.up.z;
    up = worldUp;
    // Banking into the turn towards the controller's goal.
    vector3 toGoal = vector3::zero;
    if (m_controller != nullptr && m_controller->m_newGoal && m_controller->m_enforceMaximumAngles)
        toGoal = m_controller->m_goal.getPosition() - origin;
    const float g = toGoal.length();
    if (g > 1.0f && m_controller != nullptr) {
        const vector3 d = toGoal * (1.0f / g);
        const vector3 w = cross(slot.forward, slot.up);
        const vector3 side = r0 * w.x + r1 * w.y + r2 * w.z;
        const float amount = m_controller->m_maxBankingAmount;
        const float stop = m_controller->m_maxStopDistance;
        const float across = dot(side, d);
        float angle = dot(forward, d) >= 0.0f ? amount * across : (across >= 0.0f ? amount : -amount);
        if (g < stop)
            angle *= g / stop;
        if (angle != 0.0f)
            up = RotateByQuat(std::cos(angle * 0.5f), forward * std::sin(angle * 0.5f), worldUp);
    }
    // Sway: the offset, and a roll about the forward axis.
    position += getSwayOffset(static_cast<unsigned>(k)) * m_swayFactor;
    const vector3 v = cross(up, forward);
    const float vLength = v.length();
    const float roll = getSwayRotateFactor(static_cast<unsigned>(k)) * m_swayFactor;
    up -= (vLength != 0.0f ? v * (1.0f / vLength) : vector3(0.0f, 0.0f, 1.0f)) * roll;
    const float upLength = up.length();
    up = upLength != 0.0f ? up * (1.0f / upLength) : vector3(0.0f, 0.0f, 1.0f);
}

namespace {

// How far slot k is through its sway period (0 at its start... 1 when it has just been refilled).
float SwayProgress(float timeLeft, float period) { return period != 0.0f ? timeLeft / period : 0.0f; }

}  // namespace

vector3 Formation::getSwayOffset(unsigned k) const
{
    if (k >= m_time.size() || k >= m_offsets.size() || k >= m_newoffsets.size())
        return vector3::zero;
    const float a = SwayProgress(m_time[k], swayPeriod());
    return m_newoffsets[k] * (1.0f - a) + m_offsets[k] * a;
}

float Formation::getSwayRotateFactor(unsigned k) const
{
    if (k >= m_time.size() || k >= m_ups.size() || k >= m_newups.size())
        return 0.0f;
    const float a = SwayProgress(m_time[k], swayPeriod());
    return m_newups[k] * (1.0f - a) + m_ups[k] * a;
}

void Formation::updateSwayOffset(unsigned k)
{
    if (k >= m_time.size() || k >= m_offsets.size() || k >= m_newoffsets.size() || k >= m_ups.size() ||
        k >= m_newups.size())
        return;
    m_time[k] -= universe != nullptr ? universe->getTimeDelta() : 0.1f;
    const Ship* first = m_Ships.count() > 0 ? SlotShip(m_Ships[0]) : nullptr;
    const ShipStatic* type = first != nullptr ? first->getShipStatic() : nullptr;
    if (type == nullptr || randomStreams == nullptr)
        return;
    const float period = swayPeriod();
    if (period <= 0.0f) {
        // No sway: the offsets stay zero, and the time no longer runs down.
        m_time[k] = 0.0f;
        m_offsets[k] = m_newoffsets[k] = vector3::zero;
        m_ups[k] = m_newups[k] = 0.0f;
        return;
    }
    RandomStream& stream = randomStreams->stream(3);
    while (m_time[k] < 0.0f) {
        m_time[k] += period;
        m_offsets[k] = m_newoffsets[k];
        const float ux = static_cast<float>(stream.hashRandom()) * (1.0f / 4294967296.0f);
        const float uy = static_cast<float>(stream.hashRandom()) * (1.0f / 4294967296.0f);
        const float uz = static_cast<float>(stream.hashRandom()) * (1.0f / 4294967296.0f);
        m_newoffsets[k] = vector3((ux - 0.5f) * type->swayOffsetRandomX, (uy - 0.5f) * type->swayOffsetRandomY,
                                  (uz - 0.5f) * type->swayOffsetRandomZ);
        m_ups[k] = m_newups[k];
        m_newups[k] = type->swayOffsetRandomX != 0.0f ? (m_newoffsets[k].x - m_offsets[k].x) * type->swayRotateFactor /
                                                            type->swayOffsetRandomX
                                                      : 0.0f;
    }
}
