// This edition's side of the simulation's sound hooks, over the game sound manager: sounds played
// where and as the data says, the level's ambient emitters and the turrets' turning sounds (both
// editions' SoundHooks_turrets.cpp) and a ship's own sounds at its model's markers; the level's
// track and the music a script plays reach the manager, speech and the rest keep their neutral
// forms. Installed while a game runs (the game start-up list's
// "SoundInitDriver").
#include "Source/SoundManager/SoundHooks.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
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

// A ship's own sounds are its visual's (Ship's sound members): the type's markers looked up and the
// loops started at its making, following it each tick, all stopped as it leaves.
void ShipStarted(Ship* ship)
{
    ship->resolveSoundMarkers();
    ship->startLoopingSounds();
}

void ShipTicked(Ship* ship, float dt) { ship->updateSounds(dt); }

void ShipRemoved(Ship* ship) { ship->stopAllSounds(); }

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
