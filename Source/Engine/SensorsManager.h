// The sensors-manager view. Stand-in of whether it is shown; the interface issues complete it.
#pragma once

#include "Source/Mathlib/vector4.h"

// stand-in: qv_commandui
class SensorsManager {
public:
    // The interface's dot colours.
    struct DotInfo {
        // Objects without a colour of their own.
        static vector4 miscPixelColour;
        // Ships seen as dots: the current player's own, an ally's and anyone else's.
        static vector4 friendlyPixelColour;
        static vector4 alliedPixelColour;
        static vector4 enemyPixelColour;
        static float friendlyPixelSize;
        static float alliedPixelSize;
        static float enemyPixelSize;
    };

    static bool isEnabled() { return s_enabled; }
    // The view's zoom state, 0 (closed) to 1 (open); least form: the view never zooms.
    static float getZoomState() { return 0.0f; }
    // The sensors view's outlines, drawn after the effects (least form: counts its calls).
    static void drawOutlines(float dt);
    static uint32_t s_outlineDraws;
    static bool isBlinkOn() { return false; }
    // The blink alpha of selected objects while the view is shown.
    static float getBlinkAlpha() { return 1.0f; }
    static void setEnabled(bool enabled) { s_enabled = enabled; }
    static float s_minCameraDistance;
    static float s_maxCameraDistance;
    // The strongest additive highlight of distant ships.
    static float s_highlightMaxAlpha;

private:
    static bool s_enabled;
};

// The sensors view's camera distance limits.
inline void smSetMinCameraDistance(float distance) { SensorsManager::s_minCameraDistance = distance; }
inline void smSetMaxCameraDistance(float distance) { SensorsManager::s_maxCameraDistance = distance; }
inline float smGetHighlightMaxAlpha() { return SensorsManager::s_highlightMaxAlpha; }
