// The view hooks' work on a selector and on a ship's engine trails, the same in both editions:
// each edition's hooks find the selector their own way and hand it here. Game thread only.
#pragma once

#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"

namespace SagaViewLooks {

// The ships become the selection (nothing without a selector).
inline void Select(Selector* selector, const Selection& ships)
{
    if (selector != nullptr)
        selector->moveToSelected(ships, nullptr);
}

inline void DeselectAll(Selector* selector)
{
    if (selector == nullptr)
        return;
    // Through the selection change, so that the objects lose their selected flags.
    selector->moveToSelected(Selection(), nullptr);
    selector->clearSelected();
    selector->clearSelectedUncontrollable();
}

// Ships without engine trails have no glow to hold.
inline void EngineGlow(Ship& ship, bool manual, float strength)
{
    EngineTrailSystem* trails = ship.getEngineTrails();
    if (trails == nullptr)
        return;
    trails->enableThrustUpdate(!manual);
    if (manual)
        trails->setThrustStrength(strength);
}

}  // namespace SagaViewLooks
