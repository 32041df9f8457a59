// The pointer screen (class "Pointer"): one guide line from a point of the interface to a ship, so
// that a menu visibly points at the ship it concerns. The menus reach the one screen through
// `ms_screen` and switch the line on and off as they open and close. Drawing only; game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector4.h"
#include "Source/UserInterface/NewUIScreen.h"

class Ship;

namespace UI {

class Pointer : public NewUIScreen {
#include "Source/Engine/Menus/Pointer_members.inl"

public:
    // Where the line starts (interface pixels), the length of its horizontal run to the left, its
    // colour and width, and the ship it ends at.
    void SetPointerInfo(const Vector_2i& position, unsigned length, const vector4& colour, unsigned width,
                        const EntID& target);

    const Vector_2i& Start() const { return m_start; }
    unsigned Length() const { return m_length; }
    unsigned Width() const { return m_width; }
    // The ship the line ends at this frame: null when hidden, or the target died or cannot be
    // selected now.
    Ship* LineTarget() const;

private:
    unsigned m_width = 1;
    unsigned m_length = 0;
    Vector_2i m_start{0, 0};
};

}  // namespace UI
