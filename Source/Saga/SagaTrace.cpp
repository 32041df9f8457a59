// The script trace channel and its filter (process-wide, game thread only).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaTraceWrite.h"

namespace {

// A channel is compared on this many characters; longer names in the filter are cut to it.
constexpr size_t kChannelChars = 8;

bool gBlocked = false;
// Keys, not names: "ScriptTrace1" and "ScriptTrace2" share their first eight characters, so
// silencing one silences both.
std::vector<uint64_t> gSilenced;

bool Silenced(uint64_t key)
{
    for (const uint64_t silenced : gSilenced)
        if (silenced == key)
            return true;
    return false;
}

}  // namespace

uint64_t sagaChannelKey(const char* channel)
{
    uint64_t key = 0;
    if (channel == nullptr)
        return key;
    // Each character enters at the top and pushes the earlier ones down: "a" gives
    // 0x6100000000000000, "ab" gives 0x6261000000000000.
    for (size_t i = 0; i < kChannelChars && channel[i] != '\0'; ++i)
        key = (key >> 8) | (static_cast<uint64_t>(static_cast<unsigned char>(channel[i])) << 56);
    return key;
}

void sagaTracefAux(const char* channel, const char* format, ...)
{
    // Tested before any formatting is done. A null or empty channel has key 0, which no filter
    // word yields, so only the block on all traces stops it.
    if (gBlocked || Silenced(sagaChannelKey(channel)))
        return;
    char text[SagaTrace::kTraceBuffer];
    va_list args;
    va_start(args, format);
    SagaTrace::Compose(text, format, args, 0);
    va_end(args);
    SagaTrace::Write(text, &SagaTrace::FirstLocal);
}

void sagaTracesEnable(const char* channels)
{
    gBlocked = false;
    gSilenced.clear();
    // Null silences nothing, the same as sagaTracesEnableAll.
    if (channels == nullptr)
        return;
    const std::string text = channels;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t,;", at);
        if (start == std::string::npos)
            break;
        const size_t end = text.find_first_of(" \t,;", start);
        // "AI, Fx" yields "AI" and "Fx": a run of separators counts as one and makes no empty
        // word.
        const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        gSilenced.push_back(sagaChannelKey(word.substr(0, kChannelChars).c_str()));
        at = end == std::string::npos ? text.size() : end;
    }
}

void sagaTracesEnableAll()
{
    gBlocked = false;
    gSilenced.clear();
}

// The silenced list stays as it is, but either enabling function clears it.
void sagaTracesDisableAll() { gBlocked = true; }
