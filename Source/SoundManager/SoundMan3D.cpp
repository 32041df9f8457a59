// The sound manager's positional emitters, one-shot positional play and the listener.
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"

namespace {
seInterface* PositionalEngine() { return seInterface::s_instance; }
}  // namespace

// Gives the invalid handle while emitters are not allowed, so callers must be ready for it.
// Emitters added earlier are not affected by the flag.
SoundEntityHandle SoundManager::AddEmmiter(const PatchID& patch, const vector3& position)
{
    if (!m->emittersAllowed)
        return SoundEntityHandle::Invalid;
    return m->emitters.AddEntity(patch, position);
}

// Handles compare by entry alone, so this test catches only empty ones; a stale handle goes
// through and is turned down by the list. The release flag lets a loop run to its end.
void SoundManager::RemoveEmmiter(const SoundEntityHandle& handle, bool release)
{
    if (handle != SoundEntityHandle::Invalid)
        m->emitters.RmvEntity(handle, release);
}

// Like the other setters here, returns 0 on success and -1 for an empty or stale handle.
int SoundManager::EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position)
{
    return handle == SoundEntityHandle::Invalid ? -1 : m->emitters.SetPosition(handle, position);
}

int SoundManager::EmmiterSetVelocity(const SoundEntityHandle& handle, const vector3& velocity)
{
    return handle == SoundEntityHandle::Invalid ? -1 : m->emitters.SetVelocity(handle, velocity);
}

int SoundManager::EmmiterSetHeading(const SoundEntityHandle& handle, const vector3& heading)
{
    return handle == SoundEntityHandle::Invalid ? -1 : m->emitters.SetHeading(handle, heading);
}

int SoundManager::EmmiterMute(const SoundEntityHandle& handle, bool mute)
{
    return handle == SoundEntityHandle::Invalid ? -1 : m->emitters.SetMute(handle, mute);
}

bool SoundManager::EmmiterIsValid(const SoundEntityHandle& handle) const
{
    return handle != SoundEntityHandle::Invalid && m->emitters.IsValid(handle);
}

// Plays a sound once and returns its channel, or -1 if nothing was started. Unlike an emitter, it
// is not followed afterwards: a moving source needs SetPatchPosition with the returned channel.
long SoundManager::PlayPatch(const PatchID& patch, const vector3& position, long group, int sample, bool force)
{
    seInterface* engine = PositionalEngine();
    if (!m->active || !m->ambientEnabled || !patch.isValid() || engine == nullptr)
        return -1;
    // A patch that is not 3D ignores the position, the range and the group.
    if (!patch->is3D)
        return engine->ChannelPlay(patch, m->effectsVolume, 0, 0, 0, 0, sample, nullptr, -1, 0, false);
    const float d = (m->listener.position - position).lengthSquared();
    // Range is measured from the position of the last SetCamera. With a maximum distance of 100, a
    // sound 99 away (9801 against 10000) plays and one exactly 100 away does not, unless force is
    // set.
    if (d >= patch->maxDistanceSquared && !force)
        return -1;
    return engine->ChannelPlay(patch, m->effectsVolume, 0, position.x, position.y, position.z, sample, nullptr,
                               static_cast<int32_t>(group), d, false);
}

long SoundManager::PlayPatch(const char* name, const vector3& position, long group, int sample, bool force)
{
    PatchID patch;
    if (name == nullptr || !patch.Load(name))
        return -1;
    return PlayPatch(patch, position, group, sample, force);
}

bool SoundManager::SetPatchPosition(long channel, const vector3& position)
{
    seInterface* engine = PositionalEngine();
    // A channel that has finished is refused, so the caller can take false as the sign to forget
    // it.
    if (engine == nullptr || !engine->ChannelIsPlaying(static_cast<int32_t>(channel)))
        return false;
    engine->ChannelSetPosition(static_cast<int32_t>(channel), position.x, position.y, position.z,
                               (m->listener.position - position).lengthSquared());
    return true;
}

void SoundManager::StopPatch(long channel, float fade)
{
    if (seInterface* engine = PositionalEngine())
        engine->ChannelStop(static_cast<int32_t>(channel), fade, false);
}

void SoundManager::SetCamera(const vector3& position, const vector3& front, const vector3& up, float elapsed)
{
    // A frame of no time keeps the last velocity rather than dividing by zero.
    if (elapsed > 0) {
        // Needs the previous position, so it must come before the listener is moved below. Moving
        // 2 units in 0.02 seconds gives a speed of 100, which is then held to cameraMaxVelocity so
        // that a camera cut does not yield a huge speed.
        vector3 velocity = position - m->listener.position;
        velocity *= 1.0f / elapsed;
        velocity.ClampMagnitudeMax(m->cameraMaxVelocity);
        m->listener.velocity = velocity;
    }
    m->listener.position = position;
    // The z of both direction vectors is negated, while position and velocity keep theirs. Code
    // that reads GetListener gets the flipped directions.
    m->listener.front = vector3(front.x, front.y, -front.z);
    m->listener.up = vector3(up.x, up.y, -up.z);
}

const SoundManager::Listener& SoundManager::GetListener() const { return m->listener; }
// Hands out the live list itself, so changes made through it bypass the emittersAllowed test in
// AddEmmiter.
SoundEntityList& SoundManager::Emitters() { return m->emitters; }
