// Localised texts from the application bundle's string tables.
#pragma once

#include <string>

namespace VRK {

// Puts `table` at the front of the chain of string tables (newest first).
void RegisterStringFile(const std::string& table);
// The text of `key` from the first table of the chain that has it, else `defaultText`.
std::string GetResString(const std::string& key, const std::string& defaultText);

}  // namespace VRK

extern "C" {
// GetResString(key, defaultText or "") copied into `buffer` (at most `size` bytes, terminated).
char* VRK_GetResStr(char* buffer, int size, const char* key, const char* defaultText);
}
