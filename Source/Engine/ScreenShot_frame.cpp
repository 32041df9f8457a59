// This edition's screenshot frames: the main screen of a running game (and the interface) drawn
// into the back buffer through the graphics layer and read back as RGB rows bottom first. In the
// menus the window holds the interface's screens alone; a capture is always made.
#include "Source/Engine/ScreenShot_capture.h"

#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/UserInterface/NewUIScreenManager.h"

bool screenshotCanCapture(const char*) { return true; }

void screenshotRestoreView()
{
    if (g_pCameraCommand != nullptr) {
        vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
        g_pCameraCommand->getCamera().setWindow(whole);
    }
}

namespace {

// A game is running when it has its camera: only then is there a main screen to draw. In the menus
// the window holds the interface's screens alone.
bool GameRunning() { return g_pCameraCommand != nullptr && MainUI::isCreated(); }

}  // namespace

// Every tile shows the whole view, so a poster repeats it: the tiling splits the picture's pixels,
// not the view.
void screenshotDrawFrame(const float[4], int width, int height, bool blackAndWhite, std::vector<unsigned char>& rgb)
{
    GFX_displayStartFrame(0.0f, 0.0f);
    GFX_displayClearTargets(7);
    if (GameRunning()) {
        screenshotRestoreView();
        MainUI::i()->drawMainScreen();
    }
    if (ScreenShot::renderUI())
        if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
            screens->DrawFunction();
    GFX_displayEndFrame();
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    GFX_displayGetPixels(displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}, PIXEL_RGB,
                         rgb.data());
    if (blackAndWhite)
        screenshotToGrey(rgb.data(), static_cast<size_t>(width) * static_cast<size_t>(height));
}
