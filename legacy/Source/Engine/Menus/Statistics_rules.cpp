// This edition's members of the statistics screen: where Back leads after each kind of game, the
// recording buttons' dialog, the victory and defeat subtitles, the file's level and race names.
// There is no online service to report the match to.
#include "Source/Engine/Menus/Statistics.h"

#include <string>

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Race.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

bool (*Statistics::StatsImpl::ms_gameWon)() = nullptr;

void Statistics::StatsImpl::ShowResult()
{
    const bool won = ms_gameWon != nullptr && ms_gameWon();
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

GameSetup* Statistics::StatsImpl::SetupScreen()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, true)) : nullptr;
}

// The setup screen's multiplayer type: 1 Steam lobby, 2 LAN, 3 direct connection.
void Statistics::StatsImpl::SetLastGameKind(GameSetup& setup, int kind) { setup.SetMultiplayerType(kind); }

// Back to the lobby after a LAN (lan) or Steam game: a Steam game's session is cancelled first;
// the lobby screen shows that kind of lobby, the room last joined, Back leading to the main menu,
// without joining the room again by itself.
void Statistics::StatsImpl::ReturnToLobby(Lobby& lobby, bool lan)
{
    const int room = lobby.RoomGetLastJoined();
    if (!lan)
        lobby.SessionCancel();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    auto* lobbyScreen = screens != nullptr ? dynamic_cast<LobbyScreen*>(screens->FindScreen(LobbyScreen::NAME, false)) : nullptr;
    if (lobbyScreen == nullptr)
        return;
    lobbyScreen->SetIsLanGame(lan);
    lobbyScreen->SetPreviousScreen("NewMainMenu");
    lobbyScreen->SetRoomID(static_cast<unsigned int>(room));
    lobbyScreen->SetJoinRoom(false);
    screen->SetNextScreen(LobbyScreen::NAME);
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
