// A legacy mesh object's animation state after a load: the animators it references are bound again
// by name to their animations (AnimatorMad::postRestore) once the legacy render models keep them;
// so far the post-restore is reported.
#include "Source/Engine/MadState.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_ships_prevel
void MadState::postRestore() { StandIn::record("MadState::postRestore"); }
