/*
 * Takes numbered screenshots and keeps the settings that shape them. The settings are plain
 * variables shared by the whole program, changed by the command line at start-up, by the setters
 * and by the Lua functions, which all go through those setters. Capture reads them on each call:
 * it hides the listed menus, picks one number, sends the colour and grey pictures to file and
 * Steam as the flags allow, then shows the menus again. The helpers for numbering, greying and
 * reducing touch none of these settings.
 */
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/ScreenShot_capture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

bool g_useCompression = true;
int g_posterRes = 1;
int g_superSample = 1;
bool s_bRenderUI = true;
bool s_bColour = false;  // set: no colour picture
// Works with s_bColour, whose sense is reversed: colour only is false/false, black and white only
// is true/true, and both pictures are false/true.
bool s_bBlackAndWhite = false;
bool s_bSteamOnly = false;
// Independent of s_bSteamOnly: one shuts off Steam, the other shuts off files, so with both set
// Capture produces no picture.
bool s_bNoSteam = false;

struct HiddenMenu {
    const char* name;
    // Holds a value only between a hide and the next show; it is false at all other times.
    bool wasThere;
};
HiddenMenu s_menusToHide[] = {{"PauseScreen", false}};

}  // namespace

bool screenshotCanCreate(const char* path)
{
    // Mode "wb" creates the file or empties an existing one, so a successful test discards what
    // the path held.
    std::FILE* file = VRK::FsApi::fopen(path, "wb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// With ss00007.jpg and ss00012_bw.jpg present the result is 13: parsing stops at the first
// non-digit, so a "_bw" copy counts like its colour picture.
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
        // Only the first place the prefix occurs is tried: "boss_ss00003.jpg" with prefix "ss"
        // matches inside "boss", finds "_" after it and is skipped. A name ending right after the
        // prefix reads the string's terminating null, which is no digit.
        if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(lower[at + prefixLength])))
            continue;
        const unsigned long number = std::strtoul(lower.c_str() + at + prefixLength, nullptr, 10);
        // Numbers from 99999 up are ignored, and so is the maximum value strtoul returns on
        // overflow. The result therefore never passes 99999 and fits the five digits Capture
        // prints.
        if (number < 99999 && number + 1 > next)
            next = static_cast<unsigned>(number + 1);
    }
    return next;
}

void screenshotToGrey(unsigned char* rgb, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = rgb + i * 3;
        // The weights add up to 1, so the sum stays within a byte. For example, (100, 50, 200)
        // gives 30 + 29.5 + 22 = 81.5, stored as 81. It is computed before any channel is
        // overwritten.
        const unsigned char grey = static_cast<unsigned char>(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
        p[0] = p[1] = p[2] = grey;
    }
}

void screenshotReduce(const unsigned char* bgrx, int width, int height, int factor, unsigned char* out)
{
    // Integer division drops pixels that do not fill a block: 7 x 5 reduced by 2 gives 3 x 2,
    // leaving out the last column and row. The factor must be at least 1.
    const int outWidth = width / factor, outHeight = height / factor;
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            // Each sum reaches at most 255 x factor², which fits 32 bits up to a factor of 4104.
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += bgrx[(static_cast<size_t>(y * factor + dy) * width + (x * factor + dx)) * 4 + c];
            // The mean is rounded down: 10, 11, 11 and 11 add up to 43, and 43 / 4 gives 10.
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
    // From here to the matching call at the end there is no early return, so the menus hidden here
    // are always offered back.
    setMenusVisible(false);
    const char* extension = g_useCompression ? ".jpg" : ".tga";
    const std::string pattern = std::string("screen:ss*") + extension;
    // Found once, before anything is written, so both pictures share it: after ss00012.jpg come
    // ss00013.jpg and ss00013_bw.jpg. The pattern includes the extension, so JPEG and TGA files
    // are numbered separately.
    const unsigned number = NextNumberedFile(pattern.c_str(), "ss");
    char name[kPathMax + 1];
    if (!s_bColour) {
        if (!s_bSteamOnly) {
            std::snprintf(name, sizeof(name), "%s%s%05u%s", "screen:", "ss", number, extension);
            captureToFile(name, false);
        }
        if (!s_bNoSteam)
            captureToSteam(false);
    }
    if (s_bBlackAndWhite) {
        if (!s_bSteamOnly) {
            std::snprintf(name, sizeof(name), "%s%s%05u_bw%s", "screen:", "ss", number, extension);
            captureToFile(name, true);
        }
        if (!s_bNoSteam)
            captureToSteam(true);
    }
    setMenusVisible(true);
}

bool ScreenShot::ssSteamOnly(bool steamOnly)
{
    // Returned so that a caller can switch for one capture and then put the old setting back.
    const bool previous = s_bSteamOnly;
    s_bSteamOnly = steamOnly;
    return previous;
}

// Calls must come in pairs, hide then show. A second hide records the state afresh and loses what
// the first one remembered; a show without a hide activates nothing.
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
            // The screen is looked up again instead of being kept from the hide, so one that has
            // gone in the meantime is simply not shown.
            if (menu.wasThere && screen != nullptr)
                screens->ActivateScreen(screen, UI::ST_Add);
            menu.wasThere = false;
        }
    }
    screens->Flush();
}


bool ScreenShot::setSuperSample(int factor)
{
    // The factor is a divisor in picture reduction, so 0 must never be stored.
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
    // A null mode becomes an empty text, which matches no name and returns false with both flags
    // untouched.
    std::string lower(mode != nullptr ? mode : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "colour" || lower == "color") {
        s_bColour = false;
        s_bBlackAndWhite = false;
    } else if (lower == "bw") {
        // True suppresses the colour picture; the next flag asks for the grey one.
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
bool ScreenShot::renderUI() { return s_bRenderUI; }

// Drops the setter's result: a script that passes a refused factor gets only the trace.
void ssSetSuperSample(int factor) { ScreenShot::setSuperSample(factor); }
void ssSetPosterRes(int factor) { ScreenShot::setPosterRes(factor); }

namespace {

void LuaSetCompression(bool on) { ScreenShot::setCompression(on); }
// An unknown mode leaves the setting as it was, and the script is not told, since the result is
// dropped.
void LuaSetMode(const char* mode) { ScreenShot::setMode(mode); }
void LuaTGA() { ScreenShot::setCompression(false); }
void LuaJPG() { ScreenShot::setCompression(true); }
void LuaUI(bool on) { ScreenShot::setRenderUI(on); }
void LuaNoSteam(bool on) { ScreenShot::setNoSteam(on); }
void LuaSteamOnly(bool on) { ScreenShot::ssSteamOnly(on); }

}  // namespace

// Each binding pairs the script name with a usage text and a function. Most go through the void
// wrappers above, while "screenshot" binds Capture directly because it takes and returns nothing.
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
