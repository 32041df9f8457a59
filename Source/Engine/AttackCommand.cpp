#include "Source/Engine/AttackCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"

namespace {

// A band index of a non-negative value: 0 for anything not above 0 (a zero band size over a zero
// distance among them), the largest index for anything beyond it (a zero band size over a distance).
uint32_t BandIndex(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

const ITweak::CombatInfoTweaks* Combat()
{
    const ITweak* tweak = ITweak::i();
    return tweak != nullptr ? &tweak->CombatInfo : nullptr;
}

float PriorityDistanceBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->priorityDistanceBandSize : 0.99f;
}

float DistanceBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->distanceBandSize : 0.99f;
}

uint32_t AttackerBand()
{
    const auto* combat = Combat();
    return combat != nullptr ? combat->attackerBandSize : 400u;
}

// The ship of a ship or of a subsystem; null for anything else.
const Ship* ShipOfTarget(const Ent& ent)
{
    Ent& object = const_cast<Ent&>(ent);
    if (const Ship* ship = object.getShipPtr())
        return ship;
    if (const SubSystem* sub = object.getSubSystemPtr())
        return sub->getShip();
    return nullptr;
}

// Whether ships of the player or an ally are capturing, or latched onto, the object's ship.
bool BeingTakenByFriend(const Ent& target, int32_t attackerPlayer)
{
    if (attackerPlayer < 0)
        return false;
    const Ship* ship = ShipOfTarget(target);
    if (ship == nullptr)
        return false;
    const LatchPointManager* capture = ship->getCaptureManager();
    if (capture != nullptr && capture->isLatchedToPlayerOrAllyShip(attackerPlayer))
        return true;
    const LatchPointManager* latch = ship->getLatchPointManager();
    return latch != nullptr && latch->isLatchedToPlayerOrAllyShip(attackerPlayer);
}

int32_t PlayerOf(const Ent* ent)
{
    const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// The facing band of a target: floor(10 cos) of the angle between the heading and the way to it.
int32_t FacingBand(const vector3& heading, const vector3& toTarget)
{
    const float length = toTarget.length();
    const vector3 way = length > 0.0f ? toTarget / length : vector3(0.0f, 0.0f, 1.0f);
    return static_cast<int32_t>(std::floor(10.0f * dot(heading, way)));
}

uint32_t AttackersBand(const Ent& target, uint32_t band)
{
    const Ship* ship = ShipOfTarget(target);
    const uint32_t count = ship != nullptr ? ship->getShipsAttacking().count() : 0;
    if (band == 0)
        return count;
    return (count + band - 1) / band;
}

const SaveData kRows[5] = {
    SaveRow::Custom("m_targets", QV_SAVE_OFFSET(AttackCommand, m_targets), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_retaliating", QV_SAVE_OFFSET(AttackCommand, m_retaliating), 1, 1, SDF_Determ),
    SaveRow::Plain("m_specialAttack", QV_SAVE_OFFSET(AttackCommand, m_specialAttack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_groupOffset", QV_SAVE_OFFSET(AttackCommand, m_groupOffset), 4, 3, SDF_Determ),
    SaveRow::Plain("m_kamikaze", QV_SAVE_OFFSET(AttackCommand, m_kamikaze), 1, 1, SDF_Determ),
};

}  // namespace

AttackCommand::AttackCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, bool retaliating,
                             bool specialAttack, const vector3& groupOffset, bool kamikaze)
    : Command(squadron, origin),
      m_retaliating(retaliating),
      m_specialAttack(specialAttack),
      m_groupOffset(groupOffset),
      m_kamikaze(kamikaze)
{
    commandTargetIds(targets, m_targets);
}

AttackCommand::AttackCommand(SaveGameData* data) : Command(data) {}

Ent* AttackCommand::getCurrentTarget() const
{
    for (const EntID& id : m_targets) {
        Ent* target = id.getEntPtr();
        if (target != nullptr && !target->isDead())
            return target;
    }
    return nullptr;
}

bool AttackCommand::update(float) { return getCurrentTarget() != nullptr; }

bool AttackCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Attack)
        return true;
    auto* other = static_cast<AttackCommand*>(newCommand);
    if (m_retaliating && !other->m_retaliating)
        return true;
    const Ent* current = getCurrentTarget();
    if (current == nullptr || std::find(other->m_targets.begin(), other->m_targets.end(), current->getEntID()) == other->m_targets.end())
        return true;
    m_targets = other->m_targets;
    m_retaliating = false;
    m_specialAttack = other->m_specialAttack;
    return false;
}

uint32_t CompareShipsByPriority::familyPriority(const AttackCommandStaticInfo* tuning, int32_t family)
{
    if (tuning == nullptr || family < 0 || static_cast<size_t>(family) >= tuning->m_priorities.size())
        return kUnlistedPriority;
    const int32_t priority = tuning->m_priorities[static_cast<size_t>(family)];
    return priority > 0 ? static_cast<uint32_t>(priority) : kUnlistedPriority;
}

uint64_t CompareShipsByPriority::score(const Ent& target, float distance) const
{
    const EntStatic* type = target.getStatic();
    const uint32_t priority = familyPriority(data.tuning, type != nullptr ? type->AttackFamily : -1);
    const float weighted = 10.0f * static_cast<float>(priority) * target.getAttackPriorityMultiplier();
    return static_cast<uint64_t>(BandIndex(weighted)) + BandIndex(10.0f * distance / PriorityDistanceBand());
}

bool CompareShipsByPriority::Compare(const Ent& a, const Ent& b) const
{
    if (a.getCurrentHealth() <= 0.0f)
        return false;
    if (b.getCurrentHealth() <= 0.0f)
        return true;
    const int32_t player = PlayerOf(data.attacker);
    if (BeingTakenByFriend(a, player))
        return false;
    if (BeingTakenByFriend(b, player))
        return true;

    const vector3 from = data.attacker != nullptr ? data.attacker->getPosition() : vector3::zero;
    const vector3 toA = a.getPosition() - from;
    const vector3 toB = b.getPosition() - from;
    const float da = toA.length();
    const float db = toB.length();
    const uint64_t sa = score(a, da);
    const uint64_t sb = score(b, db);
    if (sa != sb)
        return sa < sb;
    if (data.currentTarget != nullptr) {
        if (&a == data.currentTarget)
            return true;
        if (&b == data.currentTarget)
            return false;
    }
    const float band = DistanceBand();
    const uint32_t bandA = BandIndex(da / band);
    const uint32_t bandB = BandIndex(db / band);
    if (bandA != bandB)
        return bandA < bandB;
    if (a.getEntType() == EntType::Ship && b.getEntType() == EntType::Ship) {
        const uint32_t attackersA = AttackersBand(a, AttackerBand());
        const uint32_t attackersB = AttackersBand(b, AttackerBand());
        if (attackersA != attackersB)
            return attackersA > attackersB;
    }
    const vector3 heading = data.attacker != nullptr ? data.attacker->getCoordSys().GetRow(2) : vector3(0, 0, 1);
    const int32_t facingA = FacingBand(heading, toA);
    const int32_t facingB = FacingBand(heading, toB);
    if (facingA != facingB)
        return facingA > facingB;
    return da < db;
}

bool AttackCommand::isAttackable(const Ent* target, const Command*) { return target != nullptr && !target->isDead(); }

bool AttackCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "AttackCommand", kRows); }

bool AttackCommand::restore(SaveGameData* data) { return restoreWith(data, "AttackCommand", kRows); }

Ent* AttackCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return targets.empty() ? nullptr : targets[0];
    const ShipStatic* type = ship->getShipStatic();
    const CompareShipsByPriority compare{{type != nullptr ? type->getAttackData() : nullptr, ship, nullptr}};
    Ent* best = nullptr;
    for (uint32_t i = 0; i < targets.count(); ++i) {
        Ent* candidate = targets[i];
        if (candidate != nullptr && (best == nullptr || compare.Compare(*candidate, *best)))
            best = candidate;
    }
    return best;
}

bool AttackCommand::isATarget(const Ent* ent) const
{
    if (ent == nullptr)
        return false;
    for (const EntID& id : m_targets) {
        if (id.getEntPtr() == ent)
            return true;
    }
    return false;
}
