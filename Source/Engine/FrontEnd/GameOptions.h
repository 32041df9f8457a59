// The options of the game being played: the current rules' choices, tags and properties. Stand-in:
// the tests set them; the rules-options issue reads them from the rules file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"

// One game option the rules define: its name and its value texts, in the rules' order.
struct GameOption {
    std::string name;
    std::vector<std::string> values;
    uint32_t defaultIndex = 0;

    // The value text at the index; empty beyond the last value.
    std::string GetOptionValue(uint32_t index) const { return index < values.size() ? values[index] : std::string(); }
};

// stand-in: qv_lobby
class GameOptions {
public:
    // The rules' option of that name (compared without regard to case), null when none.
    static const GameOption* find(const char* name);
    // The options in the rules' order (the order of the game settings' option list).
    static const std::vector<GameOption>& choices();
    static void setRulesOptions(const std::set<std::string>& names);
    static void setRulesChoices(const std::vector<GameOption>& choices);
    static bool doRulesHaveTag(const char* tag);
    // True and the value when the rules have the property; false and `out` unchanged otherwise.
    static bool doRulesHaveNum(const char* name, float& out);
    static bool doRulesHaveStr(const char* name, std::string& out);

    // The rules the options were loaded for: their name, race paths and single-player flag.
    static const std::string& rulesName();
    static const std::string& racePaths();
    static bool IsLocalPlayer();
    // Loads the options of other rules: the stand-in takes the name and the single-player flag from
    // the rules catalogue and keeps the choices the tests set. True.
    static bool Reload(const MD5Hash& rules, float version);
    // Filters races, formations and (with `levels`) levels for the rules; the stand-in records it.
    static void ApplyContentFilters(bool levels);

    // The stand-in's data (names compared without regard to case).
    static void setRulesData(const std::set<std::string>& tags, const std::map<std::string, float>& nums,
                             const std::map<std::string, std::string>& strs);
};
