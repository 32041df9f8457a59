// How each edition's fleet reader opens a fleet file and which file its warnings and log lines
// name while a fleet is read: what the readers both editions share (the start fleets) ask of it.
// Game thread only.
#pragma once

#include <string>

class LuaConfig;

namespace PersistantReading {
// Runs the fleet file `file` in the state; `loaded` is then the name it was read by. False when
// it does not load (each edition reports that its own way).
bool Open(LuaConfig& state, const std::string& file, std::string& loaded);
// The file named while a fleet is read ("" after it); the text must outlive the reading.
void Name(const char* file);
}  // namespace PersistantReading
