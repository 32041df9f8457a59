// One of the six player slots of the game setup screen: a frame copied from the screen's slot
// template that shows and edits the slot's type (open, human, computer, closed), the player's name,
// race, team, start position, a computer's difficulty, colours, badge, ping and ready state, and
// turns those controls into the slot's staging record and back (the record is what peers exchange).
//
// Every item and emblem element of the frame carries the slot index as its custom value, so that the
// handlers find their slot again. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/Controls.h"

namespace UI {

class GameSetup;
class Graphic;

enum SlotStatus : uint32_t { SS_Open = 0, SS_Human = 1, SS_Computer = 2, SS_Closed = 3, SS_Other = 4 };

class PlayerSlotFrame : public NewFrame {
public:
    PlayerSlotFrame(InterfaceElement* slotTemplate, uint32_t slotCount, uint32_t slotIndex, TextListBoxItem* itemTemplate,
                    InterfaceElement* parent, const char* name, GameSetup* owner);
    ~PlayerSlotFrame() override;
    PlayerSlotFrame(const PlayerSlotFrame&) = delete;
    PlayerSlotFrame& operator=(const PlayerSlotFrame&) = delete;

    void Init();
    void SetMaxPlayers(uint32_t count);
    // The record from the controls (network id kept from the stored record).
    void FillPlayerSettings(StagingArea::PlayerSettings& settings);
    // Outside a network game the stored record follows the controls.
    void RefreshPlayerSettings() { FillPlayerSettings(m_settings); }
    void SetPlayerSlotType(SlotStatus type);
    void SetPlayerName(const std::wstring& name);
    void MakeOpen();
    void MakeHumanPlayer(const std::wstring& name, bool local);
    void MakeCPUPlayer();
    void MakeClosed();
    void SetPlayerSlotVisible(bool visible);
    void FillHostSettings(StagingArea::HostSettings& host);
    int GetPlayerPosition() const;
    // A local slot's changed record goes to the peers; an unchanged one is not sent again.
    void UpdateNetwork(StagingArea* staging);
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& settings, const std::wstring& name);
    void OnNetHostSettings(const StagingArea::HostSettings& host);
    void SetPlayerRace(uint32_t race);
    void SetPlayerTeam(uint32_t team);
    void SetPlayerPosition(uint32_t position);
    void SetPlayerDifficulty(uint32_t difficulty);
    void ResetPlayerSettings(uint32_t slot);
    void EnableHostButtons(bool on);
    void EnableLocalButtons(bool on);
    void DisableReadyButton();
    // Colours and badge from the profile: the player's own for a local human, the computer
    // player's of this slot for a computer (a missing badge file gives the default badge).
    void RefreshEmblem();
    // At most 9999 ms, shown as seconds with three decimals.
    void SetPing(uint32_t milliseconds);

    static void OnReadyClicked(InterfaceElement* button);
    static void OnListBoxChange(InterfaceElement* item);
    static void OnListSelect(InterfaceElement* list, int index);
    static void OnEmblemClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnCPUEmblemClicked(InterfaceElement* element, int x, int y, unsigned int buttons);

    uint32_t SlotIndex() const { return m_slotIndex; }
    SlotStatus SlotType() const { return m_slotType; }
    bool IsSlotVisible() const { return m_visible; }
    bool IsLocal() const { return m_local; }
    bool HasHostButtons() const { return m_hostButtons; }
    void SetLocal(bool local) { m_local = local; }
    void SetHostButtons(bool on) { m_hostButtons = on; }
    uint32_t MaxPlayers() const { return m_maxPlayers; }
    const StagingArea::PlayerSettings& GetPlayerSettings() const { return m_settings; }
    const std::wstring& PlayerName() const { return m_playerName; }
    const std::string& EmblemPath() const { return m_emblemPath; }
    NewDropDownListBox* SlotList() const { return m_slotList; }
    NewDropDownListBox* RaceList() const { return m_raceList; }
    NewDropDownListBox* TeamList() const { return m_teamList; }
    NewDropDownListBox* PositionList() const { return m_positionList; }
    NewDropDownListBox* DifficultyList() const { return m_difficultyList; }
    NewButton* ReadyButton() const { return m_readyButton; }
    // Colours of the local emblem frame and stripe picture (0xAABBGGRR, red lowest).
    uint32_t TeamColour() const { return m_teamColour; }
    uint32_t StripeColour() const { return m_stripeColour; }
    void SetColours(uint32_t team, uint32_t stripe);

private:
    void SetPlayerSlotTypeEntries(SlotStatus type);
    TextListBoxItem* MakeItem(const char* name, const std::wstring& text, uint32_t value);
    void Connect(ListBoxItem* item);
    static int SelectedValue(const NewDropDownListBox* list);

    NewDropDownListBox* m_slotList = nullptr;
    InterfaceElement* m_localInfo = nullptr;
    InterfaceElement* m_selectedName = nullptr;
    InterfaceElement* m_localEmblem = nullptr;
    InterfaceElement* m_localEmblemButton = nullptr;
    std::shared_ptr<Graphic> m_localBadge, m_localStripe;
    InterfaceElement* m_otherInfo = nullptr;
    InterfaceElement* m_otherEmblem = nullptr;
    InterfaceElement* m_otherEmblemButton = nullptr;
    std::shared_ptr<Graphic> m_otherBadge, m_otherStripe;
    NewDropDownListBox* m_raceList = nullptr;
    NewDropDownListBox* m_teamList = nullptr;
    NewDropDownListBox* m_positionList = nullptr;
    NewDropDownListBox* m_difficultyList = nullptr;
    // The slot-type entries and the difficulty list's extra entries; owned while out of a list.
    std::unique_ptr<TextListBoxItem> m_openItem, m_cpuItem, m_closedItem, m_difficultyHuman, m_difficultyClosed;
    InterfaceElement* m_pingLabel = nullptr;
    NewButton* m_readyButton = nullptr;
    TextListBoxItem* m_itemTemplate = nullptr;
    uint32_t m_slotIndex = 0;
    SlotStatus m_slotType = SS_Open;
    uint32_t m_maxPlayers = 0;
    bool m_visible = false;
    bool m_local = false;
    bool m_hostButtons = false;
    StagingArea::PlayerSettings m_settings;
    std::wstring m_playerName = L"No name";
    std::string m_emblemPath;
    GameSetup* m_owner = nullptr;
    uint32_t m_teamColour = 0xFFFFFFFFu;
    uint32_t m_stripeColour = 0xFFFFFFFFu;
    bool m_settingType = false;
};

}  // namespace UI
