// The game camera: an orbit camera with scripted camera actions, an idle float of the look-at
// point and a shake.
//
// Camera actions are named, keyframed tracks that blend the field of view, the zoom distance,
// the roll and the orbit over time. Every game camera shares one CamActions object: the first
// camera made creates it (loading "BIN:CamActions.txt"), the last one destroyed deletes it.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Mathlib/matrix3.h"

// Eases of a key, by index: 0 hold, 1 linear, 2 quad, 3 cubic, 4 quart, 5 quint; -1 not an ease.
int resolveEase(const char* name);
// Parameters of an action, by index: 0 "master_blend", 1 "fov", 2 "fov_blend", 3 "zoom",
// 4 "zoom_blend", 5 "roll", 6 "roll_blend", 7 "pitch", 8 "pitch_blend", 9 "orbit",
// 10 "orbit_blend"; -2 the flag "endhold", -3 the flag "realtime"; -1 anything else.
int resolveParam(const char* name);
// The ease's value at `u` in 0..1 (an unknown ease is linear).
float HELP_CalcEase(int ease, float u);

enum : int {
    CAM_ParamCount = 11,
    CAM_ParamEndHold = -2,
    CAM_ParamRealTime = -3,
};

struct CamKey {
    float time = 0.0f;
    float value = 0.0f;
    // The ease with which the curve arrives at this key, and with which it leaves it.
    int32_t arriveEase = 1;
    int32_t leaveEase = 1;
    CamKey* prev = nullptr;
    CamKey* next = nullptr;
};

// Keys sorted by ascending time, owned.
class CamKeys {
public:
    CamKeys() = default;
    ~CamKeys();
    CamKeys(const CamKeys&) = delete;
    CamKeys& operator=(const CamKeys&) = delete;

    // The key at exactly `time` gets `value` (and is returned), or is deleted with `remove`;
    // otherwise, unless `remove`, a new linear key is inserted in time order and returned.
    CamKey* setValue(float time, float value, bool remove);
    // The curve at `time`; `exact` (when given) receives the key at exactly that time, or null.
    float getValue(float time, CamKey** exact) const;
    // The time of the last key, 0 when there is none.
    float lastTime() const { return m_tail != nullptr ? m_tail->time : 0.0f; }
    int32_t count() const { return m_count; }
    const CamKey* first() const { return m_head; }
    void clear();

private:
    CamKey* m_head = nullptr;
    CamKey* m_tail = nullptr;
    int32_t m_count = 0;
};

struct CamAction {
    std::string name;
    // Play position, seconds.
    float time = 0.0f;
    // Stay at the end instead of stopping.
    bool endHold = false;
    // Advance with real time instead of game time.
    bool realTime = false;
    CamKeys tracks[CAM_ParamCount];
};

class CamActions {
public:
    CamActions() = default;
    ~CamActions();
    CamActions(const CamActions&) = delete;
    CamActions& operator=(const CamActions&) = delete;

    // Reads an action file: each line's first character is its command (# comment, + start an
    // action, $ select a track, < leave ease, > arrive ease, @ time, = key value, ! flag). A file
    // that cannot be opened is skipped; what a line gets wrong is reported with the file's name
    // and line number, and the line changes nothing.
    void importActions(const char* file);
    void clearActions();
    // The first action of that name becomes current; none matches: no current action.
    void selectAction(const char* name);
    // Deletes the current action and stops playing; the entry now at its index (or the last)
    // becomes current.
    void nukeAction();
    // Appends a new empty action "action_<n>" (the first number from the action count that no
    // action uses) and makes it current.
    void createAction();
    // Names the current action, adding 2, 3, ... when another action has the name.
    void renameAction(const char* name);
    void setTime(float t);
    // Advances the playing action by the real or the game time, scaled by the rate; past its
    // duration it holds (endhold) or stops and rewinds.
    void update(float realDt, float gameDt);
    // The greatest last-key time over the current action's tracks.
    float getDuration() const;
    // A track's value at the current action's time (0 without one); "endhold" gives the flag.
    float getParamFloat(const char* name, bool* exact = nullptr) const;
    // `value` with the playing action's track `name` blended in by its weight `blendName` and
    // the master weight ("fov" replaces, "zoom" multiplies, "roll", "pitch" and "orbit" add).
    float affectParamFloat(const char* name, const char* blendName, float value) const;

    int32_t m_refCount = 0;
    bool m_playing = false;
    float m_rate = 1.0f;
    int32_t m_currentIndex = -1;
    CamAction* m_current = nullptr;
    std::vector<CamAction*> m_actions;

private:
    int findAction(const char* name) const;
};

class CameraQV : public CameraOrbitTarget {
public:
    // Takes a reference to the shared actions (creating them, and loading "BIN:CamActions.txt",
    // for the first camera).
    CameraQV();
    ~CameraQV() override;

    // The field of view, blended with the playing action's "fov" when actions are allowed.
    float getVerticalFOV() const override;
    // The orbit view, then the shake, then the frustum.
    void update() override;
    // The stored target moved by the float.
    vector3 updateGetTarget() override;

    // The shared actions, or null.
    static CamActions* getActions();

    // Advances the playing action, allows actions and updates.
    void updateWithTime(float realDt, float gameDt);
    // Fades the float's strength in (enabled) or out over the tuning's enable time.
    void adjustFloatFactor(float dt);
    // The float's elliptical offset in the camera's right/up plane, from the tuning values.
    void updateCameraFloat(float dt);
    // A random rotation while shake time remains, full strength down to 1 second left and
    // fading to nothing after; the identity otherwise.
    void updateCameraShake(float dt);

    void setFloatEnabled(bool enabled) { m_floatEnabled = enabled; }
    bool isFloatEnabled() const { return m_floatEnabled; }
    void setShakeTime(float seconds) { m_shakeTime = seconds; }
    float getFloatFactor() const { return m_floatFactor; }
    const vector3& getFloatOffset() const { return m_floatOffset; }
    const matrix3& getShake() const { return m_shake; }
    float getShakeTime() const { return m_shakeTime; }

protected:
    float m_floatTime = 0.0f;
    bool m_floatEnabled = true;
    float m_floatFactor = 1.0f;
    vector3 m_floatOffset;
    matrix3 m_shake = matrix3::ident;
    float m_shakeTime = 0.0f;
};
