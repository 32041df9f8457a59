// The legacy campaign, as far as the game session reaches it: the running campaign's folder, its
// level's start, load and end, its saves, and the dictionaries its levels load. Game thread only.
#pragma once

#include <string>
#include <vector>

// stand-in: qv_campaign_prevel
class Campaign {
public:
    static Campaign* Instance();

    // The folder of the running campaign (its scripts and dictionaries lie there).
    const std::string& GetDirectory() const { return m_directory; }
    void SetDirectory(const std::string& directory) { m_directory = directory; }

    void PreLoad();
    void PreLoadPersistantFleet();
    void PostLoad();
    void PostLevel(bool victory);
    // Saves the running game as `file` of the campaign's saves; whether it was written.
    bool SaveGame(const char* file);

    // The dictionaries the level loaded, by name, to unload at its end.
    void AddLocalizer(const std::string& name) { m_localizers.push_back(name); }
    std::vector<std::string>& GetLocalizers() { return m_localizers; }

    // The campaign's mission to play, by its index (1 the first) or its level name; the mission's
    // level name, empty for an index the campaign does not list.
    void setLevelIndex(int index);
    void setLevelName(const std::string& level);
    std::string GetLevel(unsigned int index) const;
    // Plays the current mission: requests its game (through the application's hook, which the
    // front end's start installs).
    void ResumeCampaign();
    static void (*s_requestGame)();

    // The current campaign's name (CampaignMan::SetCampaign), its current mission (1 the first)
    // and how many missions it has.
    std::string m_campaignName;
    int m_currentMission = 1;
    int m_levelCount = 0;
    std::vector<std::string> m_levels;

private:
    Campaign() = default;

    std::string m_directory;
    std::vector<std::string> m_localizers;
};
