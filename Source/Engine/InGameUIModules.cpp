#include "Source/Engine/InGameUIModules.h"

#include <algorithm>

#include "Source/Engine/ATI.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameRender.h"

namespace {

// The feedback of a running command: its kind, its squadron and where it takes the squadron.
void FeedbackFromCommand(const Command* command, OrderFeedbackInfo& out)
{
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

// The overlay of a squadron in the template of its owner's relation to the local player.
void DisplaySquadron(Squadron* squadron, float, uint32_t flags)
{
    if (squadron == nullptr)
        return;
    const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    ATITemplateEnts* const templates[] = {ATIFriendly, ATIAllied, ATIEnemy};
    ATITemplateEnts* overlay = templates[EntWithMesh::overlayRelation(squadron->getPlayerOwner(), current)];
    if (overlay != nullptr)
        overlay->display(squadron, OrderFeedbackManager::orderFeedbackValueGet(0), flags);
}

// The renderer's count of drawn views: a squadron is drawn once per view.
uint32_t ViewCounter() { return gameRenderGetViewCounter(); }

bool g_persistentRender = false;

}  // namespace

const char* OrderFeedbackManager::s_tuningPath = "data:UI\\OrderFeedback.lua";

OrderFeedbackManager* OrderFeedbackManager::i() { return s_instance; }

bool OrderFeedbackManager::Initialize()
{
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.feedbackFromCommand = &FeedbackFromCommand;
    hooks.shipScreenRect = &ShipScreenRect;
    hooks.displaySquadron = &DisplaySquadron;
    hooks.viewCounter = &ViewCounter;
    if (s_instance == nullptr)
        s_instance = new OrderFeedbackManager();
    return true;
}

OrderFeedbackManager* OrderFeedbackManager::s_instance = nullptr;
OrderFeedbackValue OrderFeedbackManager::s_values[OrderFeedbackManager::kCommandKinds];

const OrderFeedbackValue& OrderFeedbackManager::orderFeedbackValueGet(uint32_t kind)
{
    return s_values[kind < kCommandKinds ? kind : 0];
}

bool OrderFeedbackManager::orderFeedbackSetPersistantRender(bool on)
{
    const bool previous = g_persistentRender;
    g_persistentRender = on;
    return previous;
}

float OrderFeedbackManager::holdTime(unsigned fadeValue)
{
    if (fadeValue == 0)
        return 1.0f;
    if (fadeValue >= kMaxFadeValue)
        return 10000000.0f;
    return static_cast<float>(fadeValue);
}

float OrderFeedbackManager::fadeAlpha(float age, unsigned fadeValue, float fadeTime)
{
    const float hold = holdTime(fadeValue);
    if (age <= hold)
        return 1.0f;
    if (!(fadeTime > 0.0f))
        return 0.0f;
    return std::max(0.0f, (fadeTime - (age - hold)) / fadeTime);
}
