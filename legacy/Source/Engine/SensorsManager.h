// The legacy sensors view as far as the mesh objects' drawing asks it: whether the view is on,
// whether the blink of selected objects is lit, and the colours of the dots by kind. The
// view itself (its zoom, outlines, dots and blips) comes with the legacy interface. Game thread
// only.
#pragma once

#include <cstdint>

#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class MainUIImpl;

// stand-in: qv_commandui_prevel
class SensorsManager {
public:
    // The dot colours by kind, which the filter legend lists too.
    struct DotInfo {
        static vector4 friendlyPixelColour;
        static vector4 alliedPixelColour;
        static vector4 enemyPixelColour;
        static vector4 neutralPixelColour;
        static vector4 missilePixelColour;
        static vector4 miscPixelColour;
    };

    static bool isEnabled();
    static bool isBlinkOn();
    // How lit the blink is (0 to 1): the visuals fade selected objects with it.
    static float getBlinkAlpha();
    // Set by the view (and by tests that draw without it).
    static void setEnabled(bool enabled);
    static void setBlinkOn(bool on);
    static void setBlinkAlpha(float alpha);

    // The interface engine this view belongs to (null before it is made and after it goes).
    void setMainUIImpl(MainUIImpl* impl) { m_mainUIImpl = impl; }
    MainUIImpl* getMainUIImpl() const { return m_mainUIImpl; }
    // The view's distances as the engine keeps them: the nearer of the two distances is where
    // the view starts, the farther where it is fully shown, the first as given where the camera
    // switches to it; the third multiplies the background's dimming. Nothing without an engine.
    void setSensorsThreshold(float first, float second, float dim);
    // The view's focus dragged to the objects (the middle button on what the camera already
    // looks at): kept until the view's own camera takes it.
    void dragFocus(const Selection& objects);
    const Selection& getDragFocus() const { return m_dragFocus; }
    uint32_t dragFocusCount() const { return m_dragFocusCount; }

private:
    MainUIImpl* m_mainUIImpl = nullptr;
    Selection m_dragFocus;
    uint32_t m_dragFocusCount = 0;
};

// The strongest additive highlight the sensors view gives far objects ("smTwkHighlightMaxAlpha",
// 0.3 until the view reads its tuning).
float smGetHighlightMaxAlpha();
void smSetHighlightMaxAlpha(float alpha);
