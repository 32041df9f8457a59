// Camera transitions into and out of a cinematic: a blend moves a virtual camera from the game
// camera to the cinematic's (or back) along an easing curve; a fade takes the screen to black,
// holds and clears (in) or lets its time pass (out); the out transition may instead aim the game
// camera at an end focus or leave it where the cinematic camera is.
//
// What a fade supplies as the camera: the game camera (no transition camera) until half way
// through the black hold, a + b / 2, and the static camera at the cinematic eye after it; a
// fade-out supplies none. Game thread only.
#pragma once

#include <memory>

#include "Source/Engine/NIS/BlendTransition.h"
#include "Source/Engine/NIS/NISGameCamera.h"
#include "Source/Engine/RenderAnim/AnimCurve.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class AnimCurve;
class MotionCameraBase;
class NIS;

class NISTransition {
public:
    explicit NISTransition(NIS* nis) : m_nis(nis) {}
    virtual ~NISTransition();
    NISTransition(const NISTransition&) = delete;
    NISTransition& operator=(const NISTransition&) = delete;

    virtual bool getCameraTransition(float& fov, matrix4& view) = 0;
    virtual bool update(float dt) = 0;
    virtual bool renderTimeUpdate(float dt) = 0;

    // The easing of a blend: the Bezier through (0, 0), (1/3, 1/3), (2/3, 1), (1, 1).
    static std::unique_ptr<AnimCurve> defaultCurve();

    bool isRunning() const { return m_running; }
    bool isDone() const { return m_done; }
    int getKind() const { return m_kind; }
    MotionCameraBase* getCamera() const { return m_camera; }
    BlendTransition* getBlend() const { return m_blend.get(); }

protected:
    // A null camera is not taken (a trace says so).
    void setCurrentCamera(MotionCameraBase* camera);
    float ease(float x);
    // The shared fade camera: none before a + b / 2 of the elapsed time, the blend's after.
    bool getCameraTransitionFade(float elapsed, float& fov, matrix4& view);

    NIS* m_nis;
    MotionCameraBase* m_camera = nullptr;
    bool m_running = false;
    bool m_done = false;
    float m_outRunElapsed = 0.0f;
    float m_outElapsed = 0.0f;
    float m_outDuration = 0.0f;
    std::unique_ptr<AnimCurve> m_curve;
    std::unique_ptr<BlendTransition> m_blend;
    int m_kind = 0;
    float m_fade[3] = {0.0f, 0.0f, 0.0f};
};

class NISTransitionIn : public NISTransition {
public:
    enum Kind { kNone = 0, kBlendIn = 1, kFadeIn = 2 };
    using NISTransition::NISTransition;

    void setCameraBlendIn(MotionCameraBase* camera, float duration);
    void setCameraFadeIn(MotionCameraBase* camera, float a, float b, float c);
    void cameraTransitionInSetup();
    // The hold ends on the game's clock: how long the cinematic waits for its way in must not
    // depend on how often a peer draws.
    bool update(float dt) override;
    bool renderTimeUpdate(float dt) override;
    bool getCameraTransition(float& fov, matrix4& view) override;
    float getDuration() const { return m_inDuration; }
    // The fade the last frame set (1 is black).
    float getFade() const { return m_lastFade; }

private:
    void cameraBlendInSetup();
    void cameraFadeInSetup();

    float m_runElapsed = 0.0f;
    float m_elapsed = 0.0f;
    float m_inDuration = 0.0f;
    float m_lastFade = 0.0f;
};

class NISTransitionOut : public NISTransition {
public:
    enum Kind { kNone = 0, kFocus = 1, kLeave = 2, kBlendOut = 3, kFadeOut = 4 };
    explicit NISTransitionOut(NIS* nis) : NISTransition(nis) {}
    ~NISTransitionOut() override;

    void setCameraBlendOut(MotionCameraBase* camera, float duration);
    void setCameraFadeOut(MotionCameraBase* camera, float a, float b, float c);
    void setEndFocus(const Selection& selection);
    void setEndFocus(const vector3& point);
    void setCameraLeave() { m_kind = kLeave; }
    void executeOutTransition(MotionCameraBase* camera);
    bool update(float) override { return false; }
    bool renderTimeUpdate(float dt) override;
    bool getCameraTransition(float& fov, matrix4& view) override;
    void cameraBlendOutEnd();
    const Selection& getEndFocusSelection() const { return m_endFocus; }
    const vector3& getEndFocusPoint() const { return m_endFocusPoint; }
    float getDuration() const { return m_outDuration; }

private:
    void aimAtEndFocus();
    void cameraBlendOutSetup();

    Selection m_endFocus;
    vector3 m_endFocusPoint;
};
