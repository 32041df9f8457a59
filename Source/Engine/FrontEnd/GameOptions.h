// The options of the game being played: the current rules' tags and properties. Stand-in: the
// tests set them; the game-setup issue reads them from the rules file.
#pragma once

#include <map>
#include <set>
#include <string>

// One game option the rules define (its name).
struct GameOption {
    std::string name;
};

// stand-in: qv_lobby
class GameOptions {
public:
    // The rules' option of that name (compared without regard to case), null when none.
    static const GameOption* find(const char* name);
    static void setRulesOptions(const std::set<std::string>& names);
    static bool doRulesHaveTag(const char* tag);
    // True and the value when the rules have the property; false and `out` unchanged otherwise.
    static bool doRulesHaveNum(const char* name, float& out);
    static bool doRulesHaveStr(const char* name, std::string& out);

    // The stand-in's data (names compared without regard to case).
    static void setRulesData(const std::set<std::string>& tags, const std::map<std::string, float>& nums,
                             const std::map<std::string, std::string>& strs);
};
