// The in-game cursor, one instance reached through g_pCursor. So far what the tactical overlay
// reads of it: its type and the mouse rectangle, which the cursor's per-frame draw computes from
// the hot spot; skins, cursor sets and drawing come with the in-game interface.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/vector2.h"

class Cursor {
public:
    // Placing a hyperspace gate.
    static constexpr int32_t FormGate = 17;

    // Reads the cursor position from core input (fractions of the window, x from the left edge, y
    // from the bottom edge) and keeps it for the frame; (0, 0) without core input.
    static void cacheFramePos();
    // The position cached for this frame.
    static vector2 getFramePos();
    // Draws the cursor at the cached position: a small quad through "ui_flat" in the current
    // (0, 1, 0, 1) projection, unless the game's cursor is hidden. Skins and cursor sets come
    // with the in-game interface.
    static void draw();

    // The mouse rectangle while the cursor is visible, else null.
    const PrimRectangle* getMouseRectangle() const { return m_visible ? &m_mouseRectangle : nullptr; }
    int32_t getType() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    // Returns the previous visibility.
    bool setVisible(bool visible);
    // What the per-frame draw leaves: one pixel at the hot spot, in normalised screen units.
    void setMouseRectangle(const PrimRectangle& r) { m_mouseRectangle = r; }

    // The interface is drawn only while this is set.
    static bool renderHUD;
    // The help text shown beside the cursor (null clears it); a position and pivot (window
    // pixels, fractions of the tip's size) anchor it, else it follows the cursor.
    void SetInfoString(const wchar_t* text, const vector2* position, const vector2* pivot);
    const std::wstring& getInfoString() const { return m_infoString; }
    bool infoStringAnchored() const { return m_infoAnchored; }
    vector2 infoStringPosition() const { return m_infoPosition; }
    vector2 infoStringPivot() const { return m_infoPivot; }

private:
    static vector2 s_framePos;
    std::wstring m_infoString;
    vector2 m_infoPosition, m_infoPivot;
    bool m_infoAnchored = false;
    PrimRectangle m_mouseRectangle = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_visible = true;
    int32_t m_type = 29;
};

extern Cursor* g_pCursor;
