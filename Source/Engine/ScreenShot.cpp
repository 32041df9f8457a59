#include "Source/Engine/ScreenShot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

bool g_useCompression = true;
int g_posterRes = 1;
int g_superSample = 1;
bool s_bRenderUI = true;
bool s_bColour = false;  // set: no colour picture
bool s_bBlackAndWhite = false;
bool s_bSteamOnly = false;
bool s_bNoSteam = false;

struct HiddenMenu {
    const char* name;
    bool wasThere;
};
HiddenMenu s_menusToHide[] = {{"PauseScreen", false}};

uint64_t SystemFreeBytes(const char* folder)
{
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExA(folder, &free, nullptr, nullptr))
        return 0;
    return static_cast<uint64_t>(free.QuadPart);
}

bool WindowSize(int& width, int& height)
{
    WindowInterface* window = WindowInterface::i();
    width = window != nullptr ? window->getWidth() : 0;
    height = window != nullptr ? window->getHeight() : 0;
    return width > 0 && height > 0;
}

void WholeView()
{
    if (g_pCameraCommand != nullptr) {
        vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
        g_pCameraCommand->getCamera().setWindow(whole);
    }
}

// A game is running when it has its camera: only then is there a main screen to draw. In the menus
// the window holds the interface's screens alone.
bool GameRunning() { return g_pCameraCommand != nullptr && MainUI::isCreated(); }

// One capture: the main screen of a running game (and the interface) drawn into the back buffer,
// read back as RGB rows bottom first.
void RenderCapture(bool blackAndWhite, int width, int height, std::vector<unsigned char>& rgb)
{
    GFX_displayStartFrame(0.0f, 0.0f);
    GFX_displayClearTargets(7);
    if (GameRunning()) {
        WholeView();
        MainUI::i()->drawMainScreen();
    }
    if (s_bRenderUI)
        if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
            screens->DrawFunction();
    GFX_displayEndFrame();
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    GFX_displayGetPixels(displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}, PIXEL_RGB,
                         rgb.data());
    if (blackAndWhite)
        screenshotToGrey(rgb.data(), static_cast<size_t>(width) * static_cast<size_t>(height));
}

}  // namespace

bool screenshotCanCreate(const char* path)
{
    std::FILE* file = VRK::FsApi::fopen(path, "wb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

namespace {

void PutLE16(unsigned char* at, int value)
{
    at[0] = static_cast<unsigned char>(value & 0xff);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

// The picture of (S P)^2 captures, band by band from the bottom, each band handed to `sink`.
template <class Sink>
void BuildPicture(bool blackAndWhite, int width, int height, Sink&& sink)
{
    const int s = g_superSample, n = g_superSample * g_posterRes;
    const int tileWidth = width / s, tileHeight = height / s;
    const size_t bandRow = static_cast<size_t>(tileWidth) * static_cast<size_t>(n) * 4;
    std::vector<unsigned char> band(bandRow * static_cast<size_t>(tileHeight));
    std::vector<unsigned char> rgb, bgrx(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<unsigned char> tile(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 4);
    for (int b = 0; b < n; ++b) {
        for (int t = 0; t < n; ++t) {
            // Every tile shows the whole view: a poster repeats it (rendering each tile from its
            // own part of the view is still to come).
            RenderCapture(blackAndWhite, width, height, rgb);
            for (size_t i = 0, pixels = static_cast<size_t>(width) * static_cast<size_t>(height); i < pixels; ++i) {
                bgrx[i * 4 + 0] = rgb[i * 3 + 2];
                bgrx[i * 4 + 1] = rgb[i * 3 + 1];
                bgrx[i * 4 + 2] = rgb[i * 3 + 0];
                bgrx[i * 4 + 3] = 0;
            }
            screenshotReduce(bgrx.data(), width, height, s, tile.data());
            for (int row = 0; row < tileHeight; ++row)
                std::memcpy(&band[static_cast<size_t>(row) * bandRow + static_cast<size_t>(t) * tileWidth * 4],
                            &tile[static_cast<size_t>(row) * tileWidth * 4], static_cast<size_t>(tileWidth) * 4);
        }
        sink(band.data(), band.size());
    }
}

// Writes one picture under its "screen:" name: quietly nothing without a window, and nothing but a
// trace without room or a file.
void WriteFile(const char* name, bool blackAndWhite)
{
    int width = 0, height = 0;
    if (!WindowSize(width, height))
        return;
    char folder[kPathMax + 1] = "screen:";
    if (!FilePath::ConvertFromAlias(folder, SM_Write, false)) {
        dbTracefAux("ScreenShot: no writable \"screen:\" folder; %s not written", name);
        return;
    }
    // Room for the picture and its working copies: 8 bytes a window pixel, in 64 bits so that a
    // large window cannot wrap the need round to a small number.
    const uint64_t need = 8ull * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const SimHooks::Session& hooks = SimHooks::session();
    const uint64_t free = hooks.screenshotFreeBytes != nullptr ? hooks.screenshotFreeBytes(folder) : SystemFreeBytes(folder);
    if (free < need) {
        dbTracefAux("ScreenShot: %llu bytes free in %s, %llu needed; %s not written",
                    static_cast<unsigned long long>(free), folder, static_cast<unsigned long long>(need), name);
        return;
    }
    const int n = g_superSample * g_posterRes;
    // The sizes the tiles make (P times the window's when S divides it).
    const int pictureWidth = n * (width / g_superSample);
    const int pictureHeight = n * (height / g_superSample);
    if (g_useCompression) {
        char path[kPathMax + 1];
        std::snprintf(path, sizeof(path), "%s", name);
        if (!FilePath::ConvertFromAlias(path, SM_Write, false) || !screenshotCanCreate(path)) {
            dbTracefAux("ScreenShot: %s cannot be written", name);
            return;
        }
        std::vector<unsigned char> rgb;
        rgb.reserve(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight) * 3);
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            for (size_t i = 0; i < bytes; i += 4) {
                rgb.push_back(band[i + 2]);
                rgb.push_back(band[i + 1]);
                rgb.push_back(band[i + 0]);
            }
        });
        screenshotSave(path, rgb.data(), pictureWidth, pictureHeight);
    } else {
        FileStream file;
        if (!file.Open(name, SM_Write)) {
            dbTracefAux("ScreenShot: %s cannot be written", name);
            return;
        }
        unsigned char header[18] = {};
        header[2] = 2;
        PutLE16(header + 12, pictureWidth);
        PutLE16(header + 14, pictureHeight);
        header[16] = 32;
        header[17] = 0;
        file.Write(header, sizeof(header));
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            file.Write(band, static_cast<uint32_t>(bytes));
        });
        file.Close();
    }
    WholeView();
}

void GiveSteam(bool blackAndWhite)
{
    const SimHooks::Session& hooks = SimHooks::session();
    if (hooks.screenshotSteamReady == nullptr || !hooks.screenshotSteamReady() || hooks.screenshotSteamWrite == nullptr)
        return;
    int width = 0, height = 0;
    if (!WindowSize(width, height))
        return;
    std::vector<unsigned char> rgb;
    RenderCapture(blackAndWhite, width, height, rgb);
    screenshotFlipRows(rgb.data(), static_cast<size_t>(width) * 3, height);
    const unsigned handle = hooks.screenshotSteamWrite(rgb.data(), static_cast<unsigned>(rgb.size()), width, height);
    if (handle != 0 && hooks.screenshotSteamTag != nullptr)
        hooks.screenshotSteamTag(handle, "TestMapName");
}

}  // namespace

unsigned NextNumberedFile(const char* pattern, const char* prefix)
{
    unsigned next = 0;
    const size_t prefixLength = std::strlen(prefix);
    FilePath::FindState state;
    char name[kPathMax + 1];
    for (bool found = FilePath::FindFirst(pattern, name, &state); found; found = FilePath::FindNext(name, &state)) {
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find(prefix);
        if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(lower[at + prefixLength])))
            continue;
        const unsigned long number = std::strtoul(lower.c_str() + at + prefixLength, nullptr, 10);
        if (number < 99999 && number + 1 > next)
            next = static_cast<unsigned>(number + 1);
    }
    return next;
}

void screenshotToGrey(unsigned char* rgb, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = rgb + i * 3;
        const unsigned char grey = static_cast<unsigned char>(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
        p[0] = p[1] = p[2] = grey;
    }
}

void screenshotReduce(const unsigned char* bgrx, int width, int height, int factor, unsigned char* out)
{
    const int outWidth = width / factor, outHeight = height / factor;
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += bgrx[(static_cast<size_t>(y * factor + dy) * width + (x * factor + dx)) * 4 + c];
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * outWidth + x) * 4 + c] =
                    static_cast<unsigned char>(sum[c] / static_cast<unsigned>(factor * factor));
        }
    }
}

bool ScreenShot::Initialize()
{
    if (CmdLine::Exist("ssBW"))
        setMode("bw");
    else if (CmdLine::Exist("ssBoth"))
        setMode("both");
    if (CmdLine::Exist("ssTGA"))
        g_useCompression = false;
    else if (CmdLine::Exist("ssJPG"))
        g_useCompression = true;
    CmdLine::Exist("ssNoLogo");
    return true;
}

void ScreenShot::Capture()
{
    setMenusVisible(false);
    const char* extension = g_useCompression ? ".jpg" : ".tga";
    const std::string pattern = std::string("screen:ss*") + extension;
    const unsigned number = NextNumberedFile(pattern.c_str(), "ss");
    char name[kPathMax + 1];
    if (!s_bColour) {
        if (!s_bSteamOnly) {
            std::snprintf(name, sizeof(name), "%s%s%05u%s", "screen:", "ss", number, extension);
            WriteFile(name, false);
        }
        if (!s_bNoSteam)
            GiveSteam(false);
    }
    if (s_bBlackAndWhite) {
        if (!s_bSteamOnly) {
            std::snprintf(name, sizeof(name), "%s%s%05u_bw%s", "screen:", "ss", number, extension);
            WriteFile(name, true);
        }
        if (!s_bNoSteam)
            GiveSteam(true);
    }
    setMenusVisible(true);
}

bool ScreenShot::ssSteamOnly(bool steamOnly)
{
    const bool previous = s_bSteamOnly;
    s_bSteamOnly = steamOnly;
    return previous;
}

void ScreenShot::setMenusVisible(bool visible)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    for (HiddenMenu& menu : s_menusToHide) {
        UI::NewUIScreen* screen = screens->FindScreen(menu.name, false);
        if (!visible) {
            menu.wasThere = screen != nullptr && screen->IsActive();
            if (menu.wasThere)
                screens->DeactivateScreen(screen);
        } else {
            if (menu.wasThere && screen != nullptr)
                screens->ActivateScreen(screen, UI::ST_Add);
            menu.wasThere = false;
        }
    }
    screens->Flush();
}


bool ScreenShot::setSuperSample(int factor)
{
    if (factor < 1) {
        dbTracefAux("ssSetSuperSample: %d refused, the factor stays %d", factor, g_superSample);
        return false;
    }
    g_superSample = factor;
    return true;
}

bool ScreenShot::setPosterRes(int factor)
{
    if (factor < 1) {
        dbTracefAux("ssSetPosterRes: %d refused, the factor stays %d", factor, g_posterRes);
        return false;
    }
    g_posterRes = factor;
    return true;
}

bool ScreenShot::setMode(const char* mode)
{
    std::string lower(mode != nullptr ? mode : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "colour" || lower == "color") {
        s_bColour = false;
        s_bBlackAndWhite = false;
    } else if (lower == "bw") {
        s_bColour = true;
        s_bBlackAndWhite = true;
    } else if (lower == "both") {
        s_bColour = false;
        s_bBlackAndWhite = true;
    } else {
        return false;
    }
    return true;
}

void ScreenShot::setCompression(bool jpeg) { g_useCompression = jpeg; }
void ScreenShot::setRenderUI(bool on) { s_bRenderUI = on; }
void ScreenShot::setNoSteam(bool on) { s_bNoSteam = on; }
int ScreenShot::superSample() { return g_superSample; }
int ScreenShot::posterRes() { return g_posterRes; }
bool ScreenShot::compression() { return g_useCompression; }

void ssSetSuperSample(int factor) { ScreenShot::setSuperSample(factor); }
void ssSetPosterRes(int factor) { ScreenShot::setPosterRes(factor); }

namespace {

void LuaSetCompression(bool on) { ScreenShot::setCompression(on); }
void LuaSetMode(const char* mode) { ScreenShot::setMode(mode); }
void LuaTGA() { ScreenShot::setCompression(false); }
void LuaJPG() { ScreenShot::setCompression(true); }
void LuaUI(bool on) { ScreenShot::setRenderUI(on); }
void LuaNoSteam(bool on) { ScreenShot::setNoSteam(on); }
void LuaSteamOnly(bool on) { ScreenShot::ssSteamOnly(on); }

}  // namespace

void ScreenShot::BindToLua(LuaLibrary& library, LuaConfig& state)
{
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssSetSuperSample", "ssSetSuperSample(factor)",
                                                       ssSetSuperSample));
    library.StoreLuaBindingObj(state,
                               LuaBinding::Bind(&state, "ssSetPosterRes", "ssSetPosterRes(factor)", ssSetPosterRes));
    library.StoreLuaBindingObj(state,
                               LuaBinding::Bind(&state, "ssSetCompression", "ssSetCompression(on)", LuaSetCompression));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssSetMode", "ssSetMode(mode)", LuaSetMode));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssTGA", "ssTGA()", LuaTGA));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssJPG", "ssJPG()", LuaJPG));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssUI", "ssUI(on)", LuaUI));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssNoSteam", "ssNoSteam(on)", LuaNoSteam));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssSteamOnly", "ssSteamOnly(on)", LuaSteamOnly));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "screenshot", "screenshot()", ScreenShot::Capture));
}
