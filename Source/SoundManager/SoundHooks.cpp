#include "Source/SoundManager/SoundHooks.h"

#include <map>

#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

// A turret keeps its turning sound as a 32-bit number in the simulation's state; the view keeps
// the emitter handle each number stands for (0: none).
std::map<uint32_t, SoundEntityHandle>& TurretEmitters()
{
    static std::map<uint32_t, SoundEntityHandle> emitters;
    return emitters;
}
uint32_t gNextTurretEmitter = 0;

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

void TurretSilenced(uint32_t& emitter)
{
    if (emitter == 0)
        return;
    const auto it = TurretEmitters().find(emitter);
    if (it != TurretEmitters().end()) {
        if (SoundManager* sound = SoundManager::i())
            sound->RemoveEmmiter(it->second, false);
        TurretEmitters().erase(it);
    }
    emitter = 0;
}

void TurretTurning(uint32_t& emitter, const PatchID& patch, const vector3& muzzle, Ent* target, bool onTarget)
{
    if (onTarget) {
        TurretSilenced(emitter);
        return;
    }
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    if (local == nullptr || target == nullptr ||
        target->getVisibility().getVisibility(static_cast<uint32_t>(local->m_playerIndex)) != VisFull)
        return;
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return;
    const auto it = TurretEmitters().find(emitter);
    if (emitter == 0 || it == TurretEmitters().end()) {
        const SoundEntityHandle handle = sound->AddEmmiter(patch, muzzle);
        if (handle == SoundEntityHandle::Invalid)
            return;
        if (++gNextTurretEmitter == 0)
            ++gNextTurretEmitter;
        emitter = gNextTurretEmitter;
        TurretEmitters()[emitter] = handle;
    } else {
        sound->EmmiterSetPosition(it->second, muzzle);
    }
}

void PrecacheSound(const char* path)
{
    PatchID patch;
    patch.Load(path);
}

}  // namespace

SoundEntityHandle soundHooksEmitter(uint32_t number)
{
    const auto it = TurretEmitters().find(number);
    return number != 0 && it != TurretEmitters().end() ? it->second : SoundEntityHandle::Invalid;
}

void installSoundHooks()
{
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
    hooks.turretTurning = &TurretTurning;
    hooks.turretSilenced = &TurretSilenced;
    hooks.precache = &PrecacheSound;
}
