// What the simulation tells the session (the game object, the menus, the cinematics, the network
// and the Steam service), and what the screenshots ask of the Steam service. Installed by the
// session (qv_gamesession: SessionHooks, Source/Engine/SessionHooks.h): the game object's members
// while a game runs, the application's for its whole run; tests and tools install the order
// watch. The rules of these tables are in README.md here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MD5Hash;
class Order;
class SelTarg;
class Selection;
class SubtitleCounter;
class vector2;
class vector4;
struct GameMsg_Chat;
class QV2CpuPlayer;
namespace Net {
class Session;
}
class Ent;
struct StatTelemetryField;

namespace SimHooks {

// Every member is null until installed: a caller tests it first, and without it does what a game
// without a session does (the members below say what).
struct Session {
    // The game object, while a game runs (GameObj installs these and removes them when it ends).
    // An order for the game's network (GameObj::SendOrder): without a game it is dropped.
    void (*sendOrder)(std::unique_ptr<Order> order, bool fromRecording) = nullptr;
    // Whether the game is live (it has an interface proxy: every game but a replay played back),
    // where the send functions show their order's effect to the local interface at once. Not
    // installed: not live.
    bool (*liveGame)() = nullptr;
    // The executed pause and unpause orders show or hide the pause screen.
    void (*showPauseScreen)(bool show) = nullptr;
    // The session orders executed: a drop of a player (this one's own is a kick-out), a kick, a drop
    // queued for a frame. They act on the game's network session, when there is one.
    void (*dropPlayer)(uint64_t playerId, bool kick) = nullptr;
    void (*kickPlayer)(uint64_t playerId) = nullptr;
    void (*queuePlayerDrop)(uint64_t playerId, uint32_t frame) = nullptr;
    // The first tick with the option "autoAI": a computer player plays the local player's side.
    void (*localPlayerToComputer)() = nullptr;
    // The computer player of a player index, null when it has none (the level and mission scripts'
    // CPU_ functions find the players they steer through it).
    QV2CpuPlayer* (*cpuPlayer)(uint32_t playerIndex) = nullptr;
    // The universe chose another player (by slot) to become the local one.
    void (*switchLocalPlayer)(uint32_t index) = nullptr;
    // A chat order executed: the line goes to the chat's ring.
    void (*chatLine)(const GameMsg_Chat& chat) = nullptr;
    // A ping for the local player at an object (the network's pings): a build job of the local
    // player made a ship ("newShip", labelled with the type's displayed name).
    void (*ownerPing)(const wchar_t* label, const char* kind, Ent* at) = nullptr;
    // The sensors view's battle pings (the network's ping manager): the template of a name (null,
    // reported fatally, when the manager has none of that name), a ping over a selection with a
    // template (its id, 0 when none was made) and a ping's parameter. Display only.
    const void* (*findPingTemplate)(const char* name) = nullptr;
    uint32_t (*selectionPing)(const wchar_t* label, const void* look, const Selection& ents) = nullptr;
    void (*setPingParameter)(uint32_t id, int32_t parameter, float value) = nullptr;
    // The event pointers' bracket around an object on screen (the menus' drawing helper).
    void (*drawToTarget)(const vector2& offset, const SelTarg& target, float scale, const vector4& colour, float alpha,
                         bool brackets) = nullptr;
    // The cinematics' step in the tick, and a subtitle countdown the universe took.
    void (*cinematicsUpdate)(float dt) = nullptr;
    void (*subtitleCounterAdded)(SubtitleCounter* counter) = nullptr;
    // A platform statistic of the local player (a ship type's "%s_Captured") grows by one; off the
    // platform, or before its statistics have arrived, nothing. Nothing in the simulation reads it.
    void (*countStatistic)(const char* name) = nullptr;
    // A chat line from the local player shown on this peer only (the network's local chat order;
    // the single-player and replay networks ignore it). Without a game nothing.
    void (*localChatLine)(const wchar_t* line) = nullptr;
    // The main game interface hidden (false) or shown again (true) for a scripted sequence.
    void (*showGameInterface)(bool show) = nullptr;
    // Loads the campaign's persistent fleet kept for this mission round the anchor ship of that
    // type id (the mission scripts' EntGroup_LoadPersistantData); nothing outside a campaign
    // session.
    void (*loadPersistantFleet)(uint32_t anchorType) = nullptr;
    // The running campaign's folder, where the level catalogue finds the campaign's levels (the
    // legacy game object's); not installed: no campaign folder.
    std::string (*campaignDirectory)() = nullptr;

    // The application, for its whole run (its start-up installs these; so do the kits that act as
    // the application).
    // Asks the application to start the game the settings describe, on its next pass (a recorded
    // game loaded for playback).
    void (*requestGameStart)() = nullptr;
    // The sync checker's level-1 word (true leaves the random streams out), which a checked
    // playback of a recording made at that level computes. Not installed: it computes none.
    uint32_t (*minimalSyncWord)(bool withoutRandomStreams) = nullptr;
    // Deletes the network session the game settings held (only the session floor makes one).
    void (*deleteSession)(Net::Session* session) = nullptr;
    // The local player's network id: the given session's (the one the game settings hold), else
    // the running game's session's; 0 without either. Not installed: 0.
    uint64_t (*localPlayerId)(Net::Session* settingsSession) = nullptr;
    // While a recorded game plays back: true and the slot the recording is watched as (the
    // recorder's); otherwise false. Not installed: no playback.
    bool (*playbackLocalPlayer)(uint32_t& slot) = nullptr;
    // A long load on the game thread lets the loading screen move on.
    void (*loadingUpdate)() = nullptr;
    // Registers the subtitles' tuning globals in the script state being made.
    void (*registerSubtitleTweaks)() = nullptr;
    // The current profile's last multiplayer rules: true and the digest, or false (no profile, or
    // none remembered). Only the rule lists offered to the player read it.
    bool (*lastMultiplayerRules)(MD5Hash& out) = nullptr;
    // The screenshots' Steam service (ScreenShot): whether it is there to take pictures, a
    // top-down RGB picture handed to it (its handle, 0 when none) and the place a picture is
    // tagged with. Without them the pictures go to files only.
    bool (*screenshotSteamReady)() = nullptr;
    unsigned (*screenshotSteamWrite)(void* rgb, unsigned size, int width, int height) = nullptr;
    bool (*screenshotSteamTag)(unsigned handle, const char* location) = nullptr;
    // Free bytes in a disk folder, asked before a screenshot is written (tests install it); none:
    // the file system's own answer.
    uint64_t (*screenshotFreeBytes)(const char* folder) = nullptr;
    // The statistics' view of a player's livery: the team and stripe colours and the badge texture
    // of a team colour handle; false (nothing set) when no colour is known.
    bool (*playerLivery)(uint32_t handle, vector4& team, vector4& stripe, std::string& badge) = nullptr;
    // The end-of-match statistics telemetry: raises the event with its fields (without it nothing
    // is raised), whether the application's last game result says the scenario succeeded, the
    // current multiplayer match's identifier and the local user's platform id. Nothing in the
    // simulation reads them.
    void (*raiseTelemetry)(const char* name, const std::vector<StatTelemetryField>& fields) = nullptr;
    bool (*scenarioSucceeded)() = nullptr;
    std::string (*matchGuid)() = nullptr;
    uint64_t (*localPlatformId)() = nullptr;
    // Before a save to an alias path: the folder behind it made whole again when it went while the
    // game ran (a profile folder deleted by the player), or false with the reason, and the save is
    // refused. The profile manager installs it while it runs (its Init; its Shutdown removes it);
    // not installed, every folder is taken as it is.
    bool (*makeSaveFolderWhole)(const char* path, std::string& reason) = nullptr;

    // Every order executed, called last by its Execute on every peer: the tools and tests that
    // watch what ran install it (none in the game).
    void (*orderExecuted)(const Order& order) = nullptr;
};

// The installed hooks (null until installed).
Session& session();

}  // namespace SimHooks
