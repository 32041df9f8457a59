/*
 * Keeps the one SoundManager instance and the bookkeeping behind patches, channels and emitters;
 * sounds end up as counts, map entries and log lines. addPatch registers a patch by path,
 * LoadPatch hands out its id, and registered() later recognises that id, which decides whether a
 * play gets a channel. Emitters are heap records owned by the manager and found again through the
 * record their handle points to. The instance must exist before i() gives anything but null.
 */
#include "Source/SoundManager/SoundManager.h"

#include "src/Shared/Cross/seInterface2/PatchBase.h"

namespace {

SoundManager* gSoundManager = nullptr;

}  // namespace

const SoundEntityHandle SoundEntityHandle::Invalid;

SoundManager* SoundManager::i() { return gSoundManager; }

// A repeated call keeps the existing instance with all its state.
bool SoundManager::Initialize()
{
    if (gSoundManager == nullptr)
        gSoundManager = new SoundManager;
    return true;
}

bool SoundManager::Initialize(const char* driverFolder, bool, int*)
{
    Initialize();
    gSoundManager->m_driverFolder = driverFolder != nullptr ? driverFolder : "";
    return true;
}

void SoundManager::SoundLostFocus(bool lost, float) { m_log.push_back(lost ? "focus lost" : "focus back"); }

void SoundManager::Update(float, bool frontEnd)
{
    ++m_updates;
    m_frontEndUpdate = frontEnd;
}

bool SoundManager::Shutdown()
{
    // Deleting null does nothing, so a shutdown without a start is harmless; clearing the pointer
    // lets a later Initialize make a fresh manager.
    delete gSoundManager;
    gSoundManager = nullptr;
    return true;
}

namespace {

// A registered patch: nothing to open or save.
class LeastPatch : public PatchBase {
public:
    bool Save(const char*) const override { return false; }
    bool Open(const char*) override { return false; }
};

}  // namespace

// The id refers to the patch member of the same object, so a Registered must stay at its address;
// the map therefore holds it by unique_ptr, and moving that pointer does not move the object.
struct SoundManager::Registered {
    LeastPatch patch;
    PatchID id;
    uint32_t flags = 0;
    bool looping = false;
};

SoundManager::~SoundManager()
{
    for (auto& entry : m_emitters)
        delete entry.second;
    // Handles still held free their records with the last of them.
    for (auto& entry : m_patches) {
        // The patch lives inside Registered and goes with m_patches once this body ends, while the
        // id's record may outlive it, so the pointer is cleared first.
        entry.second->id.info()->patch = nullptr;
        entry.second->id.info()->orphaned = true;
    }
}

void SoundManager::addPatch(const char* path, uint32_t flags, bool looping)
{
    auto made = std::make_unique<Registered>();
    made->id = PatchID(path, &made->patch);
    made->flags = flags;
    made->looping = looping;
    m_patches[path] = std::move(made);
}

bool SoundManager::LoadPatch(PatchID& patch, const char* path)
{
    // Null is tested before the lookup because the map's key is a std::string, which cannot be
    // built from null. A null path and an unknown one both end as ID_Invalid and false.
    const auto found = path != nullptr ? m_patches.find(path) : m_patches.end();
    if (found == m_patches.end()) {
        patch = PatchID::ID_Invalid;
        return false;
    }
    patch = found->second->id;
    return true;
}

// A linear search by id, since the map is keyed by path; null means the patch was not registered
// here.
const SoundManager::Registered* SoundManager::registered(const PatchID& patch) const
{
    for (const auto& entry : m_patches)
        if (entry.second->id == patch)
            return entry.second.get();
    return nullptr;
}

bool SoundManager::PatchIsSpeech(const PatchID& patch) const
{
    const Registered* found = registered(patch);
    // Only bit 4 counts: flags 6 mark speech (6 & 4 is 4), flags 3 do not (3 & 4 is 0).
    return found != nullptr && (found->flags & 4u) != 0;
}

long SoundManager::SpeechPlay(const PatchID& patch, long, void (*)(long), int, float, float, long)
{
    m_log.push_back(std::string("speech ") + patch.GetFileName());
    return -1;
}

bool SoundManager::ChannelIsLooping(long channel)
{
    const auto found = m_channels.find(channel);
    return found != m_channels.end() && found->second;
}

void SoundManager::StopPatch(long channel, float)
{
    // erase gives 1 only for a channel still listed, so stopping one twice logs a single line.
    if (m_channels.erase(channel) == 1)
        m_log.push_back("stop " + std::to_string(channel));
}

SoundEntityHandle SoundManager::AddEmmiter(const PatchID& patch, const vector3& position)
{
    // Only the log line depends on registration; any patch gets an emitter.
    if (registered(patch) != nullptr)
        m_log.push_back(std::string("emitter ") + patch.GetFileName());
    auto* entry = new Emitter;
    entry->patch = patch;
    entry->position = position;
    m_emitters[++m_next] = entry;
    // The handle carries the low 16 bits of the key, so key 65537 gives 1; lookups compare the
    // record pointer and do not use that number.
    return SoundEntityHandle(entry, static_cast<uint16_t>(m_next & 0xFFFFu), ++m_serial);
}

const SoundManager::Emitter* SoundManager::emitter(const SoundEntityHandle& handle) const
{
    for (const auto& entry : m_emitters)
        if (entry.second == handle.entry())
            return entry.second;
    return nullptr;
}

void SoundManager::RemoveEmmiter(const SoundEntityHandle& handle, bool)
{
    for (auto it = m_emitters.begin(); it != m_emitters.end(); ++it)
        if (it->second == handle.entry()) {
            delete it->second;
            m_emitters.erase(it);
            // Leaves at once, because erase has invalidated the iterator the loop would advance.
            return;
        }
}

int SoundManager::EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position)
{
    // The const comes only from emitter()'s return type; AddEmmiter made the record non-const, so
    // writing to it is allowed.
    auto* entry = const_cast<Emitter*>(emitter(handle));
    if (entry == nullptr)
        return 0;
    entry->position = position;
    return 1;
}

long SoundManager::playRegistered(const PatchID& patch)
{
    // Counted before the lookup, so plays of unregistered patches are included.
    ++m_played;
    const Registered* found = registered(patch);
    if (found == nullptr)
        return -1;
    m_log.push_back(std::string("play ") + patch.GetFileName());
    // Numbers are raised before use, so the first channel is 1 and 0 is never given out. Speech
    // channels draw on the same counter, so the two kinds never share a number.
    m_channels[++m_nextChannel] = found->looping;
    return m_nextChannel;
}

long SoundManager::PlayPatch(const PatchID& patch, const vector3&, long, int, bool) { return playRegistered(patch); }

long SoundManager::PlayPatch(const PatchID& patch, int, void (*)(long), long, float) { return playRegistered(patch); }

void SoundManager::setInSensorsManager(bool on)
{
    // Compared before the new value is stored, so repeating the current state logs nothing.
    if (on != m_inSensorsManager)
        m_log.push_back(on ? "sensors on" : "sensors off");
    m_inSensorsManager = on;
}
