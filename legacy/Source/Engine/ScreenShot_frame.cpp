// This edition's screenshot frames: the main screen drawn once per tile into the back buffer through
// the renderer's table, with the game camera's view and the 2-D drawing narrowed to the tile, and
// read back (3847: RGB bytes). Without the game camera's view there is nothing to capture.
#include "Source/Engine/ScreenShot_capture.h"

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool screenshotCanCapture(const char* what)
{
    if (g_pCameraCommand != nullptr)
        return true;
    dbTracefAux("ScreenShot: no camera view; %s not captured", what);
    return false;
}

void screenshotRestoreView()
{
    vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setWindow(whole);
}

void screenshotDrawFrame(const float view[4], int width, int height, bool blackAndWhite, std::vector<unsigned char>& rgb)
{
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    rndTable* table = Core::m_gl;
    if (table == nullptr)
        return;
    table->beginFrame();
    table->clearBuffers(7);
    vector4 rect(view[0], view[1], view[2], view[3]);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setWindow(rect);
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(&rect);
    if (MainUI::isCreated())
        MainUI::i()->drawMainScreen();
    if (ScreenShot::renderUI() && UI::NewUIScreenManager::i() != nullptr)
        UI::NewUIScreenManager::DrawFunction();
    table->endFrame();
    table->getPixels(0, 0, width, height, static_cast<PixelFormat>(3847u), 8, rgb.data());
    table->displayFrame();
    if (began)
        draw->end2D();
    if (blackAndWhite)
        screenshotToGrey(rgb.data(), static_cast<size_t>(width) * static_cast<size_t>(height));
}
