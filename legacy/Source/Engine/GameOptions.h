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

#include "Source/Engine/MD5Hash.h"

class LuaConfig;

class GameOptions {
public:
    class Choice {
    public:
        const std::string& GetName() const { return m_name; }
        const std::wstring& GetLocName() const { return m_locName; }
        const std::wstring& GetTooltip() const { return m_tooltip; }
        uint32_t GetNumOptions() const { return static_cast<uint32_t>(m_values.size()); }
        int32_t GetDefault() const { return m_default; }
        // The display name of a value; the index must be below GetNumOptions.
        const std::wstring& GetOptionName(unsigned int index) const { return m_values[index].second; }
        // The value text; empty at or beyond the last value.
        std::string GetOptionValue(unsigned int index) const
        {
            return index < m_values.size() ? m_values[index].first : std::string();
        }
        bool IsVisible() const { return m_visible; }

    private:
        friend class GameOptions;
        bool Parse(LuaConfig& config, const char* key);

        std::string m_name;
        std::wstring m_locName;
        std::wstring m_tooltip;
        int32_t m_default = 0;
        bool m_visible = true;
        // (value text, display name)
        std::vector<std::pair<std::string, std::wstring>> m_values;
    };

    // The game settings hold this many option values: choices past them are not loaded.
    static constexpr size_t kMaxChoices = 32;

    // The instance; null before the first load and after Shutdown.
    static GameOptions* i() { return s_instance; }
    // Replaces the instance with the options of the rules and restarts the level catalogue over
    // the new options' "Levels" and "ProfileLevels" folders. True.
    static bool Reload(const MD5Hash& rules);
    // Deletes the instance. True.
    static bool Shutdown();

    ~GameOptions();
    GameOptions(const GameOptions&) = delete;
    GameOptions& operator=(const GameOptions&) = delete;

    // The first choice whose name equals `name` without regard to case; null when none.
    const Choice* find(const char* name) const;
    const std::vector<Choice>& choices() const { return m_choices; }
    // The path of a folder of the rules; an empty text when the rules have no such folder.
    const char* GetDirectory(const char* name) const;

    const MD5Hash& GetRules() const { return m_rules; }
    uint32_t GetRulesArchive() const { return m_rulesArchive; }

    // Whether the last rules loaded carried a string table in their archive.
    static bool ArchiveContainsLocale() { return m_archiveContainsLocale; }

private:
    explicit GameOptions(const MD5Hash& rules);
    // Reads the rules' Lua file: its choices and folders. False when the file does not load (a
    // fatal report; no choices, no folders).
    bool LoadGameRulesFile(const MD5Hash& rules);
    void MountRulesArchive(const std::string& archive, const std::string& rulesName);
    void UnmountRulesArchive();

    static GameOptions* s_instance;
    static bool m_archiveContainsLocale;

    std::vector<Choice> m_choices;
    MD5Hash m_rules;
    std::map<std::string, std::string> m_directories;
    uint32_t m_rulesArchive = 0;
};

// Reads the text at `key` (at most 511 characters): a localisation id becomes its localised text
// (at most 349 characters), any other text is widened. An absent key leaves `out` unchanged.
void GetStringAndLocalize(std::wstring& out, LuaConfig& config, const char* key);
