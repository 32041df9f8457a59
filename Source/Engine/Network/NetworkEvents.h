// The telemetry events of matches and games, as both editions raise them: the current edition
// queues them for the maker's online service (NetworkServices.cpp), the legacy edition, which has
// no online service, records them and sends nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// One field of a telemetry event; its kind gives the suffix of its key when written: boolean,
// integer (Int32, Byte), long (Milliseconds64, Long64), float, string, platformid. A field of
// any other kind is left out.
struct GorvathField {
    enum Kind : int32_t { Bool = 0, Int32 = 1, Byte = 2, Milliseconds64 = 3, Long64 = 4, Double = 5, Text = 6, Id64 = 7 };
    Kind kind;
    const char* key;
    std::string text;
    uint64_t number;
    double real = 0.0;
};

// Queues a telemetry event for the maker's online service (Source/Engine/Network/PyrelInterface.h);
// any thread. Nothing is queued while the client is off (nor ever in the legacy edition).
void GorvathRaiseEvent(const char* name, std::initializer_list<GorvathField> fields);
void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields);
// What an event reports to the stand-ins' recorder, whichever edition raises it: its name, then
// each field as "  key=value" (so that tests can follow what the game raises).
void GorvathRecordEvent(const char* name, const std::vector<GorvathField>& fields);
// The match's start, in milliseconds of GetCurrentTimeInMilliseconds (Source/Platform/Timer.h).
extern uint64_t g_MPMatchStartTime;
