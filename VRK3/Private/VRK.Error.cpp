#include "VRK3/Private/VRK.Error.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.StringRes.h"

namespace VRK {

namespace {

std::string FormatV(const std::string& format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format.c_str(), args);
    text.resize(static_cast<size_t>(n));
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

}  // namespace

void ErrorDie(std::string key, ...)
{
    VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    const std::string titleFormat = GetResString(key + "_err", "");
    const std::string messageFormat = GetResString(key + "_explain", "");
    va_list args;
    va_start(args, key);
    std::string title = FormatV(titleFormat, args);
    va_end(args);
    va_start(args, key);
    std::string message = FormatV(messageFormat, args);
    va_end(args);
    ReplaceAll(title, "<<<kGameName>>>", app.DisplayName());
    ReplaceAll(message, "<<<kGameName>>>", app.DisplayName());
    const std::string button = GetResString("OK", "");

    // A headless run has nobody to close a box: the alert also goes to standard error.
    std::fprintf(stderr, "%s: fatal: %s: %s\n", program_invocation_short_name, title.c_str(), message.c_str());

    SDL_MessageBoxButtonData buttonData = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                           1, button.c_str()};
    SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, title.c_str(), message.c_str(), 1, &buttonData, nullptr};
    int pressed = 0;
    SDL::Internal::ShowMessageBox(&data, &pressed);
    app.Exit(0, false, nullptr);
}

}  // namespace VRK
