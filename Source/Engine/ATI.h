// The tactical overlay of one game: its templates, loaded from the overlay file at the game's
// start (each owned, null when the file has no table for it).
//
// Built so far: the three templates the mesh objects read their highlight colour from; the
// overlay's loading, skins and drawing come with the overlay issue. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"

class ATITemplate;
class ATITemplateEnts;

// The local player's squadrons, allied squadrons, everyone else's.
extern ATITemplateEnts* ATIFriendly;
extern ATITemplateEnts* ATIAllied;
extern ATITemplateEnts* ATIEnemy;
// The marker of a carrier's rally point (null while the overlay file has none).
extern ATITemplate* ATIRallyPoint;

// The overlay's game start-up entry ("ATI"): stand-ins that report their calls; they install and
// remove the rally-point drawer the tactical overlay draws through.
bool ATIStartup();
bool ATIShutdown();
void ATIDisplayRallyPoint(const vector3& position, const vector3& scale, uint32_t flags);

// The overlay's own skins, gathered when the cursor gathers its skins.
namespace ATISkins {
void gatherSkins();
}  // namespace ATISkins
