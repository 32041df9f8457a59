// The statistics screen's members that depend on the edition's screens and services: where Back
// leads after each kind of game, the recording buttons' dialog, the subtitle, the file's level
// and race names and the end-of-match telemetry.
#include "Source/Engine/Menus/Statistics.h"

#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

bool PlainFileName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
    }
    return true;
}

}  // namespace

void Statistics::StatsImpl::ShowResult()
{
    AppObj* app = AppObj::Instance();
    const bool won = app != nullptr && app->GetGameResult().GetScenarioSuccess();
    MenuSupport::SetElementText(txtLblSUBTITLE, (won ? victoryText : defeatText).c_str());
}

bool Statistics::StatsImpl::FileLevelName(std::string& level)
{
    // The level's name comes from a host in a multiplayer game: only a plain name stays in the
    // statistics folder.
    if (!PlainFileName(level)) {
        dbTracefAux("Statistics: the level name '%s' is no plain file name; no statistics file written", level.c_str());
        return false;
    }
    return true;
}

const char* Statistics::StatsImpl::RaceName(int32_t race) { return Race::GetRaceName(race, nullptr); }

void Statistics::StatsImpl::ReportMatchEnd()
{
    if (StatLogging* facade = StatLogging::Instance())
        facade->DumpToGorvath();
}

namespace {

// The lobby screen is told which lobby it shows (LAN or Steam), where its own Back leads, the room
// to show and that it must not join that room again by itself.
void SetUpLobbyScreen(LobbyScreen& lobbyScreen, bool lan, int room)
{
    lobbyScreen.SetIsLanGame(lan);
    lobbyScreen.SetPreviousScreen("NewMainMenu");
    lobbyScreen.SetRoomID(static_cast<unsigned int>(room));
    lobbyScreen.SetJoinRoom(false);
    dbTracefAux("Statistics: back to %s, %s lobby, previous screen NewMainMenu, room %d, no automatic join",
                lobbyScreen.GetName().c_str(), lan ? "LAN" : "Steam", room);
}

}  // namespace

GameSetup* Statistics::StatsImpl::SetupScreen()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    GameSetup* setup = screens != nullptr ? dynamic_cast<GameSetup*>(screens->FindScreen(GameSetup::NAME, false)) : nullptr;
    if (setup == nullptr && screens != nullptr) {
        for (const UIScreenInfo& info : SpaghettiFrontEnd::ms_mapAppScreens)
            if (info.name == GameSetup::NAME && !info.fileName.empty())
                setup = dynamic_cast<GameSetup*>(
                    screens->LoadScreen(info.fileName.c_str(), info.name.c_str(), info.type.c_str(), true));
    }
    return setup;
}

void Statistics::StatsImpl::SetLastGameKind(GameSetup& setup, int kind) { setup.SetConnectionType(kind); }

void Statistics::StatsImpl::ReturnToLobby(Lobby& lobby, bool lan)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    // A Steam game's session is over: it is cancelled before the lobby shows again, in the
    // room the player came from.
    if (!lan)
        lobby.SessionCancel();
    const int room = lobby.RoomGetLastJoined();
    if (auto* lobbyScreen = screens != nullptr ? dynamic_cast<LobbyScreen*>(screens->FindScreen(LobbyScreen::NAME, false)) : nullptr) {
        SetUpLobbyScreen(*lobbyScreen, lan, room);
        screen->SetNextScreen("LobbyScreen");
    }
}

void Statistics::StatsImpl::OnReplayClicked(InterfaceElement*)
{
    SaveLoadDialog::Show(SaveLoadDialog::Type_LoadRecorded, ST_Add, nullptr);
}

void Statistics::StatsImpl::OnSaveRecordingClicked(InterfaceElement*)
{
    SaveLoadDialog::Show(SaveLoadDialog::Type_SaveRecorded, ST_Add, nullptr);
}

// Detaches the lobby's network; the button does nothing else.
void Statistics::StatsImpl::OnMainMenuClicked(InterfaceElement*)
{
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
}

}  // namespace UI
