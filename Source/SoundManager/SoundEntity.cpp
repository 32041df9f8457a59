/*
 * Keeps the positional emitters and decides which of them hold an engine channel. Callers get a
 * handle from AddEntity, and each later call resolves it through Live, which rejects stale
 * handles. The setters store state in the entry and pass it on to the engine if the entry has a
 * channel. UpdateCamera, meant to run regularly, ranks the entries by distance, stops those beyond
 * the limit and starts near ones through Play. Entries in use are listed in m_entries, while
 * released ones wait in the free list of Memory.
 */
#include "Source/SoundManager/SoundEntity.h"

#include <algorithm>
#include <new>

#include "Source/SoundManager/QV2Patch.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

const SoundEntityHandle SoundEntityHandle::Invalid;

namespace {

constexpr float kStopFade = 0.25f;

// Hands out raw slots: Take constructs an Entry in place and Destroy runs its destructor before
// giving the slot back.
FixedSizeObjAllocator<SoundEntityList::Entry, 64>& Allocator()
{
    return ClassPool<SoundEntityList::Entry, 64>("SoundEntity");
}

seInterface* Engine() { return seInterface::s_instance; }

// Takes the channel by reference and resets it to -1 even when there is no engine, so the entry
// counts as silent and UpdateCamera may start it again.
void StopChannel(int32_t& channel, bool runToLoopEnd)
{
    if (channel == -1)
        return;
    if (seInterface* engine = Engine())
        engine->ChannelStop(channel, kStopFade, runToLoopEnd);
    channel = -1;
}

// Compares squared distances, which order the same way as real ones. Muted and out-of-range
// entries hold FLT_MAX and so sort last.
bool SoundEntityListEntryLess(const SoundEntityList::Entry* a, const SoundEntityList::Entry* b)
{
    return a->cameraDistance < b->cameraDistance;
}

}  // namespace

// ---- Memory ---------------------------------------------------------------------------------------

SoundEntityList::Memory::~Memory()
{
    while (m_free != nullptr) {
        // The link has to be read before Destroy ends the entry's lifetime. Only released entries
        // are on this list; those in use are destroyed by Clear.
        Entry* next = m_free->nextFree;
        Destroy(m_free);
        m_free = next;
    }
}

// Prefers a released entry to a new slot. A reused entry keeps its old serial, which AddEntity
// then raises; resetting it here would let old handles match again.
SoundEntityList::Entry* SoundEntityList::Memory::Take()
{
    Entry* entry = m_free;
    if (entry != nullptr) {
        m_free = entry->nextFree;
        entry->nextFree = nullptr;
    } else {
        // A block that cannot be had was reported by the allocator: no emitter.
        void* slot = Allocator().allocate();
        if (slot == nullptr)
            return nullptr;
        entry = new (slot) Entry();
        ++m_created;
    }
    ++m_inUse;
    return entry;
}

// A handle is in use only if its entry is live and the serials agree. If an entry issued with
// serial 1 is released and reused, it carries serial 2, and the first handle no longer matches.
// Reading the entry through an old handle works because Release keeps its memory.
bool SoundEntityList::Memory::HandleInUse(const SoundEntityHandle& handle) const
{
    // The default handle is an ordinary "no emitter" and is turned down without a report.
    if (handle.entry() == nullptr && handle.tag() == 0 && handle.serial() == 0)
        return false;
    if (handle.tag() != kLiveTag) {
        dbFatalfAux("SoundEntity -- Memory corruption in handle");
        return false;
    }
    const auto* entry = static_cast<const Entry*>(handle.entry());
    return entry != nullptr && entry->tag == kLiveTag && entry->serial == handle.serial();
}

void SoundEntityList::Memory::Release(const SoundEntityHandle& handle)
{
    if (!HandleInUse(handle)) {
        dbFatalfAux("SoundEntity -- Memory corruption in freeing");
        return;
    }
    auto* entry = static_cast<Entry*>(handle.entry());
    entry->tag = kReleasedTag;
    // Lets go of the patch now, since the entry may wait on the free list for a long time.
    entry->patch = PatchID();
    entry->nextFree = m_free;
    m_free = entry;
    --m_inUse;
}

void SoundEntityList::Memory::Destroy(Entry* entry)
{
    entry->~Entry();
    Allocator().release(entry);
}

// ---- List -----------------------------------------------------------------------------------------

SoundEntityList::~SoundEntityList() { Clear(); }

SoundEntityList::Entry* SoundEntityList::Live(const SoundEntityHandle& handle) const
{
    if (!m_memory.HandleInUse(handle))
        return nullptr;
    return static_cast<Entry*>(handle.entry());
}

const SoundEntityList::Entry* SoundEntityList::Find(const SoundEntityHandle& handle) const { return Live(handle); }

// Starts no sound: the new entry is silent until UpdateCamera finds it near enough. An invalid
// patch or a failed allocation gives the invalid handle.
SoundEntityHandle SoundEntityList::AddEntity(const PatchID& patch, const vector3& position)
{
    if (!patch.isValid())
        return SoundEntityHandle::Invalid;
    Entry* entry = m_memory.Take();
    if (entry == nullptr)
        return SoundEntityHandle::Invalid;
    entry->tag = kLiveTag;
    ++entry->serial;
    entry->cameraDistance = FLT_MAX;
    entry->muted = false;
    // Equal positions make Play report the emitter as not moved until SetPosition is called.
    entry->position = entry->previousPosition = position;
    entry->velocity = entry->heading = vector3();
    entry->channel = -1;
    entry->patch = patch;
    m_entries.push_back(entry);
    return SoundEntityHandle(entry, kLiveTag, entry->serial);
}

void SoundEntityList::RmvEntity(const SoundEntityHandle& handle, bool release)
{
    Entry* entry = Live(handle);
    if (entry == nullptr)
        return;
    const auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    if (it == m_entries.end())
        return;
    // The channel must be stopped before Release puts the entry up for reuse, because AddEntity
    // overwrites the channel number. With release true, a loop runs to its end.
    StopChannel(entry->channel, release);
    m_memory.Release(handle);
    *it = m_entries.back();
    // The last entry has filled the gap, so removal does not keep the list's order.
    m_entries.pop_back();
}

// Returns 0, or -1 for a handle not in use. The distance sent to the engine is the one from the
// last UpdateCamera, not one worked out from the new position.
int SoundEntityList::SetPosition(const SoundEntityHandle& handle, const vector3& position)
{
    Entry* entry = Live(handle);
    if (entry == nullptr)
        return -1;
    entry->previousPosition = entry->position;
    entry->position = position;
    if (entry->channel != -1 && Engine() != nullptr)
        Engine()->ChannelSetPosition(entry->channel, position.x, position.y, position.z, entry->cameraDistance);
    return 0;
}

int SoundEntityList::SetVelocity(const SoundEntityHandle& handle, const vector3& velocity)
{
    Entry* entry = Live(handle);
    if (entry == nullptr)
        return -1;
    entry->velocity = velocity;
    if (entry->channel != -1 && Engine() != nullptr)
        Engine()->ChannelSetVelocity(entry->channel, velocity.x, velocity.y, velocity.z);
    return 0;
}

int SoundEntityList::SetHeading(const SoundEntityHandle& handle, const vector3& heading)
{
    Entry* entry = Live(handle);
    if (entry == nullptr)
        return -1;
    entry->heading = heading;
    if (entry->channel != -1 && Engine() != nullptr)
        Engine()->ChannelSetHeading(entry->channel, heading.x, heading.y, heading.z);
    return 0;
}

// Unmuting only clears the flag; the sound comes back when a later UpdateCamera picks the entry.
int SoundEntityList::SetMute(const SoundEntityHandle& handle, bool mute)
{
    Entry* entry = Live(handle);
    if (entry == nullptr)
        return -1;
    if (mute)
        StopChannel(entry->channel, false);
    entry->muted = mute;
    return 0;
}

bool SoundEntityList::IsValid(const SoundEntityHandle& handle) const { return Live(handle) != nullptr; }

// The entries stay in the list, so the next UpdateCamera may start them again.
void SoundEntityList::StopAll()
{
    for (Entry* entry : m_entries)
        StopChannel(entry->channel, false);
}

void SoundEntityList::Clear()
{
    StopAll();
    for (Entry* entry : m_entries)
        m_memory.Destroy(entry);
    m_entries.clear();
}

// Works in three passes: measure every entry, stop those ranked beyond the limit, then start the
// silent ones within it. With 10 entries and a limit of 4, ranks 5 to 10 lose their channels
// before ranks 1 to 4 are looked at.
void SoundEntityList::UpdateCamera(const vector3& camera, uint32_t limit, float volume)
{
    seInterface* engine = Engine();
    for (Entry* entry : m_entries) {
        entry->cameraDistance = FLT_MAX;
        if (!entry->muted) {
            const float d = (camera - entry->position).lengthSquared();
            if (entry->patch.isValid() && entry->patch->maxDistanceSquared > d)
                entry->cameraDistance = d;
        }
        if (entry->channel != -1 && (engine == nullptr || !engine->ChannelIsPlaying(entry->channel))) {
            // A finished one-shot keeps its channel number, so that it is not started again.
            auto* patch = static_cast<QV2Patch*>(entry->patch.get());
            // A looping sound whose channel has ended is marked silent, so the last pass can
            // restart it.
            if (patch == nullptr || patch->IsLooping())
                entry->channel = -1;
        }
    }
    // The limit may exceed the number of entries. Only the first n need sorting, and the sort
    // reorders m_entries, so an index given to At does not name the same emitter across calls.
    const size_t n = std::min<size_t>(m_entries.size(), limit);
    std::partial_sort(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(n), m_entries.end(),
                      &SoundEntityListEntryLess);
    for (size_t i = n; i < m_entries.size(); ++i)
        StopChannel(m_entries[i]->channel, false);
    for (size_t i = 0; i < n; ++i) {
        Entry& entry = *m_entries[i];
        if (entry.channel != -1)
            continue;
        // An emitter at exactly 0, 0, 0 is not started, though it still takes up one of the n
        // places.
        if (entry.position.x == 0 && entry.position.y == 0 && entry.position.z == 0)
            continue;
        // The first n are sorted, so every entry after this one is muted or out of range too.
        if (entry.cameraDistance == FLT_MAX)
            break;
        Play(entry, volume);
    }
}

void SoundEntityList::Play(Entry& entry, float volume)
{
    seInterface* engine = Engine();
    if (engine == nullptr)
        return;
    const bool moved = entry.position.x != entry.previousPosition.x || entry.position.y != entry.previousPosition.y ||
                       entry.position.z != entry.previousPosition.z;
    const int32_t channel = engine->ChannelPlay(entry.patch, volume, 0, entry.position.x, entry.position.y,
                                                entry.position.z, -1, nullptr, -1, entry.cameraDistance, moved);
    // When the engine gives no channel the entry stays silent, and the next UpdateCamera can try
    // again.
    if (channel != -1)
        entry.channel = channel;
}
