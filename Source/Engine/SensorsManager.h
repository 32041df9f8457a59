// The sensors-manager view. Stand-in of whether it is shown; the interface issues complete it.
#pragma once

#include "Source/Mathlib/vector4.h"

class SensorsOutlines;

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
    // The nebula and dust-cloud outlines, drawn by the world frame after the effects while the
    // view is on; the argument has no effect.
    static void drawOutlines(float dt);
    // A reference plane of the outlines (level scripts reach it through MainUI::addSensorsPlane).
    static void addSensorsPlane(float height, float scale, const vector4& colour);
    // The outlines the view owns, made and deleted with the view (null outside a game).
    static SensorsOutlines* getOutlines() { return s_outlines; }
    static void createOutlines();
    static void destroyOutlines();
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
    static SensorsOutlines* s_outlines;
};

// The sensors view's camera distance limits.
inline void smSetMinCameraDistance(float distance) { SensorsManager::s_minCameraDistance = distance; }
inline void smSetMaxCameraDistance(float distance) { SensorsManager::s_maxCameraDistance = distance; }
inline float smGetHighlightMaxAlpha() { return SensorsManager::s_highlightMaxAlpha; }
