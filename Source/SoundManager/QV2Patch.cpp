/*
 * Turns a sound name into a playable patch. QV2Patch::Open fetches the script parameters, copies
 * them into the patch, has the sample files gathered and loads each through AddSample. A sample
 * takes its own loop settings from the same parameter manager in QV2Sample::Open, so neither Open
 * succeeds until SoundParamManager has an instance. The HELP_ functions keep no state and work
 * only on the names and lists passed in.
 */
#include "Source/SoundManager/QV2Patch.h"

#include <cstring>
#include <strings.h>

#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"

namespace {

const char* Extension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '/');
    const char* back = std::strrchr(name, '\\');
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension, while
    // "a.b/c.wav" gives ".wav". The result points into the caller's string and includes the dot.
    if (dot == nullptr || (slash != nullptr && dot < slash) || (back != nullptr && dot < back))
        return nullptr;
    return dot;
}

}  // namespace

bool HELP_HasExtension(const char* name, const char* ext)
{
    const char* found = Extension(name);
    return found != nullptr && strcasecmp(found, ext) == 0;
}

void HELP_UnTempFDA(const char* name, char* out, size_t size)
{
    if (size == 0)
        return;
    const char* ext = Extension(name);
    const bool fdw = ext != nullptr && strcasecmp(ext, ".fdw") == 0;
    const bool fdi = ext != nullptr && strcasecmp(ext, ".fdi") == 0;
    // All three conditions are needed for a translation; any other name is copied through
    // unchanged, cut to fit the buffer.
    if (ext == nullptr || std::strchr(name, '~') == nullptr || (!fdw && !fdi)) {
        std::snprintf(out, size, "%s", name);
        return;
    }
    std::string result;
    // Every '~' before the extension is dropped, not just the last one: "a~b~.fdi" becomes
    // "ab.aif".
    for (const char* p = name; p < ext; ++p)
        if (*p != '~')
            result += *p;
    result += fdw ? ".wav" : ".aif";
    std::snprintf(out, size, "%s", result.c_str());
}

void HELP_Gather(const char* pattern, std::vector<std::string>& files)
{
    std::string folder(pattern);
    size_t cut = folder.rfind('/');
    if (cut == std::string::npos)
        cut = folder.rfind('\\');
    if (cut != std::string::npos)
        folder.resize(cut);
    FilePath::FindState state;
    char found[350];
    for (bool more = FilePath::FindFirst(pattern, found, &state); more; more = FilePath::FindNext(found, &state))
        files.push_back(folder + "/" + found);
}

void HELP_GatherFolder(const char* name, std::vector<std::string>& files, int32_t& compression)
{
    char pattern[400];
    std::snprintf(pattern, sizeof pattern, "%s/*.wav", name);
    HELP_Gather(pattern, files);
    // Tests the whole list, not just what this call added, so the caller must pass it in empty.
    // With .fda files the compression stays as it came in.
    if (!files.empty()) {
        compression = 0;
    } else {
        std::snprintf(pattern, sizeof pattern, "%s/*.fda", name);
        HELP_Gather(pattern, files);
    }
}

bool QV2Patch::Save(const char*) const { return false; }

bool QV2Patch::Open(const char* name)
{
    if (name == nullptr)
        return false;
    const bool folder = FilePath::GetFileType(name, SM_Read) == 2;
    SoundParamManager* params = SoundParamManager::Instance();
    if (params == nullptr)
        return false;
    char paramName[350];
    HELP_ParamName(name, paramName, sizeof paramName);
    SoundParamManager::SoundInfo info;
    if (!params->GetInfo(paramName, folder, info))
        return false;
    // A folder is accepted only when its parameters mark it as a container of random samples.
    if (folder && !info.randSampContainer)
        return false;
    const SoundParams& p = info.params;
    priority = p.priority;
    is3D = p.destination == 2;
    dopplerFactor = p.doppler;
    reverb = p.envelope[0].reverb;
    minDistance = p.envelope[1].distance;
    maxDistance = p.envelope[4].distance;
    // Kept squared so that the range tests in SoundEntityList::UpdateCamera and
    // SoundManager::PlayPatch need no square root: a distance of 50 is stored as 2500.
    maxDistanceSquared = maxDistance * maxDistance;
    coneInside = p.coneMin;
    coneOutside = p.coneMax;
    coneOutsideVolume = p.volume;
    type3D = static_cast<short>(p.type3D);
    playMode = PM_Single;
    lastSelected = 0;
    maxInstances = static_cast<uint8_t>(p.maxPolyphony);
    stream = p.patch == 0 || p.patch == 3;
    volume = p.volume;
    volumeRand = p.volumeRand;
    frequency = p.frequency;
    frequencyRand = p.frequencyRand;
    for (int i = 0; i < SoundParams::kEnvelopePoints; ++i)
        envelope[i] = p.envelope[i];
    effects = p.effects;
    cardiodScale = p.cardiodScale;
    cardiodLowFreq = p.cardiodLowFreq;
    cardiodHighFreq = p.cardiodHighFreq;
    // randContainer matters only for a looping playlist. With playlist 1, loopingPlaylist 0 and
    // randContainer 1 the mode is still PM_Playlist.
    if (p.playlist != 0) {
        playMode = PM_Playlist;
        if (p.loopingPlaylist != 0)
            playMode = p.randContainer != 0 ? PM_RandomPlaylist : PM_LoopingPlaylist;
    }
    silenceBreak = p.silenceBreak;
    silenceRandom = p.silenceRandom;

    int32_t compression = p.compression;
    std::vector<std::string> files;
    HELP_GatherSamples(name, folder, files, compression);
    // These numbers must match the ids SoundManager::Initialize gives to CreateDestination: 4 and
    // 5 are the fdaudio pair, 1 and 0 the dxaudio pair, with the streamer second in both.
    if (compression >= 2)
        destination = stream ? 5 : 4;
    else
        destination = stream ? 0 : 1;

    int accepted = 0;
    bool formatSet = false;
    for (const std::string& file : files) {
        int32_t sampleRate = 0, sampleExtra = 0;
        short sampleBits = 0, sampleChannels = 0;
        SampleID sample = AddSample(file.c_str(), 0, 5, accepted, &sampleRate, &sampleBits, &sampleChannels,
                                    &sampleExtra);
        if (!sample.isValid() || sample.get() == nullptr || sampleRate == 0)
            continue;
        // The first sample that loads sets the patch's format. If it is 44100 Hz and the next is
        // 22050 Hz, the second is removed and accepted stays at 1 for the file after it.
        if (!formatSet) {
            formatSet = true;
            rate = sampleRate;
            bits = sampleBits;
            channels = sampleChannels;
            extra = sampleExtra;
            ++accepted;
        } else if (sampleRate == rate && sampleBits == bits && sampleChannels == channels && sampleExtra == extra) {
            ++accepted;
        } else {
            RemoveSample(sample);
        }
    }
    return !samples.empty();
}

// UpdateCamera relies on this to decide whether an emitter whose channel has ended may be started
// again. A missing or unloaded sample counts as not looping.
bool QV2Patch::IsLooping()
{
    SampleID first = GetSample(SampleID::ID_Invalid);
    return first.isValid() && first.get() != nullptr && first->data != nullptr && first->loops;
}

bool QV2Sample::Save(const char*) const { return false; }

bool QV2Sample::Open(const char* name)
{
    SoundParamManager* params = SoundParamManager::Instance();
    if (name == nullptr || params == nullptr)
        return false;
    SoundParamManager::SoundInfo info;
    if (!params->GetInfo(name, false, info))
        return false;
    std::snprintf(fileName, sizeof fileName, "%s", name);
    loopCount = info.params.loopCount;
    // Only a count of exactly 1 plays once; 0 loops just as 3 does.
    loops = loopCount != 1;
    loopCountMax = info.params.loopCountRand;
    loopStart = info.params.loopStart;
    loopEnd = info.params.loopEnd;
    startOffset = info.params.startOffset;
    return true;
}
