/*
 * Runs an escort as a two-state loop driven by update, which either trails the first guarded
 * object or lets the formation fight. Each update copies the front of m_entsToGuard into
 * m_GuardTarget, and the range, distance and destination queries read that id back through
 * getTarget. checkAttack leads from trailing to fighting on a scan frame; the Attacking branch of
 * update leads back when the formation's command is gone, no targets remain, or a passive squadron
 * has strayed too far unattacked. Both states take their targets from getTargets, so a change
 * there alters when fights start as well as when they end.
 */
#include "Source/Engine/GuardCommand.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace {

// One table serves save and restore, so a member listed here is covered in both directions. The
// guard target is stored as an entity id, not as a pointer.
constexpr SaveData kGuardCommandRows[4] = {
    SaveRow::Embedded<Selection>("m_entsToGuard", QV_SAVE_OFFSET(GuardCommand, m_entsToGuard), 1, SDF_Determ),
    SaveRow::Kind("m_GuardTarget", QV_SAVE_OFFSET(GuardCommand, m_GuardTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(GuardCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_overrideTargets", QV_SAVE_OFFSET(GuardCommand, m_overrideTargets), 1, SDF_Determ),
};

uint32_t GuardScanTiming()
{
    // isScanFrame divides by this value, so a tweak of 0 is raised to 1, which makes each frame a
    // scan frame. Without tweak data the interval is 20 frames.
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.guardScanningForRetaliationTargetsTiming : 20u;
    return timing > 0 ? timing : 1u;
}

}  // namespace

GuardCommand::GuardCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin, const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset), m_entsToGuard(SelectionFlagMask(1u << SF_Ordered))
{
    // A shuffled order every peer draws alike.
    Selection remaining(SelectionFlagMask((1u << SF_Ordered) | (1u << SF_Unwatched)), targets);
    // Each pass moves one entry over, so the list gets as many draws as it has entries. With three
    // entries left, a draw of 7 takes index 7 % 3 = 1; without random streams the draw is 0 and
    // the front entry is taken.
    while (!remaining.empty()) {
        const uint32_t draw = randomStreams != nullptr ? randomStreams->m_diceyCommands.hashRandom() : 0u;
        Ent* chosen = remaining[draw % remaining.count()];
        m_entsToGuard.push_back(chosen);
        remaining.remove(chosen);
    }
    // Set here so that getTarget already answers before the first update. An empty list leaves the
    // id at its default, and update then returns false.
    if (!m_entsToGuard.empty())
        m_GuardTarget = m_entsToGuard[0]->getEntID();
}

// Only the ordered flag is set up here; restore fills in the contents. Order must survive loading
// because index 0 decides the guard target.
GuardCommand::GuardCommand(SaveGameData* data) : TrailTargetCommand(data), m_entsToGuard(SelectionFlagMask(1u << SF_Ordered)) {}

bool GuardCommand::save(SaveGameData* data, SaveType type)
{
    // This class's chunk comes before the base's, and restore reads them in the same sequence. A
    // failure here skips the base chunk.
    if (!SaveTable::saveOf<kGuardCommandRows>(data, *this, "GuardCommand", this, type))
        return false;
    return TrailTargetCommand::save(data, type);
}

bool GuardCommand::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, "GuardCommand", this, kGuardCommandRows))
        return false;
    return TrailTargetCommand::restore(data);
}

Ent* GuardCommand::getBestTarget(Squadron*, const Selection& targets) { return targets.empty() ? nullptr : targets[0]; }

bool GuardCommand::makeInRange(const Ent* object, void* sphere)
{
    const float* s = static_cast<const float*>(sphere);
    const vector3 d = object->getPosition() - vector3(s[0], s[1], s[2]);
    // Comparing squares avoids a root. A radius of 0 admits nothing, not even an object at the
    // centre, so a missing type record filters out all candidates.
    return d.lengthSquared() < s[3] * s[3];
}

float GuardCommand::guardRange() const
{
    const auto* info = static_cast<const GuardCommandStaticInfo*>(getStaticInfo());
    return info != nullptr ? info->m_guardRange : 0.0f;
}

float GuardCommand::extraDistance() const
{
    const auto* info = static_cast<const GuardCommandStaticInfo*>(getStaticInfo());
    return info != nullptr ? info->m_guardDistance : 0.0f;
}

float GuardCommand::getDesiredDistance() const
{
    const Ent* target = getTarget();
    if (target == nullptr)
        return 0.0f;
    const Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    const float halfWidth = formation != nullptr ? formation->getFormationExtents().x : 0.0f;
    // Measured from centre to centre: a formation extent of 200, an extra distance of 300 and a
    // target radius of 50 give 550.
    return halfWidth + extraDistance() + target->getBoundingSphere().Radius;
}

void GuardCommand::keepInGuardRange(Selection& targets) const
{
    // Range is measured from the guarded object, not from the squadron. With no guard target there
    // is no centre to measure from, so the whole list goes.
    const Ent* guarded = getTarget();
    if (guarded == nullptr) {
        targets.clear();
        return;
    }
    const vector3 centre = guarded->getPosition();
    float sphere[4] = {centre.x, centre.y, centre.z, guardRange()};
    targets.makeElementsParam(&GuardCommand::makeInRange, sphere);
}

// Adds to the caller's selection, and several early returns leave it untouched, so callers pass an
// empty one. An override list replaces the contents and skips the tactics and range rules.
void GuardCommand::getTargets(Selection& out) const
{
    if (!m_overrideTargets.empty()) {
        out = m_overrideTargets;
        return;
    }
    const Ent* guarded = getTarget();
    Squadron* squadron = m_pSquadron;
    if (guarded == nullptr || guarded->isDead() || squadron == nullptr)
        return;
    const Ship* lead = squadron->getLeadShip();
    const uint32_t tactics = squadron->getTactics();
    const float range = guardRange();
    const bool farAway = (guarded->getPosition() - squadron->getPositionDtrm()).lengthSquared() > range * range;
    const bool attacked = lead != nullptr && !lead->getShipsAttacking().empty();
    bool skipOwnScan = false;
    // A squadron that is too far off and not under attack puts closing up first: passive finds
    // nothing, defensive finds nothing while trailing, and the rest go on without the wide scan
    // below.
    if (farAway && !attacked) {
        if (tactics == PASSIVE)
            return;
        if (tactics == DEFENSIVE && m_State == Moving)
            return;
        skipOwnScan = true;
    }
    if (!skipOwnScan && tactics == AGGRESSIVE) {
        Selection nearby(SelectionFlagMask(2));
        squadron->getShipsInRetaliationRange(nearby, 3);
        // The candidates are the attackers of the ships found, not those ships themselves.
        for (Ent* object : nearby) {
            const Ship* ship = object != nullptr ? object->getShipPtr() : nullptr;
            if (ship != nullptr)
                out.append(ship->getShipsAttacking());
        }
    }
    // The position of this filter matters: it trims the scan results, while attackers appended
    // below stay at whatever distance they are, unless the squadron is passive and the last filter
    // trims them too.
    keepInGuardRange(out);
    if (lead != nullptr)
        out.append(lead->getShipsAttacking());
    for (Ent* object : m_entsToGuard) {
        const Ship* ship = object != nullptr ? object->getShipPtr() : nullptr;
        if (ship == nullptr)
            continue;
        out.append(ship->getShipsAttacking());
        const Squadron* theirs = ship->getSquadron();
        // When a guarded ship's squadron has an attack command, its targets are added, so the
        // guard joins that fight.
        if (const auto* attack = theirs != nullptr ? dynamic_cast<const AttackCommand*>(theirs->tryToGetCommand(COMMAND_Attack))
                                                   : nullptr)
            out.append(attack->m_targetList);
    }
    if (tactics == PASSIVE)
        keepInGuardRange(out);
}

bool GuardCommand::isScanFrame() const
{
    const Ship* lead = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    // Adding the lead ship's id number spreads the scans of different squadrons over different
    // frames. With an interval of 20 and an id number of 7, scans fall on frames 13, 33 and 53.
    return universe != nullptr && lead != nullptr &&
           (universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % GuardScanTiming() == 0;
}

bool GuardCommand::checkAttack()
{
    Squadron* squadron = m_pSquadron;
    // The cheap tests come first, so targets are gathered only on a scan frame. Returning false
    // tells update to keep trailing.
    if (squadron == nullptr || !squadron->canExecuteOrder(OrderType::Attack) || !isScanFrame())
        return false;
    Selection targets(SelectionFlagMask(2));
    getTargets(targets);
    if (targets.empty() || squadron->m_formation == nullptr)
        return false;
    squadron->m_formation->Attack(nullptr, targets, false);
    m_State = Attacking;
    return true;
}

bool GuardCommand::update(float)
{
    if (m_entsToGuard.empty() || m_entsToGuard[0] == nullptr)
        return false;
    Squadron* squadron = m_pSquadron;
    // Resolved before the id is overwritten. If the old target no longer resolves, or the list has
    // a new front, the two differ and the squadron returns to trailing.
    const Ent* previous = m_GuardTarget.getEntPtr();
    Ent* guarded = m_entsToGuard[0];
    m_GuardTarget = guarded->getEntID();
    if (guarded != previous)
        m_State = Moving;
    if (squadron == nullptr)
        return true;

    if (m_State == Moving) {
        StrikeGroup* group = squadron->m_strikeGroup;
        // A squadron that is its group's focus, with a target that can be surrounded, only trails
        // here; checkAttack is not reached in this branch.
        if (group != nullptr && group->getTargetIsFocusOf(squadron->m_strikeGroupMember) &&
            AttackCommand::canBeSurrounded(guarded)) {
            const float d = getDesiredDistance();
            const float distanceSquared = (guarded->getPosition() - squadron->getPositionDtrm()).lengthSquared();
            // The gap between the two limits stops the centre from flickering. With a desired
            // distance of 1000 it is set within 1200, cleared beyond 1500 and left as it was in
            // between.
            if (distanceSquared < (1.2f * d) * (1.2f * d))
                group->setAltCenter(guarded->getEntID(), 1);
            else if (distanceSquared > (1.5f * d) * (1.5f * d))
                group->setAltCenter(EntID(), -1);
            trailTarget();
        } else if (!checkAttack()) {
            trailTarget();
        }
        return true;
    }
    if (m_State == Attacking) {
        Formation* formation = squadron->m_formation;
        const Ship* lead = squadron->getLeadShip();
        const float range = guardRange();
        // Without a formation command the attack is over, and trailing resumes on the next update.
        if (formation == nullptr || formation->getFormationCommand() == nullptr) {
            m_State = Moving;
        } else if (squadron->getTactics() == PASSIVE &&
                   (guarded->getPosition() - squadron->getPositionDtrm()).lengthSquared() > range * range &&
                   (lead == nullptr || lead->getShipsAttacking().empty())) {
            m_State = Moving;
        } else if (isScanFrame()) {
            Selection targets(SelectionFlagMask(2));
            getTargets(targets);
            if (targets.empty()) {
                m_State = Moving;
            } else {
                // The running attack is offered the new list first, and only a refusal leads to a
                // fresh attack order. A formation command of another kind is left to run.
                auto* attack = dynamic_cast<FormationAttackCommand*>(formation->getFormationCommand());
                if (attack != nullptr && !attack->handleNewTargets(targets))
                    formation->Attack(nullptr, targets, false);
            }
        }
    }
    return true;
}

bool GuardCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != COMMAND_Guard)
        return true;
    auto* other = dynamic_cast<GuardCommand*>(newCommand);
    const Ent* guarded = getTarget();
    if (other == nullptr || guarded == nullptr || !other->m_entsToGuard.has(guarded))
        return true;
    // The whole list is taken over, order included. If the current target is not at its front, the
    // next update switches to the new front and starts trailing it.
    m_entsToGuard = other->m_entsToGuard;
    return false;
}

void GuardCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    const char* name = m_State == Moving ? "GUARDSTATE_Moving" : m_State == Attacking ? "GUARDSTATE_Attacking" : "";
    out.push_back({name, {0.8f, 0.8f, 1.0f, 1.0f}});
}

vector3 GuardCommand::getDestinationDtrm() const
{
    if (const Ent* target = getTarget())
        return target->getPosition();
    return Command::getDestinationDtrm();
}

vector3 GuardCommand::getDestinationVis() const
{
    // Uses the interpolated position for display, whereas getDestinationDtrm returns the
    // simulation position.
    if (Ent* target = getTarget())
        return target->getInterpolData().getInterpolPosition();
    return Command::getDestinationVis();
}

void GuardCommand::strikeGroupLeaderIsChanging(Squadron* newLeader, bool)
{
    if (newLeader == nullptr)
        return;
    // Only the target id is passed on; the new leader keeps its own guarded list. A leader without
    // a guard command is left alone.
    if (auto* guard = dynamic_cast<GuardCommand*>(newLeader->tryToGetCommand(COMMAND_Guard)))
        guard->m_GuardTarget = m_GuardTarget;
}

void GuardCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    m_State = Moving;
}

void GuardCommand::cleanUpCommand()
{
    Squadron* squadron = m_pSquadron;
    // Clears the alternative centre that update may have set, which would otherwise outlast the
    // guard. Only the group's focus squadron does so, matching the condition under which it was
    // set.
    if (squadron != nullptr && squadron->m_strikeGroup != nullptr &&
        squadron->m_strikeGroup->getTargetIsFocusOf(squadron->m_strikeGroupMember))
        squadron->m_strikeGroup->setAltCenter(EntID(), -1);
    Command::cleanUpCommand();
}
