/*
 * Connects the simulation's sound hooks to the sound manager, so that the simulation need not call
 * it directly. installSoundHooks fills the shared hook table once; from then on most hooks fetch
 * the current SoundManager on each call and forward their arguments. Ship hooks go to the ship's
 * own methods instead, and the turret hooks are functions defined elsewhere.
 */
#include "Source/SoundManager/SoundHooks.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

void IntelEvent(bool active)
{
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return;
    if (active)
        sound->SpeechEnterIntelEvent();
    else
        sound->SpeechExitIntelEvent();
}

// The emitter's handle is dropped, so the hook's caller cannot move, mute or remove the ambient
// sound afterwards.
void AddAmbient(const PatchID& patch, const vector3& position)
{
    if (SoundManager* sound = SoundManager::i())
        sound->AddEmmiter(patch, position);
}

void ShipStarted(Ship* ship)
{
    ship->resolveSoundMarkers();
    ship->startLoopingSounds();
}

// The local PatchID ends with the function; the call is made for the loading alone. A path that
// fails to load is not reported.
void PrecacheSound(const char* path)
{
    PatchID patch;
    patch.Load(path);
}

}  // namespace

void installSoundHooks()
{
    // Must be a reference, since a copy would leave the shared table unfilled.
    SimHooks::Sound& hooks = SimHooks::sound();
    // Without a sound manager (no "Sound Engine" entry ran) every hook does nothing.
    hooks.setSubtitlePath = [](const char* path) {
        if (SoundManager* sound = SoundManager::i())
            sound->SetSubtitlePath(path);
    };
    hooks.setMuteActor = [](const char* name) {
        if (SoundManager* sound = SoundManager::i())
            sound->SetMuteActor(name);
    };
    hooks.intelEvent = &IntelEvent;
    hooks.enableSpeech = [](bool enable) {
        if (SoundManager* sound = SoundManager::i())
            sound->EnableSpeech(enable);
    };
    hooks.setLevelTrack = [](const PatchID& patch) {
        if (SoundManager* sound = SoundManager::i())
            sound->SetLevelTrack(patch);
    };
    hooks.setBattleTrack = [](const PatchID& patch) {
        if (SoundManager* sound = SoundManager::i())
            sound->SetBattleTrack(patch);
    };
    hooks.playMusic = [](const PatchID& patch, int type) {
        if (SoundManager* sound = SoundManager::i())
            sound->MusicPlay(patch, type, -1, -1);
    };
    hooks.play = [](const PatchID& patch) {
        if (SoundManager* sound = SoundManager::i())
            sound->PlayPatch(patch, -1, nullptr, -1, 0);
    };
    // Passes false for force, so a 3D patch at or beyond its maximum distance from the listener is
    // not started.
    hooks.play3D = [](const PatchID& patch, const vector3& at) {
        if (SoundManager* sound = SoundManager::i())
            sound->PlayPatch(patch, at, -1, -1, false);
    };
    hooks.addAmbient = &AddAmbient;
    hooks.pause = [](bool pause, float fade) {
        if (SoundManager* sound = SoundManager::i())
            sound->SoundPause(pause, fade);
    };
    hooks.shipStarted = &ShipStarted;
    hooks.shipTicked = [](Ship* ship, float dt) { ship->updateSounds(dt); };
    hooks.shipRemoved = [](Ship* ship) { ship->stopAllSounds(); };
    hooks.turretTurning = &soundHooksTurretTurning;
    hooks.turretSilenced = &soundHooksTurretSilenced;
    hooks.precache = &PrecacheSound;
}
