// The game setup screen, "GameSetup": a game against computer players (skirmish) or a multiplayer
// match is put together here: the rules, their options, the level and eight player slots. In
// skirmish the result goes straight into the game settings and the game is requested; in
// multiplayer the screen sits on a staging area that owns the session: the host edits everything,
// each peer only its own slot, and the start runs through the staging area's handshake.
//
// The screen file supplies the layout and the templates the code clones (level and option entries,
// option rows, the slot row); the code supplies the behaviour. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Menus/PlayerSlotFrame.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/NewUIScreen.h"

struct LevelDesc;

namespace Net {
class Session;
}

namespace UI {

class ChatUI;
class ListBoxItem;
class NewDropDownListBox;

class GameSetup : public NewUIScreen, public StagingArea::ICallbacks, public LobbyEventIgnore {
public:
    static constexpr const char* NAME = "GameSetup";
    static constexpr int kSlots = 8;

    explicit GameSetup(const char* name);
    ~GameSetup() override;

    void Update(unsigned int elapsedMs) override;
    void OnActivate(bool activate) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // Before activation from the main menu: a skirmish hosted here.
    void InitializeSkirmish();
    // Once a session exists (hosted or joined): the staging area takes it over.
    void InitializeMultiplayer(std::unique_ptr<Net::Session> session, unsigned long long lobbyId);
    int GetScreenType() const { return m_screenType; }
    bool IsHost() const { return m_host; }
    void SetConnectionType(int type) { m_connectionType = type; }
    int GetConnectionType() const { return m_connectionType; }

    void Initialize();
    void FillGameTypeOptions();
    // A rules entry chosen (skirmish only): a different entry loads those rules and rebuilds the
    // option rows, the level list and every slot's race list.
    void OnGameTypeSelect(int index);
    void LoadGameOptions();
    void ClearGameOptions();
    void FillLevelListBox();
    // A level entry chosen by its position in the level drop-down.
    void OnMapSelect(int entry);
    void SetLevel(const LevelDesc& level);
    void MovePlayer(int from, int to);
    void ResizeMaxPlayers(unsigned int count);
    void UpdatePositions();
    void OnHostReady(bool ready);
    void EnableGameOptions(bool on);
    void OnPresets();
    // The start button's work: skirmish fills the settings and requests the game; multiplayer
    // asks the staging area to start.
    void StartGame();
    void ApplyGameSettings();
    void GameSetupStoreOptionsInProfile();
    void InitializePlayersFrame();
    void FillHostSettings(StagingArea::HostSettings& settings);
    // Whether the start button is enabled after this pass (`network`: the multiplayer rule).
    bool UpdateStartButton(bool network);
    void LeaveRequest(uint8_t reason);

    // The name of a computer player of this slot ("fStringCPU").
    std::wstring CPUName(int slot) const;
    PlayerSlotFrame* Slot(int index) const { return index >= 0 && index < kSlots ? m_slots[index] : nullptr; }
    unsigned int PlayerCount() const { return m_playerCount; }
    const MD5Hash& LevelHash() const { return m_levelHash; }
    const MD5Hash& RulesHash() const { return m_rulesHash; }
    const StagingArea::HostSettings& HostSettingsCopy() const { return m_hostSettings; }
    StagingArea* Staging() const { return m_staging.get(); }
    NewDropDownListBox* LevelList() const { return m_levelList; }
    NewDropDownListBox* RulesList() const { return m_rulesList; }
    const std::vector<NewDropDownListBox*>& OptionLists() const { return m_optionLists; }
    // The level of a level entry; null when the entry or its catalogue index no longer resolves.
    LevelDesc* LevelOfEntry(int entry) const;
    bool StartEnabled() const { return m_startEnabled; }
    bool LeaveRequested() const { return m_leaveRequest; }

    // The loaded screen of this class, or null.
    static GameSetup* Find();

    static void OnGameTypeSelectHandler(InterfaceElement* entry);
    static void OnMapSelectHandler(InterfaceElement* entry);
    static void OnOptionSelectHandler(InterfaceElement* entry);
    static void OnGameInfoClicked(InterfaceElement* element);
    // The chat input's accept and the send button: the typed line to the player of the slot the
    // input addresses (its destination index, when that is a slot's), else to everybody.
    static void OnSendClicked(InterfaceElement* element);
    // The slot a line typed as "/name>" addresses (-1: everybody); the input's destination names
    // are the human slots' player names, in slot order, refreshed every frame of a network setup.
    int ChatDestinationSlot() const;
    void UpdateChatDestinations();
    // Lines carried over from the lobby screen's chat, shown without sender.
    void AddChatMessages(const std::vector<std::wstring>& lines);
    ChatUI* Chat() const { return m_chat.get(); }
    // Where the chat's message list lies in pixels and the texts of the players toggle, taken after
    // loading.
    struct ChatStateData {
        int x = 0, y = 0, width = 0, height = 0;
        std::wstring hideLobbyPlayersText;
        std::wstring showLobbyPlayersText;
    };
    void FillChatStateData();
    const ChatStateData& ChatState() const { return m_chatState; }
    // The chat panel's lines as they were when the screen was last left.
    const std::vector<std::wstring>& SavedChatMessages() const { return m_savedChat; }
    static void OnLoadGameClicked(InterfaceElement* element);
    static void OnLoadRecordedGameClicked(InterfaceElement* element);
    static void OnPresetsClicked(InterfaceElement* element);
    static void OnBackClicked(InterfaceElement* element);
    static void OnStartGameClicked(InterfaceElement* element);

    // The staging area's callbacks.
    void OnNetCreateHost(StagingArea::HostSettings& settings) override;
    bool OnNetCreatePlayer(StagingArea::PlayerSettings& settings) override;
    void OnNetDestroyPlayer(int slot) override;
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& settings, const wchar_t* name, bool isLocal,
                             bool isHost) override;
    void OnNetHostSettings(const StagingArea::HostSettings& settings) override;
    void OnNetStartGame() override;
    void OnNetChat(int slot, unsigned long long sender, const wchar_t* text) override;
    void OnNetHostMigration(SessionDisconnectReason reason) override;
    // Also the lobby's: the local player was dropped (leave with reason 2).
    void OnLocalPlayerDropped() override;

    // The lobby's events while the setup is its receiver: members and chat lines go to the chat
    // panel (and a chat line also to the front-end chat screen while it is loaded).
    void OnLobbyPlayerConnect(const wchar_t* name, bool alreadyPresent) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyChat(LobbyChatType type, unsigned long long lobby, unsigned long long sender, const wchar_t* from,
                     const wchar_t* text) override;
    // The lobby's back-end goes; an error box with the reason leads back to "ConnectionType".
    void OnLobbyDisconnected(const wchar_t* text) override;
    static void OnErrorClicked(InterfaceElement* element);

    // A peer takes the host's rules and level; false (and a leave request) for unknown rules.
    bool UpdateClientHostSettings(const StagingArea::HostSettings& settings);
    // The host publishes the game in the lobby and limits the session to its open slots.
    void UpdateLobbySession();
    // "map", "numplayers", "maxplayers", "version", "opt_<choice>", "gamemode".
    LobbySessionDesc LobbyParameters() const;
    // The subtitle: a peer given the level's file name shows the join format with the session's
    // name and the level's; otherwise the selected level entry's text goes into the host's format
    // (a peer's subtitle is then empty) or the skirmish format.
    void UpdateMapName(const std::wstring& levelFile);
    // The session's name: its own description's, else the lobby's "name" for it.
    std::wstring SessionName() const;

    // Services for the chat panel and the front-end chat screen.
    bool IsSteamSession() const;
    void SendChatMessage(unsigned long long id, const wchar_t* text);
    unsigned long long GetLocalPlayerID() const;
    std::wstring GetPlayerName(unsigned long long id) const;
    void RefreshPlayers(unsigned long long lobbyId);

private:
    ListBoxItem* NewEntry(const char* name, const std::wstring& text);
    void SetText(const char* element, const std::wstring& text);
    void ShowElement(const char* element, bool show);
    void EnableElement(const char* element, bool on);
    void CreateSlots();
    // The level's thumbnail, or the default one when it has none or it does not load.
    void ShowThumbnail(const std::string& path);
    // Removes this screen as the lobby's receiver (when it is).
    void StopLobbyEvents();

    int m_screenType = 0;
    bool m_host = true;
    bool m_announceSession = false;
    int m_connectionType = 0;
    std::unique_ptr<ChatUI> m_chat;
    std::unique_ptr<StagingArea> m_staging;
    unsigned long long m_lobbyId = 0;
    PlayerSlotFrame* m_slots[kSlots] = {};
    unsigned int m_playerCount = 2;
    unsigned int m_positions[kSlots] = {0, 1, 2, 3, 4, 5, 6, 7};
    StagingArea::HostSettings m_hostSettings;
    MD5Hash m_levelHash;
    MD5Hash m_rulesHash;
    int m_gameType = -1;
    int m_lastLevel = -1;
    bool m_leaveRequest = false;
    uint8_t m_leaveReason = 0;
    std::vector<int> m_movedSlots;
    bool m_gameStarted = false;
    bool m_startEnabled = false;
    // The level entry a pending question about cutting slots is for.
    int m_pendingLevel = -1;
    std::vector<NewDropDownListBox*> m_optionLists;
    int m_openSlots = -1;
    // The slot of each destination name of the chat input, in the input's order.
    std::vector<int> m_chatSlots;
    std::vector<std::wstring> m_savedChat;
    ChatStateData m_chatState;
    std::wstring m_hideLobbyPlayersText, m_showLobbyPlayersText;

    // Templates and named elements.
    InterfaceElement* m_itemTemplate = nullptr;
    InterfaceElement* m_optionTemplate = nullptr;
    InterfaceElement* m_slotTemplate = nullptr;
    InterfaceElement* m_slotParent = nullptr;
    InterfaceElement* m_gameTypeFrame = nullptr;
    InterfaceElement* m_optionFrame = nullptr;
    InterfaceElement* m_gameTypeRow = nullptr;
    bool m_gameTypeRowOwned = false;
    NewDropDownListBox* m_levelList = nullptr;
    NewDropDownListBox* m_rulesList = nullptr;

    // Texts of the screen file.
    std::wstring m_titleSkirmish, m_titleMultiplayer, m_subtitleSkirmish, m_fStringCPU, m_levelString;
    std::string m_defaultThumbnail;
    std::string m_subtitleJoinId, m_subtitleHostId;
    int m_posSkirmish[2] = {};
    int m_posMultiplayer[2] = {};
};

}  // namespace UI
