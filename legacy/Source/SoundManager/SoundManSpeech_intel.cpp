// An intel event over the speech: entering lowers the playing speech's channel to the speech volume
// times the ducking level over half a second; the channel is not remembered, so leaving only ends
// the intel state and the lowered speech keeps its volume until it ends. Speech queued afterwards
// plays at the full speech volume again.
#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

void SoundManager::SpeechEnterIntelEvent()
{
    const SpeechQueue* current = GetCurrentSpeech();
    seInterface* engine = seInterface::s_instance;
    if (current != nullptr && engine != nullptr)
        engine->ChannelSetVolume(static_cast<int32_t>(current->channel), m->speechVolume * m->duckingLevel, 0.5f);
    m->intelEvent = true;
}

void SoundManager::SpeechExitIntelEvent() { m->intelEvent = false; }
