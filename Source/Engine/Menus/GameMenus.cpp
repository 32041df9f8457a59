/*
 * Picks the in-game menu's button set from the recorder's mode, the rules format and the state of
 * the running game, and decides when the lagging notice may appear. ChooseType only gives an
 * answer; OnActivate applies it when the menu opens. The lagging notice finds its elements after
 * loading, then ShowPlayerLagging fills and activates it, with m_lastCheck spacing one notice from
 * the next.
 */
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

namespace {

// Both strings must end together: "Tutorial" matches "tutorial", "tutorial2" does not. The casts
// to unsigned char keep characters above 127 from turning negative before towlower. b must not be
// null.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::towlower(static_cast<unsigned char>(a[i])) != std::towlower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

}  // namespace

bool GameMenu::ChooseType(GameMenuType& type)
{
    // Playback is tested before the rules format, so a recorded skirmish gets RecordedGame and not
    // PlayerVsCpu.
    if (Recorder::i()->getMode() == Recorder::Mode_Playback) {
        type = RecordedGame;
        return true;
    }
    switch (GameSettings::CurrentRulesFormat()) {
    case GameSettings::RF_CAMPAIGN: {
        ::Campaign* campaign = ::Campaign::Instance();
        // The tutorial test comes before the game-over test, so a lost tutorial keeps the Tutorial
        // buttons.
        if (campaign != nullptr && EqualsIgnoringCase(campaign->m_campaignName, "tutorial"))
            type = Tutorial;
        else if (g_inGameQueries.gameOverMenuDue != nullptr && g_inGameQueries.gameOverMenuDue())
            type = CampaignFailed;
        else
            type = Campaign;
        return true;
    }
    case GameSettings::RF_MULTIPLAYER:
        type = LocalPlayerAlive() ? Multiplayer : MultiplayerFailed;
        return true;
    case GameSettings::RF_SKIRMISH:
        type = LocalPlayerAlive() ? PlayerVsCpu : PlayerVsCpuFailed;
        return true;
    default:
        dbFatalfAux("Unknown game type in GameMenu::OnActivate");
        return false;
    }
}

// ---- the rules list ----

RulesSelectScreen* RulesSelectScreen::ms_screen = nullptr;

RulesSelectScreen::RulesSelectScreen(const char* name) : NewUIScreen(name) { ms_screen = this; }

RulesSelectScreen::~RulesSelectScreen()
{
    // A newer screen may have taken ms_screen over; destroying the older one must not clear it.
    if (ms_screen == this)
        ms_screen = nullptr;
}

void RulesSelectScreen::OnActivate(bool active)
{
    if (active && m_rulesList != nullptr)
        m_rulesList->ScrollToSelectedItem();
}

// ---- the lagging notice ----

void PlayerLaggingScreen::OnPostLoad()
{
    m_message = dynamic_cast<NewTextLabel*>(FindNamedElement("message"));
    m_btnKick = dynamic_cast<NewButton*>(FindNamedElement("btnKick"));
    m_btnNoMore = dynamic_cast<NewButton*>(FindNamedElement("btnNoMore"));
    // The Contains test keeps a second load from connecting the handler twice, which would run it
    // twice per click.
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
    // While the notice is up, a report only renews the quiet time; the player shown stays the
    // same.
    if (IsActive()) {
        m_lastCheck = now;
        return;
    }
    // Unsigned subtraction stays right when the clock wraps: from 4294967000 to 14704 is 15000 ms,
    // just enough to show.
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

}  // namespace UI
