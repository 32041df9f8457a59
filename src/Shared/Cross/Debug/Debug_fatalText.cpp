// The texts of the latest fatal reports with their numbers, for an operation that stops at one and
// names it (a load refused). Apart from the reporting because the legacy program keeps none.
#include <cstdio>
#include <mutex>

#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr uint32_t kKeptFatalTexts = 8;
struct KeptFatal {
    uint32_t number = 0;
    char text[kDebugTextMax + 1] = {};
};
KeptFatal s_keptFatal[kKeptFatalTexts];
std::mutex s_keptFatalMutex;

}  // namespace

void dbFatalKeepText(uint32_t number, const char* text);

void dbFatalKeepText(uint32_t number, const char* text)
{
    std::lock_guard<std::mutex> lock(s_keptFatalMutex);
    KeptFatal& kept = s_keptFatal[number % kKeptFatalTexts];
    kept.number = number;
    std::snprintf(kept.text, sizeof kept.text, "%s", text);
}

bool dbFatalReportText(uint32_t number, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    std::lock_guard<std::mutex> lock(s_keptFatalMutex);
    const KeptFatal& kept = s_keptFatal[number % kKeptFatalTexts];
    if (number == 0 || kept.number != number)
        return false;
    std::snprintf(out, size, "%s", kept.text);
    return true;
}
