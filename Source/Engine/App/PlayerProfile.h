// One player's stored identity, settings and progress: the profile's name, a Lua field store that
// holds everything the player chose or achieved, the options block in its loaded form and the chat
// ignore and whisper lists.
//
// The profile's folder is reachable as "player:" while the profile is open (the profile manager
// sets it); it holds name.dat (written by the manager), playercfg.lua (the field store, written
// whole), playerlist.lua (the two chat lists) and what was copied from the default profile
// "data:DefProfile". The default profile supplies every default value. Setters change only the
// field store: nothing reaches the disk until Save.
//
// Profile files are player data, not game data: they are read in Lua states that cannot load
// other files. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/App/PlayerProfileGameOptions.h"
#include "Source/Engine/App/PlayerProfileSlots.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/UserInterface/UITypes.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

class PlayerProfile {
public:
    // The longest name: 16 characters (name.dat may hold more; the rest is dropped).
    static constexpr size_t kMaxNameLength = 16;
    static constexpr const char* kDefaultProfileFile = "data:DefProfile/playercfg.lua";
    static constexpr const char* kProfileFile = "player:playercfg.lua";
    static constexpr const char* kListFile = "player:playerlist.lua";

    explicit PlayerProfile(const wchar_t* name);
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    const std::wstring& GetPlayerName() const { return m_name; }
    const std::wstring& GetName() const { return m_name; }
    LuaConfig& GetFields() { return m_fields; }
    PlayerProfileGameOptions& GetGameOptions() { return m_options; }

    // The default profile, then the stored one over it when its version matches, the options, the
    // chat lists. Nothing that the files hold stops the profile from opening.
    void Load();
    // playercfg.lua, then playerlist.lua (never the list alone). False when playercfg.lua could
    // not be written.
    bool Save();

    void PreloadDefaultGameOptions();
    void RestoreDefaultGameOptions(bool save);
    void RestorePlayerSetup();
    bool RestoreCPUPlayer(int slot);

    // Player setup.
    bool GetChatName(std::wstring& out);
    void SetChatName(const wchar_t* name);
    bool GetTeamColours(Color_4b& team, Color_4b& stripe);
    void SetTeamColours(const Color_4b& team, const Color_4b& stripe);
    bool GetEmblem(std::string& out);
    void SetEmblem(const char* emblem);
    bool GetSwatchColour(int index, Color_4b& out);
    void SetSwatchColour(int index, Color_4b& colour);
    int32_t GetTaskbarPhase();
    void SetTaskbarPhase(int32_t phase);

    // Computer-player slots; `fromDefaults` reads the default profile instead.
    bool GetCPUColours(unsigned int slot, Color_4b& team, Color_4b& stripe, bool fromDefaults);
    void SetCPUColours(unsigned int slot, const Color_4b& team, const Color_4b& stripe);
    bool GetCPUEmblem(unsigned int slot, std::string& out, bool fromDefaults);
    void SetCPUEmblem(unsigned int slot, const char* emblem);

    // Game setup memory.
    void SetGameSetting(const char* section, const char* key, const char* value);
    bool GetGameSetting(const char* section, const char* key, char* out, int size);
    void SetPlayerSettings(int slot, bool open, int difficulty, PlayerSlotRaceIn race, int team, int position);
    bool GetPlayerSettings(int slot, bool& open, int& difficulty, PlayerSlotRace& race, int& team, int& position);
    // The getters are true only when exactly 16 bytes are stored.
    bool GetLastSPLevel(MD5Hash& out);
    void SetLastSPLevel(const MD5Hash& hash);
    bool GetLastMPLevel(MD5Hash& out);
    void SetLastMPLevel(const MD5Hash& hash);
    bool GetLastMPGameRules(MD5Hash& out);
    void SetLastMPGameRules(const MD5Hash& hash);

    // Progress.
    void SetMissionComplete(const char* campaign, unsigned int mission, bool complete, int difficulty);
    bool GetMissionComplete(const char* campaign, unsigned int mission);
    void SetMaxMission(const char* campaign, unsigned int mission);
    unsigned int GetMaxMission(const char* campaign);
    bool CampaignStarted(const char* campaign);
    void SetCampaignStarted(const char* campaign, bool started);
    void UnlockAnimatic(const char* name);
    bool IsAnimaticUnlocked(const char* name);
    void DontShowErrorMessageAgain(const char* name);
    bool ShouldShowErrorMessageAgain(const char* name);

    const std::vector<std::wstring>& GetIgnoreList() const { return m_ignoreList; }
    std::vector<std::wstring>& GetIgnoreList() { return m_ignoreList; }
    std::vector<std::wstring>& GetWhisperList() { return m_whisperList; }

    // Where a completed mission's achievement goes: the Steam client's achievements when its
    // interface is up (replaceable, so that a program without Steam can see them).
    typedef void (*AchievementSink)(const char* name);
    static AchievementSink s_achievementSink;

private:
    bool LoadDefaults(LuaConfig& config);
    template <typename Read>
    bool ReadCPUSlot(unsigned int slot, bool fromDefaults, Read read);
    // In the mission's table: the difficulty a completed mission keeps (0 for the tutorial's).
    void StoreMissionDifficulty(int difficulty);
    // The achievement of completing a mission of a campaign other than the tutorial, into `name`;
    // false when it has none.
    static bool CampaignAchievement(const char* campaign, unsigned int mission, char* name, size_t size);
    bool GetDigest(const char* name, MD5Hash& out);
    void SetDigest(const char* name, const MD5Hash& hash);
    // Whether the array `key` of table `table` holds `name` without regard to case; `append`
    // adds it when it does not.
    bool TextArrayHolds(const char* table, const char* key, const char* name, bool append);

    std::wstring m_name;
    LuaConfig m_fields;
    PlayerProfileGameOptions m_options;
    std::vector<std::wstring> m_ignoreList;
    std::vector<std::wstring> m_whisperList;
};

// A Lua state for player data: the file-loading functions are taken away before anything runs.
void PlayerProfileSandbox(LuaConfig& config);
