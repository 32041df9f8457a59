// The legacy program's loaded form of the current rules: the option choices the rules' Lua file
// offers (each a Choice with its values, in the order the file's GameSetupOptions yields them,
// which is the order of the game settings' option list, at most 32 of them), the rules' folders
// ("Levels", "ProfileLevels", "AI" and any the file's Directories table adds), and the rules' own
// archive with its string table.
//
// One instance, replaced whole by Reload (GameSettings::Restart, GameSettings::postRestore);
// nothing in it changes between. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/GameOptionsCore.h"
#include "Source/Engine/MD5Hash.h"

class LuaConfig;

class GameOptions : public GameOptionsCore {
public:
    // The game settings hold this many option values: choices past them are not loaded.
    static constexpr size_t kMaxChoices = 32;

    // Replaces the instance with the options of the rules and restarts the level catalogue over
    // the new options' "Levels" and "ProfileLevels" folders. True.
    static bool Reload(const MD5Hash& rules);

    ~GameOptions();

    // The path of a folder of the rules; an empty text when the rules have no such folder.
    const char* GetDirectory(const char* name) const;

private:
    explicit GameOptions(const MD5Hash& rules);
    // Reads the rules' Lua file: its choices and folders. False when the file does not load (a
    // fatal report; no choices, no folders).
    bool LoadGameRulesFile(const MD5Hash& rules);

    std::map<std::string, std::string> m_directories;
};
