// The legacy sound manager's music, as far as the front end reaches it: the front-end music's start
// is traced and recorded, for the music comes with the legacy sound manager's streams.
#include "Source/SoundManager/SoundManager.h"

#include <cstdio>
#include <string>

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

// stand-in: qv_soundmanager_prevel
void SoundManager::MusicStartFE()
{
    StandIn::record("SoundManager::MusicStartFE");
    dbTracefAux("SoundManager: front-end music starts");
}

namespace {

std::string volumeLine(const char* what, float volume)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s volume %.3f", what, static_cast<double>(volume));
    return text;
}

}  // namespace

// stand-in: qv_soundmanager_prevel
long SoundManager::MusicPlay(const PatchID& patch, int, float, int)
{
    m_log.push_back(std::string("music ") + patch.GetFileName());
    return -1;
}

// stand-in: qv_soundmanager_prevel
long SoundManager::MusicPlayNIS(const PatchID& patch, float)
{
    m_log.push_back(std::string("nis music ") + patch.GetFileName());
    return -1;
}

// stand-in: qv_soundmanager_prevel
void SoundManager::MusicStop(float) { m_log.emplace_back("music stop"); }

// stand-in: qv_soundmanager_prevel
void SoundManager::SetMusicVolume(float volume)
{
    m_musicVolume = volume;
    m_log.push_back(volumeLine("music", volume));
}

// stand-in: qv_soundmanager_prevel
void SoundManager::SetSpeechVolume(float volume)
{
    m_speechVolume = volume;
    m_log.push_back(volumeLine("speech", volume));
}

// stand-in: qv_soundmanager_prevel
void SoundManager::SetSFXVolume(float volume)
{
    m_sfxVolume = volume;
    m_log.push_back(volumeLine("sfx", volume));
}
