// The legacy squadron's formations: made, split and rebuilt by the squadron, their pattern by its
// tactics, and what it asks of them (the lead ship, its position and orientation, the world bounds).
#include "Source/Engine/Squadron.h"

#include <cmath>
#include <utility>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A new formation takes the transform and velocities of the ship it gathers round.
void PlaceAt(Formation* formation, const Ship* ship)
{
    if (ship == nullptr)
        return;
    formation->setTransform(ship->getPosition(), ship->getCoordSys());
    formation->setVelocity(ship->getVelocity());
    formation->setAngularVelocity(ship->getAngularVelocity());
}

}  // namespace

void Squadron::discardFormations()
{
    // Out of the list before any is deleted: a deleted object leaves every squadron's formations,
    // which must not name one already gone.
    for (Formation* formation : std::exchange(m_Formations, {})) {
        if (formation == nullptr)
            continue;
        if (formation == m_updatingFormation) {
            formation->retire();
            m_retiredFormations.push_back(formation);
        } else {
            delete formation;
        }
    }
}

void Squadron::deleteRetiredFormations()
{
    for (Formation* formation : std::exchange(m_retiredFormations, {}))
        delete formation;
}

void Squadron::FormFormations(uint32_t n)
{
    if (n == 0)
        return;
    const std::string name = n == 1 && m_Ships.count() > 0 ? getFormationType() : std::string("delta");
    uint32_t flying = 0;
    for (const Formation* formation : m_Formations)
        flying += formation != nullptr ? formation->getShipSelection().count() : 0;
    if (m_Formations.size() == n && flying == m_Ships.count())
        return;
    discardFormations();
    const uint32_t ships = m_Ships.count();
    // Groups of consecutive ships: one per ship when there are fewer ships than groups, else n of
    // ships / n each and one more of the rest.
    std::vector<uint32_t> sizes;
    if (ships < n) {
        sizes.assign(ships, 1u);
    } else {
        sizes.assign(n, ships / n);
        if (ships % n != 0)
            sizes.push_back(ships % n);
    }
    uint32_t next = 0;
    for (uint32_t size : sizes) {
        Selection group;
        for (uint32_t i = 0; i < size; ++i)
            group.push_back(m_Ships[next + i]);
        next += size;
        auto* formation = new Formation(name, &group, this);
        PlaceAt(formation, asShip(group[0]));
        m_Formations.push_back(formation);
    }
}

void Squadron::ReformFormation(Ship* ship)
{
    discardFormations();
    auto* formation = new Formation(getFormationType(), &m_Ships, this);
    PlaceAt(formation, ship);
    formation->reinitialize(true);
    m_Formations.push_back(formation);
}

Formation* Squadron::PeelOffShips(Formation* formation, uint32_t count, PeelOffType type)
{
    if (formation == nullptr)
        return nullptr;
    if (type != PeelOff_FromLast && type != PeelOff_FromFirst) {
        // A bad type from data or a script peels nothing off.
        dbTracefAux("Squadron::PeelOffShips: peel-off type %d is not recognised (0 takes from the last slot, 1 from the "
                    "first); squadron %u peels nothing off",
                    static_cast<int32_t>(type), m_id);
        return nullptr;
    }
    if (count >= formation->getShipSelection().count()) {
        formation->reinitialize(true);
        return nullptr;
    }
    Selection collected;
    const uint32_t slots = formation->getNumberOfShipPositions();
    for (uint32_t step = 0; step < slots && collected.count() < count; ++step) {
        const uint32_t k = type == PeelOff_FromLast ? slots - 1 - step : step;
        if (Ship* ship = formation->getShipAtPosition(k))
            collected.push_back(ship);
    }
    if (collected.count() == 0)
        return nullptr;
    auto* peeled = new Formation("delta", &collected, this);
    PlaceAt(peeled, asShip(collected[0]));
    formation->removeShips(collected);
    m_Formations.push_back(peeled);
    return peeled;
}

std::string Squadron::getFormationType() const
{
    const Ship* first = getFirstShip();
    if (first == nullptr || first->getShipStatic() == nullptr)
        return std::string();
    const ShipStatic* type = first->getShipStatic();
    switch (m_tactics) {
    case AGGRESSIVE:
        return type->aggressiveFormation;
    case DEFENSIVE:
        return type->defensiveFormation;
    case PASSIVE:
        return type->passiveFormation;
    default:
        // restore() and setTactics() keep the tactics within 0 to 2; should one be out all the same,
        // the squadron flies the defensive pattern.
        dbTracefAux("Squadron::getFormationType: squadron %u has the tactics value %d (0 to 2 are known); it flies "
                    "the defensive pattern",
                    m_id, m_tactics);
        return type->defensiveFormation;
    }
}

void Squadron::setTactics(SquadronTactics tactics)
{
    if (m_Ships.count() == 0)
        return;
    const int32_t before = m_tactics;
    m_tactics = tactics;
    if (m_Formations.size() == 1 && m_Formations[0] != nullptr && !m_Formations[0]->setPattern(getFormationType(), true)) {
        // The tactics' pattern is not in the data (reported): the order ends, nothing changed.
        m_tactics = before;
        return;
    }
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_TacticsSet(getPlayerOwner(), tactics, this));
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == LCOMMAND_Idle)
        static_cast<IdleCommand*>(m_pActiveCommand)->m_Time = 0.0f;
}

void Squadron::stopFormations()
{
    for (Formation* formation : m_Formations) {
        if (formation != nullptr)
            formation->stop();
    }
}

bool Squadron::FormationsFinishedMovementGoals(bool heading, float tolerance) const
{
    for (const Formation* formation : m_Formations) {
        if (formation != nullptr && !formation->finishedMovementGoals(heading, tolerance, false))
            return false;
    }
    return true;
}

bool Squadron::FormationFinishedMovementCommands() const
{
    // Formation-command type 0 is the formation move command.
    for (const Formation* formation : m_Formations) {
        if (formation != nullptr && formation->getFormationCommandType() == 0)
            return false;
    }
    return true;
}

Ship* Squadron::getLeadShip() const
{
    for (const Formation* formation : m_Formations) {
        if (formation == nullptr)
            continue;
        if (Ship* lead = formation->getLeadShip())
            return lead;
    }
    return nullptr;
}

vector3 Squadron::getPositionDtrm() const
{
    return !m_Formations.empty() && m_Formations[0] != nullptr ? m_Formations[0]->getLeadShipPosition() : vector3::zero;
}

// Where the frame shows the lead ship: its position blended between the last two ticks.
vector3 Squadron::getPositionVis() const
{
    const Ship* lead = !m_Formations.empty() && m_Formations[0] != nullptr ? m_Formations[0]->getLeadShip() : nullptr;
    return lead != nullptr ? lead->getInterpolData().getInterpolPosition() : vector3::zero;
}

matrix3 Squadron::getOrientationDtrm() const
{
    const Ship* lead = !m_Formations.empty() && m_Formations[0] != nullptr ? m_Formations[0]->getLeadShip() : nullptr;
    return lead != nullptr ? lead->getCoordSys() : matrix3::ident;
}

namespace {

// Inside the box of those half extents about the origin (on its faces counts as inside).
bool InsideBox(const vector3& p, const vector3& half)
{
    return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z;
}

}  // namespace

bool Squadron::inWorldBoundInner() const
{
    return universe == nullptr || InsideBox(getPositionDtrm(), universe->getWorldBoundsInner());
}

bool Squadron::inWorldBoundOuter() const
{
    vector3 p = getPositionDtrm();
    return universe == nullptr || !universe->clipToWorldBoundsOuter(p);
}
