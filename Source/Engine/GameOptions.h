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

#include "Source/Engine/GameOptionsCore.h"
#include "Source/Engine/MD5Hash.h"

class LuaConfig;
class NumProps;
class StrProps;
class TagSet;

class GameOptions : public GameOptionsCore {
public:
    // Replaces the instance with the options of the rules (a version above 0 that is not the
    // catalogue's is traced and the catalogue's rules loaded). True.
    static bool Reload(const MD5Hash& rules, float version);

    ~GameOptions();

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

    const std::string& GetRulesName() const { return m_rulesName; }
    const std::string& GetRacePaths() const { return m_racePaths; }
    const std::string& GetConfigPaths() const { return m_configPaths; }
    float GetRulesVersion() const { return m_rulesVersion; }
    TagSet* GetLevelPassTags() const { return m_levelPassTags; }
    TagSet* GetLevelFailTags() const { return m_levelFailTags; }
    TagSet* GetRacePassTags() const { return m_racePassTags; }
    TagSet* GetRaceFailTags() const { return m_raceFailTags; }
    TagSet* GetRulesTags() const { return m_rulesTags; }

private:
    GameOptions(const MD5Hash& rules, float version);
    void LoadRulesFile(const char* path);
    void LoadTags(LuaConfig& config);
    void LoadProps(LuaConfig& config);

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
