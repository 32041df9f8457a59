// The game being set up or played. So far: whether settings exist, their rules format (0 campaign,
// 1 local game, 2 network game), the player slots with the information the universe builds its
// players from, the local player, the level, the seed, the session it holds until the game takes
// it and the named settings; the front end brings the rest.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"

namespace Net {
class Session;
}

class GameSettings {
public:
    enum RulesFormat : int32_t { RF_CAMPAIGN = 0, RF_SKIRMISH = 1, RF_MULTIPLAYER = 2 };
    // Kinds of player slot; 2 open and 3 closed hold no playing player.
    enum PlayerSlotType : int32_t { PST_Human = 0, PST_Computer = 1, PST_Open = 2, PST_Closed = 3 };

    struct GPInfo {
        int32_t slotType = PST_Human;
        uint32_t race = 1;
        int32_t team = -1;
        uint64_t networkID = 0;
        // The slot's name as 16-bit Windows text (at most 32 characters are used).
        std::u16string name;
        uint32_t subFlags = 0;
        // A computer player's difficulty (0 for the easiest).
        int32_t difficulty = 0;
        // The player's badge: a badge folder index (Badge::kFolders) and a file name.
        uint8_t badgeFolder = 2;
        std::string badgeFile = "default.tga";
    };

    // Makes these the current settings (replacing and deleting any earlier ones).
    static GameSettings* Create(int32_t rulesFormat);
    static GameSettings* Instance() { return s_instance; }
    static bool Started() { return s_instance != nullptr; }
    // The current game's rules format; the campaign's (0) when no settings exist.
    static int32_t CurrentRulesFormat() { return s_instance != nullptr ? s_instance->getRulesFormat() : RF_CAMPAIGN; }
    // Settings for the rules `rules` (the all-zero digest: the current rules): the current ones are
    // kept when their rules are the same, otherwise new settings replace them, with eight open slots
    // and a local game's format and multiplayer type. `keepLocal` asks for a local game (the
    // command-line start and game setup pass true, a network host or client false). True.
    // stand-in: qv_frontend
    static bool Restart(const MD5Hash& rules, bool keepLocal);
    // Deletes the current settings; true.
    static bool Shutdown();

    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    int32_t getRulesFormat() const { return m_rulesFormat; }
    int32_t getMultiplayerType() const { return m_multiplayerType; }
    uint32_t getMaxPlayers() const { return static_cast<uint32_t>(m_players.size()); }
    const GPInfo& GetGPInfoFromPlayerID(uint32_t index) const { return m_players[index]; }
    uint32_t GetSubFlagsFromPlayerID(uint32_t index) const { return m_players[index].subFlags; }
    int32_t getPlayerType(uint32_t index) const { return m_players[index].slotType; }
    // The local player's index, -1 when there is none.
    int32_t GetLocalPlayerIndex() const { return m_localPlayerIndex; }
    // The text of a setting of the game, or the default when it is not set.
    std::string getSetting(const char* name, const char* fallback) const;
    // The current rules' data folders, comma-separated (may be empty), their 32-bit symbol (0 for
    // none) and their name. Stand-ins until the rules library chooses them: set by setRules.
    // stand-in: qv_lobby
    const std::string& getRulesPaths() const { return m_rulesPaths; }
    uint32_t getRulesSym() const { return m_rulesSym; }
    const std::string& getRulesName() const { return m_rulesName; }
    void setRules(const std::string& name, uint32_t symbol, const std::string& paths);
    // The slot whose player has this network id, -1 when none has.
    int32_t GetIndexFromNetworkID(uint64_t id) const;
    uint32_t getNumHumanPlayers() const;
    // The level, or null when none is chosen.
    LevelDesc* getLevelDesc(bool) { return m_hasLevel ? &m_level : nullptr; }
    const std::string& getScriptFile() const { return m_scriptFile; }
    // The text the start-fleet file names carry after the fleet number.
    const std::string& getFleetText() const { return m_fleetText; }
    // An open slot again.
    void resetPlayer(uint32_t index);
    // Back to no session and no level.
    void reset();
    // The session the lobby handed over (owned until taken), or null.
    Net::Session* getSession() const { return m_session; }
    // The caller takes the session; the settings keep none.
    Net::Session* takeSession();
    void setSession(Net::Session* session);

    void addPlayer(const GPInfo& info) { m_players.push_back(info); }
    // Slot `index` (below the slot count) becomes a player of this type and network id on the first
    // team not yet taken (its old team still counted); its name is cleared, then set to `name` (at
    // most 32 characters) when not null. Race is kept.
    void addPlayer(uint32_t index, uint64_t networkID, int32_t slotType, const wchar_t* name);
    // The smallest team from 0 up that no slot carries.
    int32_t findUnusedTeam() const;
    // The slot count becomes `count`: new slots and the slots dropped are open ones.
    void setMaxPlayers(uint32_t count);
    void setPlayerTeam(uint32_t index, int32_t team) { m_players[index].team = team; }
    void setPlayerRace(uint32_t index, uint32_t race) { m_players[index].race = race; }
    // The slot's name: at most 32 characters are kept.
    void setPlayerName(uint32_t index, const wchar_t* name);
    const MD5Hash& getGameRules() const { return m_gameRules; }
    void setLocalPlayerIndex(int32_t index) { m_localPlayerIndex = index; }
    void setSetting(const char* name, const char* value) { m_settings[name] = value; }
    void setPlayerType(uint32_t index, int32_t type) { m_players[index].slotType = type; }
    void setDifficulty(uint32_t index, int32_t difficulty) { m_players[index].difficulty = difficulty; }
    void setNetworkID(uint32_t index, uint64_t id) { m_players[index].networkID = id; }
    void setLevel(const LevelDesc& level);
    void setPlayerBadge(uint32_t index, uint8_t folder, const std::string& file)
    {
        m_players[index].badgeFolder = folder;
        m_players[index].badgeFile = file;
    }
    // The digest of the level the match was set up with (not valid when unknown): a level a peer
    // sends must carry it.
    const MD5Hash& getLevelDigest() const { return m_levelDigest; }
    void setLevelDigest(const MD5Hash& digest) { m_levelDigest = digest; }
    void setScriptFile(const char* file) { m_scriptFile = file; }
    void setFleetText(const char* text) { m_fleetText = text; }
    void setMultiplayerType(int32_t type) { m_multiplayerType = type; }

    // Peers whose game-start message (0x5E 0x00) the setup screen read before the game could:
    // the game's start wait counts them as ready.
    const std::vector<uint64_t>& getStartedPeers() const { return m_startedPeers; }
    void addStartedPeer(uint64_t id) { m_startedPeers.push_back(id); }

    // Sync checking of network games: the level (0-4, SyncChecking) and how many frames a
    // snapshot may be held back.
    int32_t getSyncCheckingLevel() const { return m_syncCheckingLevel; }
    int32_t getSyncCheckingBufferSize() const { return m_syncCheckingBufferSize; }
    void setSyncCheckingLevel(int32_t level) { m_syncCheckingLevel = level; }
    void setSyncCheckingBufferSize(int32_t size) { m_syncCheckingBufferSize = size; }

    // The seed of the game's random choices (start positions).
    uint32_t m_randomSeed = 0;

private:
    explicit GameSettings(int32_t rulesFormat) : m_rulesFormat(rulesFormat) {}

    static GameSettings* s_instance;
    int32_t m_rulesFormat;
    MD5Hash m_gameRules;
    std::vector<GPInfo> m_players;
    int32_t m_localPlayerIndex = -1;
    std::map<std::string, std::string> m_settings;
    std::string m_rulesName;
    uint32_t m_rulesSym = 0;
    std::string m_rulesPaths;
    int32_t m_multiplayerType = 0;
    bool m_hasLevel = false;
    LevelDesc m_level;
    MD5Hash m_levelDigest;
    std::string m_scriptFile;
    std::string m_fleetText;
    Net::Session* m_session = nullptr;
    std::vector<uint64_t> m_startedPeers;
    int32_t m_syncCheckingLevel = 1;
    int32_t m_syncCheckingBufferSize = 50;
};
