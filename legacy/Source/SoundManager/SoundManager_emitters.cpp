#include "Source/SoundManager/SoundManager.h"

namespace {

SoundManager* gSoundManager = nullptr;

}  // namespace

const SoundEntityHandle SoundEntityHandle::Invalid;

SoundManager* SoundManager::i() { return gSoundManager; }

bool SoundManager::Initialize()
{
    if (gSoundManager == nullptr)
        gSoundManager = new SoundManager;
    return true;
}

bool SoundManager::Shutdown()
{
    delete gSoundManager;
    gSoundManager = nullptr;
    return true;
}

SoundManager::~SoundManager()
{
    for (auto& entry : m_emitters)
        delete entry.second;
}

SoundEntityHandle SoundManager::AddEmmiter(const PatchID& patch, const vector3& position)
{
    auto* entry = new Emitter;
    entry->patch = patch;
    entry->position = position;
    m_emitters[++m_next] = entry;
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
            return;
        }
}

int SoundManager::EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position)
{
    auto* entry = const_cast<Emitter*>(emitter(handle));
    if (entry == nullptr)
        return 0;
    entry->position = position;
    return 1;
}

long SoundManager::PlayPatch(const PatchID&, const vector3&, long, int, bool)
{
    ++m_played;
    return -1;
}

long SoundManager::PlayPatch(const PatchID&, int, void (*)(long), long, float)
{
    ++m_played;
    return -1;
}
