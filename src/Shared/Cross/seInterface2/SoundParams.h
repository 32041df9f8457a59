// A sound's playback parameters as the parameter scripts give them: plain values, copied freely.
// The envelope points and the effect set are what the mixing devices receive at play.
#pragma once

#include <cstdint>

class SoundParams {
public:
    // A distance envelope point; a sound's five points are ordered by distance, nearest first.
    struct EnvelopePoint {
        float distance = 0;
        float volume = 1;
        float reverb = 0;
        int32_t duration = 0;
        float equalizer[8] = {1, 1, 1, 1, 1, 1, 1, 1};

        bool operator==(const EnvelopePoint& o) const;
        bool operator!=(const EnvelopePoint& o) const { return !(*this == o); }
    };

    // An effect set, applied by the codec device; the defaults are the neutral set.
    struct EffectContainer {
        int32_t filterMinFreq = -1;
        int32_t filterMaxFreq = -1;
        int32_t toneMinFreq = -1;
        int32_t toneMaxFreq = -1;
        int32_t toneDuration = 0;
        int32_t toneMute = 0;
        int32_t toneCount = 0;
        int32_t breakMaxRate = 0;
        int32_t breakMaxDur = 0;
        int32_t noiseMaxRate = 0;
        int32_t noiseMaxDur = 0;
        float scaleLevel = 1;
        float noiseLevel = 0;
        float toneLevel = 0;
        float limiterLevel = 1;
        float pitchShift = 1;
        float distance = 0;
        float volume = 1;
        float reverb = 0;
        int32_t duration = 0;
        float equalizer[8] = {1, 1, 1, 1, 1, 1, 1, 1};

        // True when the set differs from the neutral one: only then is it sent to a device.
        bool EffectsAreValid() const;
        bool operator==(const EffectContainer& o) const;
        bool operator!=(const EffectContainer& o) const { return !(*this == o); }
    };

    static constexpr int kEnvelopePoints = 5;

    // One per row of the key table, in its order, then the old-format reverb range.
    enum RangeType {
        RT_Priority, RT_Compression, RT_Volume, RT_VolumeRand, RT_Frequency, RT_FrequencyRand,
        RT_Destination, RT_Patch, RT_NumChannels, RT_MaxPolyphony, RT_LoopStart, RT_LoopEnd,
        RT_StartOffset, RT_LoopCount, RT_LoopCountRand, RT_Type3D, RT_Doppler, RT_ConeMin, RT_ConeMax,
        RT_Envelope, RT_Effects, RT_CardiodScale, RT_CardiodLowFreq, RT_CardiodHighFreq, RT_Container,
        RT_Playlist, RT_RandContainer, RT_LoopingPlaylist, RT_SilenceBreak, RT_SilenceRandom,
        RT_Reverb,
        RT_None,
    };
    // The value each row stores as given instead of clamping it.
    using SpecialValues = RangeType;

    static void getRange(RangeType type, float& low, float& high);
    static void getRange(RangeType type, int32_t& low, int32_t& high);
    static void getSpecialVal(SpecialValues type, float& value);
    static void getSpecialVal(SpecialValues type, int32_t& value);

    SoundParams();

    int32_t priority = 1;
    int32_t compression = 0;
    float volume = 1;
    float volumeRand = -1;
    int32_t frequency = -1;
    int32_t frequencyRand = 0;
    int32_t destination = 1;
    int32_t patch = 1;
    int32_t numChannels = 1;
    int32_t maxPolyphony = 1;
    int32_t loopStart = 0;
    int32_t loopEnd = -1;
    int32_t startOffset = 0;
    int32_t loopCount = 0;
    int32_t loopCountRand = -1;
    int32_t type3D = 0;
    float doppler = 0;
    float coneMin = 0;
    float coneMax = 0;
    float cardiodScale = 0;
    int32_t cardiodLowFreq = -1;
    int32_t cardiodHighFreq = -1;
    int32_t container = 0;
    int32_t playlist = 0;
    int32_t randContainer = 0;
    int32_t loopingPlaylist = 0;
    float silenceBreak = 0;
    float silenceRandom = 0;
    EnvelopePoint envelope[kEnvelopePoints];
    EffectContainer effects;
};
