// The turrets' turning sounds, which both editions' sound hooks play: an emitter at the muzzle while
// the turret turns towards a target the local player sees fully, stopped once it points there.
#include "Source/SoundManager/SoundHooks.h"

#include <map>

#include "Source/Engine/Player.h"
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

}  // namespace

SoundEntityHandle soundHooksEmitter(uint32_t number)
{
    const auto it = TurretEmitters().find(number);
    return number != 0 && it != TurretEmitters().end() ? it->second : SoundEntityHandle::Invalid;
}

void soundHooksTurretSilenced(uint32_t& emitter)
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

void soundHooksTurretTurning(uint32_t& emitter, const PatchID& patch, const vector3& muzzle, Ent* target, bool onTarget)
{
    if (onTarget) {
        soundHooksTurretSilenced(emitter);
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
