// Campaigns and start fleets. Stand-ins of what a game asks of them while it starts, saves, loads
// and ends; the campaigns issue completes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/PersistantData.h"
#include "Source/Engine/SaveGameData.h"

class Universe;

// stand-in: qv_savegame
class Campaign {
public:
    static Campaign* Instance();

    void PreLoad();
    void PostLoad();
    void PreLoadPersistantFleet();
    // Loads the fleet carried over from the earlier missions (the persistent fleet of the current
    // mission, when its file exists and the level has a player start point), then lets the
    // reactive fleet weigh it against the mission's reference fleet.
    void LoadPersistantFleet();
    // Tells the reactive fleet which campaign, level directory and difficulty are running.
    void PublishToReactiveFleet() const;
    // A won mission advances the current mission and writes the persistent fleet for it.
    void PostLevel(bool won);
    void PreExit();
    const std::string& GetLevelDirectory() const { return m_levelDirectory; }
    // Remembers a dictionary the campaign loaded.
    void AddLocalizer(const char* name) { m_localizers.emplace_back(name); }
    std::vector<std::string>& GetLocalizers() { return m_localizers; }
    // Saves the campaign game into `file` under the readable name (`isNew`: a new save, else over
    // an existing one). Stand-in: records what it was given; true.
    bool SaveGame(const char* file, const wchar_t* readableName, bool isNew);
    struct Saved {
        std::string file;
        std::wstring readableName;
        bool isNew;
    };
    // What SaveGame was given, in call order (tests read it).
    std::vector<Saved> m_saved;
    // The second "Campaign" entry of the game start-up list.
    static bool GameSave(SaveGameData* data, SaveType type);
    static bool GameRestore(SaveGameData* data);

    // Scripted by tests until campaigns exist.
    std::string m_levelDirectory;
    // The running campaign's name; empty outside campaigns.
    std::string m_campaignName;
    // The current difficulty's name ("Normal" unless set).
    std::string m_difficultyName = "Normal";
    // The index of the mission being played.
    int m_currentMission = 0;
    // The number of missions of the running campaign.
    int m_levelCount = 0;
    // Goes on with the campaign's current mission (requests its game start).
    void ResumeCampaign();
    // Selects the mission to play by its level name or its index.
    void setLevelName(const char* name);
    void setLevelIndex(int index);

private:
    std::vector<std::string> m_localizers;
};
