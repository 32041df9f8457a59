// The legacy game settings: one instance for the game being set up or played, made by Restart,
// with its rubric (the kind of game), its player slots, option values, level and rules, saved
// with every game under the chunk "GameSettings" (fifteen rows; six slot records of 124 bytes).
// Making the settings installs the legacy program's pause refusal and its multiplayer test of
// the start-up walk: no pause in a started multiplayer game unless a recording plays it back.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SimHooks/Session.h"

class SaveGameData;
struct LevelDesc;
namespace Net {
class Session;
}

class GameSettings : public Saveable {
public:
    enum GameRubric : int32_t { GR_NONE = 0, GR_CAMPAIGN = 1, GR_SKIRMISH = 2, GR_MULTIPLAYER = 3 };
    // A player slot's type, as saved.
    enum PlayerSlotType : int32_t { PST_Human = 0, PST_Computer = 1, PST_Missing = 2, PST_Closed = 3 };
    // The slots a saved game keeps, the option values, the script file's bound, a slot record's bytes.
    static constexpr uint32_t kSavedSlots = 6;
    static constexpr uint32_t kMaxOptions = 32;
    static constexpr uint32_t kScriptFileSize = 350;
    static constexpr uint32_t kSlotRecordSize = 124;
    // A recorded game's image of the settings: 32-bit programs' layout of the members, block by
    // block; the start-fleet suffix keeps at most kImageFleetSuffix characters.
    static constexpr uint32_t kImageSize = 1500;
    static constexpr uint32_t kImageFleetSuffix = 10;
    // The badge of a slot nobody chose one for.
    static constexpr const char* kDefaultBadge = "builtin:badges\\default.tga";

    // Empty rules keep the current ones (none without settings: nothing is made); other rules than
    // the current load their options and replace the instance with new settings at their
    // defaults; the same rules keep it as it is. True.
    static bool Restart(const MD5Hash& rules);
    // A fresh instance for the rules in place of the current one, without what Restart installs.
    static GameSettings* Replace(const MD5Hash& rules)
    {
        delete s_instance;
        s_instance = new GameSettings(rules);
        return s_instance;
    }
    static bool Shutdown()
    {
        delete s_instance;
        s_instance = nullptr;
        return true;
    }
    static GameSettings* Instance() { return s_instance; }
    static bool Started() { return s_instance != nullptr; }

    GameRubric getGameRubric() const { return m_gameRubric; }
    void setGameRubric(GameRubric rubric) { m_gameRubric = rubric; }
    // The sync checker's level (0 to 4) and how many frames of snapshots it keeps for dumps.
    int32_t getSyncCheckingLevel() const { return m_syncCheckingLevel; }
    void setSyncCheckingLevel(int32_t level) { m_syncCheckingLevel = level; }
    int32_t getSyncCheckingBufferSize() const { return m_syncCheckingBufferSize; }
    void setSyncCheckingBufferSize(int32_t size) { m_syncCheckingBufferSize = size; }

    // A player slot of the game being set up, as a saved game keeps it: its type, race (1 and 2
    // are the two races), team (-1 for none), a computer player's level, the session id of its
    // player (a computer player's is the host that runs it; 0 in a local game) and its wide name
    // (at most 32 characters).
    struct PlayerSlot {
        PlayerSlotType type = PST_Missing;
        int32_t race = 0;
        int32_t team = -1;
        int32_t level = 0;
        uint32_t hostId = 0;
        std::wstring name;
        // The slot's team colours (base, then stripe, bytes of red, green, blue), whether they
        // were chosen in the set-up (the settings' override of colours), and its badge's texture.
        bool teamColoursChosen = false;
        uint8_t teamColour[3] = {0, 0, 0};
        uint8_t stripeColour[3] = {0, 0, 0};
        // Empty until a set-up chooses one: the settings give every slot the default badge.
        std::string badge;
    };
    uint32_t getMaxPlayers() const { return m_maxPlayers; }
    void setMaxPlayers(uint32_t count) { m_maxPlayers = count < kSavedSlots ? count : kSavedSlots; }
    PlayerSlot& slot(uint32_t index) { return m_slots[index < kSavedSlots ? index : kSavedSlots - 1]; }
    const PlayerSlot& slot(uint32_t index) const { return m_slots[index < kSavedSlots ? index : kSavedSlots - 1]; }
    PlayerSlotType getPlayerType(uint32_t index) const { return slot(index).type; }

    // The named game settings ("unitcaps", "startlocation", ...): the chosen value's text of the
    // rules' choice of that name; without such a choice, the text set for the name (settings made
    // without rules), or null.
    const std::string* getGameSetting(const std::string& name) const;
    // The rules' choice of that name takes the value (setSetting); without such a choice, the
    // text is kept by name.
    void setGameSetting(const std::string& name, const std::string& value);
    void clearGameSetting(const std::string& name) { m_gameSettings.erase(name); }

    // Sets the named option (exact name) to the value whose text matches exactly; an unknown
    // option or value is a fatal report and changes nothing.
    void setSetting(const char* option, const char* value);
    // Stores a value index; an option index at or beyond 32 is ignored with a trace.
    void setSetting(unsigned int option, unsigned int value);
    // The value text chosen for the named option (exact name), or the fallback.
    std::string getSetting(const char* option, const char* fallback) const;

    // The level catalogue's description of the chosen level (its name, file, player count and
    // each slot's starting resources), found by the level's digest; null when no level is chosen
    // or the catalogue is not up or has no level of that digest.
    const LevelDesc* getLevelDesc() const;
    // The catalogue's look-up by digest, which the catalogue installs when it starts: the
    // settings' own programs need not link the catalogue.
    static inline LevelDesc* (*s_findLevel)(const MD5Hash& level) = nullptr;
    // The starting resources the level's player table gives that slot; 0 without a level
    // description or for a slot beyond its table.
    float getLevelStartResources(int32_t slot) const;

    // The mission script the game runs (at most 350 characters); empty for none.
    void setScriptFile(const std::string& path) { m_scriptFile = path.substr(0, 350); }
    const std::string& getScriptFile() const { return m_scriptFile; }

    // The session of a multiplayer game (null without one): the settings own it until the game
    // takes it when it starts, and delete one they still hold when it is replaced or when they go.
    void setSession(Net::Session* session);
    Net::Session* takeSession()
    {
        Net::Session* session = m_session;
        m_session = nullptr;
        return session;
    }
    uint32_t getNumHumanPlayers() const { return m_humanPlayers; }
    void setNumHumanPlayers(uint32_t count) { m_humanPlayers = count; }
    // The first human slot below the count whose player has that session id, or -1 (a computer
    // slot keeps the id of the host that runs it, which is not its player's).
    int32_t GetIndexFromNetworkID(uint32_t id) const
    {
        for (uint32_t index = 0; index < m_maxPlayers; ++index) {
            if (m_slots[index].type == PST_Human && m_slots[index].hostId == id)
                return static_cast<int32_t>(index);
        }
        return -1;
    }
    // The local player's slot: in a recorded game played back the recorder's, else the first human
    // slot whose session id is the local player's (the settings' session's while they hold one,
    // else the running game's, else 0), or -1.
    int32_t GetLocalPlayerIndex() const
    {
        uint32_t watched = 0;
        const auto playback = SimHooks::session().playbackLocalPlayer;
        if (playback != nullptr && playback(watched))
            return static_cast<int32_t>(watched);
        const auto localPlayerId = SimHooks::session().localPlayerId;
        const uint64_t local = localPlayerId != nullptr ? localPlayerId(m_session) : 0;
        return local <= UINT32_MAX ? GetIndexFromNetworkID(static_cast<uint32_t>(local)) : -1;
    }
    // A missing player in place of the slot's: no session id or name, race 1, no team, the default
    // badge; its level and colours stay.
    void resetPlayer(uint32_t index)
    {
        PlayerSlot& player = slot(index);
        player.type = PST_Missing;
        player.hostId = 0;
        player.name.clear();
        player.race = 1;
        player.team = -1;
        player.badge = kDefaultBadge;
    }
    uint32_t getRandomSeed() const { return m_randomSeed; }
    void setRandomSeed(uint32_t seed) { m_randomSeed = seed; }
    // The fleet-name setting the start fleets' files end in.
    const std::string& getFleetText() const { return m_fleetText; }
    void setFleetText(const std::string& text) { m_fleetText = text; }

    // A new setup: the defaults of every field (the slot count 0, six open slots of race 1 without
    // a team, the default badge), a fresh seed, every option at its choice's default, the options
    // -scriptFile, -syncCheckingLevel and -unitCapsMode (the "unitcaps" choice's value).
    void reset();
    // The level's hash and how many players it takes (the slot count, at most the six saved slots).
    void setLevel(const MD5Hash& level, unsigned int maxPlayers);
    const MD5Hash& getLevel() const { return m_levelHash; }
    const MD5Hash& getGameRules() const { return m_gameRules; }
    int32_t getMultiplayerType() const { return m_multiplayerType; }
    void setMultiplayerType(int32_t type) { m_multiplayerType = type; }
    bool getAlliedVictory() const { return m_bAlliedVictory; }
    void setAlliedVictory(bool allied) { m_bAlliedVictory = allied; }
    bool getOverrideColors() const { return m_bOverrideColors; }
    void setOverrideColors(bool on) { m_bOverrideColors = on; }
    uint32_t getOptionValue(uint32_t option) const { return option < kMaxOptions ? m_optionList[option] : 0; }
    void setOptionValue(uint32_t option, uint32_t value)
    {
        if (option < kMaxOptions)
            m_optionList[option] = value;
    }
    bool getAllowSyncErrorRecovery() const { return m_bAllowSyncErrorRecovery; }
    int32_t getRecoveryFramePeriod() const { return m_recoveryFramePeriod; }
    int32_t getRecoveryNbAllowedPerPeriod() const { return m_recoveryNbAllowedPerPeriod; }

    // A player joins a slot: its network id and type, the smallest team no slot below the count
    // has, its name (at most 32 characters) or none; race, level, colours and badge stay.
    void addPlayer(uint32_t index, uint32_t networkId, PlayerSlotType type, const wchar_t* name);
    void SetHumanPlayer(int index, int race, int team, const wchar_t* name, uint32_t networkId);
    void SetCPUPlayer(int index, int race, int team, const wchar_t* name, uint32_t networkId, int level);
    // The smallest team, counting from 0, that no slot below the count has.
    int32_t findUnusedTeam() const;

    // The settings as a recorded game keeps them, field by field (kImageSize bytes): the words
    // little-endian, the session field empty, padding and the reserved word zero, a longer
    // start-fleet suffix cut to its bound. readImage takes an image that a check of the recorder
    // found sound; the reserved word and the session field are not read.
    void writeImage(uint8_t* out) const;
    void readImage(const uint8_t* in);

    // The settings' chunk of a saved game; a restore whose slot count passes the six saved slots
    // or whose slot types are unknown fails (reported). After a restore the options of the saved
    // rules are loaded again; a saved multiplayer game goes on as a skirmish.
    ~GameSettings() override;
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "GameSettings"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct GameSettingsRows;
    // Every option value at its choice's default of the current rules (0 without rules).
    void resetOptionValues();
    // Out of line, with the destructor: the slots' texts are made and freed in the settings'
    // own unit, not in every unit that makes or replaces the settings.
    explicit GameSettings(const MD5Hash& rules);

    // In the header, so that the simulation reads the settings without the application's start-up.
    static inline GameSettings* s_instance = nullptr;
    GameRubric m_gameRubric = GR_NONE;
    int32_t m_syncCheckingLevel = 1;
    int32_t m_syncCheckingBufferSize = 50;
    MD5Hash m_gameRules;
    uint32_t m_maxPlayers = 0;
    PlayerSlot m_slots[kSavedSlots];
    std::map<std::string, std::string> m_gameSettings;
    // The text getGameSetting last gave for a choice of the rules.
    mutable std::string m_chosenText;
    std::string m_scriptFile;
    Net::Session* m_session = nullptr;
    uint32_t m_humanPlayers = 1;
    uint32_t m_randomSeed = 0;
    std::string m_fleetText;
    int32_t m_multiplayerType = 0;
    bool m_bAlliedVictory = false;
    bool m_bOverrideColors = false;
    uint32_t m_optionList[kMaxOptions] = {};
    MD5Hash m_levelHash;
    bool m_bAllowSyncErrorRecovery = false;
    int32_t m_recoveryFramePeriod = 6000;
    int32_t m_recoveryNbAllowedPerPeriod = 3;
};
