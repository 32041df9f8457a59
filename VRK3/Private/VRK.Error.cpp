/*
 * Turns a resource key into a fatal alert and ends the process. The text is formatted first, then
 * written to standard error, and only then put in a box if the run is not headless, so the report
 * does not depend on video working.
 */
#include "VRK3/Private/VRK.Error.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Window.h"
#include "VRK3/Private/VRK.StringRes.h"
#include "VRK3/Private/VRK.Util.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace VRK {

namespace {

bool IsHeadlessDriver(const char* name)
{
    return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

bool IsHeadless()
{
    // The variable answers even before SDL video starts, when the current driver is null; a null
    // name counts as not headless.
    return IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER")) || IsHeadlessDriver(SDL_GetCurrentVideoDriver());
}

void ErrorDie(std::string key, ...)
{
    DebugBreak();
    VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    const std::string titleFormat = GetResString(key + "_err", "");
    const std::string messageFormat = GetResString(key + "_explain", "");
    // Both texts are formatted from the first variable argument on.
    va_list args;
    va_start(args, key);
    std::string title = StringF(titleFormat.c_str(), args);
    va_end(args);
    // Formatting the title may have consumed the list, so it is restarted for the message.
    va_start(args, key);
    std::string message = StringF(messageFormat.c_str(), args);
    va_end(args);
    // The name goes in after formatting, so a percent sign in it is not read as a format
    // directive.
    Replace<char>(title, "<<<kGameName>>>", app.DisplayName(), false);
    Replace<char>(message, "<<<kGameName>>>", app.DisplayName(), false);
    const std::string button = GetResString("OK", "");

    std::fprintf(stderr, "%s: fatal: %s: %s\n", program_invocation_short_name, title.c_str(), message.c_str());
    std::fflush(stderr);

    if (!IsHeadless()) {
        HWND_Mac* main = HWND_Mac::GetMain();
        SDL_Window* parent = main != nullptr ? main->window : nullptr;
        // The one button takes both Return and Escape, so the pressed id is not examined.
        SDL_MessageBoxButtonData buttonData = {
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, button.c_str()};
        SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, parent, title.c_str(), message.c_str(), 1, &buttonData,
                                   nullptr};
        int pressed = 0;
        SDL::Internal::ShowMessageBox(&data, &pressed);
        if (parent != nullptr)
            VRK_Window::Raise(parent);
    }
    // ErrorDie is declared noreturn, so this call must not come back.
    app.Exit(kFatalAlertExitCode, false, nullptr);
}

}  // namespace VRK
