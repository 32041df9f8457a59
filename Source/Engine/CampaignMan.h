// The campaign catalogue: every campaign description file of the game data
// ("DATA:LEVELDATA\CAMPAIGN\*.CAMPAIGN"), read once into an entry holding its header keys and its
// mission list, kept in a fixed order (sort key, then name byte-wise). It answers lookups by name,
// by content type (0 the main campaign, 1 the tutorial, 2 extra content, 3 extra content listed
// but not selectable) and by level, and chooses the campaign the runtime opens. It lives from the
// application start-up entry "CampaignMan" to its shut-down. Game thread only.
#pragma once

#include <string>
#include <vector>

class LuaConfig;

struct CampaignEntry {
    // Longest text a name or a path field holds (the fields are char[351] on disk-facing code).
    static constexpr size_t kMaxText = 350;

    std::string name;  // `contentName` (else the file name without extension), lower-cased
    std::string filePath;  // "DATA:LEVELDATA\CAMPAIGN\" + the file's name
    int contentType = 2;
    std::wstring chooseText;  // `contentChooseText`, localized
    std::wstring thumbDesc;  // `contentThumbDesc`, localized
    std::wstring thumbName;  // `contentThumbName`, localized
    std::string thumbPath;  // the file path with its extension replaced by ".dds"
    bool ordered = true;
    float sortKey = 1.0f;
    std::string rules = "SinglePlayer";
    // The level names of the `Mission` table in play order, without extension, lower-cased.
    std::vector<std::string> missions;

    // Reads one loaded description file; `path` is its virtual path, `fileName` its leaf name.
    static CampaignEntry Read(LuaConfig& config, const std::string& path, const char* fileName);
};

// The list's order: true when `a` goes before `b`.
bool HELP_SortCampaigns(const CampaignEntry& a, const CampaignEntry& b);

class CampaignMan {
public:
    // The folder and the pattern the scan lists.
    static constexpr const char* kFolder = "LEVELDATA\\CAMPAIGN\\";

    // The start-up and shut-down of the application list's entry: the manager with its scan, then
    // the campaign runtime; the runtime, then the manager. Both return true.
    static bool Initialize();
    static bool Shutdown();
    // The manager; null outside its start-up and shut-down.
    static CampaignMan* Instance();

    // Lists and reads every campaign file once (later calls do nothing).
    void FindCampaigns();
    unsigned long GetNumCampaigns();
    // The entry at that position of the sorted list; null outside the list.
    const CampaignEntry* GetCampaignEntry(unsigned long index);
    // The position of the first entry of exactly that name (byte-wise, first 350 characters);
    // -1 when none. Stored names are lower case.
    int GetCampaignIndex(const char* name);
    // The position of the first entry of that content type; -1 when none.
    int GetTypedIndex(int type);
    // The position of the first entry of that content type whose missions hold `level` (given
    // without extension, any case); with type -1 the types 0, 1, 2 and 3 are tried in turn.
    int LocateLevel(const char* level, int type);
    // Closes the running campaign; for a name that is not empty restarts the game settings with the
    // campaign's rules and opens it in the runtime (also when the catalogue does not know it: the
    // runtime then reports the missing file). Rules the rules library does not know are a fatal
    // report that ends the choice: no campaign is opened. Returns true.
    bool SetCampaign(const std::string& name);

private:
    bool m_scanned = false;
    std::vector<CampaignEntry> m_entries;
};
