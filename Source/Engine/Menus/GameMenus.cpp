#include "Source/Engine/Menus/GameMenus.h"

#include <cwctype>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

InGameQueries g_inGameQueries;

namespace {

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::towlower(static_cast<unsigned char>(a[i])) != std::towlower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

bool CurrentPlayerAlive()
{
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return player != nullptr && player->m_playerAlive;
}

void PressMenuButtons(bool pressed)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar) {
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_Menu, pressed);
        taskbar->SetMenuButtonPressed(NewTaskbar::TB_MenuWide, pressed);
    }
}

uint32_t SystemMilliseconds() { return static_cast<uint32_t>(timeGetTime()); }

}  // namespace

// ---- the in-game menu ----

bool GameMenu::ms_isGamePaused = false;

const char* const GameMenu::kFrameNames[kTypeCount] = {
    "frmButtons_Campaign",      "frmButtons_CampaignFailed",   "frmButtons_PlayerVsCpu", "frmButtons_PlayerVsCpuFailed",
    "frmButtons_Multiplayer",   "frmButtons_MultiplayerFailed", "frmButtons_Tutorial",    "frmButtons_RecordedGame",
};

GameMenu::GameMenu(const char* name) : NewUIScreen(name) {}

GameMenu::~GameMenu() = default;

void GameMenu::OnPostLoad()
{
    m_btnLoad = FindNamedElement("m_btnLoad");
    m_frmButtonGroup = FindNamedElement("frmButtonGroup");
    for (int type = 0; type < kTypeCount; ++type)
        m_frames[type] = FindNamedElement(kFrameNames[type]);
}

void GameMenu::SetGameMenuType(GameMenuType type)
{
    m_type = type;
    InterfaceElement* root = Root();
    // Frames shown earlier go back to the root, hidden, so that none is lost from the screen.
    for (int other = 0; other < kTypeCount; ++other) {
        InterfaceElement* frame = m_frames[other];
        if (frame == nullptr)
            continue;
        if (m_frmButtonGroup != nullptr && frame->GetParent() == m_frmButtonGroup && root != nullptr) {
            m_frmButtonGroup->RemoveChildR(frame);
            root->AddChildR(frame);
        }
        frame->SetVisible(false);
    }
    if (m_frmButtonGroup != nullptr)
        m_frmButtonGroup->RemoveAllChildren();
    InterfaceElement* chosen = m_frames[type];
    if (chosen == nullptr)
        return;
    if (m_frmButtonGroup != nullptr) {
        if (InterfaceElement* parent = chosen->GetParent())
            parent->RemoveChildR(chosen);
        m_frmButtonGroup->AddChildR(chosen);
    }
    chosen->SetVisible(true);
}

bool GameMenu::ChooseType(GameMenuType& type)
{
    if (Recorder::i()->getMode() == Recorder::Mode_Playback) {
        type = RecordedGame;
        return true;
    }
    switch (GameSettings::CurrentRulesFormat()) {
    case GameSettings::RF_CAMPAIGN: {
        ::Campaign* campaign = ::Campaign::Instance();
        if (campaign != nullptr && EqualsIgnoringCase(campaign->m_campaignName, "tutorial"))
            type = Tutorial;
        else if (g_inGameQueries.gameOverMenuDue != nullptr && g_inGameQueries.gameOverMenuDue())
            type = CampaignFailed;
        else
            type = Campaign;
        return true;
    }
    case GameSettings::RF_MULTIPLAYER:
        type = CurrentPlayerAlive() ? Multiplayer : MultiplayerFailed;
        return true;
    case GameSettings::RF_SKIRMISH:
        type = CurrentPlayerAlive() ? PlayerVsCpu : PlayerVsCpuFailed;
        return true;
    default:
        dbFatalfAux("Unknown game type in GameMenu::OnActivate");
        return false;
    }
}

void GameMenu::OnActivate(bool active)
{
    if (active) {
        GameMenuType type = Campaign;
        // An unknown kind of game is reported; the menu then changes nothing, and its closing
        // restores nothing.
        m_opened = ChooseType(type);
        if (!m_opened)
            return;
        SetGameMenuType(type);
        m_commandsWereDisabled = MainUI::isCreated() && MainUI::i()->areAllCommandsDisabled();
        if (!m_commandsWereDisabled) {
            MainScreen::EnableAllGameEvents(false);
            MainScreen::EnableGameEvent(MainScreen::eExit, true);
            if (type != CampaignFailed) {
                MainScreen::EnableGameEvent(MainScreen::eCancel, true);
                MainScreen::EnableGameEvent(MainScreen::eMenu, true);
            }
        }
        m_cursorWasVisible = g_pCursor != nullptr ? g_pCursor->setVisible(true) : true;
        PressMenuButtons(true);
        return;
    }
    if (!m_opened)
        return;
    m_opened = false;
    if (!m_commandsWereDisabled)
        MainScreen::EnableAllGameEvents(true);
    if (!m_cursorWasVisible && g_pCursor != nullptr)
        g_pCursor->setVisible(false);
    PressMenuButtons(false);
}

// ---- the rules list ----

RulesSelectScreen* RulesSelectScreen::ms_screen = nullptr;

RulesSelectScreen::RulesSelectScreen(const char* name) : NewUIScreen(name) { ms_screen = this; }

RulesSelectScreen::~RulesSelectScreen()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void RulesSelectScreen::OnActivate(bool active)
{
    if (active && m_rulesList != nullptr)
        m_rulesList->ScrollToSelectedItem();
}

// ---- the lagging notice ----

uint32_t (*PlayerLaggingScreen::s_clock)() = &SystemMilliseconds;

PlayerLaggingScreen::PlayerLaggingScreen(const char* name) : NewUIScreen(name), m_lastCheck(s_clock()) {}

void PlayerLaggingScreen::OnLoad(LuaConfig& config)
{
    std::string id;
    if (!config.GetString("fstringMessage", id))
        return;
    wchar_t text[513] = L"";
    Localizer::ConvertLocIDToLocalized(id.c_str(), text, 513);
    m_format = VRK::Game::GetFixedWideFormat(text);
}

void PlayerLaggingScreen::OnPostLoad()
{
    m_message = dynamic_cast<NewTextLabel*>(FindNamedElement("message"));
    m_btnKick = dynamic_cast<NewButton*>(FindNamedElement("btnKick"));
    m_btnNoMore = dynamic_cast<NewButton*>(FindNamedElement("btnNoMore"));
    if (m_btnKick != nullptr && !m_btnKick->m_clickSignal.Contains(&PlayerLaggingScreen::OnKickClicked))
        m_btnKick->m_clickSignal.Connect(&PlayerLaggingScreen::OnKickClicked);
    if (m_btnNoMore != nullptr && !m_btnNoMore->m_clickSignal.Contains(&PlayerLaggingScreen::OnNoMoreClicked))
        m_btnNoMore->m_clickSignal.Connect(&PlayerLaggingScreen::OnNoMoreClicked);
}

void PlayerLaggingScreen::ShowPlayerLagging(Player* player, uint64_t id)
{
    if (m_noMore)
        return;
    const uint32_t now = s_clock();
    if (IsActive()) {
        m_lastCheck = now;
        return;
    }
    if (now - m_lastCheck < kQuietMs)
        return;
    m_player = player;
    m_id = id;
    if (m_message != nullptr) {
        const std::wstring name = player != nullptr ? player->m_name : std::wstring();
        const std::wstring text = FormatChecked(m_format.c_str(), {name}, GetFileName().c_str(), "fstringMessage").substr(0, 512);
        m_message->SetText(text.c_str(), true);
    }
    if (m_btnKick != nullptr)
        m_btnKick->SetVisible(g_inGameQueries.canKick != nullptr && g_inGameQueries.canKick(id));
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(this, ST_Add);
    m_lastCheck = now;
}

void PlayerLaggingScreen::Update(unsigned int ms)
{
    if (m_player != nullptr && (g_inGameQueries.playerLagging == nullptr || !g_inGameQueries.playerLagging(m_id))) {
        m_player = nullptr;
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    }
    NewUIScreen::Update(ms);
}

PlayerLaggingScreen* PlayerLaggingScreen::Owner(InterfaceElement* element)
{
    return element != nullptr ? dynamic_cast<PlayerLaggingScreen*>(element->GetScreen()) : nullptr;
}

void PlayerLaggingScreen::OnKickClicked(InterfaceElement* button)
{
    PlayerLaggingScreen* screen = Owner(button);
    if (screen != nullptr && screen->m_player != nullptr && g_inGameQueries.dropPlayer != nullptr)
        g_inGameQueries.dropPlayer(screen->m_id);
}

void PlayerLaggingScreen::OnNoMoreClicked(InterfaceElement* button)
{
    if (PlayerLaggingScreen* screen = Owner(button))
        screen->m_noMore = true;
}

}  // namespace UI
