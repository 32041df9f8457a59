// A loaded cinematic of this edition: its clock, the curves, paths, leaders, followers and
// cameras of its motion file and the ordered events of its event file, its event script, its
// camera transition and its speech; and its playing on two clocks. The simulation step (`update`,
// once a universe tick) advances the cinematic's clock, moves its nodes and runs its events: the
// followers make simulation objects, so only this step may change what peers agree on. The frame
// step (`renderTimeUpdate`, once a drawn frame) only interpolates, runs the view's transition and
// blends the field of view back at the end; it never decides anything the simulation reads.
// This edition reads no first-game cinematic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/NISEvent.h"
#include "Source/Mathlib/matrix4.h"

class NURBSCurve;
class NISScript;
class NISSpeech;
class NISTransition;
class SMPTE;
class Selection;
class Ent;

// Whether hiding the world hides the object: never the scenery (asteroids, salvage, dust clouds,
// pebbles, clouds), never the cinematic's own objects, every other object.
bool hideUniverseFilter(Ent* object);

class NIS {
public:
    // The version a read VERS chunk leaves (the file's own number is not kept): 0 until then, so
    // that a chunk before VERS is refused.
    enum Version : uint32_t { kNative = 0x100 };
    // "Never": the view blend's times until a way out sets them.
    static constexpr float kNever = 3.4028235e38f;

    static bool isKnownVersion(uint32_t version) { return version == kNative; }

    NIS();
    ~NIS();
    NIS(const NIS&) = delete;
    NIS& operator=(const NIS&) = delete;

    // Reads "data:<name>.nis" and "data:<name>.script"; both are tried, true only when both load.
    bool load(const char* name);
    // Empties the five tables, deleting what they hold.
    void deleteMotion();

    // A name already filed is taken by the later object; the earlier one is kept alive, unnamed,
    // for whatever already points at it.
#include "Source/Engine/NIS/NIS_tables.inl"
    // The first follower whose name equals `name` regardless of case; the number is not read.
    bool findEntId(const char* name, unsigned instance, MotionFollower** out) const;

    // ---- playing ----
    // Called once movie mode is on: the script's way-out flag cleared, the clock at 0, the
    // followers started in table order, the first camera current, a zero fade as the default way
    // in, the events at time 0 run (they may choose another way in), then the way in set up.
    void start(const vector3& origin, const matrix3& orientation, float endFov = 0.0f);
    // The simulation step: nothing while paused or while the way in holds the clock; else the
    // clock advances, the nodes move and the due events run in file order.
    void update(float dt);
    // The frame step; false once the way out's time has passed on the render clock.
    bool renderTimeUpdate(float dt);
    // Whether the way out's time has passed on the cinematic's own clock: the tick on which the
    // cinematic ends (see `wideScreenOut`).
    bool isOverOnTick() const { return m_time > m_viewBlendEnd; }
    // When the way out ends on that clock (never without one); the manager stops past it.
    float getOutEnd() const { return m_viewBlendEnd; }
    void runMotion(float t);
    // Every event from the next one whose time is at most t, in order.
    void runEvents(float t);
    void pause(bool on) { m_paused = on; }
    bool isPaused() const { return m_paused; }
    // To t clamped to 0 .. length, the events from the first run again, the nodes moved.
    void seek(float t);
    void seekForward(float dt) { seek(m_time + dt); }
    void setAtEnd() { runMotion(m_length); }
    // The view of this frame (row vectors); false while the game camera keeps the view.
    bool getCurrentCameraParameters(float& fov, matrix4& view);
    // The remaining events up to and including the one that starts the way out; false (nothing
    // done) once the way out has begun.
    bool skip();
    // Effects ended, hyperspace jumps finished at once.
    void skipInProgress();
    // Followers removed or handed over to the game, the world shown and resumed.
    void stop();
    void render2D();

    float getTime() const { return m_time; }
    float getRenderTime() const { return m_renderTime; }
    float getEndFov() const { return m_endFov; }
    float getFovOverride() const { return m_fovOverride; }
    float getViewBlendStart() const { return m_viewBlendStart; }
    float getViewBlendEnd() const { return m_viewBlendEnd; }
    float getViewBlendFrom() const { return m_viewBlendFrom; }
    bool isSkipping() const { return m_skipping; }
    bool isUniverseHidden() const { return m_universeHidden; }
    uint32_t getNextEvent() const { return m_nextEvent; }
    MotionCamera* getCurrentCamera() const { return m_currentCamera; }
    bool getWidescreenAtEnd() const { return m_wideScreenAtEnd; }
    bool getStayFadedAtEnd() const { return m_stayFadedAtEnd; }
    const vector3& getOrigin() const { return m_origin; }
    const matrix3& getOriginOrient() const { return m_originOrient; }
    NISScript& script() { return *m_script; }
    NISTransition& transition() { return *m_transition; }
    NISSpeech& speech() { return *m_speech; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // The serial number the manager gave it (0: none).
    uint32_t getHandle() const { return m_handle; }
    void setHandle(uint32_t handle) { m_handle = handle; }

    // ---- script services ----
    // An unknown name changes nothing.
    void setCurrentCamera(const char* name);
    void setCameraBlendIn(const char* name, float t);
    void setCameraFadeIn(const char* name, float fadeOut, float hold, float fadeIn);
    void setEndFocus(const Selection& selection);
    void setEndFocus(const vector3& point);
    void setCameraLeave();
    void executeOutTransition();
    // The way out over t: the field of view blends back to the end field of view and the
    // cinematic ends once t has passed. With the bars going (wideScreenOut) or staying (nisOut).
    void wideScreenOut(float t);
    void nisOut(float t);
    void stayFadedAtEnd() { m_stayFadedAtEnd = true; }
    void focus();
    void trailMove(MotionFollower* follower);
    void triggerEffect(MotionFollower* follower, float scale);
    void handleRemainAtEnd(MotionFollower& follower);
    void hideUniverse(bool hide);
    void pauseUniverse(bool pause);
    void attack(Ent* object, const char* followerName);
    void haltAttack(Ent* object);
    void hyperspaceIn(Ent* object);
    void hyperspaceOut(Ent* object);
    void setInHyperspace(Ent* object);
    // Nothing while skipping; else the line with its subtitle.
    void playSpeech(const char* line, float time);
    void speechSetDirectory(const char* name);
    void setSMPTE(std::unique_ptr<SMPTE> overlay);
    void removeSMPTE();
    const SMPTE* getSMPTE() const { return m_smpte.get(); }
    void deleteEvents() { m_events.clear(); m_nextEvent = 0; }

private:
    void renderTimeUpdateCameras(float renderTime, float dt);
    MotionCamera* cameraNamed(const char* name) const;
    void setWayOut(float t);

    std::string m_name;
    uint32_t m_handle = 0;
    uint32_t m_version = 0;
    float m_length = 0.0f;
    float m_fps = 30.0f;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    bool m_paused = false;
    float m_endFov = 0.0f;
    float m_time = 0.0f;
    float m_renderTime = 0.0f;
    vector3 m_origin;
    matrix3 m_originOrient = matrix3::ident;
    MotionCamera* m_currentCamera = nullptr;
    bool m_universeHidden = false;
    std::unique_ptr<SMPTE> m_smpte;
    bool m_skipping = false;
    uint32_t m_nextEvent = 0;
    std::vector<NISEvent> m_events;
    // Declared before the nodes that point into them, so that they outlive them.
    std::map<std::string, std::unique_ptr<NURBSCurve>> m_curves3D;
    std::map<std::string, std::unique_ptr<MotionPath>> m_paths;
    std::map<std::string, std::unique_ptr<MotionLeader>> m_leaders;
    NISFollowerTable m_followers;
    NISCameraTable m_cameras;
    // Objects whose names a later one took, with what may still point at them.
    std::vector<std::unique_ptr<NURBSCurve>> m_replacedCurves;
    std::vector<std::unique_ptr<MotionPath>> m_replacedPaths;
    std::vector<std::unique_ptr<MotionLeader>> m_replacedLeaders;
    std::vector<std::unique_ptr<MotionFollower>> m_replacedFollowers;
    std::vector<std::unique_ptr<MotionCamera>> m_replacedCameras;
    float m_viewBlendStart = kNever;
    float m_viewBlendEnd = kNever;
    float m_viewBlendFrom = 0.0f;
    float m_fovOverride = 0.0f;
    bool m_wideScreenAtEnd = false;
    bool m_stayFadedAtEnd = false;
    std::unique_ptr<NISScript> m_script;
    std::unique_ptr<NISTransition> m_transition;
    std::unique_ptr<NISSpeech> m_speech;
};
