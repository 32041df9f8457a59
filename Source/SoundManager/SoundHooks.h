// The sound's side of the simulation's hooks (Source/Engine/SimHooks/Sound.h): speech, music, the
// ships' and turrets' positional sounds, the level's ambient sounds and the sounds the render
// models' event files name. Installed with the rest of the view's hooks at the application's
// start-up (SimView::install). Game thread only.
#pragma once

#include <cstdint>

#include "Source/SoundManager/SoundEntityHandle.h"

class Ent;
class PatchID;
class vector3;

// Every member of SimHooks::sound().
void installSoundHooks();
// The emitter a 32-bit number of the simulation's state stands for (a turret's turning sound);
// the invalid handle for 0 or a number no longer in use.
SoundEntityHandle soundHooksEmitter(uint32_t number);
// The turrets' turning sounds both editions install as turretTurning and turretSilenced
// (SoundHooks_turrets.cpp).
void soundHooksTurretTurning(uint32_t& emitter, const PatchID& patch, const vector3& muzzle, Ent* target, bool onTarget);
void soundHooksTurretSilenced(uint32_t& emitter);
