// The camera transition of a cinematic: one object for the way in and the way out. In, a blend
// (kind 0) flies the view from the game camera to the cinematic camera along an easing curve; a
// fade (kind 1) takes the screen to black, cuts to the cinematic camera half way through the black
// hold and clears. Out, the game camera goes back to the focus it had (or one the script set), or
// "leaves": it keeps the cinematic camera's last eye and looks where that camera looked.
//
// The cinematic's clock holds while the transition runs, and the hold ends on the game's clock
// (update), so that how long a peer waits does not depend on how often it draws; the frame steps
// (renderTimeUpdate) move the blend and set the fade. Game thread only.
#pragma once

#include <memory>

#include "Source/Engine/NIS/BlendTransition.h"
#include "Source/Engine/NIS/NISGameCamera.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class MotionCamera;
class NIS;

class NISTransition {
public:
    enum Kind { kBlend = 0, kFade = 1 };

    explicit NISTransition(NIS* nis) : m_nis(nis) {}
    ~NISTransition();
    NISTransition(const NISTransition&) = delete;
    NISTransition& operator=(const NISTransition&) = delete;

    // A null camera is traced and the previous one kept.
    void setCameraBlendIn(MotionCamera* camera, float time);
    void setCameraFadeIn(MotionCamera* camera, float fadeOut, float hold, float fadeIn);
    void setEndFocus(const Selection& selection);
    void setEndFocus(const vector3& point);
    void setCameraLeave() { m_leave = true; }

    void cameraTransitionInSetup();
    // The game-clock step: true while the transition holds the cinematic's clock.
    bool update(float dt);
    // The frame step: moves the blend or sets the fade; true while running.
    bool renderTimeUpdate(float dt);
    // The view while running; false when the game camera keeps the view.
    bool getCameraTransition(float& fov, matrix4& view);
    // The way out with the last cinematic camera; without one nothing happens.
    void executeOutTransition(MotionCamera* last);

    int getKind() const { return m_kind; }
    bool isRunning() const { return m_running; }
    bool isLeaving() const { return m_leave; }
    float getDuration() const { return m_duration; }
    // The fade the last frame set (1 is black).
    float getFade() const { return m_lastFade; }
    MotionCamera* getCamera() const { return m_camera; }
    const Selection& getEndFocus() const { return m_endFocus; }
    const vector3& getEndFocusPoint() const { return m_endFocusPoint; }
    const BlendTransition* getBlend() const { return m_blend.get(); }
    // Where the last way out aimed the game camera, and from which eye (the leave only).
    const vector3& getOutFocus() const { return m_outFocus; }
    const vector3& getOutEye() const { return m_outEye; }

private:
    void setCurrentCamera(MotionCamera* camera);
    void cameraBlendInSetup();
    void cameraFadeInSetup();
    void cameraTransitionInRun(float dt);
    void cameraBlendInRun(float dt);
    void cameraFadeInRun(float dt);
    bool getCameraTransitionFade(float& fov, matrix4& view);
    void leaveCameraTransition(MotionCamera* last);
    void previousFocusTransition(MotionCamera* last);

    NIS* m_nis;
    MotionCamera* m_camera = nullptr;
    int m_kind = kFade;
    bool m_leave = false;
    float m_fadeOut = 0.0f;
    float m_hold = 0.0f;
    float m_fadeIn = 0.0f;
    bool m_running = false;
    float m_runElapsed = 0.0f;
    float m_endElapsed = 0.0f;
    float m_duration = 0.0f;
    std::unique_ptr<AnimCurve> m_curve;
    std::unique_ptr<BlendTransition> m_blend;
    Selection m_endFocus;
    vector3 m_endFocusPoint;
    float m_lastFade = 0.0f;
    vector3 m_outFocus;
    vector3 m_outEye;
};
