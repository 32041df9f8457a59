// prevel_netmatch's front-end mode: the match is set up the way the legacy program sets one up,
// through the application's lobby with its Steam back-end over the loopback broker, hosting or the
// connection agent over the loopback DirectPlay kit, and the game setup screen loaded from the data
// folder's screen file (headless: nothing is drawn). The host's setup screen publishes the game in
// a Steam lobby; a joiner lists the lobbies, reads where to join from the first one's description
// and joins there; both sit on the setup screen until the host starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/Session.h"

namespace PrevelFrontEnd {

struct Request {
    std::string user;
    bool host = false;
    // The human players the host waits for before it starts.
    uint32_t players = 2;
    // The host's game password; a joiner's password typed for the game (empty: none).
    std::string password;
    // The level's file name without extension in the multiplayer catalogue (the host's; the first
    // one when empty).
    std::string level;
    // When not empty, the host starts only once this file exists.
    std::string holdFile;
    std::chrono::steady_clock::time_point deadline;
    void (*log)(const std::string& line) = nullptr;
};

// 0 when the setup screen started the game (the game settings filled by the screen and holding
// the session); 1 when the match could not be set up; 3 when this player was refused or its setup
// screen was left (the log says why).
int SetUpMatch(const Request& request);

// The Steam lobby the match was published in (0 before it was).
uint64_t MatchLobby();

// While the game runs: the lobby's work of a pass (the Steam callbacks, the back-end's, its events
// delivered to the receiver the game left it with).
void LobbyPass();
// The lobby connection lost as the back-end reports it, told to the lobby's receiver of the moment
// (false without one).
bool LoseLobby(const wchar_t* reason);

// What the setup screen's staging area kept of later phases when the start came.
std::vector<Net::Message> TakeLeftovers();

// The lobby's back-end removed, the screens and the interface ended.
void Stop();

}  // namespace PrevelFrontEnd
