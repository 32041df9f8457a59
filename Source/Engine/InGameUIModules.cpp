#include "Source/Engine/InGameUIModules.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

namespace {

// The feedback of a running command: its kind and where it takes the squadron (stand-in of the
// interface's record; its drawing comes with the interface).
// stand-in: qv_commandui
void FeedbackFromCommand(const Command* command, OrderFeedbackInfo& out)
{
    StandIn::record("OrderFeedbackInfo::fromCommand", static_cast<uint32_t>(command->getCommandType()));
    out = OrderFeedbackInfo(static_cast<uint32_t>(command->getCommandType()), command->getSquadron(),
                            command->getDestinationVis());
}

// A ship's rectangle on screen (left, top, right, bottom): the square around its selection
// target's circle this frame; false while the target is off screen.
bool ShipScreenRect(const Ship* ship, float* rect)
{
    const SelTarg* target = ship != nullptr ? ship->getSelTarg(0) : nullptr;
    if (target == nullptr || !target->isOnScreen())
        return false;
    PrimRectangle square{0.0f, 0.0f, 0.0f, 0.0f};
    target->getRectangle(&square, false, 0.0f);
    rect[0] = square.x;
    rect[1] = square.y;
    rect[2] = square.x + square.width;
    rect[3] = square.y + square.height;
    return true;
}

// The overlay of a squadron with its relation's template (stand-in: recorded).
// stand-in: qv_commandui
void DisplaySquadron(Squadron* squadron, float, uint32_t flags)
{
    StandIn::record("ATITemplateEnts::display", squadron != nullptr ? squadron->m_id : flags);
}

// The renderer's count of drawn views (stand-in: no view is counted yet).
// stand-in: qv_commandui
uint32_t ViewCounter() { return 0; }

}  // namespace

uint32_t OrderFeedbackManager::s_registrations = 0;
uint32_t OrderFeedbackManager::s_lastRegistered = 0;

void OrderFeedbackManager::registerRecentlyOrderedShips(const Selection& ships)
{
    ++s_registrations;
    s_lastRegistered = ships.count();
    StandIn::record("OrderFeedbackManager::registerRecentlyOrderedShips", ships.count());
}

bool OrderFeedbackManager::Initialize()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.feedbackFromCommand = &FeedbackFromCommand;
    hooks.shipScreenRect = &ShipScreenRect;
    hooks.displaySquadron = &DisplaySquadron;
    hooks.viewCounter = &ViewCounter;
    return StandIn::succeeds("OrderFeedbackManager::Initialize");
}

bool OrderFeedbackManager::Finalize()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.feedbackFromCommand = nullptr;
    hooks.shipScreenRect = nullptr;
    hooks.displaySquadron = nullptr;
    hooks.viewCounter = nullptr;
    return StandIn::succeeds("OrderFeedbackManager::Finalize");
}
