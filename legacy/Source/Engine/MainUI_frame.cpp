// The interface's part of a drawn frame: once the viewer has chosen what is drawn, the game camera
// is brought up to date, the selection targets and the mouse-over follow the cursor, a dragged band
// box picks what it holds and the move disc takes its step; and the game view's frame itself, whose
// 2-D pass ends with the subtitles' frame (MainScreenHooks).
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/mainuiRender.h"

void MainUI::renderTimeUpdate(float dt)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().update();
    m_impl->updateSelTargs();
    m_impl->doBandbox(dt);
    if (m_movepad != nullptr && m_movepad->isOn())
        m_movepad->update();
}

void MainUI::drawMainScreen()
{
    if (m_render)
        muiDrawMainScreen(m_impl);
}

void (*MainScreenHooks::updateSubtitles)() = nullptr;
void (*MainScreenHooks::cinematicsRenderTimeUpdate)(float) = nullptr;
void (*MainScreenHooks::cinematicsRender2D)(float) = nullptr;
void (*MainScreenHooks::cinematicsVisualize3D)() = nullptr;
void (*MainScreenHooks::cinematicsVisualize2D)() = nullptr;
