// The game setup screen, "GameSetup": every skirmish and multiplayer game is put together here, the
// game rules, the level, the rules' options and six player slots. In a skirmish (screen type 0)
// the local player hosts, the screen fills the game settings itself and asks the application to
// start the game; in a multiplayer game (type 1) a staging area over the session carries the host's
// record and every slot's record between the peers, and every peer fills the settings from the same
// records when the host starts.
//
// The screen file gives the layout and the templates the code copies (list items, option frames, the
// slot frame); the code gives the behaviour. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Menus/PlayerSlotFrame.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/NewUIScreen.h"

struct LevelDesc;

namespace Net {
class Session;
}

namespace UI {

class NewDropDownListBox;
class TextListBoxItem;

class GameSetup : public NewUIScreen, public StagingArea::ICallbacks {
public:
    static constexpr const char* NAME = "GameSetup";
    static constexpr int kSlots = 6;
    // More option drop-downs than this show the more-options button.
    static constexpr size_t kShownOptions = 7;

    explicit GameSetup(const char* name);
    ~GameSetup() override;

    // Before activation from the main menu or the statistics screen.
    void InitializeSkirmish();
    // A joined or hosted session: the screen takes it over through a staging area.
    void InitializeMultiplayer(Net::Session* session, unsigned long long lobbyId);
    void Initialize();
    void SetPreviousScreen(const std::string& name) { m_previousScreen = name; }
    int GetScreenType() const { return m_screenType; }
    void SetMultiplayerType(int type) { m_multiplayerType = type; }
    int GetMultiplayerType() const { return m_multiplayerType; }

    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnActivate(bool active) override;
    void OnFocus(bool) override {}
    void Update(unsigned int elapsedMs) override;

    void FillGameTypeOptions();
    void AddGameRules(NewDropDownListBox* list, const MD5Hash& rules);
    void OnGameTypeSelect(int index);
    void ClearGameOptions();
    void LoadGameOptions();
    void EnableGameOptions(bool on);
    void ScrollOptionsUp();
    void Presets();
    void FillLevelListBox();
    void OnMapSelect(int index);
    void SetLevel(const LevelDesc& level);
    void ResizeMaxPlayers(uint32_t count);
    void InitializePlayersFrame();
    void UpdatePositions();
    bool UpdateStartButton(bool network);
    void FillHostSettings(StagingArea::HostSettings& settings);
    void GameSetupStoreOptionsInProfile();
    void ApplyGameSettings();
    void StartGame();
    void UpdateMapName(const char* levelName);
    void EnableChatFrame(bool show);
    void OnHostReady(bool ready);

    // The name of a computer player of this slot, from "fStringCPU" (at most 31 characters).
    std::wstring CPUName(uint32_t slot) const;
    PlayerSlotFrame* Slot(int index) const { return index >= 0 && index < kSlots ? m_slots[index] : nullptr; }
    uint32_t MaxPlayers() const { return m_maxPlayers; }
    const MD5Hash& LevelHash() const { return m_levelHash; }
    const MD5Hash& RulesHash() const { return m_rulesHash; }
    const StagingArea::HostSettings& HostSettings() const { return m_hostSettings; }
    StagingArea* Staging() const { return m_staging.get(); }
    NewDropDownListBox* MapList() const { return m_mapList; }
    NewDropDownListBox* RulesList() const { return m_rulesList; }
    const std::vector<NewDropDownListBox*>& OptionLists() const { return m_optionLists; }
    InterfaceElement* OptionsFrame() const { return m_optionsFrame; }
    InterfaceElement* StartButton() const { return m_startButton; }
    InterfaceElement* MoreOptionsButton() const { return m_moreOptionsButton; }
    int SelectedGameType() const { return m_selectedGameType; }
    bool BackRequested() const { return m_backRequested; }
    bool IsHost() const { return m_isHost; }

    static GameSetup* Find();
    static void OnGameTypeSelectHandler(InterfaceElement* list, int index);
    static void OnMapSelectHandler(InterfaceElement* list, int index);
    static void OnPresetsClicked(InterfaceElement* button);
    static void OnMoreOptionsClicked(InterfaceElement* button);
    static void OnBackClicked(InterfaceElement* button);
    static void OnStartGameClicked(InterfaceElement* button);
    static void OnGameInfoClicked(InterfaceElement* button);
    static void OnLoadGameClicked(InterfaceElement* button);
    static void OnLoadRecordedGameClicked(InterfaceElement* button);
    static void OnSendClicked(InterfaceElement* button);

    // The staging area's callbacks.
    void OnNetCreateHost(StagingArea::HostSettings& host) override;
    bool OnNetCreatePlayer(StagingArea::PlayerSettings& player) override;
    void OnNetDestroyPlayer(int slot) override;
    void OnNetPlayerSettings(const StagingArea::PlayerSettings& player, const wchar_t* name, bool isLocal,
                             bool isHost) override;
    void OnNetHostSettings(const StagingArea::HostSettings& host) override;
    void OnNetStartGame() override;
    void OnNetChat(int slot, const wchar_t* text) override;
    void OnNetHostMigration() override;

    // A client's mirror of the host's rules, options and level, on every host record.
    void UpdateClientHostSettings(const StagingArea::HostSettings& host);

private:
    TextListBoxItem* NewItem(const std::string& name, const std::wstring& text);
    // The selected map item's level; null without one.
    LevelDesc* SelectedLevel() const;
    void PutGameTypeFrameBack();
    std::wstring Format(const char* key, const std::wstring& format, std::initializer_list<double> numbers,
                        std::initializer_list<const wchar_t*> texts, size_t room) const;

    std::wstring m_cpuNameFormat;
    NewDropDownListBox* m_mapList = nullptr;
    InterfaceElement* m_skirmishFrame = nullptr;
    InterfaceElement* m_optionFrameTemplate = nullptr;
    TextListBoxItem* m_itemTemplate = nullptr;
    InterfaceElement* m_title = nullptr;
    InterfaceElement* m_subtitle = nullptr;
    InterfaceElement* m_ipAddress = nullptr;
    InterfaceElement* m_ping = nullptr;
    InterfaceElement* m_ok = nullptr;
    InterfaceElement* m_chatRoot = nullptr;
    InterfaceElement* m_optionsFrame = nullptr;
    InterfaceElement* m_playerSlotsFrame = nullptr;
    InterfaceElement* m_slotTemplate = nullptr;
    PlayerSlotFrame* m_slots[kSlots] = {};
    int32_t m_slotPositions[kSlots] = {0, 1, 2, 3, 4, 5};
    InterfaceElement* m_suppressButton = nullptr;
    InterfaceElement* m_startButton = nullptr;
    InterfaceElement* m_backButton = nullptr;
    InterfaceElement* m_gameTypeFrame = nullptr;
    bool m_gameTypeFrameOwned = false;
    NewDropDownListBox* m_rulesList = nullptr;
    InterfaceElement* m_presetsButton = nullptr;
    InterfaceElement* m_loadGameButton = nullptr;
    InterfaceElement* m_loadRecordedGameButton = nullptr;
    InterfaceElement* m_moreOptionsButton = nullptr;
    std::vector<NewDropDownListBox*> m_optionLists;
    std::wstring m_titleSkirmish, m_titleMultiplayer, m_subtitleSkirmish, m_levelString;
    std::wstring m_showLobbyPlayersText, m_hideLobbyPlayersText, m_labelLobbyChat;
    std::string m_defaultThumbnail;
    int m_subtitleJoinId = 0, m_subtitleHostId = 0;
    int m_posSkirmish[2] = {}, m_posMultiplayer[2] = {};
    int m_multiplayerType = 0;
    int m_selectedGameType = -1;
    std::string m_previousScreen;
    bool m_gameStarted = false;
    int m_screenType = 0;
    bool m_isHost = true;
    bool m_announcePending = false;
    MD5Hash m_levelHash;
    uint32_t m_maxPlayers = 0;
    int m_announcedOpenCount = -1;
    std::unique_ptr<StagingArea> m_staging;
    StagingArea::HostSettings m_hostSettings;
    MD5Hash m_rulesHash;
    bool m_backRequested = false;
};

// Orders the map list's items by their text.
bool LevelSortPred(const InterfaceElement* a, const InterfaceElement* b);

}  // namespace UI
