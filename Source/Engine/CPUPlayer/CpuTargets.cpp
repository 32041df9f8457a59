/*
 * Keeps lists of targets, each a fixed position or a squadron, and measures the friendly and enemy
 * strength around them. Each target owns an area that gathers the squadrons within its radius, and
 * Analyze turns that into values and an advantage. A target is analysed once per round: removedead
 * opens the next round by clearing the mark, so it has to run between two analyses. The list owns
 * its targets through plain pointers, so each removal deletes the target and pointers held
 * elsewhere go stale; ids are the lasting way to refer to one. Saving and restoring must keep the
 * same field order.
 */
#include "Source/Engine/CPUPlayer/CpuTargets.h"

#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/savestream.h"

namespace {

// Also the type of squadrons that fit no class and of everything when there is no classifier.
constexpr int32_t kPositionalType = 3;

// Squared, as distances are only compared with each other and the root would not change the order.
float TargetDistanceSquared(const vector3& a, const vector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

}  // namespace

BaseTarget::BaseTarget(uint32_t id, const vector3& position, int32_t priority, int32_t type, float radius, float memory)
    : m_area(std::make_unique<CpuBlob>(position, radius)), m_positional(true), m_position(position), m_radius(radius),
      m_priority(priority), m_type(type), m_id(id), m_memory(memory)
{
}

// The squadron must not be null, since its position is read at once to place the area.
BaseTarget::BaseTarget(uint32_t id, Squadron* squadron, int32_t priority, int32_t type, float radius, float memory)
    : m_area(std::make_unique<CpuBlob>(squadron->getPositionDtrm(), radius)), m_radius(radius), m_priority(priority),
      m_type(type), m_id(id), m_memory(memory)
{
    m_squadrons.push_back(squadron, false);
}

// A failed read shows only in readOk, which the caller must check first. A squadron that no longer
// exists is not a failure: the target then reads well but has neither squadron nor area.
BaseTarget::BaseTarget(SaveStream* stream)
{
    uint32_t id = 0, priority = 0, positional = 0;
    float memory = 0.0f, radius = 0.0f;
    // The order mirrors save(), and reading stops at the first failure, leaving the remaining
    // fields zero.
    m_readOk = stream->Read(id) && stream->Read(priority) && stream->Read(memory) && stream->Read(radius) &&
               stream->Read(positional) && !stream->overran();
    m_id = id;
    m_priority = static_cast<int32_t>(priority);
    m_memory = memory;
    m_radius = radius;
    m_positional = positional != 0;
    if (!m_readOk)
        return;
    if (m_positional) {
        m_readOk = stream->Read(m_position) && !stream->overran();
        if (m_readOk)
            m_area = std::make_unique<CpuBlob>(m_position, m_radius);
        return;
    }
    uint32_t squadronId = 0;
    m_readOk = stream->Read(squadronId) && !stream->overran();
    Squadron* squadron = (m_readOk && squadronId != 0 && universe != nullptr) ? universe->findSquadron(squadronId) : nullptr;
    if (squadron != nullptr) {
        m_squadrons.push_back(squadron, false);
        m_area = std::make_unique<CpuBlob>(squadron->getPositionDtrm(), m_radius);
    }
}

Squadron* BaseTarget::firstSquadron() const { return m_squadrons.empty() ? nullptr : *m_squadrons.begin(); }

vector3 BaseTarget::getPosition() const
{
    if (m_positional)
        return m_position;
    const Squadron* squadron = firstSquadron();
    // Read afresh on each call because squadrons move.
    return squadron != nullptr ? squadron->getPositionDtrm() : m_position;
}

void BaseTarget::setRadius(float radius)
{
    m_radius = radius;
    // The area keeps its own copy of the radius, so both must change together.
    if (m_area != nullptr)
        m_area->m_radius = radius;
}

void BaseTarget::Analyze(const Player* player)
{
    if (m_analysed)
        return;
    // Marked before the checks below, so a target that can't be measured is not tried again this
    // round either.
    m_analysed = true;
    // A squadron target whose squadron is gone waits for the next removedead.
    if (m_area == nullptr || (!m_positional && firstSquadron() == nullptr))
        return;
    // The area stays where it was last put, so it has to follow the squadron before members are
    // gathered.
    if (!m_positional)
        m_area->m_position = firstSquadron()->getPositionDtrm();
    m_area->Clear();
    m_area->AddSquadrons(player, true);
    m_area->Analyze();
    m_friendlyValue = m_area->m_memberCounter;
    const float now = universe != nullptr ? universe->getTotalTime() : 0.0f;
    // Enemies out of sight are remembered for a while. With a memory of 30 and a last sighting at
    // 100, the enemy value and advantage stand at 129 and are cleared at 130. Until then only the
    // friendly value is renewed, so the advantage still reflects the last sighting.
    if (CounterThreat(m_area->m_enemyCounter) > 0) {
        m_lastSeen = now;
        m_enemyValue = m_area->m_enemyCounter;
        m_advantage = CounterAdvantage(m_enemyValue, m_friendlyValue);
    } else if (now - m_lastSeen >= m_memory) {
        m_enemyValue = CounterValue();
        m_advantage = kNoEnemy;
    }
}

// The type is not written; restore works it out again. A missing squadron is saved as id 0, which
// the reader takes as none.
void BaseTarget::save(SaveStream* stream) const
{
    stream->Write(m_id);
    stream->Write(static_cast<uint32_t>(m_priority));
    stream->Write(m_memory);
    stream->Write(m_radius);
    stream->Write(static_cast<uint32_t>(m_positional ? 1 : 0));
    if (m_positional) {
        stream->Write(m_position);
    } else {
        const Squadron* squadron = firstSquadron();
        stream->Write(squadron != nullptr ? squadron->m_id : 0u);
    }
}

uint32_t TargetList::push_back(Squadron* squadron, int32_t priority, float radius, int32_t type, float memory)
{
    if (squadron == nullptr)
        return 0;
    // A squadron is listed once: adding it again renews priority and radius and returns the old
    // id, but type and memory stay as first given.
    if (BaseTarget* existing = find(squadron)) {
        existing->m_priority = priority;
        existing->setRadius(radius);
        return existing->m_id;
    }
    const uint32_t id = m_nextId++;
    m_targets.push_back(new BaseTarget(id, squadron, priority, type, radius, memory));
    return id;
}

// Positions are not compared, so adding the same point twice makes two targets.
uint32_t TargetList::push_back(const vector3& position, int32_t priority, float radius, int32_t type, float memory)
{
    const uint32_t id = m_nextId++;
    m_targets.push_back(new BaseTarget(id, position, priority, type, radius, memory));
    return id;
}

BaseTarget* TargetList::find(uint32_t id) const
{
    for (BaseTarget* target : m_targets) {
        if (target->m_id == id)
            return target;
    }
    return nullptr;
}

BaseTarget* TargetList::find(const Squadron* squadron) const
{
    for (BaseTarget* target : m_targets) {
        if (!target->m_positional && target->firstSquadron() == squadron)
            return target;
    }
    return nullptr;
}

// Compares addresses without reading through the argument, so a pointer to a deleted target may be
// asked about, though a new target at the same address would match.
bool TargetList::exist(const BaseTarget* target) const
{
    for (const BaseTarget* t : m_targets) {
        if (t == target)
            return true;
    }
    return false;
}

void TargetList::change_priority(int32_t type, int32_t priority)
{
    for (BaseTarget* target : m_targets) {
        if (target->m_type == type)
            target->m_priority = priority;
    }
}

// The last target fills the gap, so order is not kept: removing index 1 from A, B, C, D leaves A,
// D, C.
void TargetList::removeAt(size_t index)
{
    delete m_targets[index];
    m_targets[index] = m_targets.back();
    m_targets.pop_back();
}

void TargetList::remove(uint32_t id)
{
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i]->m_id == id) {
            removeAt(i);
            return;
        }
    }
}

void TargetList::remove(const Squadron* squadron)
{
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (!m_targets[i]->m_positional && m_targets[i]->firstSquadron() == squadron) {
            removeAt(i);
            return;
        }
    }
}

void TargetList::removedead()
{
    size_t i = 0;
    while (i < m_targets.size()) {
        BaseTarget* target = m_targets[i];
        target->m_analysed = false;
        // After a removal the index stays put, because the target moved into that slot has not
        // been looked at yet. Positional targets are not dropped here.
        if (!target->m_positional && target->m_squadrons.empty())
            removeAt(i);
        else
            ++i;
    }
}

BaseTarget* TargetList::findclosest(const vector3& position) const
{
    BaseTarget* best = nullptr;
    float bestDistance = 0.0f;
    for (BaseTarget* target : m_targets) {
        const float d = TargetDistanceSquared(target->getPosition(), position);
        // On equal distance the earlier target in the list wins; an empty list gives null.
        if (best == nullptr || d < bestDistance) {
            best = target;
            bestDistance = d;
        }
    }
    return best;
}

void TargetList::clear()
{
    for (BaseTarget* target : m_targets)
        delete target;
    // The id counter is left running, so an old id can't come to mean a new target.
    m_targets.clear();
}

void TargetList::save(SaveStream* stream) const
{
    stream->Write(m_nextId);
    stream->Write(static_cast<uint32_t>(m_targets.size()));
    for (const BaseTarget* target : m_targets)
        target->save(stream);
}

int32_t TargetList::TypeFor(uint32_t shipType, const CpuClassifier* classifier) const
{
    if (classifier == nullptr)
        return kPositionalType;
    const bool builder = classifier->isOfClass(shipType, CpuClassifier::eBuilder);
    const bool mothership = classifier->isOfClass(shipType, CpuClassifier::eMotherShip);
    const bool refinery = classifier->isOfClass(shipType, CpuClassifier::eRefinery);
    // The two kinds of list rank ships differently. In a Defend list a mothership is 0 whether or
    // not it builds. In the others only a mothership that is also a builder is 0, a plain builder
    // is 1, and a mothership that doesn't build falls through to 2 or 3.
    if (m_kind == Defend) {
        if (mothership)
            return 0;
        if (builder)
            return 1;
        if (refinery)
            return 2;
        return kPositionalType;
    }
    if (builder)
        return mothership ? 0 : 1;
    if (refinery)
        return 2;
    return kPositionalType;
}

// Adds to whatever the list already holds. On false, the targets read up to then remain in it.
bool TargetList::restore(SaveStream* stream, const CpuClassifier* classifier)
{
    uint32_t nextId = 0, count = 0;
    if (!stream->Read(nextId) || !stream->Read(count) || stream->overran())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto* target = new BaseTarget(stream);
        if (!target->readOk()) {
            delete target;
            return false;
        }
        // An id read back is never handed out again, whatever the saved counter said.
        if (target->m_id >= nextId)
            nextId = target->m_id + 1;
        // The counter was raised before this check, so even a dropped target's id stays used: a
        // saved counter of 5 and a dropped id 7 give 8.
        const Squadron* squadron = target->firstSquadron();
        // A squadron target whose squadron did not come back is dropped at once: nothing may ask
        // the position of a squadron that is not there.
        if (!target->m_positional && squadron == nullptr) {
            delete target;
            continue;
        }
        target->m_type = target->m_positional || squadron == nullptr ? kPositionalType
                                                                     : TypeFor(squadron->getShipTypeId(), classifier);
        m_targets.push_back(target);
    }
    // Only ever raised, so ids handed out before the restore are not repeated.
    if (nextId > m_nextId)
        m_nextId = nextId;
    return true;
}
