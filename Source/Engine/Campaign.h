// The running campaign: the campaign description file loaded into a Lua state of its own, the
// current mission and its record, the difficulty, and the steps a campaign game takes (before the
// level loads, after it has loaded, when the mission ends). It keeps the player's progress in the
// profile, carries the fleet from one mission to the next through PersistantData, raises the
// campaign telemetry events and is saved with a game as the start-up entry "Campaign".
// Opened by CampaignMan::SetCampaign; the alias "campaign" (source "campaignstate") points at the
// campaign's state folder "player:Campaign\<name>" while it is open. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/PersistantData.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class LuaConfig;
struct QV2_Point;
class PlayerProfile;
class Universe;

class Campaign : public Saveable {
public:
    // The record of one mission of the `Mission` table.
    struct Level {
        static constexpr int kNotTaken = -2;  // no reference taken yet
        static constexpr int kNone = -1;      // the mission has no such function
        int preload = kNotTaken;
        int postload = kNotTaken;
        int postlevel = kNotTaken;
        std::string directory;
        std::string level;  // the level file name with its extension; empty: a step without a level
        std::wstring displayName;
        std::wstring description;
        std::wstring loadingScreenTitle;
        std::wstring loadingScreenDesc;
        std::string usePersist;
        bool useDefaultPersist = false;
        bool forceSubtitles = false;
    };

    // The runtime; never null (a runtime that was shut down is closed and empty).
    static Campaign* Instance();
    // Creates the runtime afresh: an empty Lua state with the campaign globals, a cleared campaign
    // and mission. Shutdown closes it and drops the state. Both true.
    static bool Initialize();
    static bool Shutdown();

    // The entry "Campaign" of the game start-up list: only campaign games (rules format 0) save and
    // restore the runtime. Restoring reopens the campaign file and, when missing, the alias and
    // the campaign's levels, so the restored game can save and write its next fleet.
    static bool GameSave(SaveGameData* data, SaveType type);
    static bool GameRestore(SaveGameData* data);

    // Opens a campaign: the state folder alias, the name (lower-cased), the progress read from the
    // profile, the description file with its levels. `second` plays no part. A file that does not
    // load is a fatal report that leaves the campaign closed; false then.
    bool StartCampaign(const char* name, const char* second);
    // Closes the open campaign (the difficulty stays); false when none was open.
    bool CloseCampaign();
    // Continues from the profile: its most recent save when it names one, else the profile's
    // mission is started (telemetry "campaign_level_start", a game start request).
    void ResumeCampaign();
    void setLevelIndex(int index);
    // The mission whose level is `level` + ".level" (case ignored).
    void setLevelName(const char* level);
    void setLevelDifficulty(const char* difficulty);
    // Writes the progress into the profile and saves it.
    void SaveToProfile();
    // 1-based index of the mission whose level is `level` + ".level" (case ignored); -1 when none.
    int GetLevelIndexFromName(const char* level);
    // -1 when the table has fewer than `index` entries; 1 when entry `index` has that level file
    // (case ignored); 0 otherwise.
    int IsLevelInCampaign(const char* levelFile, int index);
    int getNumLevels();
    int getCurrentLevel() const { return m_currentMission; }
    const Level& GetCurrentLevel() const { return m_level; }
    // A record of entry `index` (an index beyond the table restarts the campaign at mission 1).
    std::unique_ptr<Level> GetLevel(unsigned int index);
    void UpdateLevelData();
    // The campaign folder and the current mission's directory.
    const std::string& GetLevelDirectory() const { return m_levelDirectory; }
    // "easy" 1, "normal" 2, "hard" 3, anything else 0.
    int getDifficultyID() const;
    bool IsOpen() const { return !m_campaignName.empty(); }
    const std::string& GetCampaignFile() const { return m_campaignFile; }
    const std::string& GetCampaignFolder() const { return m_campaignFolder; }
    LuaConfig* GetState() const { return m_state.get(); }

    // The game steps of a campaign game.
    void PreLoad();
    void PreLoadPersistantFleet();
    void PostLoad();
    // The persistent fleet of the current mission arrives (the anchor: ship type id `anchorType`);
    // then the reactive fleet reads it. The result of PersistantData::Load.
    bool LoadPersistantFleet(unsigned long anchorType = 0);
    // Tells the reactive fleet which campaign, level directory and difficulty are running.
    void PublishToReactiveFleet() const;
    // A won mission is marked, advances the current mission and writes its fleet; the progress is
    // written either way. True when the campaign is finished.
    bool PostLevel(bool won);
    bool PreExit();

    // Remembers a dictionary the campaign loaded.
    void AddLocalizer(const char* name) { m_localizers.emplace_back(name); }
    std::vector<std::string>& GetLocalizers() { return m_localizers; }
    // Saves the running game as "Campaign:" + file through the game save, then the profile; true
    // when it was saved.
    bool SaveGame(const char* file, const wchar_t* readableName, bool isNew);
    struct Saved {
        std::string file;
        std::wstring readableName;
        bool isNew;
    };
    // The saves asked of SaveGame, in call order.
    std::vector<Saved> m_saved;

    // Saveable.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Campaign"; }
    bool isDeterministic() const override { return false; }

    // The state of the running campaign.
    std::string m_levelDirectory;
    // The campaign name, lower case; empty while closed.
    std::string m_campaignName;
    // The difficulty's name.
    std::string m_difficultyName = "normal";
    // The current mission, from 1; 0 after clearing.
    int m_currentMission = 0;
    // The number of missions; -1 while not known.
    int m_levelCount = -1;
    // When the current mission started or was restored (milliseconds).
    uint64_t m_missionStart = 0;

    // The mission functions' movies and cinematics (bound into the campaign's Lua state as
    // playAnimatic, playAnimaticNis, playAnimaticNisAtPoint, playNIS, loadNIS, postLevelComplete).
    // Starts the animatic `name` (unlocked in the profile) pausing the game and disabling input;
    // with `chain` its end runs PostLevelComplete.
    static void PlayAnimatic(const char* name, bool chain, bool restoreInterface);
    // The same with the cinematic loaded and played after the movie (at the volume named `point`).
    static void PlayAnimaticNis(const char* name, const char* cinematic);
    static void PlayAnimaticNisAtPoint(const char* name, const char* cinematic, const char* point);
    // Loads and plays the cinematic at the origin; false when it does not load.
    static bool PlayNIS(const char* cinematic);
    // Loads the cinematic; its handle, 0 when it does not load.
    static unsigned int LoadNIS(const char* cinematic);
    // The end-of-mission presentation is over: the game session may leave, the interface stops
    // drawing.
    static void PostLevelComplete();

    // How those functions reach the movie screens and the game session, which sit above the
    // runtime (installed by them; null: that part is skipped).
    struct MovieHooks {
        bool (*startAnimatic)(const char* file, unsigned int nisHandle, const QV2_Point* point, bool pause,
                              bool disableInput, bool restoreInterface) = nullptr;
        void (*setAnimaticDone)(void (*callback)()) = nullptr;
        void (*postLevelComplete)() = nullptr;
    };
    static MovieHooks s_movieHooks;

    // How the runtime asks the application to start the game the settings describe and to load a
    // saved game, each on the application's next pass; a test may put its own.
    static void (*s_requestStart)();
    // How a restored campaign game reloads the game's dictionaries of the restored mission
    // (installed by the game session; null: nothing).
    static void (*s_reloadLocalization)();
    static void (*s_requestLoad)(const std::string& path);

private:
    void Clear();
    void BindGlobals();
    bool LoadCampaignFile();
    void RebuildPaths();
    void AddStateAlias();
    void LoadLevelData(unsigned int index, Level& record);
    void DropReferences(Level& record);
    bool RunMissionFunction(int reference, const bool* argument);
    void RaiseEvent(const char* name, bool withDuration, const char* outcome, const char* rule,
                    uint64_t ruleDuration);
    PlayerProfile* Profile() const;

    std::unique_ptr<LuaConfig> m_state;
    Level m_level;
    std::string m_campaignFolder;
    std::string m_campaignFile;
    std::vector<std::string> m_localizers;
};

// Binds playAnimatic, playAnimaticNis, playAnimaticNisAtPoint, playNIS, loadNIS and
// postLevelComplete into the campaign's Lua state; Release lets them go, and must run before the
// state they were bound into is destroyed.
void BindCampaignMovieFunctions(LuaConfig& state);
void ReleaseCampaignMovieFunctions();
