/*
 * Runs a squadron's guard order as a two-state machine. The update drops dead objects from the
 * list, takes the first one left as the guarded object, and then either trails it or keeps a fight
 * going. While guarding, a scan gathers threats and a hit sends the first formation, split up
 * where tuning allows, to attack. While attacking, later scans feed fresh threats to the
 * formations still attacking, until no formation has a command or the squadron has strayed too
 * far. Both states share the scan timing, the threat gathering and the guarded object's ID.
 */
#include "Source/Engine/GuardCommand.h"

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace guard_cmd {

constexpr OrderType kOrderAttack = static_cast<OrderType>(2);

Formation* FirstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// Left squared to spare a square root, so callers compare it with radius * radius, never with the
// plain radius.
float SquaredDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return dot(d, d);
}

// Objects that are not ships add nothing. The const_cast only satisfies asShip's parameter; the
// object is just read here.
void AddAttackersOf(const Ent* object, Selection& out)
{
    const Ship* ship = Squadron::asShip(const_cast<Ent*>(object));
    if (ship == nullptr)
        return;
    for (Ent* attacker : ship->getShipsAttacking())
        out.push_back(attacker);
}

// The result is at least 1, because scanningFrame uses it as a divisor; a tuned 0 therefore scans
// on every frame, as does a game without tuning.
uint32_t ScanTiming()
{
    const ITweak* tweak = ITweak::i();
    const uint32_t timing = tweak != nullptr ? tweak->TimingInfo.guardScanningForRetaliationTargetsTiming : 1u;
    return timing > 0 ? timing : 1u;
}

}  // namespace guard_cmd

GuardCommand::GuardCommand(Squadron* squadron, const Selection& objects, CommandOrigin origin, const vector3& offset)
    : TrailTargetCommand(squadron, origin, offset)
{
    // Shuffled from the commands stream, so that every peer guards the same object first.
    std::vector<Ent*> pool(objects.begin(), objects.end());
    // Draws without replacement, one random number per object, even for the last one left. With
    // three objects and a draw of 7, 7 % 3 = 1 takes the second, and the next draw picks from the
    // remaining two. Changing the number of draws would shift the stream for whatever draws from
    // it afterwards. Without streams each pick is 0 and the given order stays.
    while (!pool.empty()) {
        const uint32_t r = randomStreams != nullptr ? randomStreams->m_diceyCommands.hashRandom() : 0u;
        const size_t pick = static_cast<size_t>(r % static_cast<uint32_t>(pool.size()));
        m_entsToGuard.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (Ent* first = m_entsToGuard[0])
        m_GuardTarget = first->getEntID();
    m_State = Guarding;
}

// One table serves both saving and restoring, so the two cannot drift apart.
struct GuardCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Embedded<Selection>("m_entsToGuard", QV_SAVE_OFFSET(GuardCommand, m_entsToGuard), 1, SDF_Determ),
        EntIDSaveRow::Row("m_GuardTarget", QV_SAVE_OFFSET(GuardCommand, m_GuardTarget), SDF_Determ),
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(GuardCommand, m_State), 4, 1, SDF_Determ),
    };
};

// The own chunk goes before the base's, and restoreOwn reads them in the same order. A failure in
// the first skips the second.
bool GuardCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<GuardCommandSaveRows::rows>(data, "GuardCommand", this, type) &&
           TrailTargetCommand::saveOwn(data, type);
}

bool GuardCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("GuardCommand", this, GuardCommandSaveRows::rows) && TrailTargetCommand::restoreOwn(data);
}

// The cast gives null for missing static info as well as for info of another kind; both fall back
// to the default.
float GuardCommand::guardRadius() const
{
    const auto* tuning = dynamic_cast<const GuardCommandStaticInfo*>(getStaticInfo());
    return tuning != nullptr ? tuning->m_guardRange : kDefaultRadius;
}

float GuardCommand::guardDistance() const
{
    const auto* tuning = dynamic_cast<const GuardCommandStaticInfo*>(getStaticInfo());
    return tuning != nullptr ? tuning->m_guardDistance : kDefaultDistance;
}

// The ship's ID number staggers squadrons so that they do not all scan on the same frame. With a
// timing of 10 and an ID number of 7, the scan falls on frames 3, 13, 23 and so on.
bool GuardCommand::scanningFrame() const
{
    const Squadron* squadron = getSquadron();
    const Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (first == nullptr || universe == nullptr)
        return false;
    return (universe->m_frameCount + first->getEntID().getNumberPartOfID()) % guard_cmd::ScanTiming() == 0;
}

bool GuardCommand::update(float)
{
    // The dead leave the list, so that the next object is guarded once the first has died.
    Selection living;
    for (Ent* object : m_entsToGuard) {
        if (object != nullptr && !object->isDead())
            living.push_back(object);
    }
    if (living.count() != m_entsToGuard.count())
        m_entsToGuard = living;
    Ent* first = m_entsToGuard.empty() ? nullptr : m_entsToGuard[0];
    if (first == nullptr)
        return false;
    // Compared before the ID is overwritten in the next statement. A difference means that the
    // former object died or that canBeInterrupted swapped the list; the state then drops to
    // Guarding, and this same step may already scan for the new object.
    const bool same = first == m_GuardTarget.getEntPtr() && !first->isDead();
    m_GuardTarget = first->getEntID();
    Squadron* squadron = getSquadron();
    if (!same)
        m_State = Guarding;
    if (m_State == Attacking) {
        bool anyCommand = false;
        bool underAttack = false;
        for (Formation* formation : squadron->getFormations())
            anyCommand = anyCommand || formation->getFormationCommand() != nullptr;
        for (Ship* ship : squadron->getShips())
            underAttack = underAttack || !ship->getShipsAttacking().empty();
        const float radius = guardRadius();
        // Distance alone does not end the fight. With the default radius of 3000, a squadron 3100
        // away (9,610,000 against 9,000,000) goes back to guarding only if none of its ships is
        // under attack. Trailing resumes with the next update.
        if (!anyCommand ||
            (guard_cmd::SquaredDistance(squadron->getPositionDtrm(), first->getPosition()) > radius * radius && !underAttack)) {
            m_State = Guarding;
            return true;
        }
        if (scanningFrame()) {
            Selection targets;
            getTargets(targets);
            if (!targets.empty()) {
                for (Formation* formation : squadron->getFormations()) {
                    auto* attack = dynamic_cast<FormationAttackCommand*>(formation->getFormationCommand());
                    // A running attack is offered the new targets first; only when it declines
                    // them is a fresh attack ordered. Formations with another command, or none,
                    // are left alone.
                    if (attack != nullptr && !attack->handleNewTargets(targets))
                        formation->Attack(nullptr, targets);
                }
            }
        }
        return true;
    }
    if (m_State == Guarding) {
        if (checkAttack())
            m_State = Attacking;
        else
            trailTarget();
    }
    return true;
}

// Off the scanning frame this is false at once, so the caller keeps trailing between scans.
bool GuardCommand::checkAttack()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || !squadron->canExecuteOrder(guard_cmd::kOrderAttack) || !scanningFrame())
        return false;
    Selection targets;
    getTargets(targets);
    if (targets.empty())
        return false;
    const AttackCommandStaticInfo* tuning = AttackCommand::tuningOf(squadron);
    const Ship* lead = squadron->getFirstShip();
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    const uint32_t perMicro = tuning != nullptr && type != nullptr && type->attackValue > 0
                                  ? static_cast<uint32_t>(type->attackValue)
                                  : 0u;
    Formation* firstFormation = guard_cmd::FirstFormation(squadron);
    // Ships are peeled from the first formation in groups of the type's attackValue until no more
    // come off, and what remains attacks below. Without tuning or a positive attackValue nothing
    // is peeled and the formation attacks whole.
    if (firstFormation != nullptr && perMicro > 0) {
        while (Formation* peeled = squadron->PeelOffShips(firstFormation, perMicro, PeelOff_FromLast))
            peeled->Attack(nullptr, targets);
    }
    if (firstFormation != nullptr)
        firstFormation->Attack(nullptr, targets);
    m_State = Attacking;
    return true;
}

void GuardCommand::getTargets(Selection& out) const
{
    const Ent* guarded = m_GuardTarget.getEntPtr();
    const Squadron* squadron = getSquadron();
    if (guarded == nullptr || guarded->isDead() || squadron == nullptr)
        return;
    Selection near;
    squadron->getShipsInRetaliationRange(near, 3);
    Selection threats;
    for (Ent* friendObject : near)
        guard_cmd::AddAttackersOf(friendObject, threats);
    const float radius = guardRadius();
    for (Ent* threat : threats) {
        // Only attackers of nearby friends must be within the guard radius of the guarded object.
        // Attackers of the squadron itself and of the guarded ships, added below, count at any
        // distance.
        if (guard_cmd::SquaredDistance(threat->getPosition(), guarded->getPosition()) < radius * radius)
            out.push_back(threat);
    }
    for (Ship* ship : squadron->getShips())
        guard_cmd::AddAttackersOf(ship, out);
    // Covers the whole list, not just the object being trailed, and also takes up the fights those
    // ships' squadrons have started themselves.
    for (Ent* object : m_entsToGuard) {
        Ship* ship = Squadron::asShip(object);
        if (ship == nullptr)
            continue;
        guard_cmd::AddAttackersOf(ship, out);
        const Squadron* theirs = Squadron::ofShip(ship);
        const auto* attack =
            theirs != nullptr ? dynamic_cast<const AttackCommand*>(theirs->tryToGetCommand(LCOMMAND_Attack)) : nullptr;
        if (attack != nullptr) {
            for (Ent* target : attack->getTargets())
                out.push_back(target);
        }
    }
}

bool GuardCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (newCommand == nullptr || newType != LCOMMAND_Guard)
        return true;
    auto* guard = dynamic_cast<GuardCommand*>(newCommand);
    if (guard == nullptr || !guard->m_entsToGuard.has(m_GuardTarget.getEntPtr()))
        return true;
    // The running command adopts the new list and stays. Its order counts: if another object now
    // comes first, the next update switches to that one.
    m_entsToGuard = guard->m_entsToGuard;
    return false;
}

// The list and the guarded object are kept, so the next update takes up guarding again.
void GuardCommand::resetCommand()
{
    if (Squadron* squadron = getSquadron())
        squadron->stopFormations();
    m_State = Guarding;
}

vector3 GuardCommand::getDestinationDtrm() const
{
    const Ent* guarded = m_GuardTarget.getEntPtr();
    return guarded != nullptr ? guarded->getPosition() : Command::getDestinationDtrm();
}

vector3 GuardCommand::getDestinationVis() const
{
    const Ent* guarded = m_GuardTarget.getEntPtr();
    // The interpolated positions come with the legacy view; the deterministic one stands for it.
    return guarded != nullptr ? guarded->getPosition() : Command::getDestinationVis();
}

// Adds up the tuned gap, the guarded object's half-size and half the width of the squadron's first
// formation. With a gap of 50, a guarded formation 400 wide and an own one 300 wide, that is 50 +
// 200 + 150 = 400. A lone ship counts by its bounding radius, and whatever it is latched to adds
// its own.
float GuardCommand::getDesiredDistance() const
{
    const Ent* guarded = m_GuardTarget.getEntPtr();
    if (guarded == nullptr)
        return 0.0f;
    float size = guarded->getBoundingSphere().Radius;
    if (const Ship* ship = Squadron::asShip(const_cast<Ent*>(guarded))) {
        const Formation* formation = ship->getFormation();
        size = formation != nullptr && formation->getShipsCount() >= 2 ? 0.5f * formation->getFormationWidth()
                                                                      : ship->getBoundingSphere().Radius;
        if (const Ent* latched = ship->getWhatWeAreLatchedTo())
            size += latched->getBoundingSphere().Radius;
    }
    const Formation* ours = guard_cmd::FirstFormation(getSquadron());
    return guardDistance() + size + (ours != nullptr ? 0.5f * ours->getFormationWidth() : 0.0f);
}

// Without a squadron, distances are measured from the origin. On a tie the earlier object in the
// selection wins.
Ent* GuardCommand::getBestTarget(Squadron* squadron, const Selection& targets)
{
    const vector3 from = squadron != nullptr ? squadron->getPositionDtrm() : vector3(0.0f, 0.0f, 0.0f);
    Ent* best = nullptr;
    float bestSquared = 0.0f;
    for (Ent* object : targets) {
        if (object == nullptr || object->isDead())
            continue;
        const float squared = guard_cmd::SquaredDistance(object->getPosition(), from);
        if (best == nullptr || squared < bestSquared) {
            best = object;
            bestSquared = squared;
        }
    }
    return best;
}
