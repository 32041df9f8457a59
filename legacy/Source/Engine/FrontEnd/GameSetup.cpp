#include "Source/Engine/FrontEnd/GameSetup.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/MessageUtil.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/DestinationTextInput.h"
#include "Source/UserInterface/FormatLocalised.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

constexpr const char* kScreenFile = "GameSetup.lua";
// The map item of a level not installed here, and the notice that the host left.
constexpr int32_t kUnknownLevelText = 1207;
constexpr int32_t kHostLeftText = 1208;

PlayerProfile* SetupCurrentProfile()
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

std::wstring SetupLocalised(LuaConfig& config, const char* key)
{
    std::string id;
    if (!config.GetString(key, id))
        return L"";
    std::vector<wchar_t> text(2049, L'\0');
    Localizer::ConvertLocIDToLocalized(id.c_str(), text.data(), 2048);
    return text.data();
}

void SetupSetLabel(InterfaceElement* element, const std::wstring& text)
{
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text.c_str(), false);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text.c_str(), false);
}

void SetupShow(InterfaceElement* element, bool visible)
{
    if (element != nullptr)
        element->SetVisible(visible);
}

void SetupConnectClick(InterfaceElement* element, void (*handler)(InterfaceElement*))
{
    auto* button = dynamic_cast<NewButton*>(element);
    if (button != nullptr &&
        std::find(button->m_buttonClickedCallbacks.begin(), button->m_buttonClickedCallbacks.end(), handler) ==
            button->m_buttonClickedCallbacks.end())
        button->m_buttonClickedCallbacks.push_back(handler);
}

void SetupConnectSelect(NewDropDownListBox* list, void (*handler)(InterfaceElement*, int))
{
    NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
    if (box != nullptr && !box->m_itemSelectedSignal.Contains(handler))
        box->m_itemSelectedSignal.Connect(handler);
}

ListBoxItem* SetupSelectedItem(const NewDropDownListBox* list)
{
    const NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
    return box != nullptr ? box->GetListBoxItem(box->GetSelectedIndex()) : nullptr;
}

GameSetup* SetupOf(InterfaceElement* element)
{
    return element != nullptr ? dynamic_cast<GameSetup*>(element->GetScreen()) : nullptr;
}

// The visible choices in option order, each with its option index; the walk that matches the
// option drop-downs to options ends with the last drop-down.
std::vector<std::pair<const GameOptions::Choice*, uint32_t>> SetupVisibleChoices()
{
    std::vector<std::pair<const GameOptions::Choice*, uint32_t>> out;
    if (GameOptions::i() == nullptr)
        return out;
    const auto& choices = GameOptions::i()->choices();
    for (uint32_t i = 0; i < choices.size(); ++i)
        if (choices[i].IsVisible())
            out.emplace_back(&choices[i], i);
    return out;
}

// A host outside a Steam lobby shows where peers reach it: its first local address. A session
// without one leaves the label hidden.
void SetupShowHostAddress(InterfaceElement* label, Net::Session* session)
{
    if (label == nullptr || session == nullptr)
        return;
    std::wstring url;
    uint16_t port = 0;
    session->GetHostAddress().GetURL(url, port);
    if (url.empty())
        return;
    SetupSetLabel(label, url);
    label->SetVisible(true);
}

// The error box with its accept button and text (style 3), accepted through `onAccept` alone.
void SetupShowError(const std::wstring& text, ErrorMessage::Handler onAccept)
{
    if (auto* error = dynamic_cast<ErrorMessage*>(FindOrLoadScreen("ErrorMessage", "ErrorMessage"))) {
        error->DisconnectSlots();
        error->ConnectOnAccept(onAccept);
    }
    ErrorMessage::Show(text.c_str(), ErrorMessage::BTN_Accept | ErrorMessage::BTN_Text, nullptr);
}

// A slot type of the host's record: a byte no type has reads as closed.
uint8_t SetupSlotType(uint8_t type) { return type <= SS_Closed ? type : static_cast<uint8_t>(SS_Closed); }

// The text of a localisation id, cut to `room` characters.
std::wstring SetupLocalisedId(int id, size_t room) { return Localizer::GetString(id).substr(0, room); }

// A level's name as its map item shows it: the level's own description, else its localised name.
std::wstring SetupLevelDisplay(const LevelDesc& level)
{
    wchar_t display[LevelDesc::kTextSize + 1] = {};
    std::wcsncpy(display, level.description, LevelDesc::kTextSize);
    if (display[0] == L'\0')
        Localizer::String2LocString(display, LevelDesc::kTextSize, level.name);
    return display;
}

std::string SetupRulesName(const MD5Hash& rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    return description != nullptr ? description->name : std::string();
}

}  // namespace

bool LevelSortPred(const InterfaceElement* a, const InterfaceElement* b)
{
    const auto* x = dynamic_cast<const TextButton*>(a);
    const auto* y = dynamic_cast<const TextButton*>(b);
    if (x == nullptr || y == nullptr)
        return x != nullptr;
    return std::wcscmp(x->Text().GetText().c_str(), y->Text().GetText().c_str()) < 0;
}

GameSetup::GameSetup(const char* name) : NewUIScreen(name), m_chat(std::make_unique<ChatUI>()) {}

GameSetup::~GameSetup()
{
    if (Lobby* lobby = ApplicationLobby())
        if (lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
    if (m_gameTypeFrameOwned)
        delete m_gameTypeFrame;
}

GameSetup* GameSetup::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(NAME, false)) : nullptr;
}

std::wstring GameSetup::Format(const char* key, const std::wstring& format, std::initializer_list<double> numbers,
                               std::initializer_list<const wchar_t*> texts, size_t room) const
{
    std::vector<luasubtitle::FormatArg> args;
    for (double number : numbers)
        args.push_back({luasubtitle::FormatArg::Number, nullptr, nullptr, number});
    for (const wchar_t* text : texts)
        args.push_back({luasubtitle::FormatArg::Wide, nullptr, text, 0.0});
    return luasubtitle::FormatScreenText(kScreenFile, key, format, args.data(), static_cast<uint32_t>(args.size()), room);
}

std::wstring GameSetup::CPUName(uint32_t slot) const
{
    return Format("fStringCPU", m_cpuNameFormat, {static_cast<double>(slot)}, {}, 31);
}

// ---- Entry ---------------------------------------------------------------------------------------

void GameSetup::InitializeSkirmish()
{
    m_screenType = 0;
    m_isHost = true;
    m_announcePending = false;
    m_backRequested = false;
    m_announcedOpenCount = -1;
    SetupShow(m_ipAddress, false);
    Initialize();
}

void GameSetup::InitializeMultiplayer(Net::Session* session, unsigned long long)
{
    m_screenType = 1;
    m_isHost = session != nullptr && session->IsHost();
    m_announcePending = m_isHost;
    m_backRequested = false;
    SetupShow(m_ipAddress, false);
    if (m_isHost && m_multiplayerType != 1)
        SetupShowHostAddress(m_ipAddress, session);
    // The lobby id travels with the lobby screens' announcements, which come with them.
    m_staging = std::make_unique<StagingArea>(session, this);
    Initialize();
}

void GameSetup::Initialize()
{
    m_hostSettings = StagingArea::HostSettings();
    for (uint32_t i = 0; i < kSlots; ++i)
        if (m_slots[i] != nullptr)
            m_slots[i]->ResetPlayerSettings(i);
    m_selectedGameType = -1;

    const bool multiplayer = m_screenType == 1;
    EnableChatFrame(multiplayer);
    SetupShow(m_ping, multiplayer);
    SetupShow(m_ok, multiplayer);
    SetupShow(m_suppressButton, multiplayer && m_multiplayerType == 1);
    SetupShow(FindNamedElement("txtLblTYPESUPPRESSOPTION"), multiplayer && m_multiplayerType == 1);
    SetupShow(m_loadGameButton, !multiplayer);
    SetupShow(m_loadRecordedGameButton, CmdLine::Exist("enablerecord"));
    SetupShow(m_presetsButton, m_isHost);

    ClearGameOptions();
    if (multiplayer) {
        SetupSetLabel(m_title, m_titleMultiplayer);
        std::wstring sessionName;
        Net::SessionDescription description;
        if (m_staging != nullptr && m_staging->session() != nullptr && m_staging->session()->GetDescription(description))
            sessionName = description.sessionName;
        std::vector<wchar_t> format(4097, L'\0');
        Localizer::ConvertLocIDToLocalized(m_isHost ? m_subtitleHostId : m_subtitleJoinId, format.data(), 4096);
        SetupSetLabel(m_subtitle, Format(m_isHost ? "subtitleMultiplayerHostID" : "subtitleMultiplayerJoinID", format.data(),
                                    {}, {sessionName.c_str(), L""}, 4096));
        EnableGameOptions(false);
    } else {
        SetupSetLabel(m_title, m_titleSkirmish);
        SetupSetLabel(m_subtitle, m_subtitleSkirmish);
        EnableGameOptions(true);
    }
    if (m_isHost)
        InitializePlayersFrame();

    if (m_mapList != nullptr)
        m_mapList->ClearListBox();
    PutGameTypeFrameBack();
    FillGameTypeOptions();
    SetupShow(m_startButton, m_isHost);
    if (m_startButton != nullptr)
        m_startButton->SetEnabled(true);

    m_rulesHash = MD5Hash();
    if (multiplayer && !m_isHost) {
        TextListBoxItem* item = NewItem("", SetupLocalisedId(kUnknownLevelText, 1023));
        item->m_customData = 0;
        if (m_mapList != nullptr)
            m_mapList->InsertListBoxItem(item, true);
        else
            delete item;
        m_levelHash = MD5Hash();
    } else if (multiplayer) {
        FillLevelListBox();
        if (GameOptions::i() != nullptr)
            m_rulesHash = GameOptions::i()->GetRules();
        LoadGameOptions();
    }
    NewListBox* box = m_mapList != nullptr ? m_mapList->ListBox() : nullptr;
    if (box != nullptr && (box->GetSelectedIndex() < 0 || box->GetSelectedIndex() >= box->GetItemCount()))
        m_mapList->SelectItem(0);
}

// ---- Screen file ---------------------------------------------------------------------------------

void GameSetup::OnPreLoadFile(LuaConfig& config) { config.SetNumber("LM_Disconnected", 1); }

void GameSetup::OnLoad(LuaConfig& config)
{
    m_titleSkirmish = SetupLocalised(config, "titleSkirmish");
    m_titleMultiplayer = SetupLocalised(config, "titleMultiplayer");
    m_subtitleSkirmish = VRK::Game::GetFixedWideFormat(SetupLocalised(config, "subtitleSkirmish"));
    m_cpuNameFormat = SetupLocalised(config, "fStringCPU");
    m_levelString = VRK::Game::GetFixedWideFormat(SetupLocalised(config, "levelString"));
    m_showLobbyPlayersText = SetupLocalised(config, "showLobbyPlayersText");
    m_hideLobbyPlayersText = SetupLocalised(config, "hideLobbyPlayersText");
    m_labelLobbyChat = SetupLocalised(config, "labelLobbyChat");
    std::vector<int> pair;
    if (config.GetIntArray("posSkirmish", pair) && pair.size() >= 2)
        m_posSkirmish[0] = pair[0], m_posSkirmish[1] = pair[1];
    pair.clear();
    if (config.GetIntArray("posMultiplayer", pair) && pair.size() >= 2)
        m_posMultiplayer[0] = pair[0], m_posMultiplayer[1] = pair[1];
    config.GetString("defaultThumbnail", m_defaultThumbnail);
    config.GetInt("subtitleMultiplayerJoinID", m_subtitleJoinId, 0);
    config.GetInt("subtitleMultiplayerHostID", m_subtitleHostId, 0);
    const char* formatKeys[] = {"sayFormatID", "whisperFormatID", "whisperEchoFormatID", "playerJoinedFormatID",
                                "playerLeftFormatID"};
    int formats[5];
    for (int i = 0; i < 5; ++i)
        config.GetInt(formatKeys[i], formats[i], static_cast<int>(ChatUI::kNoFormat));
    m_chat->SetChatFormats(static_cast<unsigned long>(formats[0]), static_cast<unsigned long>(formats[1]),
                           static_cast<unsigned long>(formats[2]), static_cast<unsigned long>(formats[3]),
                           static_cast<unsigned long>(formats[4]));
    MessageUtil::LoadMessages(config, "ErrorMessages", m_errorMessages, 1);
}

void GameSetup::OnPostLoad()
{
    m_mapList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("ddLstChooseMap"));
    m_skirmishFrame = FindNamedElement("frmSkirmish");
    m_optionFrameTemplate = FindNamedElement("frmOptionToClone");
    m_itemTemplate = dynamic_cast<TextListBoxItem*>(FindNamedElement("listBoxItemToClone"));
    m_title = FindNamedElement("txtLblTITLE");
    m_subtitle = FindNamedElement("txtLblSUBTITLE");
    m_ipAddress = FindNamedElement("txtLblIPADDRESS");
    m_ping = FindNamedElement("txtLblPING");
    m_ok = FindNamedElement("txtLblOK");
    m_chatRoot = FindNamedElement("frmRootChatBox");
    m_optionsFrame = FindNamedElement("frmOptFrame");
    m_playerSlotsFrame = FindNamedElement("frmPlayerSlots");
    m_slotTemplate = FindNamedElement("frmplr1frm");
    m_collapseButton = FindNamedElement("txtBtnCollapsePlayers");
    m_lobbyChatButton = FindNamedElement("txtBtnLOBBYCHAT");
    m_whisperButton = FindNamedElement("btnWhisper");
    m_whisperToListButton = FindNamedElement("btnWhisperToList");
    m_toAllButton = FindNamedElement("btnToAll");
    m_suppressButton = FindNamedElement("btnSuppress");
    m_lobbyPlayers = FindNamedElement("lstBoxLobbyPlayers");
    m_chatList = FindNamedElement("lstBoxChat");
    m_lobbyChatLabel = FindNamedElement("txtLblLOBBYCHAT");
    m_startButton = FindNamedElement("txtBtnSTARTGAME");
    m_backButton = FindNamedElement("txtBtnBACK");
    m_presetsButton = FindNamedElement("txtBtnOPTIONPRESETS");
    m_loadGameButton = FindNamedElement("txtBtnLOADGAME");
    m_loadRecordedGameButton = FindNamedElement("txtBtnLOADRECORDEDGAME");
    m_moreOptionsButton = FindNamedElement("txtBtnMOREOPTIONS");

    if (InterfaceElement* gameType = FindNamedElement("frmGameTypeToClone")) {
        m_gameTypeFrame = gameType->clone();
        m_gameTypeFrame->SetName("frmGameType");
        m_gameTypeFrame->SetVisible(true);
        m_gameTypeFrameOwned = true;
        m_rulesList = dynamic_cast<NewDropDownListBox*>(m_gameTypeFrame->FindNamedElement("ddLstOptionChoices"));
        SetupConnectSelect(m_rulesList, &OnGameTypeSelectHandler);
        SetupConnectClick(m_gameTypeFrame->FindNamedElement("btnGameInfo"), &OnGameInfoClicked);
    }
    SetupConnectClick(m_loadGameButton, &OnLoadGameClicked);
    SetupConnectClick(m_loadRecordedGameButton, &OnLoadRecordedGameClicked);
    SetupConnectClick(m_moreOptionsButton, &OnMoreOptionsClicked);
    SetupConnectClick(m_presetsButton, &OnPresetsClicked);
    auto* input = dynamic_cast<DestinationTextInput*>(FindNamedElement("txtInputChat"));
    if (input != nullptr)
        input->ConnectOnAccept(&OnSendClicked);
    SetupConnectClick(FindNamedElement("txtBtnSEND"), &OnSendClicked);
    SetupConnectClick(m_backButton, &OnBackClicked);
    SetupConnectClick(m_collapseButton, &OnCollapsePlayersClicked);
    if (m_collapseButton != nullptr)
        m_collapseButton->m_customData = CS_LobbyWithPlayers;
    SetupConnectClick(m_lobbyChatButton, &OnLobbyChatClicked);
    SetupConnectClick(m_startButton, &OnStartGameClicked);
    SetupConnectSelect(m_mapList, &OnMapSelectHandler);

    m_chat->SetFrameRoot(m_chatRoot);
    m_chat->SetListMessages(dynamic_cast<NewListBox*>(m_chatList), true);
    m_chat->SetListMessagesTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxChatTemplate")));
    m_chat->SetListPlayers(dynamic_cast<NewListBox*>(m_lobbyPlayers));
    m_chat->SetListPlayersTemplate(dynamic_cast<ListBoxItem*>(FindNamedElement("lstBoxLobbyPlayersTemplate")));
    m_chat->SetInputChat(input, false);
    m_chat->SetButtonSend(dynamic_cast<NewButton*>(FindNamedElement("txtBtnSEND")));
    m_chat->SetButtonWhisper(dynamic_cast<NewButton*>(m_whisperButton));
    m_chat->SetButtonWhisperToList(dynamic_cast<NewButton*>(m_whisperToListButton));
    m_chat->SetButtonBroadcast(dynamic_cast<NewButton*>(m_toAllButton));
    m_chat->SetButtonSuppress(dynamic_cast<NewButton*>(m_suppressButton));

    for (uint32_t i = 0; i < kSlots; ++i) {
        const std::string name = "playerSlot" + std::to_string(i);
        m_slots[i] = new PlayerSlotFrame(m_slotTemplate, kSlots, i, m_itemTemplate, nullptr, name.c_str(), this);
        m_slots[i]->SetVisible(true);
        if (m_playerSlotsFrame != nullptr)
            m_playerSlotsFrame->AddChildR(m_slots[i]);
        m_slots[i]->SetParentNewUIScreen(this);
    }
    FillChatStateData();
    FillLevelListBox();
}

// ---- Rules, options and levels -------------------------------------------------------------------

TextListBoxItem* GameSetup::NewItem(const std::string& name, const std::wstring& text)
{
    auto* item = m_itemTemplate != nullptr ? static_cast<TextListBoxItem*>(m_itemTemplate->clone())
                                           : new TextListBoxItem(name.c_str(), text.c_str());
    item->SetName(name.c_str());
    item->SetText(text.c_str(), false);
    item->SetEnabled(true);
    item->SetVisible(true);
    return item;
}

void GameSetup::PutGameTypeFrameBack()
{
    if (m_gameTypeFrame == nullptr || m_optionsFrame == nullptr || !m_gameTypeFrameOwned)
        return;
    m_optionsFrame->AddChildR(m_gameTypeFrame);
    m_gameTypeFrame->SetParentNewUIScreen(this);
    m_gameTypeFrameOwned = false;
}

void GameSetup::AddGameRules(NewDropDownListBox* list, const MD5Hash& rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    if (list == nullptr || description == nullptr)
        return;
    list->InsertListBoxItem(NewItem(description->name, description->displayName), true);
}

void GameSetup::FillGameTypeOptions()
{
    if (m_rulesList == nullptr)
        return;
    m_rulesList->ClearListBox();
    if (m_screenType == 1) {
        if (GameOptions::i() != nullptr)
            AddGameRules(m_rulesList, GameOptions::i()->GetRules());
        m_rulesList->SelectItem(0);
        m_rulesList->SetEnabled(false);
        return;
    }
    m_rulesList->SetEnabled(true);
    std::vector<const MD5Hash*> sets;
    if (GameRulesLibrary* library = GameRulesLibrary::Instance())
        library->GetAllGameRuleSets(sets);
    for (const MD5Hash* rules : sets)
        AddGameRules(m_rulesList, *rules);
    if (m_rulesList->ListBox() == nullptr || m_rulesList->ListBox()->GetItemCount() == 0)
        return;
    m_rulesList->SelectItem(m_selectedGameType < 0 ? 0 : m_selectedGameType);
}

void GameSetup::OnGameTypeSelect(int index)
{
    if (m_screenType == 1 || index == m_selectedGameType)
        return;
    NewListBox* box = m_rulesList != nullptr ? m_rulesList->ListBox() : nullptr;
    auto* item = box != nullptr ? dynamic_cast<TextListBoxItem*>(box->GetListBoxItem(index)) : nullptr;
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (item == nullptr || library == nullptr)
        return;
    const MD5Hash* rules = library->GetGuid(item->Text().GetText().c_str());
    if (rules == nullptr)
        return;
    m_selectedGameType = index;
    m_rulesHash = *rules;
    GameSettings::Restart(m_rulesHash);
    ClearGameOptions();
    PutGameTypeFrameBack();
    LoadGameOptions();
    if (m_mapList != nullptr)
        m_mapList->ClearListBox();
    FillLevelListBox();
}

void GameSetup::ClearGameOptions()
{
    if (m_optionsFrame != nullptr) {
        if (m_gameTypeFrame != nullptr && !m_gameTypeFrameOwned &&
            m_optionsFrame->RemoveChildR(m_gameTypeFrame) != nullptr)
            m_gameTypeFrameOwned = true;
        m_optionsFrame->DestroyAllChildren();
    }
    m_optionLists.clear();
}

void GameSetup::LoadGameOptions()
{
    GameSettings* settings = GameSettings::Instance();
    PlayerProfile* profile = SetupCurrentProfile();
    const std::string rulesName = GameOptions::i() != nullptr ? SetupRulesName(GameOptions::i()->GetRules()) : "";
    for (const auto& [choice, option] : SetupVisibleChoices()) {
        if (m_optionFrameTemplate == nullptr || m_optionsFrame == nullptr)
            break;
        InterfaceElement* frame = m_optionFrameTemplate->clone();
        frame->SetName(("frameOption_" + choice->GetName()).c_str());
        frame->SetVisible(true);
        frame->SetHelpTip(choice->GetTooltip().c_str());
        m_optionsFrame->AddChildR(frame);
        frame->SetParentNewUIScreen(this);
        SetupSetLabel(frame->FindNamedElement("txtLblOptionName"), choice->GetLocName());
        auto* list = dynamic_cast<NewDropDownListBox*>(frame->FindNamedElement("ddLstOptionChoices"));
        if (list == nullptr)
            continue;
        m_optionLists.push_back(list);
        for (uint32_t j = 0; j < choice->GetNumOptions(); ++j) {
            TextListBoxItem* item = NewItem("itemChoice" + choice->GetOptionValue(j), choice->GetOptionName(j));
            item->m_customData = option;
            item->m_customData2 = j;
            list->InsertListBoxItem(item, true);
        }
        char stored[351] = {};
        int chosen = -1;
        if (profile != nullptr && profile->GetGameSetting(rulesName.c_str(), choice->GetName().c_str(), stored, 350))
            for (uint32_t j = 0; j < choice->GetNumOptions(); ++j)
                if (choice->GetOptionValue(j) == stored)
                    chosen = static_cast<int>(j);
        if (chosen >= 0 && settings != nullptr)
            settings->setSetting(choice->GetName().c_str(), stored);
        list->SelectItem(chosen >= 0 ? chosen : choice->GetDefault());
    }
    SetupShow(m_moreOptionsButton, m_optionLists.size() > kShownOptions);
}

void GameSetup::EnableGameOptions(bool on)
{
    for (NewDropDownListBox* list : m_optionLists)
        list->SetEnabled(on);
    if (m_mapList != nullptr)
        m_mapList->SetEnabled(on);
}

void GameSetup::ScrollOptionsUp()
{
    if (m_optionsFrame == nullptr || m_optionsFrame->GetChildren().size() <= 2)
        return;
    InterfaceElement* second = m_optionsFrame->GetChildren()[1];
    m_optionsFrame->RemoveChildR(second);
    m_optionsFrame->AddChildR(second);
    m_optionsFrame->SetAutoArrange(false);
    m_optionsFrame->SetAutoArrange(true);
}

void GameSetup::Presets()
{
    const auto choices = SetupVisibleChoices();
    for (size_t i = 0; i < choices.size() && i < m_optionLists.size(); ++i)
        m_optionLists[i]->SelectItem(choices[i].first->GetDefault());
    PlayerProfile* profile = SetupCurrentProfile();
    for (uint32_t i = 0; i < kSlots && m_slots[i] != nullptr && m_slots[i]->IsSlotVisible(); ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        switch (slot->SlotType()) {
        case SS_Human:
            break;
        case SS_Computer:
        case SS_Other:
            if (profile != nullptr)
                profile->RestoreCPUPlayer(static_cast<int>(i));
            slot->RefreshEmblem();
            slot->SetPlayerDifficulty(0);
            slot->SetPlayerTeam(i);
            slot->SetPlayerPosition(i);
            slot->SetPlayerRace(4);
            break;
        case SS_Open:
        case SS_Closed:
            if (m_screenType == 1)
                slot->MakeOpen();
            else
                slot->MakeCPUPlayer();
            break;
        }
    }
}

void GameSetup::FillLevelListBox()
{
    if (m_mapList == nullptr)
        return;
    m_mapList->ClearListBox();
    LevelManager* levels = LevelManager::instance();
    LevelManager::NameList names;
    if (levels == nullptr || !levels->GetMultiplayerLevels(names))
        return;
    std::vector<TextListBoxItem*> items;
    for (const auto& [name, id] : names) {
        const LevelDesc* level = levels->GetLevel(id);
        if (level == nullptr)
            continue;
        wchar_t display[LevelDesc::kTextSize + 1] = {};
        std::wcsncpy(display, level->description, LevelDesc::kTextSize);
        if (display[0] == L'\0')
            Localizer::String2LocString(display, LevelDesc::kTextSize, name.c_str());
        const std::wstring text = Format("levelString", m_levelString, {static_cast<double>(level->maxPlayers)}, {display}, 128);
        TextListBoxItem* item = NewItem(name, text);
        item->m_customData = static_cast<uint32_t>(id);
        items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const TextListBoxItem* a, const TextListBoxItem* b) {
        return LevelSortPred(a, b);
    });
    for (TextListBoxItem* item : items)
        m_mapList->InsertListBoxItem(item, true);
    MenuSupport::SelectLastLevelFromProfile(m_mapList, m_screenType == 0);
}

void GameSetup::OnMapSelect(int index)
{
    NewListBox* box = m_mapList != nullptr ? m_mapList->ListBox() : nullptr;
    const ListBoxItem* item = box != nullptr ? box->GetListBoxItem(index) : nullptr;
    LevelManager* levels = LevelManager::instance();
    if (item == nullptr || item->m_customData == 0 || levels == nullptr)
        return;
    if (LevelDesc* level = levels->GetLevel(static_cast<int32_t>(item->m_customData)))
        SetLevel(*level);
}

void GameSetup::SetLevel(const LevelDesc& level)
{
    m_levelHash = level.hash;
    InterfaceElement* thumbnail = FindNamedElement("frmMapThumbnail");
    if (thumbnail != nullptr && thumbnail->m_backgroundGraphic != nullptr) {
        std::string directory;
        if (LevelManager* levels = LevelManager::instance())
            levels->GetDirectory(level.source, directory);
        const std::string path = directory + level.name + "_thumb.tga";
        if (!thumbnail->m_backgroundGraphic->TryLoad(path.c_str()))
            thumbnail->m_backgroundGraphic->TryLoad(m_defaultThumbnail.c_str());
    }
    const uint32_t players = level.maxPlayers > 0 ? static_cast<uint32_t>(level.maxPlayers) : 0u;
    if (players != m_maxPlayers) {
        m_maxPlayers = players;
        ResizeMaxPlayers(players);
    }
}

void GameSetup::ResizeMaxPlayers(uint32_t count)
{
    for (uint32_t i = 0; i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot == nullptr)
            continue;
        slot->SetMaxPlayers(count);
        slot->SetPlayerPosition(static_cast<uint32_t>(m_slotPositions[i]) < count ? m_slotPositions[i] : i);
        slot->SetPlayerSlotVisible(i < count);
        // A multiplayer host lets the players of the slots that go.
        if (i >= count && m_staging != nullptr && m_isHost && slot->SlotType() == SS_Human &&
            slot->GetPlayerSettings().playerId != 0)
            m_staging->DropPlayer(slot->GetPlayerSettings().playerId);
    }
}

// ---- Slots ---------------------------------------------------------------------------------------

void GameSetup::InitializePlayersFrame()
{
    LevelManager* levels = LevelManager::instance();
    LevelDesc* level = levels != nullptr ? levels->GetLevel(m_levelHash) : nullptr;
    if (level == nullptr && levels != nullptr) {
        LevelManager::NameList names;
        if (levels->GetMultiplayerLevels(names) && !names.empty())
            level = levels->GetLevel(names.front().second);
        if (level != nullptr)
            m_levelHash = level->hash;
    }
    const uint32_t players = level != nullptr && level->maxPlayers > 0 ? static_cast<uint32_t>(level->maxPlayers) : 0u;
    m_maxPlayers = players;
    PlayerProfile* profile = SetupCurrentProfile();
    for (uint32_t i = 0; i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot == nullptr)
            continue;
        bool hostControls = false;
        if (m_screenType == 1) {
            slot->MakeOpen();
        } else {
            hostControls = true;
            slot->SetHostButtons(true);
            if (i == 0) {
                std::wstring chat = L"No name";
                if (profile != nullptr)
                    profile->GetChatName(chat);
                slot->MakeHumanPlayer(chat, true);
            } else {
                slot->MakeCPUPlayer();
            }
        }
        slot->SetHostButtons(hostControls);
        slot->SetLocal(hostControls);
        slot->EnableHostButtons(hostControls);
        slot->EnableLocalButtons(hostControls);
        slot->SetMaxPlayers(players);
        slot->SetPlayerSlotVisible(i < players);
        bool active = false;
        int difficulty = 0, race = 0, team = 0, position = 0;
        if (profile == nullptr || !profile->GetPlayerSettings(static_cast<int>(i), active, difficulty, race, team, position)) {
            slot->SetPlayerPosition(i);
            slot->SetPlayerTeam(i);
            slot->SetPlayerRace(5);
        } else if (active) {
            slot->SetPlayerDifficulty(static_cast<uint32_t>(difficulty));
            slot->SetPlayerRace(static_cast<uint32_t>(race));
            slot->SetPlayerTeam(static_cast<uint32_t>(team));
            slot->SetPlayerPosition(static_cast<uint32_t>(position));
        } else {
            slot->MakeClosed();
        }
        m_slotPositions[i] = static_cast<int32_t>(i);
    }
}

void GameSetup::UpdatePositions()
{
    for (int i = 0; i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot == nullptr || !slot->IsSlotVisible())
            continue;
        const int now = slot->GetPlayerPosition();
        const int was = m_slotPositions[i];
        if (now < 0 || now == was)
            continue;
        for (int j = 0; j < kSlots; ++j) {
            if (j == i || m_slots[j] == nullptr || !m_slots[j]->IsSlotVisible() || m_slots[j]->GetPlayerPosition() != now)
                continue;
            m_slots[j]->SetPlayerPosition(static_cast<uint32_t>(was));
            m_slotPositions[j] = was;
        }
        m_slotPositions[i] = now;
    }
}

bool GameSetup::UpdateStartButton(bool network)
{
    bool teams[8] = {};
    int humans = 0, ready = 0;
    for (uint32_t i = 0; i < m_maxPlayers && i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot == nullptr)
            continue;
        if (!network)
            slot->RefreshPlayerSettings();
        const StagingArea::PlayerSettings& settings = slot->GetPlayerSettings();
        if (slot->SlotType() == SS_Computer) {
            teams[settings.team & 7] = true;
        } else if (slot->SlotType() == SS_Human) {
            ++humans;
            if (settings.ready)
                ++ready;
            teams[settings.team & 7] = true;
        }
    }
    const int used = static_cast<int>(std::count(teams, teams + 6, true));
    bool enabled = used > 1;
    if (network)
        enabled = enabled && humans > 1 && ready == humans;
    if (m_startButton != nullptr)
        m_startButton->SetEnabled(enabled);
    return enabled;
}

void GameSetup::FillHostSettings(StagingArea::HostSettings& settings)
{
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr)
            slot->FillHostSettings(settings);
    const auto choices = SetupVisibleChoices();
    for (size_t i = 0; i < choices.size() && i < m_optionLists.size(); ++i) {
        const ListBoxItem* item = SetupSelectedItem(m_optionLists[i]);
        if (item != nullptr && choices[i].second < settings.options.size())
            settings.options[choices[i].second] = static_cast<uint8_t>(item->m_customData2);
    }
    if (LevelDesc* level = SelectedLevel()) {
        level->hash.GetValue(settings.levelHash.data());
        settings.levelPlayers = static_cast<uint8_t>(level->maxPlayers);
    }
    if (GameOptions::i() != nullptr) {
        const MD5Hash& rules = GameOptions::i()->GetRules();
        rules.GetValue(settings.rulesHash.data());
    }
}

LevelDesc* GameSetup::SelectedLevel() const
{
    const ListBoxItem* item = SetupSelectedItem(m_mapList);
    LevelManager* levels = LevelManager::instance();
    return item != nullptr && levels != nullptr ? levels->GetLevel(static_cast<int32_t>(item->m_customData)) : nullptr;
}

void GameSetup::GameSetupStoreOptionsInProfile()
{
    PlayerProfile* profile = SetupCurrentProfile();
    if (profile == nullptr || GameOptions::i() == nullptr)
        return;
    const std::string rulesName = SetupRulesName(GameOptions::i()->GetRules());
    const auto& choices = GameOptions::i()->choices();
    size_t list = 0;
    for (size_t i = 0; i < choices.size() && list < m_optionLists.size(); ++i) {
        const GameOptions::Choice& choice = choices[i];
        uint32_t value = static_cast<uint32_t>(choice.GetDefault());
        if (choice.IsVisible()) {
            if (const ListBoxItem* item = SetupSelectedItem(m_optionLists[list]))
                value = item->m_customData2;
            ++list;
        }
        profile->SetGameSetting(rulesName.c_str(), choice.GetName().c_str(), choice.GetOptionValue(value).c_str());
    }
    for (uint32_t i = 0; i < kSlots && m_slots[i] != nullptr && m_slots[i]->IsSlotVisible(); ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (m_screenType == 0)
            slot->RefreshPlayerSettings();
        const StagingArea::PlayerSettings& settings = slot->GetPlayerSettings();
        const int position = slot->GetPlayerPosition();
        switch (slot->SlotType()) {
        case SS_Human:
        case SS_Computer:
        case SS_Other:
            profile->SetPlayerSettings(static_cast<int>(i), true, static_cast<int>(settings.difficulty),
                                       static_cast<int>(settings.race), static_cast<int>(settings.team),
                                       position >= 0 ? position : static_cast<int>(i));
            break;
        case SS_Open:
            profile->SetPlayerSettings(static_cast<int>(i), true, 0, 0, static_cast<int>(i), static_cast<int>(i));
            break;
        case SS_Closed:
            profile->SetPlayerSettings(static_cast<int>(i), false, 0, 0, static_cast<int>(i), static_cast<int>(i));
            break;
        }
    }
}

void GameSetup::ApplyGameSettings()
{
    if (m_screenType == 0) {
        FillHostSettings(m_hostSettings);
        srand_wincompatible(timeGetTime());
        m_hostSettings.randomSeed = static_cast<uint16_t>(rand_wincompatible());
    }
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return;
    settings->reset();
    if (m_screenType == 1) {
        settings->setGameRubric(GameSettings::GR_MULTIPLAYER);
        settings->setMultiplayerType(m_multiplayerType);
    } else {
        settings->setGameRubric(GameSettings::GR_SKIRMISH);
        settings->setMultiplayerType(0);
    }
    if (GameOptions::i() != nullptr) {
        const auto& choices = GameOptions::i()->choices();
        size_t list = 0;
        for (uint32_t i = 0; i < choices.size(); ++i) {
            uint32_t value = static_cast<uint32_t>(choices[i].GetDefault());
            if (choices[i].IsVisible() && list < m_optionLists.size()) {
                if (const ListBoxItem* item = SetupSelectedItem(m_optionLists[list]))
                    value = item->m_customData2;
                ++list;
            }
            settings->setSetting(i, value);
        }
    }
    settings->setRandomSeed(m_hostSettings.randomSeed);
    settings->setLevel(m_levelHash, m_maxPlayers);
    srand_wincompatible(m_hostSettings.randomSeed);
    const uint32_t cpuNetworkId = m_slots[0] != nullptr ? m_slots[0]->GetPlayerSettings().playerId : 0;
    for (uint32_t i = 0; i < m_maxPlayers && i < kSlots; ++i) {
        PlayerSlotFrame* slot = m_slots[i];
        if (slot == nullptr)
            continue;
        if (m_screenType == 0)
            slot->RefreshPlayerSettings();
        const StagingArea::PlayerSettings record = slot->GetPlayerSettings();
        const int index = m_hostSettings.startPositions[i];
        if (index < 0 || static_cast<uint32_t>(index) >= m_maxPlayers) {
            dbWarningfAux(0, "GameSetup: slot %u names start position %d of a level of %u players; the slot is left out",
                          i, index, m_maxPlayers);
            continue;
        }
        int race = static_cast<int>(record.race);
        if (race == static_cast<int>(Race::GetRaceCount()) - 1)
            race = 1 + rand_wincompatible() % 2;
        const int team = static_cast<int>(record.team);
        if (slot->SlotType() == SS_Computer) {
            settings->SetCPUPlayer(index, race, team, CPUName(i).c_str(), cpuNetworkId,
                                   static_cast<int>(record.difficulty));
        } else if (slot->SlotType() == SS_Human) {
            settings->SetHumanPlayer(index, race, team, slot->PlayerName().c_str(), record.playerId);
        } else {
            continue;
        }
        GameSettings::PlayerSlot& player = settings->slot(static_cast<uint32_t>(index));
        for (int c = 0; c < 3; ++c) {
            player.teamColour[c] = static_cast<uint8_t>(record.baseColour >> (8 * c));
            player.stripeColour[c] = static_cast<uint8_t>(record.stripeColour >> (8 * c));
        }
        player.teamColoursChosen = true;
        player.badge = record.badge.GetPath();
    }
    settings->setOverrideColors(true);
    settings->setAlliedVictory(true);
}

void GameSetup::StartGame()
{
    PlayerProfile* profile = SetupCurrentProfile();
    if (m_screenType == 1) {
        if (profile != nullptr) {
            profile->SetLastMPLevel(m_levelHash);
            if (GameOptions::i() != nullptr)
                profile->SetLastMPGameRules(GameOptions::i()->GetRules());
        }
        GameSetupStoreOptionsInProfile();
        if (m_staging != nullptr)
            m_staging->StartGame();
        return;
    }
    ApplyGameSettings();
    const std::string rules = GameOptions::i() != nullptr ? SetupRulesName(GameOptions::i()->GetRules()) : "";
    const LevelDesc* level = SelectedLevel();
    dbTracefAux("GameSetup: a skirmish of the rules '%s' on the level '%s' for %u players, seed %u", rules.c_str(),
                level != nullptr ? level->name : "", m_maxPlayers, static_cast<unsigned int>(m_hostSettings.randomSeed));
    if (profile != nullptr) {
        profile->SetLastSPLevel(m_levelHash);
        if (GameOptions::i() != nullptr)
            profile->SetLastMPGameRules(GameOptions::i()->GetRules());
    }
    GameSetupStoreOptionsInProfile();
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// ---- Screen life ---------------------------------------------------------------------------------

void GameSetup::EnableChatFrame(bool show)
{
    if (m_chatRoot != nullptr) {
        m_chatRoot->SetVisible(show);
        m_chatRoot->SetEnabled(show);
    }
    if (m_skirmishFrame != nullptr) {
        const int* at = show ? m_posMultiplayer : m_posSkirmish;
        m_skirmishFrame->Move(at[0], at[1]);
    }
}

void GameSetup::UpdateMapName(const char* levelName)
{
    if (m_screenType == 1 && !m_isHost && levelName != nullptr) {
        std::vector<wchar_t> format(4097, L'\0'), level(4097, L'\0');
        Localizer::ConvertLocIDToLocalized(m_subtitleJoinId, format.data(), 4096);
        Localizer::ConvertLocIDToLocalized(levelName, level.data(), 4096);
        SetupSetLabel(m_subtitle, Format("subtitleMultiplayerJoinID", format.data(), {}, {L"", level.data()}, 4096));
        return;
    }
    const LevelDesc* level = SelectedLevel();
    if (level == nullptr)
        return;
    std::vector<wchar_t> name(4097, L'\0');
    if (level->description[0] != L'\0')
        std::wcsncpy(name.data(), level->description, LevelDesc::kTextSize);
    else
        Localizer::ConvertLocIDToLocalized(level->name, name.data(), 4096);
    if (m_screenType == 1) {
        std::vector<wchar_t> format(4097, L'\0');
        Localizer::ConvertLocIDToLocalized(m_subtitleHostId, format.data(), 4096);
        SetupSetLabel(m_subtitle, Format("subtitleMultiplayerHostID", format.data(), {}, {L"", name.data()}, 4096));
    } else {
        SetupSetLabel(m_subtitle, Format("subtitleSkirmish", m_subtitleSkirmish, {}, {name.data()}, 4096));
    }
}

void GameSetup::OnActivate(bool active)
{
    Lobby* lobby = ApplicationLobby();
    if (!active) {
        m_staging.reset();
        // A started game hears the lobby through the lobby's in-game receiver, whose only answer,
        // to a lost connection, ends the game. Otherwise this screen stops hearing it (unless the
        // next screen already listens).
        if (lobby != nullptr) {
            if (m_gameStarted)
                lobby->SetEventCallback(lobby->GetInGameLobbyEvent());
            else if (lobby->GetEventCallback() == this)
                lobby->SetEventCallback(nullptr);
        }
        m_chat->Activate(false);
        return;
    }
    if (lobby != nullptr)
        lobby->SetEventCallback(this);
    SetupShow(m_lobbyChatButton, lobby != nullptr && lobby->HasChat());
    m_chat->Activate(true);
    SetupShow(m_toAllButton, false);
    SetupShow(m_whisperButton, false);
    SetupShow(m_whisperToListButton, false);
    ShowChatState(CS_GameChat);
    m_gameStarted = false;
    FillLevelListBox();
    MenuSupport::SelectLastLevelFromProfile(m_mapList, m_screenType == 0);
    NewListBox* box = m_mapList != nullptr ? m_mapList->ListBox() : nullptr;
    if (box != nullptr && box->GetSelectedIndex() >= 0)
        OnMapSelect(box->GetSelectedIndex());
}

void GameSetup::Update(unsigned int elapsedMs)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (m_backRequested) {
        m_backRequested = false;
        DoSessionCancel();
        // The chat goes on in the lobby the player returns to: its lines are kept before the
        // screen goes.
        std::vector<std::wstring> messages;
        m_chat->SaveChatMessages(messages, ChatUI::ChatList_Current);
        if (screens != nullptr) {
            screens->DeactivateScreen(this);
            if (m_screenType == 1 && !m_previousScreen.empty()) {
                screens->ActivateScreen(m_previousScreen.c_str(), ST_Add);
                if (auto* lobby = dynamic_cast<LobbyScreen*>(screens->FindScreen(m_previousScreen.c_str(), false)))
                    lobby->AddChatMessages(messages);
            } else {
                screens->ActivateScreen("NewMainMenu", ST_Add);
            }
        }
        return;
    }
    NewUIScreen::Update(elapsedMs);
    if (m_staging != nullptr && m_staging->started()) {
        if (AppObj* app = AppObj::Instance())
            app->Request(AppObj::Request_StartGame);
        UpdateLobbyGameStarted();
        m_staging.reset();
        if (screens != nullptr)
            screens->DeactivateScreen(this);
        return;
    }
    if (m_isHost) {
        UpdatePositions();
        UpdateMapName(nullptr);
    }
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr)
            slot->RefreshEmblem();
    if (m_staging == nullptr) {
        UpdateStartButton(false);
        return;
    }
    auto* input = dynamic_cast<DestinationTextInput*>(m_chat->Input());
    if (input != nullptr) {
        input->ClearNames();
        input->m_commandPrefix = L"/";
        std::vector<wchar_t> format(2049, L'\0');
        Localizer::ConvertLocIDToLocalized("$2849", format.data(), 2048);
        input->m_completionFormat = VRK::Game::GetFixedWideFormat(std::wstring(format.data()));
        input->m_completionFormatKey = "$2849";
        input->m_separator = L">";
    }
    m_chatSlots.clear();
    if (m_staging->GetNumberPlayer() == 0) {
        m_staging.reset();
        m_backRequested = true;
        return;
    }
    if (m_isHost) {
        UpdateStartButton(true);
        StagingArea::HostSettings fresh = m_hostSettings;
        FillHostSettings(fresh);
        if (!(fresh == m_hostSettings)) {
            m_hostSettings = fresh;
            m_staging->UpdateHostSettings(m_hostSettings);
            UpdateLobbySession();
        }
    }
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (m_slots[i] == nullptr)
            continue;
        if (m_slots[i]->IsLocal())
            m_slots[i]->UpdateNetwork(m_staging.get());
        if (m_slots[i]->SlotType() == SS_Human) {
            if (input != nullptr) {
                input->PushName(m_slots[i]->PlayerName().c_str());
                m_chatSlots.push_back(static_cast<int>(i));
            }
            m_slots[i]->SetPing(m_staging->GetPing(static_cast<int>(i)));
        }
    }
    m_staging->Update(static_cast<float>(elapsedMs) / 1000.0f);
}

void GameSetup::DoSessionCancel()
{
    if (m_screenType == 1 && m_isHost)
        if (Lobby* lobby = ApplicationLobby())
            lobby->SessionCancel();
    m_staging.reset();
}

void GameSetup::UpdateLobbyGameStarted()
{
    m_gameStarted = true;
    Lobby* lobby = ApplicationLobby();
    if (lobby == nullptr)
        return;
    lobby->PlayerSetPlaying(true);
    lobby->RoomLeave();
    if (m_isHost)
        lobby->SessionStart();
}

void GameSetup::AddChatMessages(const std::vector<std::wstring>& lines)
{
    for (const std::wstring& line : lines)
        m_chat->AddMessage(line.c_str(), true);
}

void GameSetup::OnHostReady(bool ready)
{
    EnableGameOptions(!ready);
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr && slot->HasHostButtons())
            slot->EnableHostButtons(!ready);
}

// ---- Handlers ------------------------------------------------------------------------------------

namespace {

// A choice that rebuilds lists destroys elements, and the event that made it then stops before the
// open list's own handler would close it: the list is closed first.
void SetupCloseOpenList()
{
    if (NewDropDownListBox::ms_focusedDropDownListBox != nullptr)
        NewDropDownListBox::ms_focusedDropDownListBox->HideDropDownListBox();
}

}  // namespace

void GameSetup::OnGameTypeSelectHandler(InterfaceElement* list, int index)
{
    if (GameSetup* self = SetupOf(list)) {
        SetupCloseOpenList();
        self->OnGameTypeSelect(index);
    }
}

void GameSetup::OnMapSelectHandler(InterfaceElement* list, int index)
{
    if (GameSetup* self = SetupOf(list)) {
        SetupCloseOpenList();
        self->OnMapSelect(index);
    }
}

void GameSetup::OnPresetsClicked(InterfaceElement* button)
{
    if (GameSetup* self = SetupOf(button))
        self->Presets();
}

void GameSetup::OnMoreOptionsClicked(InterfaceElement* button)
{
    if (GameSetup* self = SetupOf(button))
        self->ScrollOptionsUp();
}

void GameSetup::OnBackClicked(InterfaceElement* button)
{
    if (GameSetup* self = SetupOf(button))
        self->m_backRequested = true;
}

void GameSetup::OnStartGameClicked(InterfaceElement* button)
{
    if (GameSetup* self = SetupOf(button))
        self->StartGame();
}

void GameSetup::OnGameInfoClicked(InterfaceElement*)
{
    GameTypeInfo::Show(GameOptions::i() != nullptr ? &GameOptions::i()->GetRules() : nullptr);
}

void GameSetup::OnLoadGameClicked(InterfaceElement*) { SaveLoadDialog::Show(SLD_LoadSkirmish, ST_Add, nullptr); }

void GameSetup::OnLoadRecordedGameClicked(InterfaceElement*) { SaveLoadDialog::Show(SLD_LoadRecorded, ST_Add, nullptr); }

void GameSetup::OnSendClicked(InterfaceElement* element)
{
    GameSetup* self = SetupOf(element);
    if (self == nullptr)
        return;
    auto* input = dynamic_cast<DestinationTextInput*>(self->m_chat->Input());
    if (input != nullptr && element != input) {
        // The send button reads a typed "/name>" as the input's accept does; the accept sends.
        input->OnAccept();
        return;
    }
    if (self->m_currentChatState != CS_GameChat) {
        self->m_chat->SendChatLobby();
        return;
    }
    uint32_t to = 0;
    if (PlayerSlotFrame* slot = self->Slot(self->ChatDestinationSlot()))
        to = slot->GetPlayerSettings().playerId;
    self->m_chat->SendChatNoLobby(self->m_staging.get(), to);
}

int GameSetup::ChatDestinationSlot() const
{
    const auto* input = dynamic_cast<const DestinationTextInput*>(m_chat->Input());
    const int index = input != nullptr ? input->GetDestinationIndex() : -1;
    return index >= 0 && static_cast<size_t>(index) < m_chatSlots.size() ? m_chatSlots[static_cast<size_t>(index)] : -1;
}

// ---- Chat layouts --------------------------------------------------------------------------------

void GameSetup::FillChatStateData()
{
    const Rect_i players = m_lobbyPlayers != nullptr ? m_lobbyPlayers->GetDimensions() : Rect_i{};
    const Rect_i collapse = m_collapseButton != nullptr ? m_collapseButton->GetDimensions() : Rect_i{};
    const Rect_i chat = m_chatList != nullptr ? m_chatList->GetDimensions() : Rect_i{};
    const int chatBottom = chat.y + chat.height;

    ChatStateData& game = m_chatStates[CS_GameChat];
    game = ChatStateData();
    game.collapseX = collapse.x;
    game.collapseY = collapse.y;
    game.chatX = players.x;
    game.chatY = players.y;
    game.chatWidth = chat.width;
    game.chatHeight = chatBottom - players.y;

    ChatStateData& with = m_chatStates[CS_LobbyWithPlayers];
    with = ChatStateData();
    with.playersVisible = true;
    with.collapseVisible = true;
    with.collapseX = collapse.x;
    with.collapseY = collapse.y;
    with.chatX = chat.x;
    with.chatY = chat.y;
    with.chatWidth = chat.width;
    with.chatHeight = chat.height;
    with.collapseText = m_hideLobbyPlayersText;

    ChatStateData& without = m_chatStates[CS_LobbyWithoutPlayers];
    without = ChatStateData();
    without.collapseVisible = true;
    without.collapseX = players.x;
    without.collapseY = players.y;
    without.chatX = players.x;
    without.chatY = players.y + collapse.height;
    without.chatWidth = chat.width;
    without.chatHeight = chatBottom - without.chatY;
    without.collapseText = m_showLobbyPlayersText;
}

void GameSetup::ShowChatState(int state)
{
    if (state < 0 || state >= kChatStates)
        return;
    m_currentChatState = state;
    m_chat->ToggleChatList(state != CS_GameChat);
    const ChatStateData& data = m_chatStates[state];
    SetupShow(m_lobbyPlayers, data.playersVisible);
    if (m_collapseButton != nullptr) {
        m_collapseButton->SetVisible(data.collapseVisible);
        m_collapseButton->Move(data.collapseX, data.collapseY);
        SetupSetLabel(m_collapseButton, data.collapseText);
        m_collapseButton->m_backgroundGraphicVisible = data.playersVisible;
        m_collapseButton->m_backgroundGraphic2Visible = !data.playersVisible;
    }
    if (InterfaceElement* list = m_chat->MessageList()) {
        list->Move(data.chatX, data.chatY);
        list->Resize(data.chatWidth, data.chatHeight);
    }
}

void GameSetup::OnCollapsePlayersClicked(InterfaceElement* button)
{
    GameSetup* self = SetupOf(button);
    if (self == nullptr)
        return;
    const int next = self->m_currentChatState == CS_LobbyWithPlayers ? CS_LobbyWithoutPlayers : CS_LobbyWithPlayers;
    self->ShowChatState(next);
    button->m_customData = static_cast<uint64_t>(next);
}

void GameSetup::OnLobbyChatClicked(InterfaceElement* button)
{
    GameSetup* self = SetupOf(button);
    if (self == nullptr)
        return;
    SetupSetLabel(self->m_lobbyChatLabel, self->m_labelLobbyChat);
    bool* shown = self->m_chatButtonsVisible;
    if (!shown[0] && !shown[1] && !shown[2])
        shown[2] = true;
    SetupShow(self->m_whisperToListButton, shown[0]);
    SetupShow(self->m_whisperButton, shown[1]);
    SetupShow(self->m_toAllButton, shown[2]);
    if (Lobby* lobby = ApplicationLobby())
        lobby->PlayerSetViewingRoom(LobbyRoom_Games);
    const int stored = self->m_collapseButton != nullptr ? static_cast<int>(self->m_collapseButton->m_customData)
                                                         : CS_LobbyWithPlayers;
    self->ShowChatState(stored == CS_LobbyWithoutPlayers ? CS_LobbyWithoutPlayers : CS_LobbyWithPlayers);
}

// ---- Staging callbacks ---------------------------------------------------------------------------

void GameSetup::OnNetCreateHost(StagingArea::HostSettings& host)
{
    for (uint32_t i = 0; i < kSlots; ++i) {
        host.slotTypes[i] = static_cast<uint8_t>(m_slots[i] != nullptr ? m_slots[i]->SlotType() : SS_Closed);
        host.startPositions[i] = static_cast<uint8_t>(i);
    }
    host.options.fill(0);
}

bool GameSetup::OnNetCreatePlayer(StagingArea::PlayerSettings& player)
{
    // The first open shown slot takes the joining player, on the team of its slot.
    for (uint32_t i = 0; i < m_maxPlayers && i < kSlots; ++i) {
        if (m_slots[i] == nullptr || m_slots[i]->SlotType() != SS_Open)
            continue;
        player.index = i;
        player.team = i;
        player.baseColour = 0;
        player.stripeColour = 0;
        m_slots[i]->EnableLocalButtons(false);
        return true;
    }
    return false;
}

void GameSetup::OnNetDestroyPlayer(int slot)
{
    PlayerSlotFrame* frame = Slot(slot);
    // A slot the host had already given another type keeps it.
    if (frame == nullptr || m_hostSettings.slotTypes[static_cast<size_t>(slot)] != SS_Human)
        return;
    frame->SetHostButtons(m_isHost);
    frame->MakeOpen();
}

void GameSetup::OnNetPlayerSettings(const StagingArea::PlayerSettings& player, const wchar_t* name, bool isLocal,
                                    bool isHost)
{
    // A record of a slot that is none, or that nobody holds, seats nobody.
    PlayerSlotFrame* frame = player.index < kSlots ? Slot(static_cast<int>(player.index)) : nullptr;
    if (frame == nullptr || (player.playerId == 0 && frame->SlotType() != SS_Computer))
        return;
    const std::wstring shown = name != nullptr ? name : L"";
    // A human slot the host's record made before this player's own record arrived becomes this
    // player's own now: only the record tells whose it is.
    const bool seats = frame->SlotType() != SS_Human && frame->SlotType() != SS_Computer;
    const bool ownChanged = frame->SlotType() == SS_Human && frame->IsLocal() != isLocal;
    if (seats || ownChanged)
        frame->MakeHumanPlayer(shown, isLocal);
    if (m_staging != nullptr && m_staging->started()) {
        // The match is on its way: nothing may change any more.
        if (isHost)
            EnableGameOptions(false);
        for (PlayerSlotFrame* slot : m_slots)
            if (slot != nullptr)
                slot->DisableReadyButton();
    } else if (isLocal) {
        for (uint32_t i = 0; i < kSlots; ++i) {
            if (m_slots[i] == nullptr)
                continue;
            m_slots[i]->SetHostButtons(isHost);
            m_slots[i]->EnableHostButtons(isHost);
            m_slots[i]->EnableLocalButtons(i == player.index);
        }
        if (isHost)
            EnableGameOptions(true);
    }
    frame->OnNetPlayerSettings(player, shown);
}

void GameSetup::OnNetHostSettings(const StagingArea::HostSettings& host)
{
    if (!m_isHost)
        UpdateClientHostSettings(host);
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr && slot->SlotIndex() < m_maxPlayers)
            slot->OnNetHostSettings(host);
    // Option bytes select their value; a byte beyond an option's values is ignored.
    const auto choices = SetupVisibleChoices();
    for (size_t i = 0; i < choices.size() && i < m_optionLists.size(); ++i) {
        const uint32_t value = host.options[choices[i].second];
        if (value < choices[i].first->GetNumOptions())
            m_optionLists[i]->SelectItem(static_cast<int>(value));
    }
    m_hostSettings = host;
    UpdateLobbySession();
}

void GameSetup::UpdateClientHostSettings(const StagingArea::HostSettings& host)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const MD5Hash rules(host.rulesHash.data());
    if (library == nullptr || library->GetDescription(rules) == nullptr) {
        dbWarningfAux(0, "GameSetup: the host's rules are not installed here; leaving the game");
        m_backRequested = true;
        return;
    }
    if (MD5Compare(rules, m_rulesHash) != 0) {
        m_rulesHash = rules;
        GameSettings::Restart(m_rulesHash);
        ClearGameOptions();
        PutGameTypeFrameBack();
        FillGameTypeOptions();
        LoadGameOptions();
        EnableGameOptions(false);
        FillLevelListBox();
    }
    LevelManager* levels = LevelManager::instance();
    const MD5Hash levelHash(host.levelHash.data());
    LevelDesc* level = levels != nullptr ? levels->GetLevel(levelHash) : nullptr;
    NewListBox* box = m_mapList != nullptr ? m_mapList->ListBox() : nullptr;
    if (level != nullptr) {
        if (ListBoxItem* item = SetupSelectedItem(m_mapList))
            SetupSetLabel(item, Format("levelString", m_levelString, {static_cast<double>(level->maxPlayers)},
                                       {SetupLevelDisplay(*level).c_str()}, 128));
        SetLevel(*level);
        UpdateMapName(level->name);
        return;
    }
    // A level this installation lacks: named as unknown until it arrives, the slots as the host has
    // them.
    m_levelHash = levelHash;
    if (ListBoxItem* first = box != nullptr ? box->GetListBoxItem(0) : nullptr)
        SetupSetLabel(first, SetupLocalisedId(kUnknownLevelText, 1023));
    const uint32_t players = std::min<uint32_t>(host.levelPlayers, kSlots);
    if (players != m_maxPlayers) {
        m_maxPlayers = players;
        ResizeMaxPlayers(players);
    }
    InterfaceElement* thumbnail = FindNamedElement("frmMapThumbnail");
    if (thumbnail != nullptr && thumbnail->m_backgroundGraphic != nullptr)
        thumbnail->m_backgroundGraphic->TryLoad(m_defaultThumbnail.c_str());
}

void GameSetup::UpdateLobbySession()
{
    Lobby* lobby = ApplicationLobby();
    if (!m_isHost || lobby == nullptr)
        return;
    LobbySessionDesc description;
    if (!m_announcePending)
        lobby->GetHostLobbySessionDesc(description);
    const ListBoxItem* map = SetupSelectedItem(m_mapList);
    const auto* mapText = dynamic_cast<const TextButton*>(map);
    description.SetParam("map", mapText != nullptr ? mapText->Text().GetText().c_str() : L"");
    int players = 0, open = 0;
    for (uint32_t i = 0; i < m_maxPlayers && i < kSlots; ++i) {
        const uint8_t type = SetupSlotType(m_hostSettings.slotTypes[i]);
        players += type == SS_Human || type == SS_Computer ? 1 : 0;
        open += type != SS_Closed ? 1 : 0;
    }
    players = std::max(players, 1);
    description.SetParam("numplayers", players);
    description.SetParam("maxplayers", open);
    wchar_t version[16] = {};
    std::swprintf(version, 16, L"v%d.%d", 2, 1);
    description.SetParam("version", version);
    const auto choices = SetupVisibleChoices();
    for (size_t i = 0; i < choices.size() && i < m_optionLists.size(); ++i) {
        const ListBoxItem* item = SetupSelectedItem(m_optionLists[i]);
        const uint32_t value = item != nullptr ? static_cast<uint32_t>(item->m_customData2) : choices[i].first->GetNumOptions();
        const std::wstring shown = value < choices[i].first->GetNumOptions() ? choices[i].first->GetOptionName(value) : L"";
        description.SetParam(("opt_" + choices[i].first->GetName()).c_str(), shown.c_str());
    }
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    const GameRulesLibrary::GameRulesDescription* mode =
        library != nullptr ? library->GetDescription(MD5Hash(m_hostSettings.rulesHash.data())) : nullptr;
    description.SetParam("gamemode", mode != nullptr ? mode->displayName.c_str() : L"");

    Net::Session* session = m_staging != nullptr ? m_staging->session() : nullptr;
    if (!m_announcePending) {
        lobby->SessionChangeSettings(description, session);
    } else if (session != nullptr) {
        lobby->SessionHost(session, description);
        m_announcePending = false;
    }
    // A peer can join only while an open slot is left: the session takes no more players than it
    // has plus the open slots.
    const int openCount = open - players;
    Net::SessionDescription own;
    if (session == nullptr || openCount == m_announcedOpenCount || !session->GetDescription(own))
        return;
    m_announcedOpenCount = openCount;
    own.maxPlayers = own.currentPlayers + static_cast<uint32_t>(std::max(openCount, 0));
    session->SetDescription(own);
}

void GameSetup::OnNetStartGame() { ApplyGameSettings(); }

void GameSetup::OnNetChat(int slot, const wchar_t* text)
{
    PlayerSlotFrame* frame = slot >= 0 && slot < kSlots ? m_slots[slot] : nullptr;
    std::wstring name = frame != nullptr ? frame->PlayerName() : std::wstring();
    if (name.empty())
        name = L"Unknown";
    m_chat->ReceiveMessage(LobbyChat_Channel, name.c_str(), text != nullptr ? text : L"", false);
}

void GameSetup::OnNetHostMigration()
{
    // The game is not carried on under another host: the player is told and goes back.
    SetupShowError(SetupLocalisedId(kHostLeftText, 1023), &OnErrorClicked);
}

void GameSetup::OnErrorClicked(InterfaceElement*)
{
    if (ErrorMessage* error = ErrorMessage::GetScreen())
        error->DisconnectSlots();
    if (GameSetup* self = Find())
        self->m_backRequested = true;
}

// ---- Lobby events --------------------------------------------------------------------------------

void GameSetup::OnLobbyPlayerConnect(const wchar_t* name, bool initial)
{
    m_chat->LobbyPlayerConnect(name);
    if (!initial && m_currentChatState != CS_GameChat)
        m_chat->LobbyPlayerConnectMessage(name, true);
}

void GameSetup::OnLobbyPlayerDisconnect(const wchar_t* name)
{
    m_chat->LobbyPlayerDisconnect(name);
    if (m_currentChatState != CS_GameChat)
        m_chat->LobbyPlayerConnectMessage(name, false);
}

void GameSetup::OnLobbyPlayerChanged(const wchar_t* name) { m_chat->LobbyPlayerChanged(name); }

void GameSetup::OnLobbyChat(LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    m_chat->ReceiveMessage(type, from, text, true);
}

void GameSetup::OnLobbyDisconnected(const wchar_t* reason)
{
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    SetPreviousScreen("ConnectionType");
    SetupShowError(m_errorMessages[0] + L"\n" + (reason != nullptr ? reason : L""), &OnErrorClicked);
}

}  // namespace UI
