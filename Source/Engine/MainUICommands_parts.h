// The steps the in-game command handlers share: the stored arguments, the command-mode
// transitions, the able ships and the targets a command names, putting the move disc away. Both
// editions' handler files build on them. Frame only (game thread).
#pragma once

#include <cstdint>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SelectionPredicates.h"

namespace muiCmd {
namespace parts {

// Windows virtual keys of the modifiers.
constexpr int32_t kShift = 16;
constexpr int32_t kControl = 17;
constexpr int32_t kAlt = 18;
// A second press of a hot-key group within this time focuses on it.
constexpr double kDoublePressSeconds = 0.25;

inline int32_t First(const MainUIImpl& ui) { return ui.m_args[0]; }
inline int32_t Second(const MainUIImpl& ui) { return ui.m_args[1]; }

inline bool InSelectionOrNormal(const MainUIImpl& ui)
{
    return ui.getUIState() == MUI_SelectionState || ui.getUIState() == MUI_NormalState;
}

inline void Enter(MainUIImpl& ui, int32_t mode) { ui.commandModeTransition(mode, true, false); }
inline void Leave(MainUIImpl& ui) { ui.commandModeTransition(MUI_CM_Normal, false, false); }
inline void Toggle(MainUIImpl& ui, int32_t mode)
{
    if (ui.getCommandMode() == mode)
        Leave(ui);
    else
        Enter(ui, mode);
}

// The selected ships currently able to use the ability.
inline Selection Able(MainUIImpl& ui, int32_t ability)
{
    Selection ships(1u << SF_Unwatched);
    ui.m_selector.getSelected().getElementsParam(selShipIsCurrentlyAble, &ability, ships);
    return ships;
}

// The object the first argument names, when it lives.
inline Ent* LivingTarget(const MainUIImpl& ui)
{
    const int32_t id = First(ui);
    return id != 0 ? EntID(static_cast<uint32_t>(id)).getAliveEntPtr() : nullptr;
}

// The targeted pattern's test: a nonzero second argument and a living object named by the first.
inline Ent* Targeted(const MainUIImpl& ui) { return Second(ui) != 0 ? LivingTarget(ui) : nullptr; }

inline Selection TargetsOf(Ent* target, Selection::Predicate keep)
{
    Selection targets(1u << SF_Unwatched);
    if (target != nullptr)
        targets.push_back(target);
    if (keep != nullptr)
        targets.makeElements(keep);
    return targets;
}

inline void DiscAway(MainUIImpl& ui)
{
    ui.m_movepad.reset();
    ui.m_movepad.enableEffect(false);
}


// Guard and salvage-capture: a mode toggled by key, or the targeted pattern.
inline void GuardLike(MainUIImpl& ui, int32_t ability, int32_t mode, Selection::Predicate keep,
                      void (MainUIImpl::*issue)(const Selection&, const Selection&))
{
    if (Second(ui) == 0) {
        if (!InSelectionOrNormal(ui))
            return;
        if (ui.getCommandMode() == mode)
            Leave(ui);
        else if (!Able(ui, ability).empty())
            Enter(ui, mode);
        return;
    }
    if (Ent* target = LivingTarget(ui)) {
        Leave(ui);
        (ui.*issue)(Able(ui, ability), TargetsOf(target, keep));
    } else {
        Enter(ui, mode);
    }
}

// Cancel's first steps, alike in both editions: the in-game menu takes it whatever the state, a
// second argument leaves the command mode, a playing cinematic is skipped. True when one did.
inline bool CancelTakenFirst(MainUIImpl& ui)
{
    if (ui.isScreenActive("InGameMenu")) {
        ui.sendMainRegionUserEvent(21);
        return true;
    }
    if (Second(ui) != 0) {
        Leave(ui);
        return true;
    }
    if (ui.isCinematicActive()) {
        ui.skipCinematic();
        return true;
    }
    return false;
}

}  // namespace parts
}  // namespace muiCmd
