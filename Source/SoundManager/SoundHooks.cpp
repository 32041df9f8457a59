#include "Source/SoundManager/SoundHooks.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

void IntelEvent(bool active)
{
    if (active)
        SoundManager::i()->SpeechEnterIntelEvent();
    else
        SoundManager::i()->SpeechExitIntelEvent();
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
    if (emitter == SoundManager::INVALID_EMITTER)
        return;
    if (SoundManager* sound = SoundManager::i())
        sound->RemoveEmmiter(emitter, 0);
    emitter = SoundManager::INVALID_EMITTER;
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
    if (emitter == SoundManager::INVALID_EMITTER)
        emitter = sound->AddEmmiter(patch, muzzle);
    else
        sound->EmmiterSetPosition(emitter, muzzle);
}

void PrecacheSound(const char* path)
{
    PatchID patch;
    patch.Load(path);
}

}  // namespace

void installSoundHooks()
{
    SimHooks::Sound& hooks = SimHooks::sound();
    hooks.setSubtitlePath = [](const char* path) { SoundManager::i()->SetSubtitlePath(path); };
    hooks.setMuteActor = [](const char* name) { SoundManager::i()->SetMuteActor(name); };
    hooks.intelEvent = &IntelEvent;
    hooks.enableSpeech = [](bool enable) { SoundManager::i()->EnableSpeech(enable); };
    hooks.setLevelTrack = [](const PatchID& patch) { SoundManager::i()->SetLevelTrack(patch); };
    hooks.setBattleTrack = [](const PatchID& patch) { SoundManager::i()->SetBattleTrack(patch); };
    hooks.playMusic = [](const PatchID& patch, int type) { SoundManager::i()->MusicPlay(patch, type, -1, -1); };
    hooks.play = [](const PatchID& patch) { SoundManager::i()->PlayPatch(patch, -1, nullptr, -1, 0); };
    hooks.play3D = [](const PatchID& patch, const vector3& at) { SoundManager::i()->PlayPatch(patch, at, -1, -1, false); };
    hooks.addAmbient = &AddAmbient;
    hooks.pause = [](bool pause, float fade) { SoundManager::i()->SoundPause(pause, fade); };
    hooks.shipStarted = &ShipStarted;
    hooks.shipTicked = [](Ship* ship, float dt) { ship->updateSounds(dt); };
    hooks.shipRemoved = [](Ship* ship) { ship->stopAllSounds(); };
    hooks.turretTurning = &TurretTurning;
    hooks.turretSilenced = &TurretSilenced;
    hooks.precache = &PrecacheSound;
}
