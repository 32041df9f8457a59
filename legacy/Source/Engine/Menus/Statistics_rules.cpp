// This edition's members of the statistics screen: where Back leads after each kind of game, the
// recording buttons' dialog, the victory and defeat subtitles, the file's level and race names.
// There is no online service to report the match to.
#include "Source/Engine/Menus/Statistics.h"

#include <string>

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Menus/SinglePlayer/SPMissionSelect.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/StandIn.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

void Statistics::StatsImpl::ShowResult(bool won)
{
    if (lblSubtitleVictory != nullptr)
        lblSubtitleVictory->SetVisible(won);
    if (lblSubtitleDefeat != nullptr)
        lblSubtitleDefeat->SetVisible(!won);
}

// The level name comes from the level file or a host: every character outside letters, digits,
// '_' and '-' becomes '_', so that the file stays in the statistics folder.
bool Statistics::StatsImpl::FileLevelName(std::string& level)
{
    for (char& c : level) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain)
            c = '_';
    }
    return true;
}

const char* Statistics::StatsImpl::RaceName(int32_t race)
{
    const Race::Info* info = Race::GetRaceAt(race);
    return info != nullptr ? info->name.c_str() : nullptr;
}

void Statistics::StatsImpl::ReportMatchEnd() {}

namespace {

// stand-in: qv_frontend_prevel
// Back to the lobby after a LAN (lan) or Steam game: this edition has no lobby screen yet, nor
// the lobby's last joined room and session cancel; the screen becomes the next one when it exists.
void ReturnToLobby(Statistics& screen, bool lan)
{
    StandIn::record("Statistics::ReturnToLobby", lan ? 1u : 0u);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens != nullptr && screens->FindScreen("LobbyScreen", false) != nullptr)
        screen.SetNextScreen("LobbyScreen");
}

}  // namespace

void Statistics::SetLastGameRubric(LastGameRubric rubric)
{
    m_lastGameRubric = rubric;
    Lobby* lobby = ApplicationLobby();
    if (lobby != nullptr)
        lobby->PlayerSetPlaying(false);
    if (m_impl->frameSteam != nullptr)
        m_impl->frameSteam->SetVisible(rubric == LGR_SteamLobbyGame);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    GameSetup* setup = screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, true)) : nullptr;
    switch (rubric) {
    case LGR_Skirmish:
        SetNextScreen(m_impl->onSPSkirmishDone.c_str());
        if (setup != nullptr)
            setup->InitializeSkirmish();
        break;
    case LGR_Campaign:
        if (auto* missions = screens != nullptr ? dynamic_cast<SPMissionSelect*>(screens->FindScreen("MissionSelect", false)) : nullptr) {
            missions->SetCampaign("evorant", true);
            SetNextScreen("MissionSelect");
        }
        break;
    case LGR_LanGame:
    case LGR_SteamLobbyGame:
        if (lobby == nullptr)
            break;
        ReturnToLobby(*this, rubric == LGR_LanGame);
        // The setup screen's multiplayer type: 2 LAN, 1 Steam lobby.
        if (setup != nullptr)
            setup->SetMultiplayerType(rubric == LGR_LanGame ? 2 : 1);
        break;
    case LGR_DirectGame:
        SetNextScreen("ConnectionType");
        if (setup != nullptr)
            setup->SetMultiplayerType(3);
        break;
    }
}

void Statistics::StatsImpl::OnReplayClicked(InterfaceElement*)
{
    SaveLoadDialog::Show(SLD_LoadRecorded, ST_Add, nullptr);
}

void Statistics::StatsImpl::OnSaveRecordingClicked(InterfaceElement*)
{
    SaveLoadDialog::Show(SLD_SaveRecorded, ST_Add, nullptr);
}

// The main-menu button has no action of its own in this edition.
void Statistics::StatsImpl::OnMainMenuClicked(InterfaceElement*) {}

}  // namespace UI
