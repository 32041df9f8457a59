// One of the eight player slots of the game setup screen: slot type, player name, race, team,
// start position, computer difficulty, ready state, ping, colours and emblem. It turns its state
// into the 55-byte player record the staging area exchanges and shows such a record when one
// arrives. Two flags the setup screen sets decide what may be changed: host controls (slot type,
// start position, difficulty) and local controls (team, race, emblem, ready).
//
// The slot keeps its state itself and mirrors it into the controls of the row it was cloned from
// (a slot made without a row template keeps only the state). Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/UITypes.h"

namespace UI {

class GameSetup;
class NewDropDownListBox;

// The type of a setup slot (also the host record's slot bytes).
enum SlotStatus : int32_t { SS_Open = 0, SS_Human = 1, SS_Computer = 2, SS_Closed = 3 };

class PlayerSlotFrame : public NewFrame {
public:
    static constexpr int kDifficulties = 4;
    static constexpr const char* kDefaultEmblem = "builtin:badges\\default.tga";
    // The slot type no race list was built for yet.
    static constexpr int32_t kNoRaceList = 4;

    // `row` (may be null) is copied with its elements; `itemTemplate` (may be null) is cloned for
    // every drop-down entry.
    PlayerSlotFrame(const InterfaceElement* row, unsigned int unused, int slot, const InterfaceElement* itemTemplate,
                    InterfaceElement* parent, const char* name, GameSetup* owner);
    ~PlayerSlotFrame() override;

    void Init();
    void SetPlayerSlotType(SlotStatus type);
    void MakeHumanPlayer(const wchar_t* name, bool local);
    void MakeCPUPlayer();
    void MakeOpen();
    void MakeClosed();

    void SetPlayerName(const wchar_t* name);
    void SetPlayerRace(int id);
    void SetPlayerRace(const char* name);
    void SetPlayerTeam(unsigned int team);
    void SetPlayerPosition(unsigned int position);
    void SetPlayerDifficulty(int difficulty);
    unsigned int GetPlayerPosition() const { return m_position; }
    void SetMaxPlayers(unsigned int count);
    void SetPlayerSlotVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Sets the host-controls flag and enables the host's controls accordingly.
    void EnableHostButtons(bool on);
    // Enables or disables the host's controls, the flag kept (the host's ready state locks them).
    void SetHostButtonsEnabled(bool on);
    void EnableLocalButtons(bool on);
    void DisableReadyButton();
    void SetReadyState(bool pressed);

    void FillPlayerSettings(StagingArea::PlayerSettings& record) const;
    const StagingArea::PlayerSettings& GetPlayerSettings();
    void FillHostSettings(StagingArea::HostSettings& host) const;
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& record, const wchar_t* name, const MD5Hash& rulesHash);
    void OnNetHostSettings(const StagingArea::HostSettings& host);
    void UpdateNetwork(StagingArea* staging);

    void ResetPlayerSettings(int slot);
    void RefreshRulesData();
    void RefreshRaceData();
    void RefreshEmblem();
    void SetPing(int ms);
    // "%d.%03d" seconds of a round trip, capped at 9999 ms.
    static std::wstring PingText(int ms);

    // State.
    int Slot() const { return m_slot; }
    SlotStatus Type() const { return m_type; }
    const std::wstring& PlayerName() const { return m_name; }
    int RaceId() const { return m_race; }
    const std::string& RaceName() const { return m_raceName; }
    unsigned int Team() const { return m_team; }
    int Difficulty() const { return m_difficulty; }
    bool Local() const { return m_local; }
    bool HostControls() const { return m_host; }
    bool LocalControls() const { return m_localControls; }
    bool ReadyPressed() const { return m_readyPressed; }
    bool ReadyShown() const;
    // Whether this slot counts as ready for the start.
    bool Ready() const;
    unsigned int MaxPositions() const { return m_maxPositions; }
    const std::vector<int>& RaceIds() const { return m_raceIds; }
    // What the race drop-down shows when no offered race is selected.
    const std::wstring& UnselectedRaceText() const { return m_unselectedRace; }
    // The entries the difficulty drop-down offers (names of its entries).
    std::vector<std::string> DifficultyEntries() const;
    // The entries the slot-type drop-down offers; empty when it is hidden.
    std::vector<std::string> SlotControlEntries() const;
    bool SlotControlShown() const;
    const std::string& EmblemPath() const { return m_emblem; }
    const std::wstring& PingShown() const { return m_ping; }
    const Color_4b& TeamColour() const { return m_teamColour; }
    const Color_4b& StripeColour() const { return m_stripeColour; }
    void SetColours(const Color_4b& team, const Color_4b& stripe);
    void SetEmblem(const std::string& path) { m_emblem = path; }
    uint64_t PlayerId() const { return m_settings.networkId; }
    void SetPlayerId(uint64_t id) { m_settings.networkId = id; }

    // Entry handlers: a slot-type entry ("Human" opens, "Closed" closes, "CPU" makes a computer
    // player) or a value entry of the difficulty, team, position or race lists.
    static void OnListBoxChange(InterfaceElement* entry);
    static void OnRaceChange(InterfaceElement* entry);
    static void OnReadyClicked(InterfaceElement* button);
    static void OnEmblemClicked(InterfaceElement* element);
    static void OnCPUEmblemClicked(InterfaceElement* element);

private:
    NewDropDownListBox* List(const char* name);
    // Empties the drop-down and fills it with entries (name, text, value) from the item template.
    void Fill(const char* list, const std::vector<std::tuple<std::string, std::wstring, int>>& entries,
              void (*handler)(InterfaceElement*));
    void SelectValue(const char* list, int value);
    void ApplyType();
    void ApplyVisibility();
    bool Multiplayer() const;

    GameSetup* m_owner;
    int m_slot;
    const InterfaceElement* m_itemTemplate;
    SlotStatus m_type = SS_Open;
    int32_t m_raceListType = kNoRaceList;
    unsigned int m_maxPositions = 8;
    bool m_visible = false;
    bool m_local = false;
    bool m_localControls = false;
    bool m_host = false;
    bool m_readyPressed = false;
    StagingArea::PlayerSettings m_settings;
    std::wstring m_name = L"No name";
    std::string m_emblem;
    std::string m_raceName;
    MD5Hash m_rulesHash;
    std::vector<int> m_raceIds;
    std::wstring m_unselectedRace;
    int m_race = -1;
    unsigned int m_team = 0;
    unsigned int m_position = 0;
    int m_difficulty = 0;
    std::wstring m_ping;
    Color_4b m_teamColour;
    Color_4b m_stripeColour;
};

}  // namespace UI
