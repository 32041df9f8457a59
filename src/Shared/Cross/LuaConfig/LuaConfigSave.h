// Variables of a LuaConfig written back as Lua 4.0 source, and Lua source read in again.
//
// Numbers are written with "%0.0f" when whole and "%0.5f" otherwise; strings between double
// quotes, or between [[ and ]] when they hold a backslash, a newline or a double quote; tables as
// constructors, 1..n arrays positionally, other numbered tables as [k] = v in ascending key order.
// Every line ends with carriage return and line feed. A table that contains itself is written
// once: the inner reference is left out (and traced), so the writer always ends.
#pragma once

class ByteStream;
class LuaConfig;

namespace LuaConfigSave {

// Every global of the state.
bool SaveLua(LuaConfig& config, bool indent, bool sorted, ByteStream& stream);
// Field `name` of the current table, at depth 0. False, writing nothing, for a variable that is
// skipped (not a number, string or table, or one of the state's own globals).
bool SaveLuaVar(LuaConfig& config, const char* name, bool indent, bool sorted, ByteStream& stream);
// Runs the stream's content as one chunk, named after the stream so that errors name the file.
bool LoadLua(LuaConfig& config, ByteStream& stream);

}  // namespace LuaConfigSave
