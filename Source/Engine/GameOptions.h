// The loaded form of the current game rules: the options the rules offer (each a Choice with its
// values, in the order of the rules file's GameSetupOptions, which is the order of the game
// settings' option list), the rules' tags and number and string properties, the tag sets that
// filter races and levels, and the rules' own data archive and string table.
//
// One instance, replaced whole by GameSettings::Restart when other rules are chosen and by
// GameSettings::postRestore for a loaded game's rules; nothing in it changes between. The content
// filters it applies decide which races, strike-group formations and levels exist, so the game's
// race ids follow from it. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/MD5Hash.h"

class LuaConfig;
class NumProps;
class StrProps;
class TagSet;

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

    // The instance; null before the first load and after Shutdown.
    static GameOptions* i() { return s_instance; }
    // Replaces the instance with the options of the rules (a version above 0 that is not the
    // catalogue's is traced and the catalogue's rules loaded). True.
    static bool Reload(const MD5Hash& rules, float version);
    // Deletes the instance. True.
    static bool Shutdown();

    ~GameOptions();
    GameOptions(const GameOptions&) = delete;
    GameOptions& operator=(const GameOptions&) = delete;

    // The first choice whose name equals `name` without regard to case; null when none.
    const Choice* find(const char* name) const;
    const std::vector<Choice>& choices() const { return m_choices; }
    bool doRulesHaveTag(const char* tag) const;
    // True and the value when the rules have the property; false and `out` unchanged otherwise.
    bool doRulesHaveNum(const char* name, float& out) const;
    bool doRulesHaveStr(const char* name, std::string& out) const;
    // Loads into `config` every file "data:Scripts\Rules\<entry>\<folder>\<pattern>" of each entry
    // of the configuration paths, in order.
    void GatherRulesData(LuaConfig& config, const char* folder, const char* pattern) const;
    bool IsLocalPlayer() const { return m_singlePlayer; }
    // Filters the races and the strike-group formations for the rules, and with `levels` the level
    // catalogue.
    void ApplyContentFilters(bool levels) const;

    const MD5Hash& GetRules() const { return m_rules; }
    const std::string& GetRulesName() const { return m_rulesName; }
    const std::string& GetRacePaths() const { return m_racePaths; }
    const std::string& GetConfigPaths() const { return m_configPaths; }
    float GetRulesVersion() const { return m_rulesVersion; }
    uint32_t GetRulesArchive() const { return m_rulesArchive; }
    TagSet* GetLevelPassTags() const { return m_levelPassTags; }
    TagSet* GetLevelFailTags() const { return m_levelFailTags; }
    TagSet* GetRacePassTags() const { return m_racePassTags; }
    TagSet* GetRaceFailTags() const { return m_raceFailTags; }
    TagSet* GetRulesTags() const { return m_rulesTags; }

    // Whether the last rules loaded carried a string table in their archive.
    static bool ArchiveContainsLocale() { return m_archiveContainsLocale; }

private:
    GameOptions(const MD5Hash& rules, float version);
    void LoadRulesFile(const char* path);
    void LoadTags(LuaConfig& config);
    void LoadProps(LuaConfig& config);
    // Mounts the rules' own archive when they name one and maps its string table at priority 550;
    // the string tables start afresh when these rules or the previous ones brought a table.
    void MountRulesArchive(const std::string& archive, const std::string& rulesName);
    void UnmountRulesArchive();

    static GameOptions* s_instance;
    static bool m_archiveContainsLocale;

    std::vector<Choice> m_choices;
    MD5Hash m_rules;
    uint32_t m_rulesArchive = 0;
    std::string m_rulesName;
    std::string m_racePaths;
    std::string m_configPaths;
    float m_rulesVersion = 1.0f;
    bool m_singlePlayer = false;
    TagSet* m_levelPassTags = nullptr;
    TagSet* m_levelFailTags = nullptr;
    TagSet* m_racePassTags = nullptr;
    TagSet* m_raceFailTags = nullptr;
    TagSet* m_rulesTags = nullptr;
    NumProps* m_numProps = nullptr;
    StrProps* m_strProps = nullptr;
};

// Reads the text at `key` (at most 511 characters): a localisation id becomes its localised text
// (at most 349 characters), any other text is widened. An absent key leaves `out` unchanged.
void GetStringAndLocalize(std::wstring& out, LuaConfig& config, const char* key);
