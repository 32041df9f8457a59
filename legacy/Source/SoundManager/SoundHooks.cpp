// This edition's side of the simulation's sound hooks, over the game sound manager: sounds played
// where and as the data says, the level's ambient emitters and the turrets' turning sounds (both
// editions' SoundHooks_turrets.cpp). A ship's own sounds wait for its type's sound patches and its
// visual's emitter slots; the level's track and the music a script plays reach the manager, speech
// and the rest keep their neutral forms. Installed while a game runs (the game start-up list's
// "SoundInitDriver").
#include "Source/SoundManager/SoundHooks.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/StandIn.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

void Play(const PatchID& patch)
{
    if (SoundManager* sound = SoundManager::i())
        sound->PlayPatch(patch, -1, nullptr, -1, 0.0f);
}

void Play3D(const PatchID& patch, const vector3& at)
{
    if (SoundManager* sound = SoundManager::i())
        sound->PlayPatch(patch, at, -1, -1, false);
}

void SetLevelTrack(const PatchID& patch)
{
    if (SoundManager* sound = SoundManager::i())
        sound->SetLevelTrack(patch);
}

void PlayMusic(const PatchID& patch, int type)
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicPlay(patch, type, -1, -1);
}

void AddAmbient(const PatchID& patch, const vector3& position)
{
    if (SoundManager* sound = SoundManager::i())
        sound->AddEmmiter(patch, position);
}

// The continuous sounds of the emitter slots 1, 3 and 5, each where none plays yet, with the
// ship's velocity and heading.
// stand-in: qv_ships_prevel
void ShipStarted(Ship* ship) { StandIn::record("SoundManager::shipStarted", ship != nullptr ? ship->getID() : 0u); }

// The ship's sounds following it.
// stand-in: qv_ships_prevel
void ShipTicked(Ship*, float) {}

// The sounds of the slots 0 to 5 stopped.
// stand-in: qv_ships_prevel
void ShipRemoved(Ship* ship) { StandIn::record("SoundManager::shipRemoved", ship != nullptr ? ship->getID() : 0u); }

}  // namespace

void installSoundHooks()
{
    SimHooks::Sound& hooks = SimHooks::sound();
    hooks.play = &Play;
    hooks.play3D = &Play3D;
    hooks.addAmbient = &AddAmbient;
    hooks.setLevelTrack = &SetLevelTrack;
    hooks.playMusic = &PlayMusic;
    hooks.shipStarted = &ShipStarted;
    hooks.shipTicked = &ShipTicked;
    hooks.shipRemoved = &ShipRemoved;
    hooks.turretTurning = &soundHooksTurretTurning;
    hooks.turretSilenced = &soundHooksTurretSilenced;
}
