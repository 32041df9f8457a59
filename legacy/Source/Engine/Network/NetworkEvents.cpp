#include "Source/Engine/Network/NetworkEvents.h"

// The legacy program has no online service: an event is recorded and goes nowhere.
void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    if (name != nullptr)
        GorvathRecordEvent(name, fields);
}

uint64_t g_MPMatchStartTime = 0;
