// The in-game screens' members both editions share: the answers the running game installs, the
// in-game menu's making, lookups, button set and opening (the game's events locked but for the exit,
// and the cancel and menu keys unless the campaign mission is lost; the cursor shown; the taskbar's
// menu buttons pressed while it is open), and the lagging notice's making, keys, closing when the lag
// is over and its two button handlers.
#include "Source/Engine/Menus/GameMenus.h"

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainScreen.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "VRK3/Public/Emu/Win/VRK.MMSystem.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

InGameQueries g_inGameQueries;

namespace {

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

bool GameMenu::LocalPlayerAlive()
{
    Player* player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return player != nullptr && player->m_playerAlive;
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
    // A type outside the eight hides them all and moves none in.
    InterfaceElement* chosen = type >= 0 && type < kTypeCount ? m_frames[type] : nullptr;
    if (chosen == nullptr)
        return;
    if (m_frmButtonGroup != nullptr) {
        if (InterfaceElement* parent = chosen->GetParent())
            parent->RemoveChildR(chosen);
        m_frmButtonGroup->AddChildR(chosen);
    }
    chosen->SetVisible(true);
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
