// The sound emitters of one object's visual, by key, with the two times a ship's engine sounds
// count. Display side only: the simulation reads none of it. Game thread only.
#pragma once

#include <cstddef>
#include <map>

#include "Source/SoundManager/SoundEntityHandle.h"

// The sound emitters of one object, by key (keys unique; the first handle under a key stays).
class EmitterContainer {
public:
    // Kept for the ship's engine-sound slots, which are keys 0 to kSlots - 1.
    static constexpr int kSlots = 6;
    void AddEmitter(unsigned long key, const SoundEntityHandle& handle) { m_emitters.emplace(key, handle); }
    void RemoveEmitter(unsigned long key) { m_emitters.erase(key); }
    // The handle under the key, or the invalid handle.
    SoundEntityHandle FindEmitter(unsigned long key) const
    {
        const auto found = m_emitters.find(key);
        return found != m_emitters.end() ? found->second : SoundEntityHandle::Invalid;
    }
    size_t size() const { return m_emitters.size(); }

    float m_engineRunningTime = 0.0f;
    float m_quietTime = 0.0f;

private:
    std::map<unsigned long, SoundEntityHandle> m_emitters;
};
