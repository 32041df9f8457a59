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
public:
    explicit Pointer(const char* name);
    ~Pointer() override;
    // Nothing at all while hidden; otherwise the screen, then the line when the ship still exists
    // and may be selected, and the anchor is known to the screen manager.
    void Draw() override;

    // Switches the line on or off (nothing without the screen).
    static void SetPointerVisible(bool visible);
    // The line's horizontal run (pixels, to the left of the anchor's point), colour, anchor name and ship.
    void SetPointerInfo(unsigned int run, const vector4& colour, std::string anchor, const EntID& target);

    bool IsPointerVisible() const { return m_visible; }
    unsigned int Run() const { return m_run; }
    const vector4& Colour() const { return m_colour; }
    const std::string& AnchorName() const { return m_anchor; }
    const EntID& Target() const { return m_target; }
    // Where the line would start this frame: the anchor's point; false when no line is drawn.
    bool LineStart(Vector_2i& pixel) const;

    static Pointer* ms_screen;

private:
    vector4 m_colour;
    unsigned int m_run = 0;
    std::string m_anchor;
    EntID m_target;
    bool m_visible = false;
};

}  // namespace UI
