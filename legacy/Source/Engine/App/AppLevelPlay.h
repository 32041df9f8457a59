// The program's side of a game the game object runs, started from the command line's "-load=",
// the front end or a saved game: the level's name in the rules' "Levels" folder, the slots the
// command line fills, the libraries and view hooks a game's scripts and level reach, its sky
// loaded into the game frame while the level is read, the camera on the local player's lead ship,
// the line of the first frame that draws objects ("Game Renderer: level running (N objects drawn,
// frame F, the game's camera)") and "-traceOrders": what is under the pointer and the selection as
// they change ("AppObj: under the pointer: NAME...", "AppObj: selected: NAME...", squadrons by
// name, or "nothing") and each order sent and run ("AppObj: order TYPE of player P sent for tick
// T: NAME...", then "; to X,Y,Z from X,Y,Z" for a move, "; at NAME..." for an order on ships;
// "... run at tick T").
//
// Game thread only, after the application start-up list is up (it needs the renderer, the data
// path, the scripts and the statics' services) and before it is taken down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Camera;
class CameraCommand;
class CameraOrbitTarget;
class Ent;
class GameSettings;
class KeyBindingList;
class LevelManager;
class vector3;
struct LevelDesc;

namespace AppLevelPlay {

// Before the game object starts or loads a game: the shadow and ping libraries in the library
// manager (a level and a mission script register them by name), the view's hooks for the scripts
// (the region tree's key callback, the key names), the camera tuning (when nothing else started
// it) and the level's sky loaded into the game frame while the level is read.
void BeforeGame();
// After the start or load: the sky's loader put back; when `started`, the camera framed on the
// local fleet, the first drawn frame watched for and the orders traced with "-traceOrders".
void AfterStart(bool started);
// One pass of the main loop while a game runs: the lens follows the window, the first frame that
// drew objects is logged once, the pointer and selection traced.
void Pass();
// The game has ended: what BeforeGame and AfterStart put in is taken out again.
void AfterGame();

// The running campaign's loading-screen title and description of its current mission, each
// empty when the campaign gives none, cut to the buffers (kLoadingTextSize characters with the end).
constexpr size_t kLoadingTextSize = 1025;
void MissionLoadingTexts(wchar_t (&title)[kLoadingTextSize], wchar_t (&description)[kLoadingTextSize]);

// The level file the option's name stands for: the name (a ".level" suffix optional) in the rules'
// "Levels" folder (the level manager's folder of source 2; while the level manager is not up, the
// default data:LevelData\Multiplayer\Deathmatch\ folder). Empty for a name with a path separator
// or "..", which could reach outside it.
std::string LevelPath(const std::string& name);
// The level's name in the level manager's list: the option's name without its ".level" suffix.
std::string LevelName(const std::string& name);
// Whether the level manager's list has a level of that name (its description read when listed).
bool Listed(const LevelManager& levels, const std::string& name);

// The game's slots for a level (`settings` is the instance), as the command line's start fills
// them: as many as the level's maxPlayers (at most the six a level describes; none for a level
// naming none), the level set with that count, slot 0 the local human "NoName" on team 0, every
// other slot a computer player "CPU<i>" on the first free team (Lobby_AutoFillGameSettings), each of
// its level table's race where that is one the game knows, else race 1. Returns the count.
uint32_t FillSlots(const LevelDesc& level, GameSettings& settings);

// Where the camera looks: the local player's (the first player's) lead ship, the first of its
// awake ships in the universe's list, as a player starts looking at their own fleet: its centre
// and bounding radius. False without a universe or once the player has none. Read for the view
// only: nothing of it enters a tick.
bool OwnLeadShip(vector3& centre, float& radius);
// That ship itself, or null.
Ent* OwnLeadShipObject();
// The level's lens: a vertical field of view of 60 degrees, the window's aspect (1 for a window
// not yet sized), near clip 10, far clip 100000.
void SetLens(Camera& camera);
// The level's camera after `ticks` ticks: round the local player's lead ship, once round in a
// minute of play (0.6 degrees a tick from 30), 20 degrees above its plane, at 12 times its radius
// but never nearer than 3 times the near clip (10), so that its hull fills a good part of the
// view (the demo ships are a few units long on a field thousands across); round the field's
// centre from 6500 away without a fleet. The camera's distance limits widen to let that distance
// in, and the farthest to at least the field's 6500. The lens is SetLens's.
void PlaceCamera(CameraOrbitTarget& camera, uint32_t ticks);
// The game's camera at the level's start: its camera placed as PlaceCamera places it at tick 0,
// and its focal point on the local player's lead ship (on that placement's point without one)
// with that placement, so that the controller's own passes keep the ship in the middle of the
// view, follow it as it moves and start the player's drag and wheel from there. True when it
// looks at a ship.
bool FrameOwnFleet(CameraCommand& command);

}  // namespace AppLevelPlay
