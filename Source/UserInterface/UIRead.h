// Typed reads of interface description keys. A key of the wrong Lua type reads as absent (the
// output keeps its value); strings longer than their buffer are cut to it.
#pragma once

#include <functional>
#include <string>

class LuaConfig;

namespace UI {

bool ReadString(LuaConfig& config, const char* key, std::string& out, size_t maxChars);
bool ReadInt(LuaConfig& config, const char* key, int& out);
bool ReadFloat(LuaConfig& config, const char* key, float& out);
// Lua 4 has no boolean: a number, non-zero meaning true.
bool ReadBool(LuaConfig& config, const char* key, bool& out);
// A table holding at least two numbers at 1 and 2.
bool ReadPair(LuaConfig& config, const char* key, float& a, float& b);
// The key's text (at most `maxSourceChars` of it) localised (a "$"-prefixed id or plain text) into
// at most `maxChars` wide characters.
bool ReadLocalised(LuaConfig& config, const char* key, std::wstring& out, size_t maxChars, size_t maxSourceChars = 4096);
// UTF-8 text as wide characters, at most `maxChars`.
std::wstring Widen(const std::string& text, size_t maxChars);
bool IsTable(LuaConfig& config, const char* key);
// Runs `read`, positioned on each numbered entry "1", "2", ... that is a table, with its "type"
// (empty without one), while the numbers go on; entries that are no table are skipped.
void ForEachNumberedTable(LuaConfig& config, const std::function<void(const std::string& type)>& read);
// Runs `load` positioned on the "UseTemplate" sub-table when the table has one: a template is
// read before the table that names it.
void ReadTemplate(LuaConfig& config, const std::function<void()>& load);

}  // namespace UI
