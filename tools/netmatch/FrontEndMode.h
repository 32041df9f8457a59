// netmatch's front-end mode: the match is set up the way the program sets one up, through the
// application's lobby with the Steam back-end, the hosting call or the connection agent, and the
// game setup screen loaded from its screen file (headless: SDL's offscreen driver, nothing drawn).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace NetMatchFrontEnd {

struct Request {
    std::string user;
    bool host = false;
    // The human players the host waits for before it starts.
    int players = 2;
    // The rules file's name in "data:Scripts\Rules" (the catalogue's first when empty).
    std::string rules;
    // The level's name in the multiplayer catalogue (the first when empty).
    std::string level;
    // When not empty, the host starts only once this file exists (a driver lets other players try
    // to join first).
    std::string holdFile;
    std::chrono::steady_clock::time_point deadline;
    // One log line, without its end of line.
    void (*log)(const std::string& line) = nullptr;
};

// The outcome: 0 when the setup screen started the game (the game settings are filled and the
// session handed to the game); 1 when the match could not be set up; 3 when this player was
// refused (a "REFUSED <text>" line tells why).
int SetUpMatch(const Request& request);

// The lobby the match was set up in (its id names the match in both players' logs).
uint64_t MatchLobby();

// Once the game runs: the taskbar and the in-game chat and diplomacy screens, loaded from the data
// folder's screen files as the game's screen map would, working through the game's chat ring and
// alliance table. False (with an ERROR line) when a screen does not load.
bool StartGameScreens(void (*log)(const std::string& line));
// One pass of the game: the screens updated; the chat button's flash ("FLASH <frame> <count>") and
// an alliance request shown ("REQUESTED <frame> <player>", answered with "ACCEPTED <frame> <player>"
// once accepting is asked for) logged as they change.
void GameScreensPass(uint32_t frame, float seconds, void (*log)(const std::string& line));
// Every alliance formed or broken ("ALLIED <frame> <a> <b> 0|1"), read once per simulated frame:
// a pass of the screens may come several frames after the tick that changed it on a loaded
// machine, so the frame logged is the tick's own, the same on every peer.
void NoteAlliances(uint32_t frame, void (*log)(const std::string& line));
// An order of the orders file that works through the screens, as a player would: "whisper <name>
// <text>" typed into the chat screen's input as "/<name>><text>", "requestalliance <player>"
// clicked on the diplomacy screen, "acceptalliance" (every request from then on accepted there).
// False for another kind or when the screen is missing.
bool ScreenOrder(const std::string& kind, const std::string& text, const std::vector<std::string>& words);

}  // namespace NetMatchFrontEnd
