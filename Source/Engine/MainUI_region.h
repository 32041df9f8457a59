// The main game region's button events, as both editions' main screens hand them to the
// interface's facade: holds, presses and releases of the left, right and middle buttons (the
// middle has no release), a double press of the right or middle button taken as a press, and the
// left's double press and release. The region's event values are each edition's region.h.
#pragma once

#include <cstdint>

#include "Source/Engine/MainUI.h"
#include "Source/Engine/region.h"

// Whether the event was a button's (and went to the facade).
inline bool mainRegionButton(MainUI& ui, uint32_t bits)
{
    switch (bits) {
    case RegionEvent::HoldLeft:
    case RegionEvent::DoubleHoldLeft:
        ui.holdLeft();
        return true;
    case RegionEvent::HoldRight:
    case RegionEvent::DoubleHoldRight:
        ui.holdRight();
        return true;
    case RegionEvent::PressLeft:
        ui.pressLeft();
        return true;
    case RegionEvent::PressRight:
    case RegionEvent::DoublePressRight:
        ui.pressRight();
        return true;
    case RegionEvent::PressCentre:
    case RegionEvent::DoublePressCentre:
        ui.pressMiddle();
        return true;
    case RegionEvent::ReleaseLeft:
        ui.releaseLeft();
        return true;
    case RegionEvent::ReleaseRight:
    case RegionEvent::DoubleReleaseRight:
        ui.releaseRight();
        return true;
    case RegionEvent::DoublePressLeft:
        ui.doublePressLeft();
        return true;
    case RegionEvent::DoubleReleaseLeft:
        ui.doubleReleaseLeft();
        return true;
    default:
        return false;
    }
}
