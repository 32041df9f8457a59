// What the simulation tells the floors above it: the screen, the sound, the interface and the
// game session. The simulation calls these; the upper floors install them where they start (the
// game renderer, the sound manager and the interface for `view`, the game object and the
// application for `session`), and tests install the ones they watch. A hook not installed does
// nothing and answers what the simulation would see with no screen, sound or session, so that the
// simulation runs and is tested on its own.
//
// Nothing a hook does may feed the simulation back: the simulation computes the same bits whether
// or not a hook is installed and however often it runs. A value the simulation reads into its
// state is simulation data and lives on the simulation floor, never behind a hook.
//
// Game thread only; a hook is installed before the game that calls it starts and stays until it
// ends.
#pragma once

#include <cstdint>
#include <memory>

class MD5Hash;
class Order;
class SelTarg;
class SubtitleCounter;
class vector2;
class vector4;
struct GameMsg_Chat;
namespace Net {
class Session;
}

namespace SimHooks {

// Installed by the view floor: visuals, effects, drawing, interface, sound and camera.
struct View {
};

// Installed by the session floor: the game object, the menus, the cinematics and the network.
struct Session {
    // The game object, while a game runs (GameObj installs these and removes them when it ends).
    // An order for the game's network (GameObj::SendOrder): without a game it is dropped.
    void (*sendOrder)(std::unique_ptr<Order> order, bool fromRecording) = nullptr;
    // The session orders executed: a drop of a player (this one's own is a kick-out), a kick, a drop
    // queued for a frame. They act on the game's network session, when there is one.
    void (*dropPlayer)(uint64_t playerId, bool kick) = nullptr;
    void (*kickPlayer)(uint64_t playerId) = nullptr;
    void (*queuePlayerDrop)(uint64_t playerId, uint32_t frame) = nullptr;
    // The first tick with the option "autoAI": a computer player plays the local player's side.
    void (*localPlayerToComputer)() = nullptr;
    // The universe chose another player (by slot) to become the local one.
    void (*switchLocalPlayer)(uint32_t index) = nullptr;
    // A chat order executed: the line goes to the chat's ring.
    void (*chatLine)(const GameMsg_Chat& chat) = nullptr;
    // The event pointers' bracket around an object on screen (the menus' drawing helper).
    void (*drawToTarget)(const vector2& offset, const SelTarg& target, float scale, const vector4& colour, float alpha,
                         bool brackets) = nullptr;
    // The cinematics' step in the tick, and a subtitle countdown the universe took.
    void (*cinematicsUpdate)(float dt) = nullptr;
    void (*subtitleCounterAdded)(SubtitleCounter* counter) = nullptr;

    // The application, for its whole run (its start-up installs these; so do the kits that act as
    // the application).
    // Deletes the network session the game settings held (only the session floor makes one).
    void (*deleteSession)(Net::Session* session) = nullptr;
    // A long load on the game thread lets the loading screen move on.
    void (*loadingUpdate)() = nullptr;
    // Registers the subtitles' tuning globals in the script state being made.
    void (*registerSubtitleTweaks)() = nullptr;
    // The current profile's last multiplayer rules: true and the digest, or false (no profile, or
    // none remembered). Only the rule lists offered to the player read it.
    bool (*lastMultiplayerRules)(MD5Hash& out) = nullptr;
};

// The installed hooks (every member null until installed).
View& view();
Session& session();

}  // namespace SimHooks
