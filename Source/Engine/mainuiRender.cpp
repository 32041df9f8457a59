#include "Source/Engine/mainuiRender.h"

#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"

#include <algorithm>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/Objects/LensFlare.h"

float muiHurtHealthValue = 0.5f;
float muiDyingHealthValue = 0.25f;

void gameRenderLensFlare(bool infinite)
{
    static const float power = [] {
        float value = 1.0f;
        CmdLine::Get("CFG_LensFlare_Power", value);
        return std::max(0.0f, value);
    }();
    LensFlareManager* flares = LensFlareManager::Instance();
    if (!(power > 0.0f) || flares == nullptr)
        return;
    const float time = Interpolator::m_lastTime + Interpolator::m_realRenderTime;
    const int outputs = GFX_outputsGetCount();
    for (int output = 0; output < outputs && output < Camera::kMaxOutputs; ++output) {
        GFX_outputsSetCurrent(output, false);
        Camera::m_outputCur = output;
        displayRect pixels{};
        vector4 fractions;
        GFX_outputsGetViewport(output, &pixels, &fractions);
        const float aspect =
            pixels.height > 0 ? static_cast<float>(pixels.width) / static_cast<float>(pixels.height) : 1.0f;
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        GFX_matrixMultOrthographic2D(0.5f - 0.5f * aspect, 0.5f + 0.5f * aspect, 0.0f, 1.0f);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPush();
        GFX_matrixSetIdentity();
        flares->Render(time, power, infinite);
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_Projection);
        GFX_matrixPop();
        GFX_matrixSetType(MATRIX_ModelView);
    }
}

namespace {
bool g_uiEnableScreenshotCameraMode = false;
}

void muiEnableScreenshotCameraMode() { g_uiEnableScreenshotCameraMode = true; }

bool muiScreenshotCameraMode() { return g_uiEnableScreenshotCameraMode; }

namespace {

struct MainScreenPhases {
    uint32_t sceneIn = GFX_identGenStr("PHASE_SceneIn", false);
    uint32_t backSensors = GFX_identGenStr("PHASE_SceneBackSensors", false);
    uint32_t entPre = GFX_identGenStr("PHASE_SceneENTPre", false);
    uint32_t preLens = GFX_identGenStr("PHASE_SceneENTPreLens", false);
    uint32_t entPost = GFX_identGenStr("PHASE_SceneENTPost", false);
    uint32_t sceneOut = GFX_identGenStr("PHASE_SceneOut", false);
    uint32_t uiPre = GFX_identGenStr("PHASE_UIPre", false);
    uint32_t uiIn = GFX_identGenStr("PHASE_UIIn", false);
    uint32_t uiOut = GFX_identGenStr("PHASE_UIOut", false);
    uint32_t depthInfo = GFX_identGenStr("depthInfo", false);
};

}  // namespace

void muiDrawSensorsBackground()
{
    MainUI::i()->drawSensorsBackground();
    DebugRender::Display(0.0f, 272);
}

void muiDrawMainScreen()
{
    static const MainScreenPhases phases;
    const float dt = taskDeltaTimeElapsed();
    Interpolator::nextRenderFrame(dt);
    // The interface graphics' record is of one frame: kept longer it would grow with every frame.
    UIGraphicRecorder::clear();
    MainUIImpl::i()->fadeUpdate(dt);
    MainUIImpl::i()->wideScreenUpdate(dt);
    // The 3D scene is there while a game is (its camera command and viewer).
    if (g_pCameraCommand == nullptr || g_pViewer == nullptr)
        return;
    // The sensors view moves the camera while it zooms: before the camera is set up. Its blobs
    // are made against this frame's sub-views, once the camera is set up.
    MainUI::i()->sensorsFrame(dt, Interpolator::m_bPaused);
    gameRender3D_OPF_PreCamera(&g_pCameraCommand->getCamera());
    MainUI::i()->sensorsBlobsFrame(dt, Interpolator::m_bPaused);
    gameRender3D_OPF_PostCamera();
    GFX_filterRenderPhase(phases.sceneIn);
    GFX_displayClearTargets(7);
    const float nearClip = Camera::m_primaryCam.nearClip;
    const float farClip = Camera::m_primaryCam.farClip;
    const float span = farClip - nearClip;
    const float depth[4] = {nearClip, farClip, span, span != 0.0f ? 1.0f / span : 0.0f};
    GFX_globalSetDataSingle(phases.depthInfo, DT_Float, depth, 16);
    gameRendererStart3D();
    gameRender3DSetup();
    GFX_filterRenderPhase(phases.backSensors);
    muiDrawSensorsBackground();
    GFX_filterRenderPhase(phases.entPre);
    gameRender3D();
    MainUI::i()->drawSensorsForeground();
    // The move disc over the world while it is up or shrinking away; its readout goes with the
    // debug texts drawn below.
    {
        Movepad& disc = MainUI::i()->movepad();
        if (disc.isOn() || disc.data().scaleState == Movepad::Scale_Shrinking)
            disc.draw(MainUIImpl::i()->m_selector.getSelected(), false);
    }
    gameRenderLensFlare(false);
    GFX_filterRenderPhase(phases.preLens);
    gameRenderLensFlare(true);
    GFX_filterRenderPhase(phases.entPost);
    DebugRender::Display(Interpolator::m_bPaused ? 0.0f : dt, DebugRender::kAllFlags);
    gameRendererEnd3D();
    GFX_filterRenderPhase(phases.sceneOut);
    g_pCameraCommand->m_cameraCut = false;
    GFX_filterRenderPhase(phases.uiPre);
    GFX_filterRenderPhase(phases.uiIn);
    GFX_filterRenderPhase(phases.uiOut);
}
