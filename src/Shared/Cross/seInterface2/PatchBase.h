// The game's patch and sample objects as the engine sees them: the game's subclasses (made through
// the callback table) fill these fields from the parameter scripts and the sound files.
#pragma once

#include <cstdint>
#include <vector>

#include "src/Shared/Cross/seInterface2/PatchID.h"
#include "src/Shared/Cross/seInterface2/SoundParams.h"

// Play modes of a patch.
enum {
    PM_Single = 1,
    PM_LoopingPlaylist = 8,
    PM_Playlist = 16,
    PM_RandomPlaylist = 32,
};

class SampleBase {
public:
    virtual ~SampleBase() = default;
    virtual bool Save(const char* name) const = 0;
    virtual bool Open(const char* name) = 0;

    bool loops = false;
    int32_t loopCount = 1;
    // -1: the count is not randomised.
    int32_t loopCountMax = 0;
    int32_t loopStart = 0;
    // -1: the end of the data.
    int32_t loopEnd = -1;
    // For a streamed sample, where its data begins in the file.
    int32_t dataOffset = 0;
    int32_t dataSize = 0;
    char fileName[350] = {};
    int32_t startOffset = 0;
    // From MemAlloc (four zero bytes past its end), or null for a streamed sample.
    void* data = nullptr;
};

class PatchBase {
public:
    virtual ~PatchBase() = default;
    virtual bool Save(const char* name) const = 0;
    virtual bool Open(const char* name) = 0;

    // Loads the file with the patch's destination and stream flag and appends its handle, whose
    // weight counts even when loading failed.
    SampleID AddSample(const char* file, int32_t group, int32_t weight, int number, int32_t* rate, short* bits,
                       short* channels, int32_t* extra);
    // Iteration in list order: an invalid previous handle restarts; past the end, invalid.
    SampleID GetSample(const SampleID& previous);
    // The first sample of that number, a sample numbered below 0 counting as 0; -1 finds none.
    SampleID GetSample(int number) const;
    bool RemoveSample(const SampleID& sample);
    int GetSampleTotal() const { return static_cast<int>(samples.size()); }

    int32_t destination = 1;
    // A negative priority lifts the instance limit.
    int32_t priority = 50;
    bool is3D = true;
    float maxDistanceSquared = 22500;
    float dopplerFactor = 0;
    float reverb = 0;
    float minDistance = 10;
    float maxDistance = 150;
    float coneInside = 360;
    float coneOutside = 360;
    float coneOutsideVolume = 1;
    short type3D = 0;
    short playMode = PM_Single;
    uint8_t maxInstances = 2;
    // Kept by the channels (from the fade timer's thread as well).
    std::atomic<uint8_t> playingInstances{0};
    // Chosen by plays on the game thread and by playlists on the timer thread.
    std::atomic<int32_t> lastSelected{0};
    int32_t totalWeight = 0;
    float lastPlayTime = 0;
    std::vector<SampleID> samples;
    size_t cursor = 0;
    bool stream = false;
    float volume = 1;
    float volumeRand = -1;
    int32_t frequency = 22050;
    int32_t frequencyRand = -1;
    short channels = 1;
    short bits = 16;
    int32_t rate = 22050;
    int32_t extra = 0;
    float cardiodScale = 0;
    int32_t cardiodLowFreq = 0;
    int32_t cardiodHighFreq = 0;
    float silenceBreak = 0;
    float silenceRandom = 0;
    SoundParams::EnvelopePoint envelope[SoundParams::kEnvelopePoints];
    SoundParams::EffectContainer effects;
};
