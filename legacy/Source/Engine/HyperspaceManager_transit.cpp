// The legacy edition's jumps: every formation of the squadron is carried, every ship of it leaves
// and re-enters the world, is damaged on a drop-out and shows the jump effect.
#include "Source/Engine/HyperspaceManager.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

void PublishJumpStatus(Squadron& squadron, int32_t status)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(squadron.getPlayerOwner(), status, &squadron));
}

// The squadron's current command when it is a jump; none when the squadron has no command (a jump
// a script started, or one whose command went): the jump then ends without telling a command.
HyperSpaceBaseCommand* JumpCommandOf(const Squadron& squadron)
{
    return dynamic_cast<HyperSpaceBaseCommand*>(squadron.getActiveCommand());
}

// The transit time the step is measured over: the current jump command's, 0 without one.
float TimeTillExit(const Squadron& squadron)
{
    const HyperSpaceBaseCommand* command = JumpCommandOf(squadron);
    return command != nullptr ? command->getTransitTime() : 0.0f;
}

void Halt(Ent* ent)
{
    if (ent == nullptr)
        return;
    ent->setVelocity(vector3::zero);
    ent->setAngularVelocity(vector3::zero);
}

Formation* FirstFormation(const Squadron& squadron)
{
    const std::vector<Formation*>& formations = squadron.getFormations();
    return formations.empty() ? nullptr : formations.front();
}

}  // namespace

HyperspaceGroup::~HyperspaceGroup() { setSquadron(nullptr); }

void HyperspaceGroup::setSquadron(Squadron* squadron)
{
    if (m_squadron != nullptr)
        m_squadron->removeObserver(this);
    m_squadron = squadron;
    if (m_squadron != nullptr)
        m_squadron->addObserver(this);
}

void HyperspaceGroup::Notify_Removal(Ent*)
{
    // Called as each ship leaves; the group lets go only once none is left.
    if (m_squadron != nullptr && m_squadron->getShipSelection().empty())
        setSquadron(nullptr);
}

void HyperspaceGroup::setPosition(const vector3& position)
{
    Formation* first = m_squadron != nullptr ? FirstFormation(*m_squadron) : nullptr;
    if (first == nullptr)
        return;
    const vector3 shift = position - first->getPosition();
    for (Formation* formation : m_squadron->getFormations()) {
        formation->setPosition(formation->getPosition() + shift);
        formation->setShipsToInitialPositions();
    }
}

void HyperspaceGroup::updatePosition()
{
    if (m_squadron == nullptr)
        return;
    for (Formation* formation : m_squadron->getFormations()) {
        formation->setPosition(formation->getPosition() + step);
        formation->setShipsToInitialPositions();
    }
}

// The local player's hyperspace sensor shows jumps: a ping over the squadron's ships as they leave
// or arrive. Display only: nothing here is read back.
void HyperspaceManager::sensorPing(const Squadron& squadron, const char* kind) const
{
    const SimHooks::Session& session = SimHooks::session();
    if (session.findPingTemplate == nullptr || session.selectionPing == nullptr || universe == nullptr)
        return;
    const Player* local = universe->getCurrentPlayer();
    if (local == nullptr || !local->SubSystemTypeIsActive(m_sensorTypeId))
        return;
    if (const void* look = session.findPingTemplate(kind))
        session.selectionPing(L"", look, squadron.getShipSelection());
}

void HyperspaceManager::update(float dt)
{
    const auto dropGroup = [this](size_t i) {
        delete m_shipsInHyperspace[i];
        m_shipsInHyperspace.erase(m_shipsInHyperspace.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // Ending a jump can end or start others: walk by index over what is there.
    for (size_t i = 0; i < m_shipsInHyperspace.size();) {
        HyperspaceGroup* group = m_shipsInHyperspace[i];
        Squadron* squadron = group->squadron();
        if (squadron == nullptr) {
            // Its last ship went in transit: gone without a word.
            dropGroup(i);
            continue;
        }
        if (group->offMap) {
            group->timer -= dt;
            group->updatePosition();
            ++i;
            continue;
        }
        vector3 stop;
        if (!canHyperspace(squadron->getPositionDtrm(), group->step, stop, squadron->getPlayerOwner())) {
            group->setPosition(stop);
            dropGroup(i);
            dropOutOfHyperspace(*squadron);
            continue;
        }
        if (group->timer <= 0.0f) {
            dropGroup(i);
            bringSquadronOutOfHyperspace(*squadron);
            continue;
        }
        group->timer -= dt;
        group->updatePosition();
        ++i;
    }
}

void HyperspaceManager::hyperspaceSquadron(Squadron& squadron, float time, bool offMap)
{
    squadron.setInHyperspace(true);
    squadron.anesthetize();
    Formation* first = FirstFormation(squadron);
    Halt(first);
    for (Ship* ship : squadron.getShips()) {
        Halt(ship);
        // Out of the drawing and the local player's selection, as a ship leaving the game is.
        SimHooks::interface().shipTaken(ship);
    }
    auto* group = new HyperspaceGroup;
    group->timer = time;
    group->offMap = offMap;
    group->setSquadron(&squadron);
    if (!offMap && squadron.getActiveCommand() != nullptr && first != nullptr) {
        const vector3 along = squadron.getActiveCommand()->getDestinationDtrm() - first->getPosition();
        const float length = along.length();
        // The steps the transit takes at the universe's tick; never fewer than one, so a jump whose
        // time is 0 (or next to it) arrives on its first tick rather than flying far past.
        const float stepsPerSecond = 1.0f / UniverseUpdatePeriod;
        const float steps = std::max(1.0f, stepsPerSecond * TimeTillExit(squadron));
        if (length > 0.0f)
            group->step = along * ((length / steps) / length);
    }
    m_shipsInHyperspace.push_back(group);
    sensorPing(squadron, "hyperspaceOut");
}

void HyperspaceManager::dropOutOfHyperspace(Squadron& squadron)
{
    removeGroupsOf(squadron);
    if (HyperSpaceBaseCommand* command = JumpCommandOf(squadron))
        command->dropOutOfHyperspace();
    squadron.setInHyperspace(false);
    for (Ship* ship : squadron.getShips()) {
        if (universe != nullptr)
            universe->addToNewbornList(ship);
        ship->takeDamageFromGateAbort();
    }
    squadron.rouse();
    PublishJumpStatus(squadron, 3);
    sensorPing(squadron, "hyperspaceIn");
}

void HyperspaceManager::bringSquadronOutOfHyperspace(Squadron& squadron)
{
    if (HyperSpaceBaseCommand* command = JumpCommandOf(squadron))
        command->exitHyperspace();
    squadron.setInHyperspace(false);
    Halt(FirstFormation(squadron));
    for (Ship* ship : squadron.getShips()) {
        if (universe != nullptr)
            universe->addToNewbornList(ship);
        Halt(ship);
    }
    squadron.rouse();
    PublishJumpStatus(squadron, 2);
    sensorPing(squadron, "hyperspaceIn");
}

// Once per drawn frame: the ships in transit take their newest transform into their render
// record, as the objects in the universe's lists do (drawing only; the simulation never reads it).
void HyperspaceManager::interpolateHyperspacingShips()
{
    for (const HyperspaceGroup* group : m_shipsInHyperspace) {
        const Squadron* squadron = group != nullptr ? group->squadron() : nullptr;
        if (squadron == nullptr)
            continue;
        for (Ship* ship : squadron->getShips())
            if (ship != nullptr)
                ship->getInterpolData().update(true, 10.0f);
    }
}

namespace {

// The engine trails' states: stopped, and left to the engines.
constexpr int kTrailsOff = 2;
constexpr int kTrailsAuto = 3;

}  // namespace

void HyperspaceManager::playHyperspaceEffectsFor(Squadron* squadron, bool entering)
{
    if (squadron == nullptr)
        return;
    squadron->setHyperspaceProgress(0.0f, entering);
    const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
    for (Ship* ship : squadron->getShips()) {
        // The engine trails stop as the ships enter and are left to the engines as they come out.
        SimHooks::visuals().engineTrailState(ship, entering ? kTrailsOff : kTrailsAuto);
        const ShipStatic* type = ship->getShipStatic();
        vector3 half = (ship->getBox().Max - ship->getBox().Min) * 0.5f;
        if (type != nullptr && type->model != nullptr)
            half = type->model->GetLocalOBB().Extents;
        const float s = 1.0f + ship->getCurrentDscl();
        const char* visual = "";
        const char* audio = "";
        if (type != nullptr && !type->alternativeHyperspaceV.empty())
            visual = type->alternativeHyperspaceV.c_str();
        if (type != nullptr && !type->alternativeHyperspaceA.empty())
            audio = type->alternativeHyperspaceA.c_str();
        const Player* owner = ship->getPlayerOwner();
        const Race::Info* race = owner != nullptr ? Race::GetRaceAt(owner->getRace()) : nullptr;
        if (race != nullptr && *visual == '\0')
            visual = race->third.c_str();
        if (race != nullptr && *audio == '\0')
            audio = race->fourth.c_str();
        SimHooks::effects().hyperspaceStop(ship);
        SimHooks::effects().hyperspaceStart(ship, half.x * s * settings.effectSize, half.y * s * settings.effectSize,
                                            half.z * s * settings.effectLead, visual, audio);
    }
}

void HyperspaceManager::stopHyperspaceEffectsFor(Squadron* squadron)
{
    if (squadron == nullptr)
        return;
    squadron->setHyperspaceProgress(0.0f, true);
    for (Ship* ship : squadron->getShips())
        SimHooks::effects().hyperspaceStop(ship);
}
