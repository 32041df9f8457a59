// The legacy level manager, as far as the game session reaches it: loading a level's file, new or
// for a saved game, and finding the levels of the running campaign. Game thread only.
#pragma once

// stand-in: qv_levels_prevel
namespace LevelManager {

// `fresh`: a new game (false: the level of a saved game being restored).
bool LoadLevel(const char* path, bool fresh);
bool FindCampaignlevels();

}  // namespace LevelManager
