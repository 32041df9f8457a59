// The localised message lists of the multiplayer screens: each screen keeps a fixed array of
// texts whose localisation references its own screen file lists.
#pragma once

#include <string>

class LuaConfig;

namespace MessageUtil {

// Fills the first `count` elements of `messages` from the table `tableName` of the current table,
// in the state's walk order: the n-th entry visited fills element n when it is text (resolved as a
// localisation reference); an entry of another kind keeps its element and shifts nothing. A
// missing table changes nothing.
void LoadMessages(LuaConfig& lua, const char* tableName, std::wstring* messages, unsigned long count);

}  // namespace MessageUtil
