// One entry of the events screen: its text, its place when it has one, whether it is an
// objective's and the objective's id (-1 for an event).
#pragma once

#include <cstdint>
#include <string>

#include "Source/Mathlib/vector3.h"

namespace UI {

struct EventsScreenEntry {
    std::wstring text;
    vector3 position;
    bool hasPosition = false;
    bool isObjective = false;
    // The objective's id; -1 for an event.
    int32_t key = -1;
};

}  // namespace UI
