// The squadron's part of the interface's overlay and its order feedback: the screen rectangle its
// ships cover this frame, its bounds, the overlay drawn once a frame, and what the order feedback
// shows of its active command. The view's, beside Squadron.cpp (the simulation's part of the same
// class), like ShipRender.cpp beside Ship.cpp: draw pass on the game thread, nothing here feeds the
// simulation (what it writes is display state: the rectangle, the bounds, the frame it was drawn).
#include <algorithm>

#include "Source/Engine/Command.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronOverlayRectangle.h"

// ---- The interface's overlay -------------------------------------------------------------------

void Squadron::addShipToSelection(Ship* ship) { GrowSquadronRectangle(m_rectangle, ship); }

void Squadron::computeBounds()
{
    if (m_ship == nullptr)
        return;
    m_boundsCentre = m_ship->getInterpolatedGeometricCenter();
    for (int32_t axis = 0; axis < 3; ++axis) {
        const float centre = axis == 0 ? m_boundsCentre.x : (axis == 1 ? m_boundsCentre.y : m_boundsCentre.z);
        m_bounds[axis] = centre - m_radius;
        m_bounds[axis + 3] = centre + m_radius;
    }
}

void Squadron::displayATI(float value, uint32_t flags)
{
    if (m_rectangle[0] > m_rectangle[2] || m_rectangle[1] > m_rectangle[3])
        return;
    const SimHooks::Interface& hooks = SimHooks::interface();
    if (hooks.displaySquadron != nullptr)
        hooks.displaySquadron(this, value, flags);
    if (hooks.viewCounter != nullptr)
        m_displayedViewCounter = hooks.viewCounter();
}

bool Squadron::alreadyDisplayedATI() const
{
    const SimHooks::Interface& hooks = SimHooks::interface();
    return hooks.viewCounter != nullptr && m_displayedViewCounter == hooks.viewCounter();
}

// ---- Order feedback ------------------------------------------------------------------------------

void Squadron::GetUIFeedback(OrderFeedbackInfo& info) const
{
    if (!m_orderFeedback.empty()) {
        info = m_orderFeedback.back();
        return;
    }
    info = OrderFeedbackInfo();
    if (m_pActiveCommand == nullptr)
        return;
    if (SimHooks::interface().feedbackFromCommand != nullptr)
        SimHooks::interface().feedbackFromCommand(m_pActiveCommand, info);
    if (info.kind != 0 || m_formation == nullptr || m_pActiveCommand->getCommandType() != COMMAND_Idle)
        return;
    const auto* idle = static_cast<const IdleCommand*>(m_pActiveCommand);
    const FormationTargetInfo* flying = m_formation->getFlightTarget();
    if (idle->m_State != IdleCommand::ReturningHome || flying == nullptr)
        return;
    info.squadron = this;
    info.kind = m_lastHomeEnt.getEntPtr() != nullptr ? 12u : 1u;
    info.point = flying->getDynamicPoint().getPosition();
}
