// The running campaign of the legacy edition: the campaign description loaded into a Lua state of
// its own, the current mission and its record, the steps a campaign game takes (before its game is
// set up, after the level has loaded, when the mission ends), the player's progress kept in the
// profile, the fleet carried to the next mission through PersistantData, and the campaign's saves
// under the alias "campaign" (source "campaignstate", the folder "player:Campaign\<name>").
// The front end names the campaign to start (CampaignMan::SetCampaign); no list of campaigns is
// kept. Saved with a campaign game as the start-up entry "Campaign". Game thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

class LuaConfig;
class MD5Hash;
class PlayerProfile;

class Campaign : public Saveable {
public:
    // The record of one mission of the description's `Mission` table.
    struct Level {
        static constexpr int kNotTaken = -2;  // no reference taken yet
        static constexpr int kNone = -1;      // the mission has no such function
        int preload = kNotTaken;
        int postload = kNotTaken;
        int postlevel = kNotTaken;
        std::string directory;
        std::string level;  // the level file name with its extension; empty: an entry that only runs its preload
        std::wstring displayName;  // absent: the directory
        std::wstring description;  // absent: the directory
        // What the loading screen shows over the level's picture; empty when absent.
        std::wstring loadingScreenTitle;
        std::wstring loadingScreenDesc;
    };

    // The singleton's life: Initialize makes it afresh (an empty Lua state with the script values
    // and functions, a cleared campaign), Shutdown closes and frees it. Both true. Instance makes
    // it on first use.
    static bool Initialize();
    static bool Shutdown();
    static Campaign* Instance();
    ~Campaign() override;

    // Mission 0, the number of missions unknown, the names and paths emptied.
    void clear();

    // Opens the campaign of that name: the saves' alias, the name in lower case, the persistent
    // fleet reset for a campaign without progress in the profile, then the description
    // "Data:\LevelData\Campaign\<name>.campaign" run. A name whose description does not exist is
    // traced; one that exists and does not run is fatal ("Error: could not load campaign file
    // (%s)"). False either way, and the campaign stays closed.
    bool StartCampaign(const std::string& name);
    // Clears the running campaign and removes the alias; false when none runs.
    bool CloseCampaign();
    bool IsOpen() const { return !m_campaignName.empty(); }
    const std::string& GetCampaignName() const { return m_campaignName; }

    // Continues from the profile: its most recent save when it names one (loaded), else its
    // `scenario` is started (`started` set to 1, the rubric campaign, a game start requested).
    void ResumeCampaign();
    // Writes the progress into the profile and saves the profile.
    void SaveToProfile();
    // Saves the running game as "Campaign:" + file (nothing while a cinematic plays), then the
    // profile; whether it was saved.
    bool SaveGame(const char* file);
    // The mission's script: its directory, "\", the level description's name, ".lua". False, with
    // a fatal report, when the level has no name.
    bool GetRuleFile(std::string& out);
    // The campaign directory followed by the current mission's directory.
    std::string GetDirectory() const { return m_directory + m_level.directory; }
    // The campaign directory alone ("Data:\LevelData\Campaign\<name>\").
    void SetDirectory(const std::string& directory) { m_directory = directory; }
    const std::string& GetCampaignFile() const { return m_campaignFile; }
    // The description's Lua state.
    LuaConfig* GetState() const { return m_config.get(); }
    // The description's `displayName`, localised (at most 128 characters); empty when closed.
    std::wstring getDisplayName();
    // Reads mission `number` of the description into `level` and counts the missions. A number
    // above the count, or one the table has no entry for, is fatal ("Error: LoadLevelData: Trying
    // load mission %d. There is only %d missions"); false then.
    bool LoadLevelData(unsigned int number, Level& level);
    // A new record of mission `number`; null for mission 0 and where LoadLevelData fails.
    std::unique_ptr<Level> GetLevel(unsigned int number);
    const Level& GetCurrentLevel() const { return m_level; }
    unsigned int getCurrentLevel() const { return m_currentMission; }
    // The number of missions: Lua 4.0's `getn` of `Mission` (its `n` when it has one, else its
    // largest whole key); 0 when closed.
    int getNumLevels();
    // Releases the record's function references and loads the current mission's record.
    bool UpdateLevelData();
    // The mission to play next, kept in the profile as its `scenario`.
    void setLevelIndex(int index);
    // The mission whose `directory` or level name (without ".level") is `level`, case ignored; an
    // unknown name is traced and leaves the mission.
    void setLevelName(const std::string& level);
    // 1-based number of the mission whose level is `level` + ".level" (case ignored); -1 for none.
    int GetLevelIndexFromName(const char* level);

    // The game steps of a campaign game.
    bool PreLoad();
    void PreLoadPersistantFleet();
    bool PostLoad();
    // The mission's teamcolour.lua into the team-colour records of the universe's players.
    void LoadTeamColourInfo();
    // The persistent fleet of the current mission arrives (anchor: ship type id `anchorType`).
    bool LoadPersistantFleet(unsigned long anchorType);
    // A won mission is marked, advances the current mission and writes its fleet; the progress is
    // written either way. True when the campaign is finished.
    bool PostLevel(bool won);

    // The dictionaries the level loaded, by name, to unload at its end.
    void AddLocalizer(const std::string& name) { m_localizers.push_back(name); }
    std::vector<std::string>& GetLocalizers() { return m_localizers; }

    // The entry "Campaign" of the game start-up list: only campaign games save and restore it.
    static bool GameSave(SaveGameData* data, SaveType saveType);
    static bool GameRestore(SaveGameData* data);

    // Saveable: the chunk "Campaign" of two deterministic rows.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Reopens the description of the restored name and loads the current mission's record.
    void postRestore() override;
    const char* saveToken() const override { return "Campaign"; }
    bool isDeterministic() const override { return true; }

    // The numbers and functions the description's mission functions reach.
    void initScriptVars();
    // The campaign's script functions: unlock and play an animatic (with `atEnd` its end completes
    // the mission), play one over a loaded cinematic, play or load a cinematic, and end the
    // mission's after-level part.
    static void PlayAnimatic(const char* name, bool atEnd, bool flag);
    static void PlayAnimaticNis(const char* name, const char* cinematic);
    static bool PlayNIS(const char* cinematic);
    static unsigned int LoadNIS(const char* cinematic);
    static void PostLevelComplete();

    // How the campaign reaches what sits above it (installed by the application and the game's
    // screens; null: that part is skipped): a game start and a saved game's load on the
    // application's next pass, the animatic screen, the game's end of the after-level part, the
    // game's dictionaries reloaded after a restore.
    static void (*s_requestGame)();
    static void (*s_requestLoad)(const std::string& file);
    static bool (*s_startAnimatic)(const char* name, unsigned int cinematic, bool atEnd);
    static void (*s_postLevelComplete)();
    static void (*s_reloadLocalization)();
    // The game settings made afresh for a campaign game's rules (the application's own restart,
    // which sits above the campaign; null: the settings stay as they are).
    static bool (*s_restartSettings)(const MD5Hash& rules);

    // The running campaign's name (lower case), its current mission (from 1) and its number of
    // missions (all bits set, -1 as a signed number, until counted), which the front end's steps
    // read.
    static constexpr unsigned int kNotCounted = 0xFFFFFFFFu;
    std::string m_campaignName;
    unsigned int m_currentMission = 0;
    unsigned int m_levelCount = kNotCounted;

private:
    Campaign();

    void AddSaveAlias();
    bool RunDescription();
    void DropReferences(Level& level);
    bool CallMissionFunction(int reference, const bool* argument);
    PlayerProfile* Profile() const;

    std::unique_ptr<LuaConfig> m_config;
    Level m_level;
    std::vector<LuaBinding::Obj> m_bindings;
    std::string m_campaignFile;
    std::string m_directory;
    std::vector<std::string> m_localizers;
};
