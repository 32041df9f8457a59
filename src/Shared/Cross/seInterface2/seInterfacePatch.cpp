// The engine's patch and sample records: loading by name, loading sample files, choosing which
// sample of a patch plays, unloading and reloading.
#include <cstring>

#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "src/Shared/Cross/seInterface2/seIFF.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

namespace {
// Past the end of loaded sample data: the codec reader looks three bytes ahead.
constexpr int32_t kDataPadding = 4;
}  // namespace

// Keeps one record per name: a known name gets its existing record, and only a new one has its
// object created through the callback table. A failed PatchCreate adds nothing to the list, so a
// later call tries again. On failure patch is set to ID_Invalid.
bool seInterface::LoadPatchID(PatchID& patch, const char* name)
{
    seInterface* self = s_instance;
    if (self == nullptr || name == nullptr || name[0] == '\0') {
        patch = PatchID::ID_Invalid;
        return false;
    }
    const auto found = self->m_patches.find(name);
    if (found != self->m_patches.end()) {
        patch = PatchID(*found);
        return true;
    }
    PatchBase* object = self->m_functions->PatchCreate(name);
    if (object == nullptr) {
        patch = PatchID::ID_Invalid;
        return false;
    }
    PatchID made(name, object);
    // The list and the IDs share this record; Flush frees it once its count is 0.
    self->m_patches.push_back(made.info());
    patch = made;
    return true;
}

// Only looks up: an unknown name gives ID_Invalid and creates nothing.
bool seInterface::FindPatchID(PatchID& patch, const char* name)
{
    seInterface* self = s_instance;
    if (self == nullptr || name == nullptr) {
        patch = PatchID::ID_Invalid;
        return false;
    }
    const auto found = self->m_patches.find(name);
    patch = found != self->m_patches.end() ? PatchID(*found) : PatchID::ID_Invalid;
    return patch.info() != nullptr;
}

bool seInterface::LoadSampleID(SampleID& sample, const char* file, int32_t /*destination*/, bool stream,
                               int32_t* rate, short* bits, short* channels, int32_t* extra)
{
    // Each successful call adds a record of its own, even for a file loaded before. The optional
    // results are written only on success.
    seInterface* self = s_instance;
    sample = SampleID::ID_Invalid;
    if (self == nullptr || file == nullptr || file[0] == '\0' || !self->m_soundData)
        return false;
    SampleBase* object = self->m_functions->SampleCreate(file);
    if (object == nullptr)
        return false;
    auto* info = new SampleID::Info;
    info->sample = object;
    info->file = file;
    void* data = nullptr;
    int32_t size = 0, frames = 0, sampleRate = 0, sampleExtra = 0, loopStart = 0, loopEnd = -1, dataOffset = 0;
    short sampleBits = 0, sampleChannels = 0;
    if (self->SampleLoadWAV(file, &data, stream, &size, &frames, &sampleBits, &sampleChannels, &sampleRate,
                            &sampleExtra, &loopStart, &loopEnd, &dataOffset) != 0) {
        // The record is not in m_samples yet, so nothing else would free it. SampleLoadWAV leaves
        // no data block behind when it fails.
        self->FreeSample(info);
        return false;
    }
    // For a streamed sample data is null and dataOffset tells where in the file the sound begins;
    // for a loaded one dataOffset is 0.
    object->data = data;
    object->dataSize = size;
    object->dataOffset = dataOffset;
    std::snprintf(object->fileName, sizeof object->fileName, "%s", file);
    if (rate != nullptr)
        *rate = sampleRate;
    if (bits != nullptr)
        *bits = sampleBits;
    if (channels != nullptr)
        *channels = sampleChannels;
    if (extra != nullptr)
        *extra = sampleExtra;
    self->m_samples.push_back(info);
    sample = SampleID(info);
    return true;
}

int seInterface::SampleLoadWAV(const char* file, void** data, bool stream, int32_t* size, int32_t* frames,
                               short* bits, short* channels, int32_t* rate, int32_t* extra, int32_t* loopStart,
                               int32_t* loopEnd, int32_t* dataOffset)
{
    *data = nullptr;
    // Returns 0 on success and -1 otherwise. A loaded block passes to the caller, who gives it
    // back with MemFree as FreeSample does.
    if (!m_soundData || file == nullptr)
        return -1;
    const uint32_t handle = m_functions->FileOpen(file);
    if (handle == 0)
        return -1;
    short format = 0;
    int32_t offset = -1, marker2 = 0;
    // The length serves to name an empty file in the trace. The position must be back at the start
    // before iffGetPCMType reads the head.
    m_functions->FileSeek(handle, 0, FSO_End);
    const int fileLength = m_functions->FileTell(handle);
    m_functions->FileSeek(handle, 0, FSO_Start);
    // The markers are reported, not stored in the sample.
    const int type = iffGetPCMType(m_functions, handle, &offset, &format, channels, size, frames, bits, rate, extra,
                                   loopStart, loopEnd, &marker2);
    int result = -1;
    // A sound that is there but does not play is named with why: silence alone tells nobody.
    const char* why = nullptr;
    if (fileLength <= 0)
        why = "the file is empty";
    else if (type == IFF_TypeBadRiff)
        why = "its RIFF head does not read as a WAVE sound (a chunk cut short or past the end, a format not "
              "played, or no sound data)";
    else if (type <= 0 || offset == -1)
        why = "its head is no WAV, AIFF, FDA or MPEG sound, or is cut short";
    else if (!stream && *size <= 0)
        why = "it holds no sound data";
    if (type > 0 && offset != -1) {
        if (stream) {
            *dataOffset = offset;
            // Streaming needs only the offset: no sound data is read and no block is allocated.
            result = 0;
        } else if (*size > 0) {
            // A size that counts samples rather than bytes may claim more than the file holds.
            m_functions->FileSeek(handle, 0, FSO_End);
            const int length = m_functions->FileTell(handle);
            // Cuts the size to what the file holds. A head that claims 1000 bytes at offset 44 in
            // a file of 844 bytes gives 800.
            const int32_t held = length > offset ? length - offset : 0;
            const int32_t bytes = *size < held ? *size : held;
            void* block = bytes > 0 ? m_functions->MemAlloc(static_cast<unsigned int>(bytes + kDataPadding)) : nullptr;
            if (block != nullptr) {
                // Clears the padding too, so a reader that looks past the end of the sound finds
                // zeros.
                std::memset(block, 0, static_cast<size_t>(bytes + kDataPadding));
                const bool unread = format < 0 || format > 2;  // data the reader leaves as zeros
                if (unread || iffReadPCMData(m_functions, handle, offset, format, bytes, static_cast<short*>(block)) ==
                                    bytes) {
                    *data = block;
                    *size = bytes;
                    *dataOffset = 0;
                    result = 0;
                } else {
                    m_functions->MemFree(block);
                    why = "its sound data is cut short";
                }
            } else if (bytes <= 0) {
                why = "its sound data is missing (the file ends at its head)";
            }
        }
    }
    // Reached by every path after a successful open, so the handle is closed on failure as well.
    m_functions->FileClose(handle);
    if (result != 0 && why != nullptr)
        m_functions->DbgTrace("SOUND -- the sound file %s is not played: %s", file, why);
    return result;
}

// Takes the sample at index, or draws one by weight when index is -1: from the whole patch if
// group is -1 too, otherwise from that group. A patch with a single sample gives that one whatever
// was asked.
SampleID seInterface::PatchSelectSample(const PatchID& patch, int index, int32_t group)
{
    PatchBase* base = patch.get();
    if (base == nullptr)
        return SampleID::ID_Invalid;
    const int count = base->GetSampleTotal();
    if (count == 1)
        index = 0;
    if (count == 0 || index >= count)
        return SampleID::ID_Invalid;
    if (index == -1 && group == -1) {
        // Weights that sum to 0 leave nothing to draw from: the first sample plays.
        if (base->totalWeight <= 0) {
            index = 0;
        } else {
            // The first sample whose running sum exceeds r is taken. Weights 1, 3 and 2 give an r
            // from 0 to 5; with r = 3 the sum 1 is passed and the sum 4 exceeds it, so position 1
            // is drawn.
            const uint32_t r = m_functions->RandRange(0, static_cast<uint32_t>(base->totalWeight - 1));
            int64_t sum = 0;
            int position = 0;
            for (int i = 0; i < count; ++i) {
                sum += base->samples[static_cast<size_t>(i)].weight;
                if (sum > static_cast<int64_t>(r)) {
                    position = i;
                    break;
                }
            }
            // A draw that repeats the last choice moves to the next sample, or to the first after
            // the last one. If 1 was chosen before, drawing 1 again gives 2.
            if (position == base->lastSelected)
                position = position + 1 < count ? position + 1 : 0;
            index = position;
        }
    } else if (index == -1) {
        // Only the weights of the group count here. If they sum to 0 the index stays -1 and goes
        // to GetSample like that; internalPlaylistNext takes an invalid sample as the end of the
        // list.
        int64_t sum = 0;
        for (const SampleID& sample : base->samples)
            if (sample.group == group)
                sum += sample.weight;
        if (sum > 0) {
            const uint32_t r = m_functions->RandRange(0, static_cast<uint32_t>(sum - 1));
            int64_t running = 0;
            for (const SampleID& sample : base->samples) {
                if (sample.group != group)
                    continue;
                running += sample.weight;
                if (running > static_cast<int64_t>(r)) {
                    // GetSample takes the sample's number in the patch, not its place within the
                    // group.
                    index = sample.number;
                    break;
                }
            }
        }
    }
    base->lastSelected = index;
    return base->GetSample(index);
}

void seInterface::FreeSample(SampleID::Info* info)
{
    if (info->sample != nullptr) {
        // The data goes first because its pointer lives in the object that SampleDestroy ends. A
        // streamed sample has no block to free.
        if (info->sample->data != nullptr)
            m_functions->MemFree(info->sample->data);
        info->sample->data = nullptr;
        m_functions->SampleDestroy(info->sample);
    }
    delete info;
}

// Frees the patch and sample records whose count is 0. Patches go first because they hold
// SampleIDs: a sample count that falls to 0 with them is seen by the second pass.
void seInterface::Flush()
{
    // Erasing keeps the list sorted, so the record after a freed one moves into its place.
    for (size_t i = 0; i < m_patches.size();) {
        PatchID::Info* info = m_patches[i];
        if (info->count.load() != 0) {
            ++i;
            continue;
        }
        if (info->patch != nullptr && m_functions != nullptr)
            m_functions->PatchDestroy(info->patch);
        const auto at = m_patches.begin() + static_cast<std::ptrdiff_t>(i);
        m_patches.erase(at, at + 1);
        delete info;
    }
    std::vector<SampleID::Info*> samples;
    for (SampleID::Info* info : m_samples) {
        if (info->count.load() == 0)
            FreeSample(info);
        else
            samples.push_back(info);
    }
    // The records still in use replace the list, in their old order.
    m_samples.swap(samples);
}

// Rebuilds the patch objects inside their existing records, so a PatchID held elsewhere still
// refers to a live record afterwards.
void seInterface::Reload()
{
    if (SoundParamManager* params = SoundParamManager::Instance())
        params->Refresh();
    for (auto it = m_patches.begin(); it != m_patches.end(); ++it) {
        // Patches are destroyed before the samples because their sample lists refer to the records
        // that FreeSample deletes.
        if ((*it)->patch != nullptr)
            m_functions->PatchDestroy((*it)->patch);
        (*it)->patch = nullptr;
    }
    for (SampleID::Info* info : m_samples)
        FreeSample(info);
    m_samples.clear();
    // Runs after the sample list was cleared, so records added while the patches are created stay
    // in it. A failed PatchCreate leaves the pointer null, which Flush and the next Reload allow
    // for.
    for (auto it = m_patches.begin(); it != m_patches.end(); ++it)
        (*it)->patch = m_functions->PatchCreate((*it)->name.c_str());
}
