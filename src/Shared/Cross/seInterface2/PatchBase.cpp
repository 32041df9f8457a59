/*
 * Keeps a patch's sample list in step with the sum of the listed weights: adding and removing
 * adjust both, and the two lookups go by list position or by number.
 */
#include "src/Shared/Cross/seInterface2/PatchBase.h"

SampleID PatchBase::AddSample(const char* file, int32_t group, int32_t weight, int number, int32_t* rate,
                              short* bits, short* channels, int32_t* extra)
{
    SampleID sample;
    sample.Load(file, destination, stream, rate, bits, channels, extra);
    sample.group = group;
    sample.weight = weight;
    sample.number = number;
    samples.push_back(sample);
    totalWeight += weight;
    return sample;
}

SampleID PatchBase::GetSample(const SampleID& previous)
{
    // Only the validity of the previous handle counts; the position is the patch's one cursor, so
    // two walks over the same patch cannot be interleaved.
    if (!previous.isValid())
        cursor = 0;
    else
        ++cursor;
    return cursor < samples.size() ? samples[cursor] : SampleID::ID_Invalid;
}

SampleID PatchBase::GetSample(int number) const
{
    for (const SampleID& sample : samples)
        if ((sample.number < 0 ? 0 : sample.number) == number)
            return sample;
    return SampleID::ID_Invalid;
}

bool PatchBase::RemoveSample(const SampleID& sample)
{
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        if (*it == sample) {
            // The listed copy's weight is used, since equal handles may carry different weights.
            totalWeight -= it->weight;
            samples.erase(it);
            return true;
        }
    }
    return false;
}
