#include "Source/Engine/ScreenShot.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/StandIn.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

bool ScreenShot::s_steamOnly = false;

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

// The colour picture of the frame as "screen:ssNNNNN.jpg", numbered after the highest there.
void ScreenShot::Capture()
{
    StandIn::record("ScreenShot::Capture", s_steamOnly ? 1u : 0u);
    if (s_steamOnly)
        return;
    WindowInterface* window = WindowInterface::i();
    const int width = window != nullptr ? window->getWidth() : 0;
    const int height = window != nullptr ? window->getHeight() : 0;
    if (width <= 0 || height <= 0)
        return;
    char path[kPathMax + 1];
    std::snprintf(path, sizeof(path), "%s%s%05u%s", "screen:", "ss", NextNumberedFile("screen:ss*.jpg", "ss"), ".jpg");
    if (!FilePath::ConvertFromAlias(path, SM_Write, false))
        return;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    GFX_displayGetPixels(displayRect{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}, PIXEL_RGB,
                         pixels.data());
    screenshotSave(path, pixels.data(), width, height);
}

bool ScreenShot::ssSteamOnly(bool steamOnly)
{
    const bool previous = s_steamOnly;
    s_steamOnly = steamOnly;
    return previous;
}

namespace {

void LuaSsSteamOnly(bool steamOnly) { ScreenShot::ssSteamOnly(steamOnly); }

}  // namespace

// "screenshot" takes one now and "ssSteamOnly" chooses Steam only; the other screenshot settings'
// functions come with the rest of the screenshots.
void ScreenShot::BindToLua(LuaLibrary& library, LuaConfig& state)
{
    StandIn::record("ScreenShot::BindToLua");
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "screenshot", "screenshot()", ScreenShot::Capture));
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "ssSteamOnly", "ssSteamOnly(on)", LuaSsSteamOnly));
}
