/*
 * Parses the rules' option choices out of their Lua tables, finds them by name, and mounts or
 * unmounts the archive that belongs to the rules. GameOptions mounts while it is constructed,
 * before any choice is parsed, and unmounts in its destructor. The locale flag is static and so
 * outlives each instance, which is how a mount learns what the previous rules brought.
 */
#include "Source/Engine/GameOptions.h"

#include <strings.h>

#include <cctype>

#include "Source/Engine/LocalizerDirectory.h"
#include "Source/FileIO/ArchiveManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

GameOptions* GameOptionsCore::s_instance = nullptr;
bool GameOptionsCore::m_archiveContainsLocale = false;

void GetStringAndLocalize(std::wstring& out, LuaConfig& config, const char* key)
{
    char text[512] = {};
    if (!config.GetString(key, text, sizeof text))
        return;
    // Only a dollar sign followed by a digit counts as an id: "$100" is looked up, while "$abc" or
    // a lone "$" is widened as plain text. The cast keeps bytes above 127 from reaching isdigit as
    // negative values, which is undefined.
    if (text[0] == '$' && std::isdigit(static_cast<unsigned char>(text[1]))) {
        wchar_t localised[350] = {};
        Localizer::ConvertLocIDToLocalized(text, localised, 350);
        out = localised;
        return;
    }
    out = Localizer::String2LocString(text);
}

// The instance and the rules' archive ---------------------------------------------------------------

bool GameOptionsCore::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void GameOptionsCore::MountRulesArchive(const std::string& archive, const std::string& rulesName)
{
    bool containsLocale = false;
    if (!archive.empty() && ArchiveManager::Instance() != nullptr) {
        m_rulesArchive = ArchiveManager::Instance()->LoadArchive(archive.c_str(), "");
        if (m_rulesArchive != ArchiveManager::InvalidArchiveID)
            containsLocale = LocalizerDirectory::MapArchiveWithLocale(m_rulesArchive, 550);
    }
    // The previous rules' string table goes with them: the directory is loaded afresh whenever the
    // rules being entered or the ones being left carried one.
    if (containsLocale || m_archiveContainsLocale)
        LocalizerDirectory::Restart();
    // Updated only after the test above, which needs the previous rules' value. The append below
    // likewise follows the restart, so that it lands in the new directory; rules named "x" add
    // "locale:x.dat".
    m_archiveContainsLocale = containsLocale;
    if (containsLocale && LocalizerDirectory::Instance() != nullptr) {
        const std::string table = "locale:" + rulesName + ".dat";
        LocalizerDirectory::Instance()->Append(table.c_str(), 8000, 8999);
    }
}

void GameOptionsCore::UnmountRulesArchive()
{
    if (m_rulesArchive != ArchiveManager::InvalidArchiveID && ArchiveManager::Instance() != nullptr)
        ArchiveManager::Instance()->UnLoadArchive(m_rulesArchive);
    m_rulesArchive = ArchiveManager::InvalidArchiveID;
}

bool GameOptions::Choice::Parse(LuaConfig& config, const char* key)
{
    config.PushTable(key);
    // The table's key serves as the name until "name" is read, and the traces below use the
    // result.
    m_name = key;
    config.GetString("name", m_name);
    GetStringAndLocalize(m_locName, config, "locName");
    GetStringAndLocalize(m_tooltip, config, "tooltip");
    // An absent "default" gives 0 without a trace; only a present one of the wrong type is
    // reported.
    int value = 0;
    if (config.DoesExist("default") && !config.GetInt("default", value))
        dbTracefAux("Choice field 'default' of '%s' is not a number, setting to 0", m_name.c_str());
    m_default = value;
    bool visible = true;
    if (config.DoesExist("visible") && !config.GetBool("visible", visible))
        dbTracefAux("Choice field 'visible' of '%s' is not a bool, setting to true", m_name.c_str());
    m_visible = visible;

    if (config.GetType("choices") == LuaConfig::LT_Table) {
        config.PushTable("choices");
        // The list's elements in index order, two to a value: its shown name, then its text.
        for (int index = 1;; index += 2) {
            const std::string nameKey = std::to_string(index);
            const std::string textKey = std::to_string(index + 1);
            // Both halves of a pair must exist. Of three elements, 1 and 2 make a value, then
            // index 3 finds no 4 and ends the list, dropping the odd one.
            if (!config.DoesExist(nameKey.c_str()) || !config.DoesExist(textKey.c_str()))
                break;
            std::wstring shown;
            GetStringAndLocalize(shown, config, nameKey.c_str());
            std::string text;
            config.GetString(textKey.c_str(), text);
            // Stored in the reverse of the file's order, text first, as GetOptionValue and
            // GetOptionName expect.
            m_values.emplace_back(text, shown);
        }
        config.PopTable();
    }
    config.PopTable();
    return true;
}

// Queries ------------------------------------------------------------------------------------------

const GameOptions::Choice* GameOptionsCore::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The pointer returned leads into m_choices, so it is valid only as long as this instance.
    for (const Choice& choice : m_choices) {
        if (strcasecmp(choice.GetName().c_str(), name) == 0)
            return &choice;
    }
    return nullptr;
}
