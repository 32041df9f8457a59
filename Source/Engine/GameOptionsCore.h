// What both editions' rules options hold alike: the option choices of the rules' GameSetupOptions
// (each its name, display name and tooltip, its default value index, whether the setup screens
// show it, and its values, each a value text with its display name; GameOptions::Choice names it),
// the rules' hash and the rules' own archive with its string table. GameOptions builds on it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/MD5Hash.h"

class GameOptions;
class LuaConfig;

class GameOptionsChoice {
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

class GameOptionsCore {
public:
    using Choice = GameOptionsChoice;

    // The instance; null before the first load and after Shutdown.
    static GameOptions* i() { return s_instance; }
    // Deletes the instance. True.
    static bool Shutdown();

    GameOptionsCore(const GameOptionsCore&) = delete;
    GameOptionsCore& operator=(const GameOptionsCore&) = delete;

    // The first choice whose name equals `name` without regard to case; null when none.
    const Choice* find(const char* name) const;
    const std::vector<Choice>& choices() const { return m_choices; }
    const MD5Hash& GetRules() const { return m_rules; }
    uint32_t GetRulesArchive() const { return m_rulesArchive; }

    // Whether the last rules loaded carried a string table in their archive.
    static bool ArchiveContainsLocale() { return m_archiveContainsLocale; }

protected:
    explicit GameOptionsCore(const MD5Hash& rules) : m_rules(rules) {}
    ~GameOptionsCore() = default;
    // Mounts the rules' own archive when they name one and maps its string table at priority 550;
    // the string tables start afresh when these rules or the previous ones brought a table.
    void MountRulesArchive(const std::string& archive, const std::string& rulesName);
    void UnmountRulesArchive();

    static GameOptions* s_instance;
    static bool m_archiveContainsLocale;

    std::vector<Choice> m_choices;
    MD5Hash m_rules;
    uint32_t m_rulesArchive = 0;
};

// Reads the text at `key` (at most 511 characters): a localisation id becomes its localised text
// (at most 349 characters), any other text is widened. An absent key leaves `out` unchanged.
void GetStringAndLocalize(std::wstring& out, LuaConfig& config, const char* key);
