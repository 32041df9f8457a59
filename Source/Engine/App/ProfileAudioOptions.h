// A profile's sound options: the volumes (0 to 1), the effect channels and quality, the chatter
// and selection-speech switches, and the voices' playback-frequency factor (1 = normal).
#pragma once

#include <cstdint>

struct ProfileAudioOptions {
    float sfxVolume = 1.0f;
    float speechVolume = 1.0f;
    float musicVolume = 1.0f;
    float uiVolume = 1.0f;
    int32_t sfxChannels = 16;
    int32_t soundQuality = 2;
    bool enableBattleChatter = true;
    bool enableSelectionSpeech = true;
    float voiceFrequency = 1.0f;
};
