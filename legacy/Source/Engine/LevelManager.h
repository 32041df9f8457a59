// The legacy level manager, as far as the game session reaches it: loading a level's file, new or
// for a saved game, and finding the levels of the running campaign. Game thread only.
#pragma once

namespace LevelManager {

// `fresh`: a new game (false: the level of a saved game being restored).
// stand-in: qv_levels_prevel
bool LoadLevel(const char* path, bool fresh);
// stand-in: qv_levels_prevel
bool FindCampaignlevels();

}  // namespace LevelManager
