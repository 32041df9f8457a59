// The game camera controller: one per game, reached through g_pCameraCommand.
//
// It owns the game camera, the control that turns mouse and wheel input into orbit changes, the
// interpolation that eases the camera toward its goal, and the focus history whose current entry
// (m_focus) says what the camera looks at. The game renderer runs it once per drawn frame (it is
// not in the task scheduler): pan, follow the focused objects, mouse control, keep the eye out of
// ships, then chase the focal point's placement. Focus changes append to the history; timed moves
// (an eye/target glide, a timed distance change) hold the focal point while they run and advance
// only while the script timers run.
//
// Nothing here feeds the simulation: it reads objects and writes only its own state, the
// camera's and the focal points'. Game thread only; no locks.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/CameraList.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FocalPoint.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Task.h"

class CameraControl;
class CameraInterpolation;
class Ent;

// A hook called with the game camera after every run of the controller (the background effects
// register one while they run).
class CameraCommandExtUpdate {
public:
    virtual ~CameraCommandExtUpdate() = default;
    virtual void Update(const Camera& camera) = 0;
};

// A timed change of the camera's distance to a point or an object (one at a time).
struct FocusDistanceMove {
    // The object followed, or an empty id.
    EntID object;
    // The point looked at; refreshed from the object's centre while the object exists.
    vector3 target;
    // Final eye - target.
    vector3 offset;
    // Script timer id.
    uint32_t timer = 0;
    float durationMs = 0.0f;
    // Distance from the eye at the start to the final eye.
    float moveLength = 0.0f;
    // The camera's idle float at the start, given back at the end.
    bool savedCameraFloat = true;
};

class CameraCommand : public Task {
public:
    // Needs the camera tuning (the application's "Camera Tweakables" entry) for its distance
    // limits; without it, the tuning's defaults.
    CameraCommand();
    ~CameraCommand() override;

    // The per-frame run; always 0.
    int taskFunction(float dt) override;

    // The first focal point (the world origin), the tuning of the control and interpolation, the
    // "screenshotcam" option, and a camera cut.
    void startup();
    // The interpolation's tuning, and only when that loads the control's; the last call's result.
    bool loadTuning(const char* file);
    // Returns the previous setting.
    bool useShipCollision(bool on);
    void useInterpolation(bool on) { m_useInterpolation = on; }
    // A ship dying near the camera shakes it once (1 = a full shake).
    void setDeathShake(float amount) { m_deathShake = amount; }
    float getDeathShake() const { return m_deathShake; }
    void allowControl(bool on) { m_allowControl = on; }
    void manualOverride(bool on) { m_manualOverride = on; }
    void setupCamera(float verticalFOV, float aspectRatio, float nearClip, float farClip);
    void addExtUpdate(CameraCommandExtUpdate* hook);
    // Removes the first registration of the hook; nothing when it has none.
    void removeExtUpdate(CameraCommandExtUpdate* hook);
    const std::vector<CameraCommandExtUpdate*>& getExtUpdates() const { return m_extUpdates; }

    // Input from the in-game interface.
    // Pan input for this frame: forward, right and up each in [-1, 1].
    void cameraPan(float dt, float forward, float right, float up);
    void cameraMouseMoved(float dx, float dy);
    void cameraForceMoved(float dx, float dy);
    void cameraZoomSmooth(float amount);
    // One wheel step, while the focal point allows user control.
    void cameraWheel(bool in);
    // A zoom step from the axis of the first key of the key combination being resolved.
    void cameraZoom(bool unused);
    float getLastZoomAmount() const;

    // Queries. Those on the focal point require one (startup makes it).
    OrbitParameters& getFocalParam();
    // Unit vector from the focal target to the eye; (0, 0, 1) when they coincide.
    vector3 getCameraAxis() const;
    CameraQV& getCamera() { return m_camera; }
    const CameraQV& getCamera() const { return m_camera; }
    CameraOrbitTarget* getOrbitCamera() { return &m_camera; }
    float getDistance() const { return m_camera.getDistance(); }
    float getMinDistance() const { return m_camera.getMinDistance(); }
    float getMaxDistance() const { return m_camera.getMaxDistance(); }
    FocalPoint* getFocus() const { return m_focus; }
    CameraList& getHistory() { return *m_history; }
    CameraControl& getControl() { return *m_control; }
    CameraInterpolation& getInterpolation() { return *m_interpolation; }

    // Focusing.
    bool focusedOnShips() const;
    Selection* getFocusSelection() const;
    // A plain point focus: its point and true; otherwise false and `out` unchanged.
    bool getFocusLocation(vector3& out) const;
    bool isFocussed(const Selection& selection) const;
    bool hasFocussed(const Ent* ent) const;
    FocalPoint* focusOnPoint(const vector3& point);
    FocalPoint* focusOnPointGivenEye(const vector3& target, const vector3& eye, bool held, bool userControl);
    void focusOnPointKeepingEyePosition(const vector3& point);
    void focusGivenEyePosition(const Selection& selection, const vector3& eye);
    void adjustFocusKeepingEyePosition(const Selection& selection);
    void focus(Ent* ent, bool keepIfSame, bool resetDistance);
    void focus(const Selection& selection, bool keepIfSame, bool resetDistance, bool cull);
    void focusOnSelection(const Selection& selection, bool keepIfSame, bool resetDistance);
    bool focusOnFleet();
    void focusForward();
    void focusBack();
    void resetCameraList();
    void focusSave();
    void focusRestore();
    void focusReset();
    void updateFocalPoint();
    void ensureValidFocus(float dt);

    // Timed moves.
    void interpolate(const vector3& startTarget, const vector3& startEye, const vector3& endTarget,
                     const vector3& endEye, float time);
    void setFocusDistance(const vector3& target, float distance, float minMove, float time, const EntID& object,
                          bool userControl);
    void focusToDistanceWithTime(float distance, float minMove, float time, const Ent& object);
    void focusToDistanceWithSpeed(float distance, float minMove, float speed, const Ent& object, bool userControl);
    // Advances the distance move; whether the focal point stays held.
    bool updateFocusDistance();
    const FocusDistanceMove* getDistanceMove() const { return m_distanceMove; }
    bool isInterpolating() const { return m_interpolating; }

    // The per-frame steps, public for the tests that drive them one at a time.
    void calculatePan(float dt, vector3& out);
    void clampToWorldBounds(vector3& step) const;
    void collideWithShips();
    // The first object (in broad-phase order) whose box, widened by the near clip + 10, holds
    // the point; null when none.
    Ent* getCollidingObject(const vector3& eye) const;
    void cameraChase(float dt);

    bool m_chasePrimed = true;
    bool m_useInterpolation = true;
    bool m_allowControl = true;
    bool m_manualOverride = false;
    bool m_useShipCollision = true;
    float m_deathShake = 0.0f;
    float m_illegalFocusTimer = 10000.0f;
    float m_stuckSelectionTimer = 5.0f;
    bool m_collapseOnTimeout = true;
    vector3 m_pan;
    float m_panTime = 0.0f;
    int32_t m_panDirections = 0;
    Selection m_savedSelection;
    vector3 m_savedTarget;
    vector3 m_savedEye;
    bool m_focusSaved = false;
    // Sum of the squared pan steps applied, and the player's rotation: mission scripts compare
    // and reset them.
    float m_panned = 0.0f;
    float m_rotated = 0.0f;
    // The camera jumped since the last drawn frame (the main screen clears it after each frame).
    bool m_cameraCut = false;
    // Timed distance changes are allowed. While clear (a cinematic holds the camera) a request
    // starts nothing and moves nothing, and a running change ends on the next frame as if the
    // focus had been taken from it; set again, requests work as before.
    bool m_useFocusDistance = true;

private:
    // Clamps the focal point's distance into the camera's limits and clears its hold.
    void ClampFocusDistance(FocalPoint* focus);
    // The cull radius squared: (maximum distance x farClipCullFactor)².
    float CullRadiusSquared() const;
    void RefocusAfterEmptyHistory(const OrbitParameters& last);
    // One step through the focus history, keeping the camera's orientation.
    void stepHistory(bool forward);
    void EndDistanceMove();

    CameraInterpolation* m_interpolation;
    CameraControl* m_control;
    CameraQV m_camera;
    FocalPoint* m_focus = nullptr;
    CameraList* m_history;
    FocusDistanceMove* m_distanceMove = nullptr;
    bool m_interpolating = false;
    vector3 m_startTarget, m_startEye, m_endTarget, m_endEye;
    float m_interpolationTime = 0.0f;
    float m_interpolationElapsed = 0.0f;
    std::vector<CameraCommandExtUpdate*> m_extUpdates;
};

// The game camera controller, or null outside a game.
extern CameraCommand* g_pCameraCommand;
// The option "forceFleetFocus", read on the first focus on the fleet (-1: not yet).
extern int32_t CFG_NoFleetFocus;
// Kept across every pan consumption (zero at first use, never reset).
extern vector3 panVelocity;

// Culls the selection to its cluster: the members within sqrt(radiusSq) of the mean centre, or,
// when none is, those around the member with the most neighbours. Returns the count left; the
// centre used goes to `centreOut` when given.
uint32_t ccFocusCullRadiusMean(Selection& selection, float radiusSq, vector3* centreOut);
// Not marked off screen by the render lists.
bool ccIsEntOnscreen(const Ent* ent);

// The "CameraCommand" entry of the game start-up list (no save or restore: the camera is not
// saved with the game).
bool ccStartup();
bool ccShutdown();
