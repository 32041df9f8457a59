// The pool of positional emitters: long-lived positional sounds (engine hums, ambient loops,
// effect sounds) that hold an engine channel only while they are among the nearest in range of
// the camera. Entries come from the fixed-size allocator in blocks of 64, so adding and removing
// emitters every frame does not reach the general allocator. Game thread only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Source/Engine/FixedSizeObjAllocator.h"
#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/SoundEntityHandle.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"



class SoundEntityList {
public:
    static constexpr uint16_t kLiveTag = 222;
    static constexpr uint16_t kReleasedTag = 220;

    struct Entry : SoundEntityHandle::EntryBase {
        int32_t channel = -1;
        vector3 position;
        vector3 previousPosition;
        vector3 velocity;
        vector3 heading;
        PatchID patch;
        float cameraDistance = FLT_MAX;
        bool muted = false;
        uint16_t tag = 0;
        uint16_t serial = 0;
        Entry* nextFree = nullptr;
    };

    class Memory {
    public:
        ~Memory();
        Entry* Take();
        bool HandleInUse(const SoundEntityHandle& handle) const;
        void Release(const SoundEntityHandle& handle);
        // Returns every entry to the allocator.
        void Destroy(Entry* entry);
        uint32_t Created() const { return m_created; }
        uint32_t InUse() const { return m_inUse; }

    private:
        Entry* m_free = nullptr;
        uint32_t m_created = 0;
        uint32_t m_inUse = 0;
    };

    SoundEntityList() { m_entries.reserve(64); }
    ~SoundEntityList();

    SoundEntityHandle AddEntity(const PatchID& patch, const vector3& position);
    void RmvEntity(const SoundEntityHandle& handle, bool release);
    int SetPosition(const SoundEntityHandle& handle, const vector3& position);
    int SetVelocity(const SoundEntityHandle& handle, const vector3& velocity);
    int SetHeading(const SoundEntityHandle& handle, const vector3& heading);
    int SetMute(const SoundEntityHandle& handle, bool mute);
    bool IsValid(const SoundEntityHandle& handle) const;
    void StopAll();
    void Clear();
    // Gives channels to the `limit` nearest entries in range of the camera and takes them from
    // the others. No allocation.
    void UpdateCamera(const vector3& camera, uint32_t limit, float volume);
    void Play(Entry& entry, float volume);

    size_t Count() const { return m_entries.size(); }
    const Entry* At(size_t index) const { return m_entries[index]; }
    const Entry* Find(const SoundEntityHandle& handle) const;

private:
    Entry* Live(const SoundEntityHandle& handle) const;
    std::vector<Entry*> m_entries;
    Memory m_memory;
};
