// The tactical overlay of one game: its templates, loaded from the overlay file at the game's
// start (each owned, null when the file has no table for it).
//
// Built so far: the three templates the mesh objects read their highlight colour from; the
// overlay's loading, skins and drawing come with the overlay issue. Game thread only.
#pragma once

class ATITemplateEnts;

// The local player's squadrons, allied squadrons, everyone else's.
extern ATITemplateEnts* ATIFriendly;
extern ATITemplateEnts* ATIAllied;
extern ATITemplateEnts* ATIEnemy;

// The overlay's game start-up entry ("ATI"): stand-ins that report their calls.
bool ATIStartup();
bool ATIShutdown();

// The overlay's own skins, gathered when the cursor gathers its skins.
namespace ATISkins {
void gatherSkins();
}  // namespace ATISkins
