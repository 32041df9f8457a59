// The legacy campaign, as far as the game session and the front end reach it: the running
// campaign's folder, its level's start, load and end, its saves, the dictionaries its levels load,
// and the campaign description's missions (their number, names, descriptions and level files) that
// the mission select screen lists. Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class LuaConfig;

// stand-in: qv_campaign_prevel
class Campaign {
public:
    // One mission of the description's `Mission` table.
    struct Level {
        std::string directory;
        std::string level;  // the level file name with its extension
        std::wstring displayName;  // absent: the directory
        std::wstring description;  // absent: the directory
        // What the loading screen shows over the level's picture; empty when absent.
        std::wstring loadingScreenTitle;
        std::wstring loadingScreenDesc;
    };

    static Campaign* Instance();

    // The folder of the running campaign (its scripts and dictionaries lie there).
    const std::string& GetDirectory() const { return m_directory; }
    void SetDirectory(const std::string& directory) { m_directory = directory; }

    // Closes the running campaign and reads the description "Data:\LevelData\Campaign\<name>.campaign"
    // (the name kept in lower case); false, with a fatal report naming the file, when it does not
    // load, and the campaign stays closed.
    bool StartCampaign(const std::string& name);
    void CloseCampaign();
    bool IsOpen() const { return m_config != nullptr; }
    const std::string& GetCampaignName() const { return m_campaignName; }
    // The description's `displayName`, localised; empty when closed or absent.
    std::wstring getDisplayName();
    // The number of entries of the `Mission` table; 0 when closed.
    int getNumLevels();
    // Mission `index` (from 1); null when closed or beyond the table.
    std::unique_ptr<Level> GetLevel(unsigned int index);
    void setLevelIndex(int index) { m_currentMission = index > 0 ? static_cast<unsigned int>(index) : 0u; }
    unsigned int getCurrentLevel() const { return m_currentMission; }
    // Starts the current mission's game: requests it through the application's hook, which the
    // front end's start installs.
    void ResumeCampaign();
    static void (*s_requestGame)();
    // The current mission by its directory in the description; an unknown name leaves it.
    void setLevelName(const std::string& level);

    void PreLoad();
    void PreLoadPersistantFleet();
    void PostLoad();
    void PostLevel(bool victory);
    // Saves the running game as `file` of the campaign's saves; whether it was written.
    bool SaveGame(const char* file);

    // The dictionaries the level loaded, by name, to unload at its end.
    void AddLocalizer(const std::string& name) { m_localizers.push_back(name); }
    std::vector<std::string>& GetLocalizers() { return m_localizers; }

    // The running campaign's name, its current mission (from 1) and its number of missions, which
    // the front end's game-over step reads.
    std::string m_campaignName;
    unsigned int m_currentMission = 0;
    unsigned int m_levelCount = 0;

private:
    Campaign();
    ~Campaign();

    std::string m_directory;
    std::vector<std::string> m_localizers;
    std::unique_ptr<LuaConfig> m_config;
};
