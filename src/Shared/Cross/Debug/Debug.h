// Diagnostics: traces, warnings and fatal reports, dispatched as text pieces to output handlers.
//
// A fatal report returns to its caller; the code after it must leave the program sound. During a
// start-up list a fatal report fails the entry that made it (InitList).
#pragma once

#include <cstddef>
#include <cstdint>

// One message: `count` terminated text pieces, written by a handler as one line. The key is
// always 0.
typedef void (*dbOutputHandler)(const char** pieces, uint32_t count, uint32_t key);

// The longest formatted report text; longer text is cut.
constexpr int kDebugTextMax = 1023;
// At most this many output handlers are registered at once.
constexpr int kDebugMaxHandlers = 10;

void dbTracefAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbTracefAuxExpr(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));
void dbWarningfAux(uint32_t key, const char* format, ...) __attribute__((format(printf, 2, 3)));
void dbWarningfAuxExpr(bool condition, uint32_t key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void dbFatalfAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
void dbFatalfAuxExpr(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A fatal report's pieces are its text, a banner, an empty piece and "--stack trace--". The banner
// says what follows: kFatalExitBanner while a fatal report ends the program (the application's
// start-up, which it fails: the program exits with status 1), kFatalBanner otherwise (the program
// goes on).
extern const char* const kFatalExitBanner;
extern const char* const kFatalBanner;
// Whether a dispatched message is a fatal report.
bool dbIsFatalReport(const char* const* pieces, uint32_t count);
// How many fatal reports were made since the program started.
uint32_t dbFatalReportCount();
// The text of the fatal report that made the count `number`, into `out` (cut to `size`), while it
// is among the last few made; false (and `out` empty) once it is not.
bool dbFatalReportText(uint32_t number, char* out, size_t size);
// Whether a fatal report now ends the program; set by the application's start-up while its list
// starts up.
void dbSetFatalEndsProgram(bool ends);

void dbOutputHandlerAdd(dbOutputHandler handler);
void dbOutputHandlerRmv(dbOutputHandler handler);

// With silent errors no warning or fatal report shows a message box.
void dbSilentErrors(bool silent);
bool dbIsDebuggerPresent();
void dbSetFullMiniDump(bool full);
void dbgEnableInt3(bool enable);

// Context texts kept for error reports.
void SetLevelNameForSteamError(const char* levelName);
void SetExecutionGuidStringForSteamError(const char* guid);
