// A loaded cinematic: its version and clock, the curves, paths, leaders, followers and cameras of
// its motion file, the first game's records, and the ordered events of its event file; and its
// playing: placed at an origin, it advances on the simulation tick (its clock, its motion nodes and
// its events, run in its own script state) and is interpolated per drawn frame (the camera, the
// field of view and the closing period that ends it).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NIS/MotionQV1.h"
#include "Source/Engine/NIS/NISEvent.h"
#include "Source/Engine/NIS/NISStatic.h"
#include "Source/Mathlib/matrix4.h"

class NURBSCurve;
class NISScript;
class SMPTE;
class NISTransitionIn;
class NISTransitionOut;
class Selection;
class Ship;

// The object as a ship, or null.
Ship* nisShipOf(Ent* ent);
// The ship's owner's index in the universe's players; -1 without an owner.
int32_t nisOwnerIndex(const Ship& ship);

class NIS {
public:
    enum Version : uint32_t { kNative = 0x100, kQV1 = 0x200, kNativeQV1 = 0x400 };

    // The versions this edition reads.
    static bool isKnownVersion(uint32_t version) { return version == kNative || version == kQV1; }

    NIS();
    ~NIS();
    NIS(const NIS&) = delete;
    NIS& operator=(const NIS&) = delete;

    // Reads "data:<name>.nis" and "data:<name>.script"; true only when both load.
    bool load(const char* name);
    // After both files: a native file with the leader "QV1" becomes 0x400, and in first-game
    // cinematics the events that call "centreShip()" mark their followers.
    void doPostLoad();

    // A name already filed keeps its first object (false) and the later one is destroyed.
#include "Source/Engine/NIS/NIS_tables.inl"
    bool isQV1() const { return m_version == kQV1 || m_version == kNativeQV1; }
    // The first follower in table order whose object has that name (regardless of case) and
    // instance (-1: any); false when none.
    bool findEntId(const char* name, int instance, MotionFollowerBase** out) const;

    NISQV1Header& qv1Header() { return m_qv1Header; }
    const NISQV1Header& qv1Header() const { return m_qv1Header; }
    NISQV1CameraPath* addQV1CameraPath(std::unique_ptr<NISQV1CameraPath> record);
    NISQV1ObjectPath* addQV1ObjectPath(std::unique_ptr<NISQV1ObjectPath> record);
    size_t qv1ObjectPathCount() const { return m_qv1Objects.size(); }
    size_t qv1CameraPathCount() const { return m_qv1Cameras.size(); }

    NISTransitionIn& transitionIn() { return *m_transitionIn; }
    NISTransitionOut& transitionOut() { return *m_transitionOut; }

    // ---- playing ----
    // Starts at the origin: followers create their objects in table order, the first camera
    // becomes current with a 0, 0, 0 fade-in, and one update with dt 0 runs the events at time 0.
    void start(const vector3& position, const matrix3& orientation, float returnFov);
    // The simulation-tick step: nothing while paused or while the in transition runs.
    void update(float dt);
    // The per-frame step; false once the closing period has passed.
    bool renderTimeUpdate(float dt);
    void pause(bool on) { m_paused = on; }
    bool isPaused() const { return m_paused; }
    // To t clamped to 0 .. length; a backward seek makes the first event after t the next one.
    void seek(float t);
    void seekForward(float dt) { seek(m_time + dt); }
    // To the end, running the events on the way; false once the closing period began or within
    // the skip transition's time of the end.
    bool skip();
    void setAtEnd() { runMotion(m_length, false); }
    // Ends the nodes (followers told to remain are handed back); unless continuing into another
    // cinematic, the world is shown and resumed again.
    void stop(bool continuing);
    bool hasEndingTransition() const;
    void executeOutTransition();
    bool getWidescreenAtEnd() const { return m_widescreenAtEnd; }
    bool getStayFadedAtEnd() const { return m_stayFadedAtEnd; }
    // The view of this frame (row vectors: a point times the matrix); false without a camera.
    bool getCurrentCameraParameters(float& fov, matrix4& view);
    bool getCurrentCameraDOF(float& a, float& b);

    float getTime() const { return m_time; }
    float getRenderTime() const { return m_renderTime; }
    float getReturnFov() const { return m_returnFov; }
    float getBlendedFov() const { return m_blendedFov; }
    bool isSkipping() const { return m_skipping; }
    bool isUniverseHidden() const { return m_universeHidden; }
    size_t getNextEvent() const { return m_nextEvent; }
    MotionCameraBase* getCurrentCamera() const { return m_currentCamera; }
    NISScript& script() { return *m_script; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // The serial number the manager gave it (0: none).
    uint32_t getHandle() const { return m_handle; }
    void setHandle(uint32_t handle) { m_handle = handle; }
    // The overlays of the frame (the timecode at the render time, then the statics in slot order).
    void render2D();

    // ---- script services ----
    // A name that matches no camera changes nothing.
    void setCurrentCamera(const char* name);
    void setCameraBlendIn(const char* name, float t);
    void setCameraFadeIn(const char* name, float a, float b, float c);
    void setCameraBlendOut(const char* name, float t);
    void setCameraFadeOut(const char* name, float a, float b, float c);
    void setCameraBlendOutOnSkip(const char* name, float t);
    void setCameraFadeOutOnSkip(const char* name, float t, float b, float c);
    void setCameraLeave();
    // The closing period in render time: from now over t; the letterbox goes with wideScreenOut
    // and stays with nisOut.
    void wideScreenOut(float t);
    void nisOut(float t);
    void stayFadedAtEnd() { m_stayFadedAtEnd = true; }
    float getOutStart() const { return m_outStart; }
    float getOutEnd() const { return m_outEnd; }
    // Hides or shows the rest of the world; objects hidden before stay hidden after.
    void hideUniverse(bool hide);
    void pauseUniverse(bool pause);
    // The followers marked for the end focus become the out transition's end focus.
    void focus();
    // "data:sound/speech/nis/<folder>/"; empty until set.
    void speechSetDirectory(const char* folder);
    const std::string& getSpeechDirectory() const { return m_speechFolder; }
    // Speech with its subtitle in region 1, from the speech folder (the id without its "$" names
    // the file); nothing while skipping or for an empty id.
    void playSpeech(const char* id, int actor, float duration);
    // The timecode overlay, drawn at the render time; a new one replaces the earlier.
    void setSMPTE(std::unique_ptr<SMPTE> overlay);
    void removeSMPTE();
    const SMPTE* getSMPTE() const { return m_smpte.get(); }
    uint32_t getSkipTransition() const { return m_skipTransition; }
    float getSkipTransitionTime() const { return m_skipTransitionTime; }

    // Where the out transition aims the game camera at the end.
    void setEndFocus(const Selection& selection);
    void setEndFocus(const vector3& point);
    void setCameraDOFFade(const char* name, float amount, float distance, float duration);
    void setCameraDOFFocusFade(const char* name, float amount, Ent* object, const char* joint, float duration);
    // Static-noise overlays by index (0 to 63; a higher or negative index is refused).
    bool setStatic(int32_t index, const NISStatic& overlay);
    void removeStatic(int32_t index);
    const NISStatic* getStatic(int32_t index) const;
    size_t staticSlots() const { return m_statics.size(); }
    bool hasOverlays() const;
    // Draws one frame of every static in slot order on a screen of that size.
    void drawStatics(int32_t width, int32_t height) const;
    // The object's squadron attacks the named follower's object; goes idle.
    void attack(Ent* object, const char* followerName);
    void haltAttack(Ent* object);
    // Brings the ship in from hyperspace (or spawns it) at its place; sends it off the map; puts it
    // in hyperspace. No effects while skipping.
    void hyperspaceIn(Ent* object);
    void hyperspaceOut(Ent* object);
    void setInHyperspace(Ent* object);
    // The effect named by the follower's object, placed and scaled, given to the follower (nothing
    // while skipping).
    void triggerEffect(MotionFollowerBase* follower, float scale);
    // Where the centre ship (else the first follower of that name) starts; false with position 0
    // and the identity when there is none.
    bool shipStartPosition(vector3& position, matrix3& orientation, const char* name, int instance);

    // The cinematic's origin, through which followers without a leader are placed.
    const vector3& getOrigin() const { return m_origin; }
    const matrix3& getOriginOrient() const { return m_originOrient; }
    void setOrigin(const vector3& origin, const matrix3& orient)
    {
        m_origin = origin;
        m_originOrient = orient;
    }

private:
    void runMotion(float t, bool snap);
    void runEvents(float t);
    void dispatch(const NISEvent& event);
    MotionCameraBase* cameraNamed(const char* name) const;
    void handleRemainAtEnd(MotionFollowerBase& follower);

    std::string m_name;
    uint32_t m_handle = 0;
    std::vector<std::unique_ptr<NISStatic>> m_statics;
    bool m_paused = false;
    float m_returnFov = 0.0f;
    float m_time = 0.0f;
    float m_renderTime = 0.0f;
    MotionCameraBase* m_currentCamera = nullptr;
    bool m_universeHidden = false;
    bool m_skipping = false;
    size_t m_nextEvent = 0;
    float m_outStart = 3.402823466e+38f;
    float m_outEnd = 3.402823466e+38f;
    float m_outStartFov = 0.0f;
    float m_blendedFov = 0.0f;
    bool m_widescreenAtEnd = false;
    bool m_stayFadedAtEnd = false;
    uint32_t m_skipTransition = 0;
    float m_skipTransitionTime = 0.0f;
    MotionCameraBase* m_skipCamera = nullptr;
    std::string m_speechFolder;
    std::unique_ptr<NISScript> m_script;
    std::unique_ptr<SMPTE> m_smpte;

    uint32_t m_version = 0;
    float m_fps = 30.0f;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    float m_length = 0.0f;
    vector3 m_origin;
    matrix3 m_originOrient = matrix3::ident;
    // Declared before the nodes that point into them, so that they outlive them.
    std::map<std::string, std::unique_ptr<NURBSCurve>> m_curves3D;
    std::map<std::string, std::unique_ptr<MotionPath>> m_paths;
    std::vector<std::unique_ptr<NISQV1CameraPath>> m_qv1Cameras;
    std::vector<std::unique_ptr<NISQV1ObjectPath>> m_qv1Objects;
    NISQV1Header m_qv1Header;
    std::map<std::string, std::unique_ptr<MotionLeader>> m_leaders;
    std::map<std::string, std::unique_ptr<MotionFollowerBase>> m_followers;
    std::map<std::string, std::unique_ptr<MotionCameraBase>> m_cameras;
    std::vector<NISEvent> m_events;
    std::unique_ptr<NISTransitionIn> m_transitionIn;
    std::unique_ptr<NISTransitionOut> m_transitionOut;
};
