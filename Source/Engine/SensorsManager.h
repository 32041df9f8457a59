// The sensors view: on request the game camera zooms far out over a fixed time, the clip planes
// and the move disc's range switch to map scale, the world plane and its horizon ring are drawn
// and the interface switches into its sensors mode; on the way back the same zoom runs in reverse.
//
// One SensorsManager exists per game: MainUI makes it in its constructor and destroys it in its
// destructor, and drives it once per frame (update, drawHUD). It also keeps the blink clock that
// highlighted objects blink by, and the flash of the world plane.
//
// The static queries below are what the rest of the frame asks of the game's manager (the last one
// made and not yet destroyed). They are also read by the effect worker thread while the game thread
// draws, so each reads one atomic word: `isEnabled` the interface's sensors-view mode, the zoom
// state and the blink alpha the values the game's manager publishes after each change.
//
// Everything here is display state: nothing of the simulation reads it.
#pragma once

#include <atomic>
#include <cstdint>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/ATIParameter.h"
#include "Source/Mathlib/vector4.h"
#include "Source/SoundManager/PatchID.h"

class ATITemplate;
class MainUI;
class MainUIImpl;
class Player;
class Selection;
class SMCameraZoomProxy;
class SensorsOutlines;

class SensorsManager {
public:
    static constexpr const char* kAmbiencePatch = "data:sound/sfx/ui/sensorsmanager/SensorsManagerAmbience";
    static constexpr const char* kZoomInPatch = "data:sound/sfx/ui/sensorsmanager/SensorsManagerIn";
    static constexpr const char* kZoomOutPatch = "data:sound/sfx/ui/sensorsmanager/SensorsManagerOut";

    // The interface's dot colours and sizes (read from the tuning file by smStartup).
    struct DotInfo {
        // Objects without a colour of their own.
        static vector4 miscPixelColour;
        static float miscPixelSize;
        // Ships seen as dots: the current player's own, an ally's and anyone else's.
        static vector4 friendlyPixelColour;
        static vector4 alliedPixelColour;
        static vector4 enemyPixelColour;
        static vector4 neutralPixelColour;
        static float friendlyPixelSize;
        static float alliedPixelSize;
        static float enemyPixelSize;
        static vector4 missilePixelColour;
        static float missilePixelSize;
    };

    // The zoom states.
    enum ZoomState : int32_t { Closed = 0, Open = 1, Closing = 2, Opening = 3 };

    explicit SensorsManager(MainUI* ui);
    ~SensorsManager();
    SensorsManager(const SensorsManager&) = delete;
    SensorsManager& operator=(const SensorsManager&) = delete;

    // Closed, the zoom-out distance from the tuning, the blink reset, not active; loads the sounds.
    void initialize();
    void setMainUIImpl(MainUIImpl* impl);
    MainUIImpl* getMainUIImpl() const { return m_mainUIImpl; }

    // The game's manager: the last one made that still lives (null when none).
    static SensorsManager* current() { return s_current; }

    // True while the interface is in its sensors-view mode: from the moment the far view engages
    // during the zoom out until it disengages during the zoom back in. Any thread.
    static bool isEnabled();
    // 1 when open, the zoom fraction while opening or closing, 0 when closed (the game's manager).
    static float getZoomState();
    // The nebula and dust-cloud outlines, drawn by the world frame after the effects while the
    // view is on; the argument has no effect.
    static void drawOutlines(float dt);
    // The outlines of the game (made and deleted by the view's start-up entry; null outside a game)
    // and a reference plane of theirs.
    static SensorsOutlines* getOutlines() { return s_outlines; }
    static void createOutlines();
    static void destroyOutlines();
    static void addOutlinePlane(float height, float scale, const vector4& colour);
    static bool isBlinkOn();
    // The blink alpha of selected objects while the view is shown.
    static float getBlinkAlpha();
    // Sets the interface's sensors-view mode directly (tools and tests that draw without a zoom).
    static void setEnabled(bool enabled);
    // Sets the blink alpha the static queries read until the game's manager next publishes its
    // own (tools and tests that draw without a manager).
    static void setBlinkAlpha(float alpha);
    // The strongest additive highlight of distant ships.
    static float s_highlightMaxAlpha;

    // This manager's own values.
    float zoomState() const;
    float blinkAlpha() const { return m_blinkAlpha; }
    int32_t getState() const { return m_zoomState; }
    float getZoomTimer() const { return m_zoomTimer; }
    float getZoomOutDistance() const { return m_zoomOutDistance; }
    void setInitialZoomOutDistance(float distance);
    bool isFarView() const { return m_farView; }
    bool isActive() const { return m_active; }
    bool isToggleAllowed() const { return m_toggleAllowed; }
    void setToggleAllowed(bool on) { m_toggleAllowed = on; }
    bool isOpenedByUser() const { return m_openedByUser; }
    void setOpenedByUser(bool on) { m_openedByUser = on; }
    float getFlashTimer() const { return m_flashTimer; }
    bool isWorldplaneFlash() const { return m_worldPlaneFlash; }

    // Commands.
    void toggle();
    void switchTo();
    void switchFrom();
    void dragFocus(const Selection& selection);
    void cullAndFocus(Selection& selection);
    // Once per frame, in every zoom state: the flash timer, the zoom, the blink.
    void update(float dt);
    // The world plane and horizon (nothing without the world template). The frame time advances
    // the plane's flash where the edition keeps it there.
    void drawHUD();
    void drawHUD(float dt);
    // True while free zoom is off: the camera's own distances are the view's.
    bool isCameraZoomEnabled() const;
    void enableCameraZoom(bool on);
    void enableWorldplaneFlash(bool on) { m_worldPlaneFlash = on; }
    void addSensorsPlane(float height, float scale, const vector4& colour);
    SMCameraZoomProxy& zoomProxy() { return *m_zoomProxy; }

    // The parameters drawHUD gave the world template the last time it drew: the visibility flags,
    // the plane's scale, the horizon's scale and the two colours.
    struct HUDDraw {
        uint32_t flags = 0;
        float planeSize = 0.0f;
        float horizonScale = 0.0f;
        vector4 planeColour;
        vector4 lineColour;
        uint32_t count = 0;
    };
    const HUDDraw& lastHUDDraw() const { return m_lastHUD; }

private:
    void doZoom(float dt);
    float zoomUpdate(float t, float total);
    void updateCamera();
    void updateOrbitStart();
    void setFarView();
    void setNearView();
    void closeForGood();
    void blinkUpdate(float dt);
    // Far and near orbits rebuilt from the camera and the saved minimum given back: the common
    // part of both ways of closing.
    void beginClosing();
    // The steps both editions' zooms take: the sounds and camera of an opening from the normal view
    // and of a closing from the open view, the end of an opening, and one step of a closing.
    void beginOpening();
    void beginClosingFromOpen();
    void openingDone();
    void closingStep(float step);
    void zoomSounds(bool out);
    // Where each edition keeps the active clip planes, and whether the near view takes the fleet
    // as the focus when there is none.
    void saveClips();
    void setActiveNearClip(float distance);
    void setActiveFarClip(float distance);
    void restoreClips();
    static void showFilters(bool on);
    static bool nearViewTakesFleet();
    // The world template's parameters for this frame (the flash clock wrapped first), and the record
    // of what was drawn.
    struct HUDFrame {
        HUDDraw values;
        vector3 planeScale, horizonScale, target;
        ATIParameter params[6];
    };
    void prepareHUD(HUDFrame& frame);
    void recordHUD(const HUDFrame& frame);
    void setViewMode(int32_t mode);
    int32_t viewMode() const;
    // The zoom state and blink alpha into the words the static queries read (the game's manager).
    void publish() const;
    // The world plane's flash clock, advanced once per frame where the edition advances it there.
    void advanceFlash(float dt);
    // An interface patch played without a place (the handle, or -1), and the ambience stopped.
    static long playUnplaced(const PatchID& patch, float fade);
    // The player whose fleet an empty focus takes (null outside a game).
    static Player* localPlayer();
    // The ambience and the two zoom sounds, by their paths.
    void loadSounds();
    void stopAmbience(float fade);

    int32_t m_zoomState = Closed;
    float m_zoomTimer = 0.0f;
    float m_zoomFraction = 0.0f;
    float m_nearDistance = 0.0f;
    float m_zoomOutDistance = 0.0f;
    float m_savedMaxDistance = 0.0f;
    float m_savedMinDistance = 0.0f;
    float m_savedMoveRange = 0.0f;
    // The viewport's clip planes before the far view (where the edition keeps them itself).
    float m_savedNearClip = 0.0f;
    float m_savedFarClip = 0.0f;
    bool m_toggleAllowed = true;
    bool m_openedByUser = false;
    bool m_farView = false;
    bool m_active = false;
    float m_blinkTime = 0.0f;
    float m_blinkAlpha = 1.0f;
    MainUI* m_mainUI = nullptr;
    MainUIImpl* m_mainUIImpl = nullptr;
    OrbitParameters m_nearOrbit;
    OrbitParameters m_farOrbit;
    PatchID m_ambience;
    PatchID m_zoomInSound;
    PatchID m_zoomOutSound;
    long m_ambienceChannel = -1;
    bool m_worldPlaneFlash = false;
    float m_flashTimer = 0.0f;
    SMCameraZoomProxy* m_zoomProxy = nullptr;
    HUDDraw m_lastHUD;

    // The manager that was the game's before this one was made (given back when it goes).
    SensorsManager* m_previous = nullptr;
    static SensorsManager* s_current;
    static SensorsOutlines* s_outlines;
    // The sensors-view mode word that isEnabled reads: the interface implementation's.
    static std::atomic<std::atomic<int32_t>*> s_modeWord;
    static std::atomic<float> s_zoomStateWord;
    static std::atomic<float> s_blinkAlphaWord;
};

// Every read or write of the game camera's distance and limits made by the sensors view goes
// through this: with free zoom off to the game camera, with it on to the three values kept here.
class SMCameraZoomProxy {
public:
    void EnableFreeZoom(bool on);
    bool isFreeZoom() const { return m_freeZoom; }
    float getDistance() const;
    float getMinDistance() const;
    float getMaxDistance() const;
    void setMinDistance(float d);
    void setMaxDistance(float d);
    // The focus's distance (its hold cleared) when there is a focus and free zoom is off; else the
    // kept distance.
    void SetDistance(float d);

private:
    bool m_freeZoom = false;
    float m_distance = 0.0f;
    float m_minDistance = 0.0f;
    float m_maxDistance = 0.0f;
};

// The tuning values, read by smStartup from "Data:UI\SensorsManager\SensorsManager.lua" and kept
// for the whole run (a later game keeps values an earlier one loaded).
struct SensorsTuning {
    float blinkTime = 0.3f;
    float zoomTime = 0.33f;
    float zoomMainView = 0.25f;
    float zoomOutDistance = 60000.0f;
    float minZoomOutDistance = 25000.0f;
    float maxZoomOutDistance = 100000.0f;
    float nearClipPlane = 20000.0f;
    float farClipPlane = 2000000.0f;
    float focusCull = 20000.0f;
    float maxMovementDistance = 300000.0f;
    bool widescreen = true;
    float blinkOnFraction = 0.7f;
    float blinkTransitionTime = 0.1f;
    float highlightMaxAlpha = 0.3f;
    vector4 worldPlaneColour = vector4(0.64f, 0.46f, 0.0f, 1.0f);
    vector4 worldLineColour = vector4(0.64f, 0.46f, 0.0f, 1.0f);
    float worldPlaneToWorldBoundSize = 1.0f;
    float horizonToCameraZoom = 2.0f;
    float letterboxAspect = 1.85f;
    // Seconds the flashing world plane shows and hides.
    static constexpr float kFlashOnTime = 0.25f;
    static constexpr float kFlashOffTime = 0.25f;

    // One segment of the blink curve over its 1-second period.
    struct BlinkSegment {
        float start, end, startAlpha, endAlpha;
    };
    BlinkSegment blink[4];
    void rebuildBlink();
    // The blink alpha at a phase in [0, 1).
    float blinkAt(float phase) const;
};
SensorsTuning& smTuning();
// Back to the built-in defaults (the world template is not touched).
void smResetTuning();
// The overlay template of the world plane (null without a "worldGraphics" table).
ATITemplate* smWorldTemplate();

// The "Sensors Manager" entry of the game start-up list.
bool smStartup();
bool smShutdown();

// The sensors view's camera distance limits (the level loader and scripts).
void smSetMinCameraDistance(float distance);
void smSetMaxCameraDistance(float distance);
float smGetHighlightMaxAlpha();
