/*
 * Holds the allowed range and special value of each parameter type, the starting envelope
 * distances and the field-by-field comparisons of envelope points and effects. The getters look a
 * type up through RangeOf and return floats or truncated integers; applying the limits is left to
 * the caller.
 */
#include "src/Shared/Cross/seInterface2/SoundParams.h"

#include <cstring>

namespace {

// One float table serves both kinds of getter: its largest bound, 1000000, is still exact in a
// float.
struct Range {
    float low;
    float high;
    float special;  // stored as given instead of clamped
};

// Indexed by SoundParams::RangeType.
constexpr Range kRanges[] = {
    {1, 100, 0},           // priority
    {0, 6, 0},             // compression
    {0.01f, 1, 0},         // volume
    {0.01f, 1, -1},        // volumeRand
    {0, 100000, -1},       // frequency
    {0, 100000, 0},        // frequencyRand
    {0, 4, 0},             // destination
    {0, 4, 0},             // patch
    {1, 2, 0},             // numChannels
    {1, 10, 0},            // maxPolyphony
    {0, 1000000, 0},       // loopStart
    {0, 1000000, -1},      // loopEnd
    {0, 1000000, 0},       // startOffset
    {1, 1000000, 0},       // loopCount
    {1, 1000000, -1},      // loopCountRand
    {0, 3, 0},             // type3D
    {0, 1, 0},             // doppler
    {0, 360, 0},           // coneMin
    {0, 360, 0},           // coneMax
    {0, 0, 0},             // envelope
    {0, 0, 0},             // effects
    {0, 2, 0},             // cardiodScale
    {0, 100000, 0},        // cardiodLowFreq
    {0, 100000, 0},        // cardiodHighFreq
    {0, 1, 0},             // container
    {0, 1, 0},             // playlist
    {0, 1, 0},             // randContainer
    {0, 1, 0},             // loopingPlaylist
    {0, 100, 0},           // silenceBreak
    {0, 100, 0},           // silenceRandom
    {0, 1, 0},             // old-format reverb
    {0, 0, 0},             // none
};
// Catches a missing or surplus row at compile time, but not two rows in the wrong order.
static_assert(sizeof kRanges / sizeof kRanges[0] == SoundParams::RT_None + 1);

const Range& RangeOf(SoundParams::RangeType type)
{
    // A type outside the enumeration gets the last row, with range 0 to 0, so the index stays
    // within the table.
    return (type >= 0 && type <= SoundParams::RT_None) ? kRanges[type] : kRanges[SoundParams::RT_None];
}

bool SameBands(const float* a, const float* b)
{
    for (int i = 0; i < 8; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

bool SoundParams::EnvelopePoint::operator==(const EnvelopePoint& o) const
{
    return distance == o.distance && volume == o.volume && reverb == o.reverb && duration == o.duration &&
           SameBands(equalizer, o.equalizer);
}

bool SoundParams::EffectContainer::operator==(const EffectContainer& o) const
{
    // A field added to the container must be compared here too, or EffectsAreValid and the script
    // reader's change test would overlook it.
    return filterMinFreq == o.filterMinFreq && filterMaxFreq == o.filterMaxFreq && toneMinFreq == o.toneMinFreq &&
           toneMaxFreq == o.toneMaxFreq && toneDuration == o.toneDuration && toneMute == o.toneMute &&
           toneCount == o.toneCount && breakMaxRate == o.breakMaxRate && breakMaxDur == o.breakMaxDur &&
           noiseMaxRate == o.noiseMaxRate && noiseMaxDur == o.noiseMaxDur && scaleLevel == o.scaleLevel &&
           noiseLevel == o.noiseLevel && toneLevel == o.toneLevel && limiterLevel == o.limiterLevel &&
           pitchShift == o.pitchShift && distance == o.distance && volume == o.volume && reverb == o.reverb &&
           duration == o.duration && SameBands(equalizer, o.equalizer);
}

// Compares with a freshly constructed container: one changed field is enough for true, and no
// range is checked.
bool SoundParams::EffectContainer::EffectsAreValid() const { return *this != EffectContainer(); }

SoundParams::SoundParams()
{
    // Spaces the points 1000 apart beginning at 0, so a new set has its distances in rising order.
    for (int i = 0; i < kEnvelopePoints; ++i)
        envelope[i].distance = static_cast<float>(i * 1000);
}

void SoundParams::getRange(RangeType type, float& low, float& high)
{
    low = RangeOf(type).low;
    high = RangeOf(type).high;
}

void SoundParams::getRange(RangeType type, int32_t& low, int32_t& high)
{
    // Truncation turns the 0.01 low end of volume into 0, so parameters with fractional limits
    // need the float overload.
    low = static_cast<int32_t>(RangeOf(type).low);
    high = static_cast<int32_t>(RangeOf(type).high);
}

void SoundParams::getSpecialVal(SpecialValues type, float& value) { value = RangeOf(type).special; }

void SoundParams::getSpecialVal(SpecialValues type, int32_t& value)
{
    // The special values in the table are all 0 or -1, so the conversion loses nothing.
    value = static_cast<int32_t>(RangeOf(type).special);
}
