/*
 * Fills a map of wide texts from a Lua section and answers lookups by name. Create makes the
 * single table and runs Load, which converts each usable entry through the Localizer and hands it
 * to AddString. Entries that cannot be used are traced and skipped, so one bad entry does not cost
 * the others.
 */
#include "Source/UserInterface/StringTable.h"

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

const char* const STRINGTABLE_FILENAME = "data:\\UI\\NewUI\\UIStringTable.lua";
StringTable* StringTable::ms_stringTable = nullptr;

namespace {
// Converted texts hold at most this many wide characters with the terminator.
constexpr uint32_t kMaxText = 1024;
}  // namespace

bool StringTable::Create()
{
    // A second call neither reloads nor replaces the table. The result is true even when Load
    // found no file or section; the table then exists but is empty.
    if (ms_stringTable == nullptr) {
        ms_stringTable = new StringTable;
        ms_stringTable->Load(STRINGTABLE_FILENAME, "StringTable");
    }
    return true;
}

bool StringTable::Destroy()
{
    delete ms_stringTable;
    // Cleared so that i() gives null after this and a later Create builds a new table.
    ms_stringTable = nullptr;
    return true;
}

void StringTable::Load(const char* fileName, const char* sectionName)
{
    LuaConfig config("");
    if (!config.LoadFile(fileName)) {
        dbWarningfAux(0, "Failed to load string table from file %s, check syntax", fileName);
        return;
    }
    if (config.GetType(sectionName) != LuaConfig::LT_Table) {
        dbWarningfAux(0, "section %s does not exists in lua file %s", fileName, sectionName);
        return;
    }
    config.PushTable(sectionName);
    LuaConfig::Iterator entry;
    const int entries = config.CountEntry();
    // The entry count bounds the walk as well as NextEntry, so it takes at most that many steps.
    for (int step = 0; step < entries && config.NextEntry(entry); ++step) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        std::string name;
        if (config.GetType("name") != LuaConfig::LT_String || !config.GetString("name", name)) {
            dbTracefAux("invalid name for entry %s in string table", entry.name.c_str());
            // Every way out of an entry must pop the table pushed for it, or the next NextEntry
            // would run with the wrong table on top.
            config.PopTable();
            continue;
        }
        wchar_t text[kMaxText] = {};
        const int type = config.GetType("string");
        // A number is a localization id; a string goes to the Localizer's overload for text. Other
        // types give no text and the entry is dropped.
        if (type == LuaConfig::LT_Number) {
            int id = 0;
            config.GetInt("string", id);
            Localizer::ConvertLocIDToLocalized(static_cast<int32_t>(id), text, kMaxText);
        } else if (type == LuaConfig::LT_String) {
            std::string source;
            config.GetString("string", source);
            Localizer::ConvertLocIDToLocalized(source.c_str(), text, kMaxText);
        } else {
            dbTracefAux("invalid type for string in string table");
            config.PopTable();
            continue;
        }
        // Ends the text whatever the conversion wrote, leaving at most 1023 characters before the
        // terminator.
        text[kMaxText - 1] = L'\0';
        config.PopTable();
        AddString(name.c_str(), text);
    }
    config.PopTable();
}

bool StringTable::GetString(const char* name, std::wstring& text) const
{
    auto it = m_strings.lower_bound(name != nullptr ? name : "");
    if (it == m_strings.end()) {
        dbTracefAux("%s does not exist in the string table", name != nullptr ? name : "");
        return false;
    }
    text = it->second;
    return true;
}

bool StringTable::AddString(const char* name, const std::wstring& text)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_strings.lower_bound(key);
    if (it != m_strings.end()) {
        dbTracefAux("%s already exists in string table, it is mapped to %s", key.c_str(),
                    Localizer::LocString2String(it->second.c_str()).c_str());
        return false;
    }
    m_strings[key] = text;
    return true;
}

}  // namespace UI
