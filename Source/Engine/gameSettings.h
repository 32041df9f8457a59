// The game being set up or played: its level and rules (by digest), the values of the rules'
// options, eight player slots, the random seed, the sync-checking settings of a network game and
// the session the staging area hands over until the game takes it. One instance at most, replaced
// whole when other rules are chosen (Restart); the front end, game setup, the campaign and the
// command-line start fill it, the game reads it. It is written first into every saved game.
// Game thread only.
//
// Also here: GamePlayerInfo, the 128-byte slot record kept raw in saved and recorded games, and
// the settings' 1852-byte image of recorded-game headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Saveable.h"

namespace Net {
class Session;
}
class SaveGameData;

// One player slot. Its bytes are its file form (little-endian, no padding), so every offset is
// fixed and checked below; copy it as a whole, never rearrange it.
struct GamePlayerInfo {
    static constexpr uint32_t kSize = 128;
    static constexpr uint32_t kNameUnits = 32;
    static constexpr uint32_t kBadgeNameMax = 32;

    // A slot as first made: missing, race 0, no team, no name, black colours, the default badge
    // (location 2, "default.tga").
    GamePlayerInfo();

    // The name up to its first NUL.
    std::u16string GetName() const;
    // Whole name cleared, then at most 31 code units of `name` and a NUL (null: left empty).
    void SetName(const wchar_t* name);
    void SetName(const std::u16string& name);
    // The badge's file name up to its first NUL (at most 32 characters).
    std::string GetBadgeName() const;
    void SetBadge(uint8_t location, const std::string& fileName);
    void SetDefaultBadge();

    // The 128 bytes, field by field.
    void toBytes(uint8_t* out) const;
    void fromBytes(const uint8_t* in);

    int32_t slotType;             // 0  GameSettings::PlayerSlotType
    uint32_t race;                // 4
    int32_t team;                 // 8  -1 for none
    int32_t difficulty;           // 12 of a computer player
    uint64_t networkID;           // 16 0 for none
    char16_t name[kNameUnits];    // 24 UTF-16, NUL-terminated
    uint8_t teamColour[3];        // 88 red, green, blue
    uint8_t stripeColour[3];      // 91
    uint8_t badgeLocation;        // 94 index of the badge folder
    char badgeName[kBadgeNameMax];  // 95 terminated only when shorter than 32
    uint8_t reserved;             // 127
};

static_assert(offsetof(GamePlayerInfo, race) == 4 && offsetof(GamePlayerInfo, team) == 8 &&
              offsetof(GamePlayerInfo, difficulty) == 12 && offsetof(GamePlayerInfo, networkID) == 16 &&
              offsetof(GamePlayerInfo, name) == 24 && offsetof(GamePlayerInfo, teamColour) == 88 &&
              offsetof(GamePlayerInfo, stripeColour) == 91 && offsetof(GamePlayerInfo, badgeLocation) == 94 &&
              offsetof(GamePlayerInfo, badgeName) == 95 && offsetof(GamePlayerInfo, reserved) == 127,
              "the slot record's offsets are its file form");
static_assert(sizeof(GamePlayerInfo) == GamePlayerInfo::kSize, "the slot record is 128 bytes");

struct GameSettingsAccess;

class GameSettings : public Saveable {
public:
    enum RulesFormat : int32_t { RF_CAMPAIGN = 0, RF_SKIRMISH = 1, RF_MULTIPLAYER = 2 };
    // Kinds of player slot; 2 missing and 3 closed hold no playing player.
    enum PlayerSlotType : int32_t { PST_Human = 0, PST_Computer = 1, PST_Open = 2, PST_Closed = 3 };
    // 0 not a network game; 100 a network game of a connection kind not told; other values are
    // the connection kinds game setup stores.
    enum MultiplayerType : int32_t { MT_None = 0, MT_Network = 100 };

    static constexpr uint32_t kMaxPlayers = 8;
    static constexpr uint32_t kMaxOptions = 32;
    static constexpr uint32_t kScriptFileSize = 350;
    static constexpr uint32_t kImageSize = 1852;

    static bool Started() { return s_instance != nullptr; }
    static GameSettings* Instance() { return s_instance; }
    // The current game's rules format; the campaign's (0) when no settings exist.
    static int32_t CurrentRulesFormat() { return s_instance != nullptr ? s_instance->getRulesFormat() : RF_CAMPAIGN; }
    // Settings for `rules` (the all-zero digest: the current rules). The same rules keep the
    // instance and every choice in it; other rules reload the rules options and replace the
    // instance, which then asks for a network game unless the rules are single-player or
    // `keepLocal` is set. True.
    static bool Restart(const MD5Hash& rules, bool keepLocal);
    // Deletes the instance; true. The shut-down of the application entry "GameSettings".
    static bool Shutdown();
    // Settings made without rules (tools and test games that set their slots themselves): no
    // slots, and single-player rules when `rulesFormat` is the campaign's, so that the format is
    // `rulesFormat` for a local game. Replaces and deletes any earlier instance.
    static GameSettings* Create(int32_t rulesFormat);

    // Every slot as constructed, no level, no texts, rules version 1, then reset().
    explicit GameSettings(const MD5Hash& rules);
    ~GameSettings() override;
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Back to a game not set up: defaults, a fresh seed, the command line's script file and sync
    // level, eight reset slots, the rules' default options, the rules' name, paths and format.
    void reset();

    // Saveable: the chunk "GameSettings" of 17 rows, in every kind of save.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Maps retired rules to their replacements, reloads the rules and recomputes the format.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "GameSettings"; }
    bool isDeterministic() const override { return true; }

    // The 1852-byte image of recorded-game headers; its pointer and text-object words are zero.
    void writeImage(uint8_t* out) const;
    // Takes every saved field from an image (the words without meaning in a file are skipped).
    void readImage(const uint8_t* in);

    // Level, rules and type --------------------------------------------------------------------
    void setLevel(const MD5Hash& level, unsigned int maxPlayers);
    // The level of a description the catalogue may not list (received, made in memory): its
    // digest (or, without one, the digest of its path) is the level, and the description is kept
    // for getLevelDesc. The slot count becomes the level's maximum.
    void setLevel(const LevelDesc& level);
    // Null when the level digest is all zero; else the description kept by setLevel(LevelDesc)
    // for that digest, else the level catalogue's.
    LevelDesc* getLevelDesc(bool parse);
    const MD5Hash& getLevel() const { return m_level; }
    uint32_t getMaxPlayers() const { return m_gamePlayerSize; }
    // More slots are reset as they come, fewer reset those that go (in slot order).
    void setMaxPlayers(unsigned long count);
    int32_t getRulesFormat() const { return m_rulesFormat; }
    const std::string& getRulesName() const { return m_rulesName; }
    const std::string& getRulesPaths() const { return m_rulesPaths; }
    uint32_t getRulesSym() const { return m_rulesSym; }
    bool isSinglePlayerRules() const { return m_singlePlayerRules; }
    const MD5Hash& getGameRules() const { return m_gameRules; }
    float getRulesVersion() const { return m_rulesVersion; }
    // Stores the type; the format becomes 2 for a network type, else 0 for single-player rules and
    // 1 for others; the symbol follows the format's prefix and the rules name.
    void setMultiplayerType(int32_t type);
    int32_t getMultiplayerType() const { return m_multiplayerType; }
    // The rules' name, symbol and race paths for settings whose rules options cannot tell them
    // (tools and tests without a rules file); the next setMultiplayerType recomputes the symbol.
    void setRules(const std::string& name, uint32_t symbol, const std::string& paths);
    // Callers pass at most 349 characters; longer texts are cut there.
    void setScriptFile(const char* file);
    // The script file when one is set, else the rules file's path in the rules catalogue.
    std::string getScriptFile() const;
    void setAlliedVictory(bool allied) { m_bAlliedVictory = allied; }
    bool getAlliedVictory() const { return m_bAlliedVictory; }
    void setOverrideColors(bool on) { m_bOverrideColors = on; }
    bool getOverrideColors() const { return m_bOverrideColors; }
    uint32_t getGameRubric() const { return m_gameRubric; }

    void setSyncCheckingLevel(int32_t level) { m_syncCheckingLevel = level; }
    int32_t getSyncCheckingLevel() const { return m_syncCheckingLevel; }
    int32_t getSyncCheckingBufferSize() const { return m_syncCheckingBufferSize; }
    void setSyncCheckingBufferSize(int32_t size) { m_syncCheckingBufferSize = size; }
    bool getAllowSyncErrorRecovery() const { return m_bAllowSyncErrorRecovery; }
    int32_t getRecoveryFramePeriod() const { return m_recoveryFramePeriod; }
    int32_t getRecoveryNbAllowedPerPeriod() const { return m_recoveryNbAllowedPerPeriod; }

    // Options ------------------------------------------------------------------------------------
    // Sets the named option (exact name) to the value whose text matches exactly; an unknown
    // option or value is a fatal report and changes nothing.
    void setSetting(const char* option, const char* value);
    // Stores a value index; an option index at or beyond 32 is ignored with a trace.
    void setSetting(unsigned int option, unsigned int value);
    // The value text chosen for the named option (exact name), or the fallback.
    std::string getSetting(const char* option, const char* fallback) const;
    uint32_t getOptionValue(unsigned int option) const { return option < kMaxOptions ? m_optionList[option] : 0; }

    // Players ------------------------------------------------------------------------------------
    void resetPlayer(unsigned long index);
    // Indexes at or beyond 8 are refused with a trace (2, missing, for the type).
    int32_t getPlayerType(unsigned long index) const;
    void setPlayerType(unsigned long index, int32_t type);
    uint32_t getNumHumanPlayers() const;
    // The recording's local player while one plays back; else the first human slot holding the
    // local player's network id (the settings' session's, else the running game's, else 0); 0
    // when none does. A slot chosen by setLocalPlayerIndex wins over the network id.
    int32_t GetLocalPlayerIndex() const;
    // Chooses the local player's slot outright (a player switch, games without a session);
    // -1 goes back to finding it by network id.
    void setLocalPlayerIndex(int32_t index) { m_localPlayerIndex = index; }
    // Null at or beyond the slot count.
    GamePlayerInfo* GetGPInfoFromPlayerID(unsigned long index);
    const GamePlayerInfo* GetGPInfoFromPlayerID(unsigned long index) const;
    uint32_t GetSubFlagsFromPlayerID(unsigned long index) const;
    void SetSubFlagsForPlayerID(unsigned long index, unsigned int flags);
    // The smallest team from 0 up that no slot in use carries.
    int32_t findUnusedTeam() const;
    // Slot `index` becomes a player of this type and network id on the first team not taken (its
    // old team still counted); its name is cleared, then set to `name` when not null. Race,
    // difficulty, colours and badge are kept.
    void addPlayer(unsigned long index, unsigned long long networkID, int32_t slotType, const wchar_t* name);
    // Appends a whole slot after the slots in use (tools and tests that build their games slot by
    // slot); ignored when all eight are in use.
    void addPlayer(const GamePlayerInfo& info);
    void SetHumanPlayer(int index, int race, int team, const wchar_t* name, unsigned long long networkID);
    void SetCPUPlayer(int index, int race, int team, const wchar_t* name, unsigned long long networkID, int difficulty);
    // The first slot in use with that network id, or -1.
    int32_t GetIndexFromNetworkID(unsigned long long id) const;
    // Field setters of a slot in use (others are ignored).
    void setPlayerTeam(unsigned long index, int32_t team);
    void setPlayerRace(unsigned long index, uint32_t race);
    void setPlayerName(unsigned long index, const wchar_t* name);
    void setDifficulty(unsigned long index, int32_t difficulty);
    void setNetworkID(unsigned long index, uint64_t id);
    void setPlayerBadge(unsigned long index, uint8_t location, const std::string& file);

    // Scenarios ("bin:\SCENARIOS\<name>.lua"; gameSettingsScenario.cpp, built with the game session)
    // The scenario's rules, level, seed, options and slots; false (settings unchanged) when the
    // name is not a plain name, the file does not load or its level is unknown.
    static bool loadScenario(std::string name);
    // Writes the settings of a local game (rules format 1) as a scenario; false otherwise.
    static bool saveScenario(std::string name);

    // Network ------------------------------------------------------------------------------------
    // The session the staging area handed over (owned until taken), or null.
    Net::Session* getSession() const { return m_session; }
    Net::Session* takeSession();
    void setSession(Net::Session* session);
    // The digest of the level the match was set up with (not valid when unknown): a level a peer
    // sends must carry it.
    const MD5Hash& getLevelDigest() const { return m_levelDigest; }
    void setLevelDigest(const MD5Hash& digest) { m_levelDigest = digest; }
    // Peers whose game-start message the setup screen read before the game could.
    const std::vector<uint64_t>& getStartedPeers() const { return m_startedPeers; }
    void addStartedPeer(uint64_t id) { m_startedPeers.push_back(id); }
    // The text the start-fleet file names carry after the fleet number.
    const std::string& getFleetText() const { return m_fleetText; }
    void setFleetText(const char* text) { m_fleetText = text; }

    // The seed of the game's random choices (start positions).
    uint32_t m_randomSeed = 0;

    // Older rules sets' digests and the digests of the sets that replace them.
    struct RulesSubstitution {
        unsigned char older[16];
        unsigned char replacement[16];
    };
    static const RulesSubstitution kRulesSubstitutions[4];

private:
    friend struct GameSettingsAccess;

    // Resets the slot without the index check.
    void ResetSlot(uint32_t index);
    // Every option value at its choice's default of the current rules (0 without rules).
    void resetOptionValues();
    void SetRulesSymbol();

    static GameSettings* s_instance;

    Net::Session* m_session = nullptr;
    uint32_t m_gameRubric = 0;
    int32_t m_multiplayerType = MT_None;
    bool m_bAlliedVictory = false;
    bool m_bOverrideColors = false;
    uint32_t m_optionList[kMaxOptions] = {};
    uint32_t m_gamePlayerSize = 0;
    GamePlayerInfo m_gamePlayerInfoVec[kMaxPlayers];
    MD5Hash m_level;
    char m_scriptFile[kScriptFileSize] = {};
    uint32_t m_gamePlayerSubFlags[kMaxPlayers] = {};
    std::string m_rulesName;
    std::string m_rulesPaths;
    bool m_singlePlayerRules = false;
    int32_t m_rulesFormat = RF_CAMPAIGN;
    uint32_t m_rulesSym = 0;
    float m_rulesVersion = 1.0f;
    bool m_bAllowSyncErrorRecovery = false;
    int32_t m_syncCheckingLevel = 1;
    int32_t m_syncCheckingBufferSize = 50;
    int32_t m_recoveryFramePeriod = 6000;
    int32_t m_recoveryNbAllowedPerPeriod = 3;
    MD5Hash m_gameRules;

    // Kept with the settings, never saved: the description of a level given whole, the local slot
    // chosen outright, what the staging area learnt, the start fleets' text.
    bool m_hasHeldLevel = false;
    LevelDesc m_heldLevel;
    int32_t m_localPlayerIndex = -1;
    MD5Hash m_levelDigest;
    std::vector<uint64_t> m_startedPeers;
    std::string m_fleetText;
};
