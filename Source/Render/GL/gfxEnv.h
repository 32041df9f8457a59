// Render settings ("environment entries"): the named integer definitions of the script reader as
// the rest of the program reads and sets them. Identifiers are GFX_identGenStr(name, true).
//
// A setting's configured value changes at once; what GFX_envGetEntry answers changes only when the
// next display frame starts (the settings are marked seen then), so it stays constant within a
// frame. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// One player-adjustable setting as the options code holds it.
struct envEntry {
    std::string name;
    uint32_t identifier = 0;
    int32_t current = 0;
    int32_t toSet = -3;
    int32_t chosen = -1;
};

// The value seen at the last frame start, -1 when there is no such setting.
int GFX_envGetEntry(unsigned identifier);
// The configured value, -1 when there is no such setting.
int GFX_envGetEntryStatic(unsigned identifier);
// For every setting that belongs to the player's profile: an entry of the map with its identifier
// takes its configured value as current value; a missing entry is made. Nothing for no settings.
void GFX_envGetProfiled(std::map<uint32_t, envEntry>& entries);
// Every entry's value to set becomes the configured value of the setting with its identifier; an
// entry still holding -3, the mark of no value given, changes nothing.
void GFX_envSetEntries(const std::map<uint32_t, envEntry>& entries);
