// What the mission-script host of this edition has of its own: 21 libraries in its list, no
// script call at the end of a mission, and a trace with no channel or filter: every call writes
// "<file stem> <line>:  <message>" (the message cut to 1023 characters, its trailing line feeds,
// carriage returns and spaces dropped but never its first character), then the running script's
// parameter and stack through _ALERT. The file and line are those set by the sagaTracef macro.
#pragma once

constexpr int kSagaLibraryCount = 21;

#define QV_SAGA_EDITION_MEMBERS

// A script library's report of bad input, from where it is made.
#define sagaLibTracef(channel, ...) sagaTracef(__VA_ARGS__)

void sagaTracefAux(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Where the next trace comes from (the calling source file and line).
void sagaTraceFrom(const char* file, int line);
#define sagaTracef(...) (sagaTraceFrom(__FILE__, __LINE__), sagaTracefAux(__VA_ARGS__))
// A trace of code both editions share: on the channel where traces have channels.
#define sagaChannelTracef(channel, ...) sagaTracef(__VA_ARGS__)
// The last occurrence of `c` in `text`, or null.
const char* sagastrrchr(const char* text, char c);
