#include "Source/Engine/FrontEnd/GameSetup.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Controls.h"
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

// stand-in: qv_frontend_prevel
// A host outside a Steam lobby shows where peers reach it; the label stays hidden until the
// network screens give the address.
void SetupShowHostAddress(InterfaceElement* label, Net::Session*)
{
    StandIn::record("GameSetup::ShowHostAddress");
    SetupShow(label, false);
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

GameSetup::GameSetup(const char* name) : NewUIScreen(name) {}

GameSetup::~GameSetup()
{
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
        std::wstring text(1024, L'\0');
        Localizer::ConvertLocIDToLocalized(1207, text.data(), 1023);
        TextListBoxItem* item = NewItem("", text.c_str());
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
    m_suppressButton = FindNamedElement("btnSuppress");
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
    SetupConnectClick(FindNamedElement("txtBtnSEND"), &OnSendClicked);
    SetupConnectClick(m_backButton, &OnBackClicked);
    SetupConnectClick(m_startButton, &OnStartGameClicked);
    SetupConnectSelect(m_mapList, &OnMapSelectHandler);

    for (uint32_t i = 0; i < kSlots; ++i) {
        const std::string name = "playerSlot" + std::to_string(i);
        m_slots[i] = new PlayerSlotFrame(m_slotTemplate, kSlots, i, m_itemTemplate, nullptr, name.c_str(), this);
        m_slots[i]->SetVisible(true);
        if (m_playerSlotsFrame != nullptr)
            m_playerSlotsFrame->AddChildR(m_slots[i]);
        m_slots[i]->SetParentNewUIScreen(this);
    }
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
    if (!active) {
        m_staging.reset();
        return;
    }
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
        m_staging.reset();
        if (screens != nullptr) {
            screens->DeactivateScreen(this);
            if (m_screenType == 1 && !m_previousScreen.empty())
                screens->ActivateScreen(m_previousScreen.c_str(), ST_Add);
            else
                screens->ActivateScreen("NewMainMenu", ST_Add);
        }
        return;
    }
    NewUIScreen::Update(elapsedMs);
    if (m_staging != nullptr && m_staging->started()) {
        if (AppObj* app = AppObj::Instance())
            app->Request(AppObj::Request_StartGame);
        m_gameStarted = true;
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
        }
    }
    for (uint32_t i = 0; i < kSlots; ++i) {
        if (m_slots[i] == nullptr)
            continue;
        if (m_slots[i]->IsLocal())
            m_slots[i]->UpdateNetwork(m_staging.get());
        if (m_slots[i]->SlotType() == SS_Human)
            m_slots[i]->SetPing(m_staging->GetPing(static_cast<int>(i)));
    }
    m_staging->Update(static_cast<float>(elapsedMs / 1000));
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

// stand-in: qv_frontend_prevel
void GameSetup::OnSendClicked(InterfaceElement*) { StandIn::record("ChatUI::SendChat"); }

// ---- Staging callbacks ---------------------------------------------------------------------------

// stand-in: qv_frontend_prevel
// The staging area asks for the first host record in its constructor, before Initialize has
// reset the slots: this fills it from whatever the slots and start positions still hold (the last
// skirmish's), so a host and a client driven through the staging area can seat players elsewhere
// than the screens show. The network screens give the record from the slot types, the positions
// 0 to 5 and zeroed option bytes.
void GameSetup::OnNetCreateHost(StagingArea::HostSettings& host) { FillHostSettings(host); }

// stand-in: qv_frontend_prevel
bool GameSetup::OnNetCreatePlayer(StagingArea::PlayerSettings& player)
{
    // The first open shown slot takes the joining player.
    for (uint32_t i = 0; i < m_maxPlayers && i < kSlots; ++i) {
        if (m_slots[i] != nullptr && m_slots[i]->SlotType() == SS_Open) {
            player.index = i;
            return true;
        }
    }
    return false;
}

// stand-in: qv_frontend_prevel
void GameSetup::OnNetDestroyPlayer(int slot)
{
    if (PlayerSlotFrame* frame = Slot(slot))
        frame->MakeOpen();
}

void GameSetup::OnNetPlayerSettings(const StagingArea::PlayerSettings& player, const wchar_t* name, bool isLocal, bool)
{
    // A record of a slot that is none, or that nobody holds, seats nobody.
    PlayerSlotFrame* frame = player.index < kSlots ? Slot(static_cast<int>(player.index)) : nullptr;
    if (frame == nullptr || (player.playerId == 0 && frame->SlotType() != SS_Computer))
        return;
    if (frame->SlotType() != SS_Human && frame->SlotType() != SS_Computer)
        frame->MakeHumanPlayer(name != nullptr ? name : L"", isLocal);
    frame->OnNetPlayerSettings(player, name != nullptr ? name : L"");
}

void GameSetup::OnNetHostSettings(const StagingArea::HostSettings& host)
{
    if (!m_isHost)
        UpdateClientHostSettings(host);
    m_hostSettings = host;
    m_levelHash = MD5Hash(host.levelHash.data());
    const uint32_t players = std::min<uint32_t>(host.levelPlayers, kSlots);
    if (players != m_maxPlayers) {
        m_maxPlayers = players;
        ResizeMaxPlayers(players);
    }
    for (PlayerSlotFrame* slot : m_slots)
        if (slot != nullptr && slot->SlotIndex() < m_maxPlayers)
            slot->OnNetHostSettings(host);
    // Option bytes select their value; one beyond an option's values selects its default.
    const auto choices = SetupVisibleChoices();
    for (size_t i = 0; i < choices.size() && i < m_optionLists.size(); ++i) {
        const uint32_t value = host.options[choices[i].second];
        m_optionLists[i]->SelectItem(value < choices[i].first->GetNumOptions() ? static_cast<int>(value)
                                                                               : choices[i].first->GetDefault());
    }
}

// stand-in: qv_frontend_prevel
// A client builds no option drop-downs of its own until it mirrors the host's rules: without them
// its ApplyGameSettings takes every option's default whatever the host chose. The network screens
// rebuild the client's options and level from the host's record here.
void GameSetup::UpdateClientHostSettings(const StagingArea::HostSettings&)
{
    StandIn::record("GameSetup::UpdateClientHostSettings");
}

void GameSetup::OnNetStartGame() { ApplyGameSettings(); }

// stand-in: qv_frontend_prevel
void GameSetup::OnNetChat(int, const wchar_t*) { StandIn::record("ChatUI::AddChatMessage"); }

// stand-in: qv_frontend_prevel
void GameSetup::OnNetHostMigration() { m_backRequested = true; }

}  // namespace UI
