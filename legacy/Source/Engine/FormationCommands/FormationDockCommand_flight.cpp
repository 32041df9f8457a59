// How the legacy formation's dock and launch commands fly a dock ship's path, point by point from
// its first. Dock: 0 fly to the point, 1 flying, 2 riding the dock ship's closing animation at the
// end of an animated path; it ends with the ships inside the dock ship, or latched on its hull on a
// path that keeps them there. Launch: 0 fly to the point, 1 flying; it ends at the path's last
// point. Both end at once when the dock ship is gone, dead or not a ship.
#include "Source/Engine/FormationCommands/FormationDockCommand.h"

#include <string>
#include <vector>

#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

Ship* DockShip(const EntID& id)
{
    Ent* ent = id.getEntPtr();
    if (ent == nullptr || ent->isDead() || ent->getEntType() != EntType::Ship)
        return nullptr;
    return static_cast<Ship*>(ent);
}

const DockPathStatic* StaticPath(const Ship* carrier, uint32_t path)
{
    const ShipStatic* type = carrier != nullptr ? carrier->getShipStatic() : nullptr;
    const ShipHoldStatic* hold = type != nullptr ? type->getShipHoldStatic() : nullptr;
    return hold != nullptr ? hold->getDockPath(path) : nullptr;
}

Ship* PathShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

void LatchShipsAt(Formation* formation, Ship* carrier, const DockPathPointStatic& point)
{
    for (Ent* ent : formation->getShips()) {
        if (Ship* ship = PathShipOf(ent))
            carrier->latchObject(ship, point.m_position, point.m_orientation, false);
    }
}

// A dock ship without animation states has nothing to wait for.
bool DockPathClosed(const Ship* carrier)
{
    const MadState* mad = carrier->getMadState();
    return mad == nullptr || mad->getState() == MADSTATE_DockPathClosed;
}

}  // namespace

// ---- Dock ----------------------------------------------------------------------------------

int32_t FormationDockCommand::update(float)
{
    Ship* carrier = DockShip(m_dockWith);
    if (carrier == nullptr || m_pFormation == nullptr)
        return 1;
    m_pFormation->matchAdditionalVelocityWith(carrier);
    const DockPathStatic* path = StaticPath(carrier, m_dockPathID);
    if (path == nullptr || m_currentDockPointID >= path->getPointCount())
        return 1;
    const DockPathPointStatic& point = *path->getPoint(m_currentDockPointID);
    switch (m_movementState) {
    case 0:
    case 1:
        if (!ReachPathPoint(m_pFormation, carrier, point, m_movementState))
            return 0;
        if (m_currentDockPointID + 1 < path->getPointCount()) {
            ++m_currentDockPointID;
            return 0;
        }
        if (!path->m_animated) {
            putFormationInsideDockShip();
            return 1;
        }
        // The dock ship closes round the formation, which rides the animation until it is done.
        if (MadState* mad = carrier->getMadState())
            mad->setState(MADSTATE_DockPathClosed);
        LatchShipsAt(m_pFormation, carrier, point);
        m_referencePosition = path->getAnimationPosition(carrier);
        m_movementState = 2;
        return 0;
    case 2: {
        if (DockPathClosed(carrier)) {
            m_pFormation->latchShipsTo(carrier, true);
            putFormationInsideDockShip();
            return 1;
        }
        const vector3 now = path->getAnimationPosition(carrier);
        m_pFormation->moveLatchPoint(now - m_referencePosition);
        m_referencePosition = now;
        return 0;
    }
    default:
        return 1;
    }
}

void FormationDockCommand::putFormationInsideDockShip()
{
    Ship* carrier = DockShip(m_dockWith);
    const DockPathStatic* path = StaticPath(carrier, m_dockPathID);
    if (carrier == nullptr || path == nullptr || m_pFormation == nullptr)
        return;
    // The ships first: anesthetizing may take the formation apart.
    std::vector<Ship*> ships;
    for (Ent* ent : m_pFormation->getShips()) {
        if (Ship* ship = PathShipOf(ent))
            ships.push_back(ship);
    }
    if (path->m_latch && path->getPointCount() > 0) {
        const DockPathPointStatic& last = *path->getPoint(path->getPointCount() - 1);
        for (Ship* ship : ships) {
            carrier->latchObject(ship, last.m_position, last.m_orientation, false);
            ship->setLatchPathID(static_cast<uint8_t>(m_dockPathID));
        }
    } else if (Squadron* squadron = getSquadron()) {
        squadron->anesthetizeFormation(m_pFormation);
    }
    // Inside, a ship is no longer drawn and a camera focused on it turns to the dock ship (the
    // view's; nothing there feeds the simulation).
    for (Ship* ship : ships) {
        if (!ship->isLatched())
            SimHooks::camera().dockedInside(ship, carrier);
    }
}

// ---- Launch --------------------------------------------------------------------------------

bool FormationLaunchCommand::NeedsToDoPathfinding() const
{
    const Ship* first = m_pFormation != nullptr ? PathShipOf(m_pFormation->getShips().empty() ? nullptr
                                                                                           : m_pFormation->getShips()[0])
                                                : nullptr;
    if (first == nullptr)
        return true;
    FamilyListMgr* families = FamilyListMgr::instance();
    // Looked up on first use (a priority of 0 is looked up again, to the same answer).
    if (s_familyDontAvoidOnLaunchPriority == 0) {
        const ITweak* tweak = ITweak::i();
        const char* name = tweak != nullptr ? tweak->Launching.familyDontAvoidOnLaunch : "";
        const Family* family = families != nullptr ? families->avoidanceFamily.GetFamily(std::string(name)) : nullptr;
        if (family == nullptr) {
            dbFatalfAux("Can't find avoidance family %s (in familylist.lua) defined in tuning.lua "
                        "(Launching::familyDontAvoidOnLaunchPriority)",
                        name);
            return true;
        }
        s_familyDontAvoidOnLaunchPriority = family->numParam;
    }
    const ShipStatic* type = first->getShipStatic();
    const Family* own = type != nullptr && families != nullptr
                            ? families->avoidanceFamily.GetFamily(type->GetAvoidanceFamilyIndex())
                            : nullptr;
    const int32_t priority = own != nullptr ? own->numParam : 0;
    return priority <= s_familyDontAvoidOnLaunchPriority;
}

int32_t FormationLaunchCommand::update(float)
{
    Ship* carrier = DockShip(m_launchFrom);
    if (carrier == nullptr || m_pFormation == nullptr)
        return 1;
    m_pFormation->matchAdditionalVelocityWith(carrier);
    const DockPathStatic* path = StaticPath(carrier, m_launchPathID);
    if (path == nullptr || m_currentLaunchPointID >= path->getPointCount())
        return 1;
    const DockPathPointStatic& point = *path->getPoint(m_currentLaunchPointID);
    switch (m_movementState) {
    case 0:
    case 1:
        if (!FormationDockCommand::ReachPathPoint(m_pFormation, carrier, point, m_movementState,
                                                  [&](FormationTargetInfo& target) { target.setDoPathFinding(NeedsToDoPathfinding()); }))
            return 0;
        if (m_currentLaunchPointID + 1 < path->getPointCount()) {
            ++m_currentLaunchPointID;
            return 0;
        }
        return 1;
    default:
        return 1;
    }
}
