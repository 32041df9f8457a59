// The legacy sound manager as far as the pings reach it: positional emitters kept by handle (their
// patch and position) and patches played at a point, counted. The mixing device, samples, music
// and speech come with the legacy sound manager. Game thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundEntityHandle.h"

// stand-in: qv_soundmanager_prevel
class SoundManager {
public:
    struct Emitter : SoundEntityHandle::EntryBase {
        PatchID patch;
        vector3 position;
    };

    // The instance; null until Initialize.
    static SoundManager* i();
    static bool Initialize();
    static bool Shutdown();

    SoundEntityHandle AddEmmiter(const PatchID& patch, const vector3& position);
    // A stale or invalid handle is ignored.
    void RemoveEmmiter(const SoundEntityHandle& handle, bool release);
    // 1 when the handle names a live emitter, else 0.
    int EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position);
    // Counts the patch played; -1 (nothing played).
    long PlayPatch(const PatchID& patch, const vector3& position, long group, int sample, bool force);
    // An interface sound, not placed in the world: counted as well; -1.
    long PlayPatch(const PatchID& patch, int sample, void (*endCallback)(long), long group, float fade);

    size_t emitterCount() const { return m_emitters.size(); }
    // The live emitter of a handle, or null.
    const Emitter* emitter(const SoundEntityHandle& handle) const;
    uint32_t playedCount() const { return m_played; }

    // How near the nearest drawn ship is and whether it is in a fight, which the music reads
    // (the ship pass tells it once a frame).
    void SetNearestEntity(float distance, bool active);
    float nearestDistance() const { return m_nearestDistance; }
    bool nearestActive() const { return m_nearestActive; }

private:
    ~SoundManager();
    std::map<uint32_t, Emitter*> m_emitters;
    uint16_t m_serial = 0;
    uint32_t m_next = 0;
    uint32_t m_played = 0;
    float m_nearestDistance = 0.0f;
    bool m_nearestActive = false;
};
