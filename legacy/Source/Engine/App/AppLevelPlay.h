// "-load=LEVEL": the legacy program plays a level of the rules' "Levels" folder (by default
// data:LevelData\Multiplayer\Deathmatch\LEVEL.level) without a front end or a game session: the
// world the level makes, ticked ten times a second, drawn through the game frame each pass from a
// camera circling the local player's lead ship, under the program's sky when the level names one. The first pass
// that draws objects logs "Game Renderer: level running". Without the option nothing happens.
// "-scriptFile=" adds a mission script to the level (AppLevelMission.h).
//
// Game thread only, after the application start-up list is up (it needs the renderer, the data
// path, the scripts and the statics' services) and before it is taken down.
#pragma once

#include <cstdint>
#include <string>

class CameraOrbitTarget;
class vector3;

namespace AppLevelPlay {

// Starts the level the option names. Empty when it started, or when no level was asked for;
// otherwise why not, naming the level's file (nothing is left started then).
std::string Start();
// One pass of the main loop: the ticks that are due (at most a few a pass, so a slow pass does not
// freeze the window). The pass's draw then draws the world.
void Frame();
// The level's world, views and game frame taken down; nothing when none was started.
void Stop();
bool Playing();

// The level file the option's name stands for: the name (a ".level" suffix optional) in the rules'
// "Levels" folder (the level manager's folder of source 2; while the level manager is not up, the
// default data:LevelData\Multiplayer\Deathmatch\ folder). Empty for a name with a path separator
// or "..", which could reach outside it.
std::string LevelPath(const std::string& name);

// Where the camera looks: the local player's (the first player's) lead ship, the first of its
// awake ships in the universe's list, as a player starts looking at their own fleet: its centre
// and bounding radius. False without a universe or once the player has none. Read for the view
// only: nothing of it enters a tick.
bool OwnLeadShip(vector3& centre, float& radius);
// The level's camera after `ticks` ticks: round the local player's lead ship, once round in a
// minute of play (0.6 degrees a tick from 30), 20 degrees above its plane, at 12 times its radius
// but never nearer than 3 times the near clip (10), so that its hull fills a good part of the
// view (the demo ships are a few units long on a field thousands across); round the field's
// centre from 6500 away without a fleet. The window's aspect (1 for a window not yet sized).
void PlaceCamera(CameraOrbitTarget& camera, uint32_t ticks);

}  // namespace AppLevelPlay
