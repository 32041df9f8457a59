// What the mission-script host of this edition has of its own: 27 libraries in its list, the end
// of mission and the last rule's diagnostics, and the script trace channel with its filter.
#pragma once

#include <cstdint>

constexpr int kSagaLibraryCount = 27;

// In the host's public part.
#define QV_SAGA_EDITION_MEMBERS                                                     \
    /* "OnEnd" when the script defines it. */                                        \
    void DoEndOfMission();                                                           \
    bool GetLastRuleInfo(const char*& name, unsigned long long& milliseconds) const \
    {                                                                                \
        return m_ruleSys.GetLastRuleInfo(name, milliseconds);                        \
    }

// A script library's report of bad input on its channel.
#define sagaLibTracef(channel, ...) sagaTracefAux(channel, __VA_ARGS__)

// The script trace: one line "<file stem> <line>:  <message>" unless all traces are blocked or
// the channel (its first eight characters) is silenced. The file and line are those set by the
// sagaTracef macro.
void sagaTracefAux(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Where the next trace comes from (the calling source file and line).
void sagaTraceFrom(const char* file, int line);
#define sagaTracef(channel, ...) (sagaTraceFrom(__FILE__, __LINE__), sagaTracefAux(channel, __VA_ARGS__))
// A trace of code both editions share: on the channel where traces have channels.
#define sagaChannelTracef(channel, ...) sagaTracef(channel, __VA_ARGS__)
// Silences exactly the channels named (words split at spaces, tabs, commas and semicolons) and
// unblocks traces.
void sagaTracesEnable(const char* channels);
void sagaTracesEnableAll();
void sagaTracesDisableAll();
// The last occurrence of `c` in `text`, or null.
const char* sagastrrchr(const char* text, char c);
// The key of a channel name: its first eight characters shifted in from the top byte.
uint64_t sagaChannelKey(const char* channel);
