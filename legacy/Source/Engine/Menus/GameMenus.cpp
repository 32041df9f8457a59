// This program's choice of the in-game menu's button set by the game's rubric, and its lagging
// notice's buttons and showing (GameMenus.h); the members both editions share are in GameMenus_members.cpp.
#include "Source/Engine/Menus/GameMenus.h"

#include <cctype>
#include <string>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

namespace {

// Compares without regard to case and needs both strings to end together: "Tutorial" matches
// "tutorial", but "tutor" does not.
bool GameMenuNameIs(const std::string& name, const char* wanted)
{
    size_t i = 0;
    for (; i < name.size() && wanted[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
            return false;
    return i == name.size() && wanted[i] == '\0';
}

}  // namespace

// On false `type` is left as the caller set it, so it must not be used then.
bool GameMenu::ChooseType(GameMenuType& type)
{
    const Recorder* recorder = Recorder::i();
    const GameSettings* settings = GameSettings::Started() ? GameSettings::Instance() : nullptr;
    // Playback is tested before the rubric, so a recording gets its own button set whatever kind
    // of game it holds.
    if (recorder != nullptr && recorder->getMode() == Recorder::Mode_Playback) {
        type = RecordedGame;
    } else {
        // Without started settings the rubric is GR_NONE, which ends in the default case: a fatal
        // log entry and false.
        switch (settings != nullptr ? settings->getGameRubric() : GameSettings::GR_NONE) {
        case GameSettings::GR_CAMPAIGN: {
            const ::Campaign* campaign = ::Campaign::Instance();
            // The tutorial is tested first, so it keeps its own set even when the game-over menu
            // is due.
            if (campaign != nullptr && GameMenuNameIs(campaign->m_campaignName, "tutorial"))
                type = Tutorial;
            else if (g_inGameQueries.gameOverMenuDue != nullptr && g_inGameQueries.gameOverMenuDue())
                type = CampaignFailed;
            else
                type = Campaign;
            break;
        }
        case GameSettings::GR_MULTIPLAYER:
            type = LocalPlayerAlive() ? Multiplayer : MultiplayerFailed;
            break;
        case GameSettings::GR_SKIRMISH:
            type = LocalPlayerAlive() ? PlayerVsCpu : PlayerVsCpuFailed;
            break;
        default:
            dbFatalfAux("Unknown game type in GameMenu::OnActivate");
            return false;
        }
    }
    // The type indexes kFrameNames, so the names must stay in the order of the enum's values.
    dbTracefAux("GameMenu: %s shows", kFrameNames[type]);
    return true;
}

void PlayerLaggingScreen::OnPostLoad()
{
    m_message = dynamic_cast<NewTextLabel*>(FindNamedElement("message"));
    m_btnKick = dynamic_cast<NewButton*>(FindNamedElement("btnKick"));
    m_btnNoMore = dynamic_cast<NewButton*>(FindNamedElement("btnNoMore"));
    // Either button may be missing from the screen file; only those found get a handler.
    if (m_btnKick != nullptr)
        m_btnKick->m_buttonClickedCallbacks.push_back(&PlayerLaggingScreen::OnKickClicked);
    if (m_btnNoMore != nullptr)
        m_btnNoMore->m_buttonClickedCallbacks.push_back(&PlayerLaggingScreen::OnNoMoreClicked);
}

// Takes repeated reports of lag and opens the notice at most once per quiet period, and not at all
// once m_noMore is set.
void PlayerLaggingScreen::ShowPlayerLagging(Player* player, uint64_t id)
{
    if (m_noMore)
        return;
    const uint32_t now = s_clock();
    if (IsActive()) {
        // Each report during the showing restarts the quiet period, so it runs from the latest
        // report and not from the opening. The stored player and id stay those the message was
        // made for.
        m_lastCheck = now;
        return;
    }
    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 5 gives 11.
    if (now - m_lastCheck < kQuietMs)
        return;
    m_player = player;
    m_id = id;
    if (m_message != nullptr) {
        // The format is the screen file's, checked to take the one name; the name is only an argument.
        const std::wstring name = player != nullptr ? player->m_name : std::wstring();
        // The text is cut to 511 characters; a shorter one is unchanged.
        const std::wstring text =
            FormatChecked(m_format.c_str(), {name}, GetFileName().c_str(), "fstringMessage").substr(0, 511);
        m_message->SetText(text.c_str(), true);
    }
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(this, ST_Add);
    // Read again, so that time spent on activation does not count towards the quiet period.
    m_lastCheck = s_clock();
}

}  // namespace UI
