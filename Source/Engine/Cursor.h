// The game's own mouse cursor, one instance reached through g_pCursor (made and destroyed by the
// application's start-up list). It has a type (one of 29 named kinds, or a custom name) and shows
// the cursor set of that type from the active skin: up to eight layered interface graphics with tip
// offsets. Skins are Lua files: DATA:UI\Cursors\Cursor.lua is always skin 0, the files of
// DATA:UI\Cursors\Skins follow. The cursor also shows the help tip of the element under the mouse
// in a box beside it, scales with the window, tells the interface whether the HUD may be drawn, and
// leaves a small mouse rectangle for the tactical overlay. The system pointer is hidden while the
// cursor is inside the window. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/vector2.h"

namespace UI {
class Graphic;
class NewText;
}  // namespace UI

// What the cursor draws its help tips with: the text (built on demand from the active skin) and the
// box behind it.
struct CursorConfig {
    CursorConfig();
    ~CursorConfig();
    std::unique_ptr<UI::NewText> infoText;
    std::shared_ptr<UI::Graphic> infoArea;
};

struct CursorSet {
    static constexpr int kLayers = 8;
    int32_t type = -1;  // -1: custom-named
    std::string customName;
    std::shared_ptr<UI::Graphic> layers[kLayers];
    int32_t tipAbove = 8;
    int32_t tipBelow = 22;
};

struct CursorSkin {
    std::string path;
    std::string displayName;
    std::string symbolicName;
};

class Cursor {
public:
    enum Type : int32_t {
        Normal = 0, Attack, ForceAttack, Add, Eye, Shield, Support, Dock, Cloak, Mine, Waypoint, Resource, Move,
        RelativeMove, Hand, Capture, Hyperspace, FormGate, SpecialAttack, RallyPoint, DefenseField, MoveAttack,
        Military, Salvage, PanLeft, PanRight, PanUp, PanDown, Kamikaze,
        TypeCount  // 29: no set matches
    };
    enum PanDirection : int32_t { PanFromLeft = 0, PanFromTop, PanFromRight, PanFromBottom };

    Cursor();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The type of a name (without regard to case), -1 for none.
    static int32_t TypeFromName(const char* name);
    static const char* TypeName(int32_t type);
    // The cursor of an interface command mode (0 to 27; Normal beyond).
    static int32_t TypeFromCommandMode(int32_t mode);
    static int32_t TypeFromPanDirection(int32_t direction);

    // Skins.
    void GatherSkins();
    int getSkinCount() const { return static_cast<int>(m_skins.size()); }
    int getSkinActive() const { return m_activeSkin; }
    const char* getSkinDisplayName(int index) const;
    const char* getSkinSymbolicName(int index) const;
    void setSkinActive(int index, const char* symbolicName);
    // Reads the "Cursor" table of a skin file; without one the sets stay.
    void Load(const char* path);

    void setType(int32_t type);
    int32_t getType() const { return m_type; }
    void setCustomName(const char* name);
    const std::string& getCustomName() const { return m_customName; }
    // Returns the previous visibility.
    bool setVisible(bool visible);
    bool getVisible() const { return m_visible; }
    // The help tip; null, empty or one blank clears it. With both an anchor (window pixels) and an
    // alignment (fractions of the box) the box is placed there.
    void SetInfoString(const wchar_t* text, const float* anchor, const float* alignment);
    const std::wstring& getInfoString() const { return m_info; }
    bool isAnchored() const { return m_anchored; }
    void getInfoSize(int32_t& width, int32_t& height) const { width = m_infoW, height = m_infoH; }

    // Reads the cursor position from core input (fractions of the window, x from the left edge, y
    // from the bottom edge) and keeps it for the frame; (0, 0) without core input.
    static void cacheFramePos();
    static vector2 getFramePos();
    // Puts the frame position (for drivers of frames without core input).
    static void setFramePos(const vector2& position) { s_framePos = position; }
    // The per-frame draw of the cursor made at start-up (a plain arrow when none was made).
    static void draw();
    // What the draw shows once the cursor is known inside the window and visible: the help tip's
    // box and text, the layers of the current set at the hot spot, and the mouse rectangle.
    void DrawInside();

    // The mouse rectangle while the cursor is visible, else null.
    const PrimRectangle* getMouseRectangle() const { return m_visible ? &m_mouseRectangle : nullptr; }
    void setMouseRectangle(const PrimRectangle& r) { m_mouseRectangle = r; }

    // The scale at a window whose smaller side is `pixels`.
    float CalcScale(int pixels) const;
    // Where the tip box goes: its top-left in window pixels.
    struct TipPlacement {
        float x = 0.0f, y = 0.0f;
    };
    TipPlacement PlaceTip(float hotX, float hotY, float boxW, float boxH, float above, float below, int windowW,
                          int windowH) const;
    // The mouse rectangle the draw leaves for a hot spot (window pixels).
    static PrimRectangle MouseRectangleFor(float hotX, float hotY, float above, float below, int windowW, int windowH);

    int32_t getCurrentSet() const { return m_currentSet; }
    const std::vector<std::unique_ptr<CursorSet>>& getSets() const { return m_sets; }
    const CursorConfig& getConfig() const { return m_config; }
    void setScaleCurve(int minH, float minS, int midH, float midS, int maxH, float maxS)
    {
        m_minHeight = minH, m_minScale = minS, m_midHeight = midH, m_midScale = midS, m_maxHeight = maxH, m_maxScale = maxS;
    }
    void setNoHUDOutside(bool on) { m_noHUDOutside = on; }

    // Whether HUD overlays may be drawn (false while the mouse is outside with "noHUDOutside").
    static bool renderHUD;

private:
    void SelectSet();
    void DrawFrame();
    bool BuildInfoText();

    CursorConfig m_config;
    std::wstring m_info;
    int32_t m_infoW = 0, m_infoH = 0;
    bool m_anchored = false;
    float m_anchor[2] = {0.0f, 0.0f};
    float m_alignment[2] = {0.0f, 0.0f};
    PrimRectangle m_mouseRectangle = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_visible = true;
    static vector2 s_framePos;
    bool m_noHUDOutside = false;
    int32_t m_type = TypeCount;
    std::string m_customName;
    int32_t m_currentSet = -1;
    float m_minScale = 1.0f, m_midScale = 1.0f, m_maxScale = 1.0f;
    int32_t m_minHeight = 480, m_midHeight = 800, m_maxHeight = 2160;
    std::vector<std::unique_ptr<CursorSet>> m_sets;
    int32_t m_activeSkin = -1;
    std::vector<std::unique_ptr<CursorSkin>> m_skins;
    int32_t m_tipAbove = 8, m_tipBelow = 22;
};

extern Cursor* g_pCursor;

// The application's start-up entry: makes the cursor, gathers the skins, sets Normal and hides the
// system pointer; the shut-down entry destroys it and shows the pointer. Both succeed.
bool cursorStartup();
bool cursorShutdown();
