// The catalogue of the game rules sets: every data:Scripts\Rules\*.lua file, read once at
// application start-up ("GameRules" entry) into a short description, keyed by the MD5 of its path
// ("data:Scripts\Rules\" and the upper-cased file name), so peers, saved games and profiles name a
// rules set independently of any list order. Rules files run with dofilepath off and without the
// I/O library. Game thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/MD5Order.h"

class LuaConfig;

class GameRulesLibrary {
public:
    struct GameRulesDescription {
        std::string fileName;  // without folder and extension, as found on disk
        std::string path;      // "data:Scripts\Rules\" + the upper-cased file name
        std::wstring displayName;
        std::string unused;
        std::wstring description;
        bool singlePlayer = false;
        float saveGameVersion = 1.0f;
    };
    typedef std::map<MD5Hash, GameRulesDescription, MD5Less> Map;

    static int Startup();
    static int Shutdown();
    static GameRulesLibrary* Instance();

    int ReadAllGameRules();
    static int ParseGameRulesInfo(GameRulesDescription& description, LuaConfig& config);

    const GameRulesDescription* GetDescription(const MD5Hash& hash) const;
    // The first set in hash order whose file name (display name) equals the name without regard to
    // case; null when none.
    const MD5Hash* GetGuid(const char* fileName) const;
    const MD5Hash* GetGuid(const wchar_t* displayName) const;
    // Appends the multiplayer sets in hash order, the default one first; returns their number.
    int GetAllGameRuleSets(std::vector<const MD5Hash*>& out) const;
    // The command line's "GameRules" set, else the profile's last multiplayer set, else
    // "Deathmatch", else the first set; false when the catalogue is empty.
    bool GetDefaultRules(MD5Hash& out) const;

    const Map& rules() const { return m_rules; }

    static GameRulesLibrary* s_instance;

private:
    Map m_rules;
};
