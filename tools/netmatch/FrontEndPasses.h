// What both editions' front-end match drivers do alike: the main loop's pass while no game runs,
// the game setup screen loaded from the data folder's screen file, and the texts of their logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace UI {
class GameSetup;
}

namespace NetMatchFrontEnd {

// A wide text for a log line: every character outside ASCII becomes '?'.
std::string Narrow(const std::wstring& text);

// One pass of the program's main loop while no game runs: the platform's callbacks, the tasks (the
// lobby's among them) and the screens.
void Pass(float seconds);

// The game setup screen of "data:UI\NewUI\GameSetup.lua", loaded as the screen map loads it; null
// (with an ERROR line) when it does not load.
UI::GameSetup* LoadSetup(void (*log)(const std::string& line));

// Bytes in lower-case hexadecimal, two digits each.
std::string Hex(const uint8_t* bytes, size_t size);

}  // namespace NetMatchFrontEnd
