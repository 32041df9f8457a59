// The legacy squadron's part of the interface's overlay and its order feedback: the screen
// rectangle its ships cover this frame, the overlay drawn with the template of its relation to the
// local player, the task time it was last drawn, and what the order feedback shows. The view's,
// beside the squadron's simulation files: nothing here feeds the simulation (what it writes is
// display state). Game thread, draw pass.
#include <algorithm>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronOverlayRectangle.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"

void Squadron::addShipToSelection(Ent* ent)
{
    // Only a ship has a screen rectangle (another mesh object of the ship kind has none).
    GrowSquadronRectangle(m_rectangle, dynamic_cast<const Ship*>(ent));
}

void Squadron::displayATI(const OrderFeedbackValue* value, uint32_t flags)
{
    if (m_rectangle[2] > 0.0f && m_rectangle[3] > 0.0f) {
        const Player* owner = getPlayerOwner();
        const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        int32_t relation = 2;
        if (owner != nullptr && owner == local)
            relation = 0;
        else if (owner != nullptr && local != nullptr && Alliance::isAllied(owner->getPlayerIndex(), local->getPlayerIndex()))
            relation = 1;
        const SimHooks::Interface& hooks = SimHooks::interface();
        if (hooks.displaySquadronTemplate != nullptr)
            hooks.displaySquadronTemplate(this, relation, value, flags);
    }
    m_lastFeedbackTime = taskTotalTimeElapsed();
}

bool Squadron::alreadyDisplayedATI() const { return m_lastFeedbackTime >= taskTotalTimeElapsed(); }

void Squadron::GetUIFeedback(OrderFeedbackInfo& info) const
{
    if (!m_orderFeedback.empty()) {
        info = m_orderFeedback.back();
        return;
    }
    info = OrderFeedbackInfo();
    if (m_pActiveCommand != nullptr && SimHooks::interface().feedbackFromCommand != nullptr)
        SimHooks::interface().feedbackFromCommand(m_pActiveCommand, info);
}
