#include "src/Shared/Cross/Debug/Debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "VRK3/Private/VRK.Debug.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

dbOutputHandler s_handlers[kDebugMaxHandlers];
bool g_silentErrors = false;
// Fatal reports may come from any thread.
std::atomic<uint32_t> s_fatalReports{0};
std::atomic<bool> s_fatalEndsProgram{false};
// Numbers fatal reports in the order their texts are kept.
std::mutex s_fatalMutex;

}  // namespace

// Keeps the text of the fatal report numbered `number` for dbFatalReportText, in a file of its own
// (Debug_fatalText.cpp): the legacy program keeps none.
void dbFatalKeepText(uint32_t number, const char* text);

namespace {
// Recorded for error reports; nothing reads them back yet.
[[maybe_unused]] bool s_fullMiniDump = false;
[[maybe_unused]] bool s_int3Enabled = true;
[[maybe_unused]] char gLevelName[350];
[[maybe_unused]] char gExecutionGUIDString[34];

// The warning box over the active window. Headless runs (SDL's offscreen or dummy driver) show no
// box: the porting layer writes the text to standard error instead.
void PlatWarningBox(const char* text) { MessageBoxA(GetActiveWindow(), text, nullptr, MB_ICONWARNING); }

// Formats into `out` (kDebugTextMax characters and a terminator) and strips trailing line ends
// and blanks; the first character always stays.
void FormatText(char* out, const char* format, va_list args)
{
    out[0] = '\0';
    if (format != nullptr)
        std::vsnprintf(out, kDebugTextMax + 1, format, args);
    size_t len = std::strlen(out);
    while (len > 1 && (out[len - 1] == '\n' || out[len - 1] == '\r' || out[len - 1] == ' '))
        out[--len] = '\0';
}

void Dispatch(const char** pieces, uint32_t count)
{
    bool any = false;
    for (dbOutputHandler handler : s_handlers) {
        if (handler != nullptr) {
            handler(pieces, count, 0);
            any = true;
        }
    }
    if (!any) {
        for (uint32_t i = 0; i < count; ++i) {
            OutputDebugStringA(pieces[i]);
            OutputDebugStringA("\n");
        }
    }
}

void Trace(const char* text)
{
    const char* pieces[1] = {text};
    Dispatch(pieces, 1);
}

void Warning(const char* text)
{
    if (!g_silentErrors)
        PlatWarningBox(text);
    const char* pieces[1] = {text};
    Dispatch(pieces, 1);
}

void Fatal(const char* text)
{
    {
        std::lock_guard<std::mutex> lock(s_fatalMutex);
        dbFatalKeepText(++s_fatalReports, text);
    }
    // The platform's stack walk yields no frames, so nothing follows the trace banner.
    const char* pieces[4] = {text, s_fatalEndsProgram ? kFatalExitBanner : kFatalBanner, "", "--stack trace--"};
    Dispatch(pieces, 4);
    if (!g_silentErrors)
        PlatWarningBox(text);
    DebugBreak();
}

void CopyText(char* out, size_t size, const char* text)
{
    if (text == nullptr)
        text = "";
    std::snprintf(out, size, "%s", text);
}

// A report with which the porting layer ends the process (the window system gone) is traced as
// any other line, so it reaches the program's log before the process goes.
[[maybe_unused]] const bool s_lastWordsRegistered = (VRK::SetLastWordsOutput(Trace), true);

}  // namespace

// The reporting functions take printf-style arguments: format them (cut and stripped) and hand
// the text to `report`. A macro, because a variadic function cannot pass its `...` on.
#define REPORT_FORMATTED(report)               \
    do {                                       \
        char text[kDebugTextMax + 1];          \
        va_list args;                          \
        va_start(args, format);                \
        FormatText(text, format, args);        \
        va_end(args);                          \
        report(text);                          \
    } while (false)

const char* const kFatalExitBanner = "-- FATAL EXIT --";
const char* const kFatalBanner = "-- FATAL ERROR --";

bool dbIsFatalReport(const char* const* pieces, uint32_t count)
{
    return count >= 2 && pieces[1] != nullptr &&
           (std::strcmp(pieces[1], kFatalExitBanner) == 0 || std::strcmp(pieces[1], kFatalBanner) == 0);
}

uint32_t dbFatalReportCount() { return s_fatalReports.load(); }

void dbSetFatalEndsProgram(bool ends) { s_fatalEndsProgram = ends; }

void dbTracefAux(const char* format, ...)
{
    REPORT_FORMATTED(Trace);
}

void dbTracefAuxExpr(bool condition, const char* format, ...)
{
    if (condition)
        return;
    REPORT_FORMATTED(Trace);
}

void dbWarningfAux(uint32_t, const char* format, ...)
{
    REPORT_FORMATTED(Warning);
}

void dbWarningfAuxExpr(bool condition, uint32_t, const char* format, ...)
{
    if (condition)
        return;
    REPORT_FORMATTED(Warning);
}

void dbFatalfAux(const char* format, ...)
{
    REPORT_FORMATTED(Fatal);
}

void dbFatalfAuxExpr(bool condition, const char* format, ...)
{
    if (condition)
        return;
    REPORT_FORMATTED(Fatal);
}

void dbOutputHandlerAdd(dbOutputHandler handler)
{
    bool present = false;
    for (dbOutputHandler h : s_handlers)
        present = present || (handler != nullptr && h == handler);
    if (handler == nullptr || present)
        DebugBreak();
    if (handler == nullptr)
        return;
    for (dbOutputHandler& slot : s_handlers) {
        if (slot == nullptr) {
            slot = handler;
            return;
        }
    }
    // A full table: the handler is not registered.
    DebugBreak();
}

void dbOutputHandlerRmv(dbOutputHandler handler)
{
    if (handler == nullptr) {
        DebugBreak();
        return;
    }
    for (dbOutputHandler& slot : s_handlers) {
        if (slot == handler) {
            slot = nullptr;
            return;
        }
    }
    DebugBreak();
}

void dbSilentErrors(bool silent) { g_silentErrors = silent; }

bool dbIsDebuggerPresent() { return IsDebuggerPresent() != FALSE; }

void dbSetFullMiniDump(bool full) { s_fullMiniDump = full; }

void dbgEnableInt3(bool enable) { s_int3Enabled = enable; }

void SetLevelNameForSteamError(const char* levelName)
{
    CopyText(gLevelName, sizeof gLevelName, levelName);
}

void SetExecutionGuidStringForSteamError(const char* guid)
{
    CopyText(gExecutionGUIDString, sizeof gExecutionGUIDString, guid);
}

#undef REPORT_FORMATTED
