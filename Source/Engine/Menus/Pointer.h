// The pointer screen (class "Pointer"): one guide line from an interface anchor to a ship, so that a
// menu visibly points at the ship it concerns (the build menu at its builder, the launch menu at its
// carrier). The menus reach the one screen through `ms_screen` and switch the line on and off as
// they open and close. Drawing only; game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntID.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/Mathlib/vector4.h"

namespace UI {

class Pointer : public NewUIScreen {
#include "Source/Engine/Menus/Pointer_members.inl"

public:
    // The line's horizontal run (pixels, to the left of the anchor's point), colour, anchor name and ship.
    void SetPointerInfo(unsigned int run, const vector4& colour, std::string anchor, const EntID& target);

    unsigned int Run() const { return m_run; }
    const std::string& AnchorName() const { return m_anchor; }
    // Where the line would start this frame: the anchor's point; false when no line is drawn.
    bool LineStart(Vector_2i& pixel) const;

private:
    unsigned int m_run = 0;
    std::string m_anchor;
};

}  // namespace UI
