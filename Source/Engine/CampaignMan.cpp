/*
 * Reads campaign description files into entries, sorts them once and answers lookups by walking
 * the sorted list. The lookups call FindCampaigns first, so the scan has run whichever is used
 * first. The positions they return are indices into that list, which does not change after the
 * scan, so positions and entry pointers hold until Shutdown. SetCampaign uses the catalogue only
 * to find a campaign's rules; the runtime is then given the name and opens the file itself.
 */
#include "Source/Engine/CampaignMan.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::unique_ptr<CampaignMan> gManager;

std::string Cut(std::string text)
{
    if (text.size() > CampaignEntry::kMaxText)
        text.resize(CampaignEntry::kMaxText);
    return text;
}

std::string LowerCase(std::string text)
{
    // tolower is undefined for negative values, so a char above 127 must pass through unsigned
    // char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Everything before the last ".", or the whole text without one.
std::string WithoutExtension(const std::string& text)
{
    // The last dot counts wherever it stands: "a.b.level" gives "a.b".
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

std::wstring Localized(LuaConfig& config, const char* key)
{
    std::string text;
    if (!config.GetString(key, text))
        return std::wstring();
    wchar_t out[256] = {};
    return Localizer::ConvertLocIDToLocalized(text.c_str(), out, 256) ? std::wstring(out) : std::wstring();
}

// Byte-wise comparison of at most 350 characters, as strncmp does.
int CompareNames(const std::string& a, const std::string& b)
{
    // Stored texts are cut to the same length, so a 360-character query still matches the entry
    // holding its first 350.
    return std::strncmp(a.c_str(), b.c_str(), CampaignEntry::kMaxText);
}

}  // namespace

CampaignEntry CampaignEntry::Read(LuaConfig& config, const std::string& path, const char* fileName)
{
    CampaignEntry entry;
    config.GetInt("contentType", entry.contentType, 2);
    entry.filePath = Cut(path);
    std::string name;
    if (!config.GetString("contentName", name))
        name = WithoutExtension(fileName != nullptr ? fileName : "");
    entry.name = Cut(LowerCase(name));
    entry.thumbPath = Cut(WithoutExtension(path) + ".dds");
    config.GetBool("contentOrdered", entry.ordered, true);
    entry.chooseText = Localized(config, "contentChooseText");
    entry.thumbDesc = Localized(config, "contentThumbDesc");
    entry.thumbName = Localized(config, "contentThumbName");
    config.GetString("contentRules", entry.rules);
    config.GetFloat("contentSort", entry.sortKey, 1.0f);
    // A `Mission` that is not a table gives no missions, as a missing one does.
    if (config.GetType("Mission") == LuaConfig::LT_Table) {
        config.PushTable("Mission");
        const int count = config.CountEntry();
        for (int i = 1; i <= count; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "%d", i);
            std::string level;
            if (config.GetType(key) == LuaConfig::LT_Table) {
                config.PushTable(key);
                config.GetString("level", level);
                config.PopTable();
            }
            // Added even when the entry is not a table, as an empty name, so mission i stays at
            // missions[i - 1]: if entry 2 of 3 is a number, mission 3 is still missions[2].
            entry.missions.push_back(Cut(LowerCase(WithoutExtension(level))));
        }
        config.PopTable();
    }
    return entry;
}

bool HELP_SortCampaigns(const CampaignEntry& a, const CampaignEntry& b)
{
    // A key that is not a number never compares equal, so it orders by the key alone.
    if (!(a.sortKey == b.sortKey))
        return a.sortKey < b.sortKey;
    // Equal keys fall to the name: "alpha" goes before "beta" when both have 1.0. The comparison
    // must stay strict, since the sort needs false for two equal entries.
    return CompareNames(a.name, b.name) < 0;
}

bool CampaignMan::Initialize()
{
    // A repeated call replaces the manager, and with it the scan flag and the entries, so the
    // files are read anew.
    gManager = std::make_unique<CampaignMan>();
    gManager->FindCampaigns();
    Campaign::Initialize();
    return true;
}

bool CampaignMan::Shutdown()
{
    Campaign::Shutdown();
    gManager.reset();
    return true;
}

CampaignMan* CampaignMan::Instance() { return gManager.get(); }

void CampaignMan::FindCampaigns()
{
    // A flag, not an empty list, marks the scan as done; otherwise data without campaigns would be
    // listed again on each lookup.
    if (m_scanned)
        return;
    char pattern[128];
    std::snprintf(pattern, sizeof pattern, "DATA:%s*.CAMPAIGN", kFolder);
    FilePath::FindState state;
    char found[512];
    char path[600];
    for (bool more = FilePath::FindFirst(pattern, found, &state); more; more = FilePath::FindNext(found, &state)) {
        std::snprintf(path, sizeof path, "DATA:%s%s", kFolder, found);
        LuaConfig config("Campaign");
        // A file that fails to load or to take the tag filter is skipped, and the scan goes on
        // with the next.
        if (!config.LoadFile(path) || !TagManager::TagSetFilterExternal(config))
            continue;
        m_entries.push_back(CampaignEntry::Read(config, path, found));
    }
    m_scanned = true;
    VRK::StdLib::Sort::sort(m_entries.begin(), m_entries.end(), HELP_SortCampaigns);
}

unsigned long CampaignMan::GetNumCampaigns()
{
    FindCampaigns();
    return static_cast<unsigned long>(m_entries.size());
}

const CampaignEntry* CampaignMan::GetCampaignEntry(unsigned long index)
{
    FindCampaigns();
    // A -1 from the index lookups becomes a huge unsigned value here and so gives null.
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

int CampaignMan::GetCampaignIndex(const char* name)
{
    FindCampaigns();
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (CompareNames(m_entries[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

int CampaignMan::GetTypedIndex(int type)
{
    FindCampaigns();
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].contentType == type)
            return static_cast<int>(i);
    return -1;
}

int CampaignMan::LocateLevel(const char* level, int type)
{
    FindCampaigns();
    if (level == nullptr)
        return -1;
    // The recursion is one level deep, as the inner calls pass 0 to 3. A lower type wins over list
    // order: a level in both a type 0 and a type 2 campaign gives the type 0 one, even if the
    // other sorts earlier.
    if (type == -1) {
        for (int t = 0; t <= 3; ++t) {
            const int found = LocateLevel(level, t);
            if (found >= 0)
                return found;
        }
        return -1;
    }
    const std::string wanted = LowerCase(level);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].contentType != type)
            continue;
        for (const std::string& mission : m_entries[i].missions)
            if (CompareNames(mission, wanted) == 0)
                return static_cast<int>(i);
    }
    return -1;
}

bool CampaignMan::SetCampaign(const std::string& name)
{
    Campaign* runtime = Campaign::Instance();
    // Closing comes before the checks, so an empty name or missing rules leaves no campaign open.
    if (runtime != nullptr)
        runtime->CloseCampaign();
    if (name.empty())
        return true;
    const int index = GetCampaignIndex(name.c_str());
    if (index >= 0) {
        const CampaignEntry& entry = m_entries[static_cast<size_t>(index)];
        const MD5Hash* rules =
            GameRulesLibrary::Instance() != nullptr ? GameRulesLibrary::Instance()->GetGuid(entry.rules.c_str()) : nullptr;
        if (rules == nullptr) {
            // Without its rules the campaign cannot be played: the choice ends here.
            dbFatalfAux("Rules for Campaign missing: %s\n", entry.rules.c_str());
            return true;
        }
        GameSettings::Restart(*rules, true);
    }
    if (runtime != nullptr)
        runtime->StartCampaign(name.c_str(), "");
    // The result is true on each path; whether a campaign opened has to be asked of the runtime's
    // IsOpen.
    return true;
}
