// The ship's positional sounds: three engine sounds (slots 0, 2 and 4) that start after the engines
// have run a quarter of a second and stop after a quarter of a second at rest, and three ambient
// loops (slots 1, 3 and 5), each placed at its marker of the model. Only a ship the local player
// sees fully keeps emitters. The emitters and their times live in the ship's visual; the
// simulation reads none of it. The view's: the sound hooks run these in the ship's construction,
// update and removal (game thread).
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipSoundVisual.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

constexpr int kEngineSlots[] = {0, 2, 4};
constexpr int kLoopSlots[] = {1, 3, 5};
// How long the engines run before their sounds start, and rest before they stop.
constexpr float kEngineSoundDelay = 0.25f;

EmitterContainer* Emitters(const Ent* ent)
{
    RenderModelVis* vis = SoundModelVis(ent);
    return vis != nullptr ? vis->getEmitterContainer() : nullptr;
}

}  // namespace

void Ship::resolveSoundMarkers()
{
    RenderModelVis* vis = SoundModelVis(this);
    if (vis == nullptr || m_static == nullptr)
        return;
    for (auto& [slot, entry] : m_static->patchMarkers)
        entry.value = vis->getMarkerID(entry.name.c_str());
}

void Ship::placeEmitter(int slot, const SoundEntityHandle& handle, bool withPosition) const
{
    SoundManager* sound = SoundManager::i();
    if (sound == nullptr)
        return;
    if (withPosition) {
        vector3 at = getPosition();
        const RenderModelVis* vis = SoundModelVis(this);
        if (vis != nullptr && m_static != nullptr) {
            const auto entry = m_static->patchMarkers.find(static_cast<uint32_t>(slot));
            if (entry != m_static->patchMarkers.end())
                vis->getMarkerPosition(entry->second.value, at);
        }
        sound->EmmiterSetPosition(handle, at);
    }
    sound->EmmiterSetVelocity(handle, getVelocity());
    sound->EmmiterSetHeading(handle, getCoordSys().GetRow(2));
}

SoundEntityHandle Ship::internalShipPlaySound(int slot)
{
    RenderModelVis* vis = SoundModelVis(this);
    EmitterContainer* emitters = vis != nullptr ? vis->getEmitterContainer() : nullptr;
    if (emitters == nullptr || m_static == nullptr || slot < 0)
        return SoundEntityHandle::Invalid;
    const auto entry = m_static->patchMarkers.find(static_cast<uint32_t>(slot));
    if (entry == m_static->patchMarkers.end())
        return SoundEntityHandle::Invalid;
    const PatchID& patch = entry->second.soundPatch;
    SoundManager* sound = SoundManager::i();
    if (patch == PatchID::ID_Invalid || sound == nullptr)
        return SoundEntityHandle::Invalid;
    vector3 at;
    if (!vis->getMarkerPosition(entry->second.value, at))
        at = getPosition();
    // A slot holds one emitter: one already playing there would otherwise play on unowned.
    internalShipStopSound(slot);
    const SoundEntityHandle handle = sound->AddEmmiter(patch, at);
    if (handle != SoundEntityHandle::Invalid)
        emitters->AddEmitter(slot, handle);
    return handle;
}

void Ship::internalShipStopSound(int slot)
{
    EmitterContainer* emitters = Emitters(this);
    if (emitters == nullptr)
        return;
    const SoundEntityHandle handle = emitters->FindEmitter(slot);
    if (handle == SoundEntityHandle::Invalid)
        return;
    if (SoundManager* sound = SoundManager::i())
        sound->RemoveEmmiter(handle, false);
    emitters->RemoveEmitter(slot);
}

void Ship::startSound(int slot)
{
    const SoundEntityHandle handle = internalShipPlaySound(slot);
    if (handle != SoundEntityHandle::Invalid)
        placeEmitter(slot, handle, false);
}

void Ship::startLoopingSounds()
{
    EmitterContainer* emitters = Emitters(this);
    if (emitters == nullptr)
        return;
    for (int slot : kLoopSlots) {
        if (emitters->FindEmitter(slot) == SoundEntityHandle::Invalid)
            startSound(slot);
    }
}

void Ship::stopAllSounds()
{
    for (int slot = 0; slot < EmitterContainer::kSlots; ++slot)
        internalShipStopSound(slot);
}

void Ship::updateSounds(float dt)
{
    EmitterContainer* emitters = Emitters(this);
    if (emitters == nullptr)
        return;
    Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    const bool fullyVisible =
        local != nullptr && getVisibility().getVisibility(static_cast<uint32_t>(local->m_playerIndex)) == VisFull;

    // A sound that exists follows the ship while it is fully visible and stops otherwise.
    auto follow = [&](int slot) {
        const SoundEntityHandle handle = emitters->FindEmitter(slot);
        if (fullyVisible)
            placeEmitter(slot, handle, true);
        else
            internalShipStopSound(slot);
    };

    if (m_shipController != nullptr) {
        const float m = getMainEngineUsage();
        const float h = getHorizontalRotationalThrusterUsage();
        const float w = getVerticalRotationalThrusterUsage();
        if (w > -0.1f && h > -0.1f && m <= 0.1f && h < 0.1f && w < 0.1f) {
            // At rest; only a deeper rest counts towards silence.
            if (w > -0.05f && h > -0.05f && m < 0.05f && h < 0.05f && w < 0.05f) {
                emitters->m_engineRunningTime = 0.0f;
                emitters->m_quietTime += dt;
                if (emitters->m_quietTime > kEngineSoundDelay) {
                    for (int slot : kEngineSlots)
                        internalShipStopSound(slot);
                    emitters->m_quietTime = 0.0f;
                }
            }
        } else {
            emitters->m_quietTime = 0.0f;
            const float running = dt + emitters->m_engineRunningTime;
            for (int slot : kEngineSlots) {
                if (emitters->FindEmitter(slot) != SoundEntityHandle::Invalid) {
                    follow(slot);
                } else if (running > kEngineSoundDelay) {
                    if (fullyVisible)
                        startSound(slot);
                    emitters->m_engineRunningTime = 0.0f;
                } else if (slot == 4) {
                    emitters->m_engineRunningTime = running;
                }
            }
        }
    }
    for (int slot : kLoopSlots) {
        if (emitters->FindEmitter(slot) != SoundEntityHandle::Invalid)
            follow(slot);
        else if (fullyVisible)
            startSound(slot);
    }
}
