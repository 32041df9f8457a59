// An intel event over the speech: entering lowers the playing speech's channel to the speech volume
// times the ducking level over half a second and remembers the channel; leaving brings that channel
// back to the speech volume.
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

void SoundManager::SpeechEnterIntelEvent()
{
    const SpeechQueue* current = GetCurrentSpeech();
    m->duckedChannel = current != nullptr ? current->channel : -1;
    seInterface* engine = seInterface::s_instance;
    if (current != nullptr && engine != nullptr)
        engine->ChannelSetVolume(static_cast<int32_t>(current->channel), m->speechVolume * m->duckingLevel, 0.5f);
    m->intelEvent = true;
}

void SoundManager::SpeechExitIntelEvent()
{
    m->intelEvent = false;
    if (m->duckedChannel != -1) {
        if (seInterface* engine = seInterface::s_instance)
            engine->ChannelSetVolume(static_cast<int32_t>(m->duckedChannel), m->speechVolume, 0.5f);
        m->duckedChannel = -1;
    }
}
