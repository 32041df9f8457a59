#include "VRK3/Private/VRK.Debug.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace VRK {

namespace {

std::atomic<LastWordsOutput> sLastWords{nullptr};

// Seconds the log may take to write the last line before the alarm ends the process.
constexpr unsigned kLastWordsSeconds = 5;

// One report line, formatted and written to standard error with the program's name first.
struct ReportLine {
    char text[2048];

    ReportLine(const char* format, va_list args)
    {
        std::vsnprintf(text, sizeof(text), format, args);
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
    }
};

}  // namespace

void VRK_DebugInit() {}

void ReportStartupProblem(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ReportLine line(format, args);
    va_end(args);
}

void SetLastWordsOutput(LastWordsOutput output) { sLastWords.store(output); }

void EndProcessReporting(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const ReportLine line(format, args);
    va_end(args);
    std::fflush(stderr);
    alarm(kLastWordsSeconds);
    if (const LastWordsOutput output = sLastWords.load())
        output(line.text);
    _exit(code);
}

}  // namespace VRK
