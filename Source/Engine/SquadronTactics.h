// A squadron's tactics (its rules of engagement), the table of how readily each retaliates (read
// from "data:scripts\tactics.lua") and the interface icon of each. Game thread only.
#pragma once

#include <cstdint>

class LuaConfig;
class UIGraphicTexture2D;

enum SquadronTactics : int32_t {
    AGGRESSIVE = 0,
    DEFENSIVE = 1,
    PASSIVE = 2,
};

// The squadron's stance: bits 8 to 11 of its tactics word.
enum SquadronStance : int32_t {
    STANCE_Aggressive = 0,
    STANCE_Evasive = 1,
    STANCE_Neutral = 2,
};

// The retaliation level of a tactics value: 0 fights what it sees, 1 what attacks it or its
// friends, 2 only what attacks it; any other level nothing. Defaults 0, 1 and 3; a value outside
// the table gives 3.
int32_t getRetaliationLevelFor(SquadronTactics tactics);
// Sets one level of the table (what the tactics script does for its three keys).
void setRetaliationLevelFor(SquadronTactics tactics, int32_t level);
// The defaults again.
void resetRetaliationLevels();
// Reads the integers "AgressiveRetaliation" (spelt so in the data), "DefensiveRetaliation" and
// "PassiveRetaliation" of "data:scripts\tactics.lua" into the table; a missing key keeps its level.
// False, traced, when the file does not load (the table is left as it was).
bool tacticsInit();

// The tactics' names as the data spells them: "AGGRESSIVE", "DEFENSIVE", "PASSIVE"; null above 2.
const char* tacticsName(int32_t tactics);
// Loads "data:UI\TacticsIcons\TacticsIcons.lua" and gives each tactics whose name (compared without
// regard to case) is a key of its "icons" table the icon made from that entry's table; entries
// that are not tables or name no tactics are skipped. Whether the file loaded (false is traced).
// Icons are made and deleted by the interface's hooks (SimHooks::interface(): makeIcon,
// deleteIcon); without them none is made.
bool tacticsIconsStartup();
// Deletes the icons; true.
bool tacticsIconsShutdown();
// The icon of a tactics value, null above 2 or when none was made.
UIGraphicTexture2D* tacticsIconGet(int32_t tactics);

namespace TacticsIcons {
constexpr const char* kFile = "data:UI\\TacticsIcons\\TacticsIcons.lua";
}  // namespace TacticsIcons
