// Subtitled speech as far as the subtitle system reaches it: registered speech files play on
// channels of their own with their length, and are stopped; nothing is mixed.
#include <string>

#include "Source/SoundManager/SoundManager.h"

// Registering a name again replaces its length; channels already playing keep the length copied
// when they started.
void SoundManager::addSpeech(const char* name, float seconds)
{
    if (name != nullptr)
        m_speeches[name] = seconds;
}

long SoundManager::SpeechPlaySubtitled(const char* name, void (*)(long))
{
    // A null name becomes an empty string, so it goes through the same lookup and log as any
    // other.
    const std::string file = name != nullptr ? name : "";
    const auto found = m_speeches.find(file);
    if (found == m_speeches.end()) {
        m_log.push_back("no speech " + file);
        return -1;
    }
    m_log.push_back("speech " + file);
    // The channel stores the length itself, so ChannelGetLength needs no name; the entry stays
    // until SpeechStop erases it.
    m_speechChannels[++m_nextChannel] = found->second;
    return m_nextChannel;
}

float SoundManager::ChannelGetLength(long channel)
{
    const auto found = m_speechChannels.find(channel);
    return found != m_speechChannels.end() ? found->second : 0.0f;
}

void SoundManager::SpeechStop(long channel)
{
    // Only a listed speech channel is logged, so a second stop or a patch's channel number does
    // nothing.
    if (m_speechChannels.erase(channel) == 1)
        m_log.push_back("stop speech " + std::to_string(channel));
}

long SoundManager::SpeechAllShipsPlay(const char* name, float, float, void (*)(long), long, const char* actor)
{
    const std::string file = name != nullptr ? name : "";
    std::string line = "chatter " + file;
    if (actor != nullptr && *actor != '\0')
        line += std::string(" as ") + actor;
    // Logged before the checks below, so the log shows the request even when it gives -1 because
    // the name is unregistered or speech is off.
    m_log.push_back(line);
    const auto found = m_speeches.find(file);
    if (found == m_speeches.end() || !m_speechOn)
        return -1;
    m_speechChannels[++m_nextChannel] = found->second;
    return m_nextChannel;
}

void SoundManager::EnableSpeech(bool on)
{
    m_speechOn = on;
    m_log.emplace_back(on ? "speech on" : "speech off");
}
