// Helpers of the sound tests: a callback table over in-memory files (which counts reads that would
// run past a file and the largest block asked for), test patch and sample objects, and a recording
// device behind the device table's test seam whose channel status the test scripts and whose fade
// timers the test calls (no wall clock). The game suites hear through the same device (see
// SoundPatches.h): it keeps every start, stop and position it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "src/Shared/Cross/seInterface2/PatchBase.h"
#include "src/Shared/Cross/seInterface2/seDevice.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"

namespace SoundTest {

using Bytes = std::vector<uint8_t>;

// Opens with success without reading anything, so a sample can be made for a name that has no
// file.
class TestSample : public SampleBase {
public:
    bool Save(const char*) const override { return false; }
    bool Open(const char*) override { return true; }
};

// Like the sample, it loads nothing: whatever a test wants in the patch has to be put there by its
// patchFactory.
class TestPatch : public PatchBase {
public:
    bool Save(const char*) const override { return false; }
    bool Open(const char*) override { return true; }
};

// The test sets the public fields to script the answers and reads the counters afterwards. Files,
// random numbers and time all come from these fields, so a run repeats exactly.
class MemoryFunctions : public seInterfaceFunc {
public:
    // Keyed by the exact path. An open handle keeps the path and looks the bytes up on each call,
    // so a change to a file is seen by handles already open on it.
    std::map<std::string, Bytes> files;
    // Makes the patch objects; null (the default) makes none.
    std::function<PatchBase*(const char*)> patchFactory;
    // Makes SampleCreate answer null, to play a failed creation. Refusals are not counted in
    // samplesMade.
    bool refuseSamples = false;
    std::vector<std::string> traces;
    std::deque<uint32_t> forcedRanges;  // answers of RandRange before the generator's
    // The same for Rand: taken from the front, one for each call.
    std::deque<float> forcedRands;
    // The fixed seed gives the same sequence in every run.
    std::mt19937 generator{12345};
    // What GetTime answers. It moves only when the test writes it.
    float now = 0;
    int patchesMade = 0, patchesDestroyed = 0, samplesMade = 0, samplesDestroyed = 0;
    // Counts the reads that asked for more than was left, not the bytes.
    int overreads = 0;
    size_t largestBlock = 0;
    // Blocks handed out and not yet freed: what is left here at the end was never given back.
    std::set<void*> blocks;

    // The factory must make the patch with new, as PatchDestroy deletes it. A null from the
    // factory is passed on and not counted.
    PatchBase* PatchCreate(const char* name) override
    {
        PatchBase* patch = patchFactory ? patchFactory(name) : nullptr;
        patchesMade += patch != nullptr ? 1 : 0;
        return patch;
    }
    void PatchDestroy(PatchBase* patch) override
    {
        ++patchesDestroyed;
        delete patch;
    }
    void PatchSave(const PatchBase*, const char*) override {}
    SampleBase* SampleCreate(const char*) override
    {
        if (refuseSamples)
            return nullptr;
        ++samplesMade;
        return new TestSample;
    }
    void SampleDestroy(SampleBase* sample) override
    {
        ++samplesDestroyed;
        delete sample;
    }
    void SampleSave(const SampleBase*, const char*) override {}

    // Answers 0 for a null or unknown path, which is why handles start at 1. Each open gets a
    // handle of its own with its own position, even on the same path, and handles are not used
    // again after closing.
    uint32_t FileOpen(const char* path) override
    {
        if (path == nullptr || files.count(path) == 0)
            return 0;
        const uint32_t handle = m_nextHandle++;
        m_open[handle] = {path, 0};
        return handle;
    }
    // Closing a handle a second time answers -1.
    int FileClose(uint32_t file) override { return m_open.erase(file) == 1 ? 0 : -1; }
    int FileTell(uint32_t file) override
    {
        const auto it = m_open.find(file);
        return it != m_open.end() ? static_cast<int>(it->second.pos) : -1;
    }
    // Accepts positions from 0 up to the size itself. In a file of 100 bytes, -10 from the end
    // gives 90, while 1 from the end gives 101 and fails, leaving the position as it was.
    int FileSeek(uint32_t file, int offset, FileSeekOrigin origin) override
    {
        const auto it = m_open.find(file);
        if (it == m_open.end())
            return -1;
        // The sum is done in 64 bits, so a large offset cannot wrap round into the valid range.
        const int64_t size = static_cast<int64_t>(files[it->second.name].size());
        const int64_t base = origin == FSO_Start ? 0 : (origin == FSO_Current ? it->second.pos : size);
        const int64_t to = base + offset;
        if (to < 0 || to > size)
            return -1;
        it->second.pos = to;
        return 0;
    }
    // Gives what is left and counts the call when that is less than was asked. At position 90 of
    // 100 bytes, a read of 20 adds one to overreads, copies 10 bytes, answers 10 and leaves the
    // position at 100.
    int FileRead(uint32_t file, void* buffer, unsigned int bytes) override
    {
        const auto it = m_open.find(file);
        if (it == m_open.end())
            return 0;
        const Bytes& data = files[it->second.name];
        const int64_t left = static_cast<int64_t>(data.size()) - it->second.pos;
        if (static_cast<int64_t>(bytes) > left)
            ++overreads;
        const int64_t n = std::min<int64_t>(bytes, left);
        if (n > 0)
            std::memcpy(buffer, data.data() + it->second.pos, static_cast<size_t>(n));
        it->second.pos += n > 0 ? n : 0;
        return static_cast<int>(n > 0 ? n : 0);
    }
    // An unknown handle counts as at its end, so a loop that reads until the end stops.
    bool FileEOF(uint32_t file) override
    {
        const auto it = m_open.find(file);
        return it == m_open.end() || it->second.pos >= static_cast<int64_t>(files[it->second.name].size());
    }
    // Forced answers come first and do not advance the generator, so they leave its sequence as it
    // was. They are returned as they stand, with no check that they lie between 0 and 1.
    float Rand() override
    {
        if (!forcedRands.empty()) {
            const float value = forcedRands.front();
            forcedRands.pop_front();
            return value;
        }
        return std::uniform_real_distribution<float>(0, 1)(generator);
    }
    // Both ends can be drawn, and low must not be above high. A forced answer is returned even if
    // it lies outside the range.
    uint32_t RandRange(uint32_t low, uint32_t high) override
    {
        if (!forcedRanges.empty()) {
            const uint32_t value = forcedRanges.front();
            forcedRanges.pop_front();
            return value;
        }
        return std::uniform_int_distribution<uint32_t>(low, high)(generator);
    }
    void* MemAlloc(unsigned int bytes) override
    {
        // Noted before the allocation, so a huge request shows here even if malloc refuses it.
        largestBlock = std::max<size_t>(largestBlock, bytes);
        void* block = std::malloc(bytes);
        blocks.insert(block);
        return block;
    }
    void MemFree(void* block) override
    {
        blocks.erase(block);
        std::free(block);
    }
    void DbgPrint(const char*, ...) override {}
    // Keeps the formatted text for the test to read. Lines longer than 511 characters are cut to
    // fit the buffer.
    void DbgTrace(const char* format, ...) override
    {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        traces.emplace_back(line);
    }
    float GetTime() override { return now; }

    // Handles opened and not yet closed; 0 once every open has had its close.
    size_t OpenFiles() const { return m_open.size(); }

private:
    // The path is copied because the caller's string need not outlive the call to FileOpen.
    struct Open {
        std::string name;
        int64_t pos;
    };
    std::map<uint32_t, Open> m_open;
    uint32_t m_nextHandle = 1;
};

// ---- the recording device -------------------------------------------------------------------------

struct DeviceChannel {
    // ChannelStart sets it to 1, ChannelReset and FinishAll to 0. Stopping and pausing leave it
    // alone, so the test decides when a sound is over.
    int status = 0;       // what ChannelStatus answers
    // Stays at -1 until a volume is sent, which tells "never set" from a volume of 0.
    float volume = -1;    // the last volume sent
    int32_t started = -1; // the start offset of the last start
    // Counts of the calls received, with no effect on the status.
    int pauses = 0, resumes = 0, stops = 0, resets = 0;
    int32_t rate = 0;
    int32_t loopCount = 0, loopStart = 0, loopEnd = 0;
    int32_t samplePosition = -1;
    // Only the pointer is kept, to compare with; the samples are not copied.
    const void* data = nullptr;
    std::string file;
    // The last position sent, and how many were sent since the channel was made.
    float x = 0, y = 0, z = 0;
    int positions = 0;
};

// One start as the device was told it: the device channel, the file of its sample and the volume
// it was last given before the start.
struct DeviceStart {
    // The values are copies, so an entry stays true after its channel is released or started again
    // with another file.
    int32_t channel = 0;
    std::string file;
    float volume = -1;
};

// Plays nothing: it writes down what the engine sends and answers from fields the test can set. It
// must be made with new, since Release deletes it.
class RecordingDevice : public seDevice {
public:
    std::string name;
    std::vector<std::string> providers;  // the provider names it serves
    // Where Note writes; null keeps the device quiet. The devices of both test rows share one log,
    // so the order of calls across them can be read.
    std::vector<std::string>* log = nullptr;
    // Measured against the channels that exist now, over all destinations together, so a release
    // makes room again.
    int channelRoom = 1000;               // ChannelCreate refuses past this many
    // Any setDataResult is passed back as it is, but only a startResult of -1 has an effect: it
    // makes ChannelStart refuse.
    int setDataResult = 0, startResult = 0;
    std::map<int32_t, DeviceChannel> channels;
    // The rate is kept for the test to read; nothing here runs by it. A timer does nothing until
    // TimerStart marks it.
    struct Timer {
        void (*callback)(uint32_t);
        uint32_t perSecond;
        uint32_t user;
        bool started;
    };
    std::map<int32_t, Timer> timers;
    // Called at the end of Update with the engine's seconds. A test can finish channels or run
    // timers from here, as otherwise an update changes nothing but the count.
    std::function<void(RecordingDevice&, float)> onUpdate;
    int updates = 0;
    // Every start in order (the channels themselves are reused).
    std::vector<DeviceStart> starts;
    seInterfaceFunc* functions = nullptr;

    // Calls every started timer of the destination once, as the device's timer thread would.
    void Tick(uint32_t destination)
    {
        // The callbacks run on the caller's thread. A callback must not remove its own timer,
        // because the loop is standing on that entry of the map.
        for (auto& [id, timer] : timers)
            if (timer.started && timer.user == destination)
                timer.callback(timer.user);
    }
    // Every device channel reports that it has finished.
    void FinishAll()
    {
        // Only the status changes. The engine learns of it when it next asks for ChannelStatus.
        for (auto& [id, channel] : channels)
            channel.status = 0;
    }

    // An entry is the device's name, a colon and the call, such as "TestPCM:Close".
    void Note(const std::string& what)
    {
        if (log != nullptr)
            log->push_back(name + ":" + what);
    }

    void Release() override
    {
        // Written before the delete, as the note reads the name and the log pointer from the
        // object.
        Note("Release");
        delete this;
    }
    // The window and the driver folder the engine opened the device with.
    int32_t openedWindow = 0;
    std::string openedFolder;
    int Open(int32_t window, const char* folder, int32_t, int32_t, int32_t, int32_t, int32_t) override
    {
        openedWindow = window;
        openedFolder = folder != nullptr ? folder : "";
        Note("Open");
        return 0;
    }
    int Close() override
    {
        Note("Close");
        return 0;
    }
    int SetMode() override { return 0; }
    int DeviceMode(seModeInfo*) override { return 0; }
    void Update(float seconds) override
    {
        ++updates;
        if (onUpdate)
            onUpdate(*this, seconds);
    }
    void FuncSetup(seInterfaceFunc* f) override
    {
        functions = f;
        Note("FuncSetup");
    }
    // The timer is stored stopped, and its id is the key for starting and removing it. Ids count
    // up from 1.
    int32_t TimerAddFreq(void (*callback)(uint32_t), uint32_t perSecond, uint32_t user) override
    {
        const int32_t id = m_nextTimer++;
        timers[id] = {callback, perSecond, user, false};
        return id;
    }
    // Answers -1, so the timers recorded here are the ones added by frequency.
    int32_t TimerAddPeriod(void (*)(uint32_t), float, uint32_t) override { return -1; }
    int TimerStart(int32_t timer) override
    {
        // The id must be one from TimerAddFreq: for any other, the map would make an entry with a
        // null callback, which Tick could then call.
        timers[timer].started = true;
        return 0;
    }
    int TimerStop(int32_t) override { return 0; }
    int TimerRemove(int32_t timer) override
    {
        Note("TimerRemove");
        timers.erase(timer);
        return 0;
    }
    int32_t GetSpeakerConfig() override { return 0; }
    // The name must match one in the list exactly, including its case.
    bool ProviderQuery(const char* provider) override
    {
        for (const std::string& served : providers)
            if (served == provider)
                return true;
        return false;
    }
    bool ProviderSupported(const char* provider) override { return ProviderQuery(provider); }
    // The handle tells the destination: 104 for destination 4, whose listener is 204. A
    // providerResult other than 0 is answered instead, which lets a test play a failure.
    int32_t ProviderCreate(const char* provider, int32_t destination) override
    {
        Note(std::string("ProviderCreate ") + provider);
        return providerResult != 0 ? providerResult : 100 + destination;
    }
    int32_t providerResult = 0;
    void ProviderRelease(int32_t) override { Note("ProviderRelease"); }
    int32_t FilterCreate(const char*) override { return -1; }
    void SetEnvironmentType(int32_t, int32_t, int32_t) override {}
    int32_t ListenerCreate(int32_t, int32_t destination) override { return 200 + destination; }
    void ListenerRelease(int32_t) override { Note("ListenerRelease"); }
    void ListenerSetPosition(int32_t listener, float x, float y, float z) override
    {
        // The conversion to int drops the fraction, so 1.9 is logged as 1 and -0.5 as 0.
        Note("ListenerSetPosition " + std::to_string(listener) + " " + std::to_string(int(x)) + " " +
             std::to_string(int(y)) + " " + std::to_string(int(z)));
    }
    void ListenerSetOrientation(int32_t listener, float, float, float, float, float, float) override
    {
        Note("ListenerSetOrientation " + std::to_string(listener));
    }
    void ListenerSetVelocity(int32_t listener, float, float, float) override
    {
        Note("ListenerSetVelocity " + std::to_string(listener));
    }
    void ListenerSetDistanceFactor(int32_t, float) override {}
    void ListenerSetDopplerFactor(int32_t, float) override {}
    void ListenerSetRolloffFactor(int32_t, float) override {}
    void ListenerGetPosition(int32_t, float*, float*, float*) override {}
    void ChannelAddEOSCallback(int32_t*, int32_t, int32_t, void (*)(uint32_t)) override {}
    // Device channel d × 1000 + i is the i-th channel made for destination d.
    int ChannelCreate(int32_t* channel, int32_t destination, int32_t) override
    {
        // A refusal leaves the caller's channel number untouched.
        if (static_cast<int>(channels.size()) >= channelRoom)
            return -1;
        *channel = destination * 1000 + m_perDestination[destination]++;
        // The counter of a destination only grows, so a released number is not given out again:
        // after 1000 and 1001, the next for destination 1 is 1002 even if 1001 was released. The
        // ranges stay apart as long as a destination makes no more than 1000 channels.
        channels[*channel] = DeviceChannel();
        return 0;
    }
    // The channel's record goes, but its entries in starts remain.
    void ChannelRelease(int32_t* channel, int32_t) override { channels.erase(*channel); }
    // The file, the volume and the counters survive a reset.
    void ChannelReset(int32_t* channel, int32_t) override
    {
        ++channels[*channel].resets;
        channels[*channel].status = 0;
    }
    int ChannelSetData(int32_t* channel, int32_t, void* data, int32_t, const char* file, int, int, int32_t, int32_t,
                       int32_t) override
    {
        // Recorded even when setDataResult reports a failure, so the test can see what was tried.
        channels[*channel].data = data;
        channels[*channel].file = file != nullptr ? file : "";
        return setDataResult;
    }
    void ChannelSetDistances(int32_t*, int32_t, float, float) override {}
    void ChannelSetCone(int32_t*, int32_t, float, float, float) override {}
    void ChannelSetOrientation(int32_t*, int32_t, float, float, float, float, float, float) override {}
    void ChannelSetReverb(int32_t*, int32_t, float) override {}
    void ChannelSetLoop(int32_t* channel, int32_t, int32_t count, int32_t start, int32_t end) override
    {
        DeviceChannel& c = channels[*channel];
        c.loopCount = count, c.loopStart = start, c.loopEnd = end;
    }
    // Counting the calls tells a position sent again with the same values from one not sent at
    // all.
    void ChannelSetPosition(int32_t* channel, int32_t, float x, float y, float z, float) override
    {
        DeviceChannel& c = channels[*channel];
        c.x = x, c.y = y, c.z = z;
        ++c.positions;
    }
    void ChannelSetVelocity(int32_t*, int32_t, float, float, float) override {}
    void ChannelSetRate(int32_t* channel, int32_t, int32_t rate) override { channels[*channel].rate = rate; }
    void ChannelSetVolume(int32_t* channel, int32_t, float volume) override { channels[*channel].volume = volume; }
    void ChannelSetSamplePosition(int32_t* channel, int32_t, int32_t offset) override
    {
        channels[*channel].samplePosition = offset;
    }
    int ChannelStart(int32_t* channel, int32_t, int32_t offset) override
    {
        // A refused start is not recorded: neither the channel nor the list of starts changes.
        if (startResult == -1)
            return -1;
        channels[*channel].started = offset;
        channels[*channel].status = 1;
        // The volume is the one in force at this moment. A fade that follows changes the channel's
        // volume but not this entry.
        starts.push_back({*channel, channels[*channel].file, channels[*channel].volume});
        return 0;
    }
    // Like the other calls that look a channel up with operator[], this makes a blank record for a
    // number that has none, and that record then counts towards channelRoom.
    int ChannelStatus(int32_t* channel, int32_t) override { return channels[*channel].status; }
    // The status stays as it was, so a stopped channel still reports 1 until a reset or FinishAll.
    void ChannelStop(int32_t* channel, int32_t) override { ++channels[*channel].stops; }
    // A fixed answer: against the default length of 1000 ms, every sound is a quarter of the way
    // through.
    int ChannelGetMSPosition(int32_t*, int32_t) override { return 250; }
    int ChannelGetBytePosition(int32_t*, int32_t) override { return 0; }
    // A second, or the length given to the channel's sample file.
    std::map<std::string, int> msLengths;
    // Looked up by the file name last given to ChannelSetData, so a length can be entered before
    // the channel exists.
    int ChannelGetMSLength(int32_t* channel, int32_t) override
    {
        const auto it = msLengths.find(channels[*channel].file);
        return it != msLengths.end() ? it->second : 1000;
    }
    int ChannelPause(int32_t* channel, int32_t) override
    {
        ++channels[*channel].pauses;
        return 0;
    }
    int ChannelResume(int32_t* channel, int32_t) override
    {
        ++channels[*channel].resumes;
        return 0;
    }
    void ChannelSetObstruction(int32_t*, int32_t, float) override {}
    float ChannelGetObstruction(int32_t*, int32_t) override { return 0; }
    void ChannelSetOcclusion(int32_t*, int32_t, float) override {}
    float ChannelGetOcclusion(int32_t*, int32_t) override { return 0; }
    void ChannelSetPan(int32_t*, int32_t, float) override {}
    void ChannelSetUserData(int32_t*, int32_t, uint32_t, int32_t) override {}
    void ChannelGetUserData(int32_t*, int32_t, uint32_t, int32_t*) override {}
    void ChannelSetEnvelope(int32_t*, int32_t, const SoundParams::EnvelopePoint*, int32_t) override {}
    // Logged without the values: the test can see that effects were sent, not which.
    void ChannelSetEffects(int32_t*, int32_t, const SoundParams::EffectContainer&) override { Note("ChannelSetEffects"); }
    void ChannelSetCardiod(int32_t*, int32_t, float, int32_t, int32_t) override { Note("ChannelSetCardiod"); }
    void ChannelSetDopplerFactor(int32_t*, int32_t, float) override {}
    int ResamplePCM(void*, int32_t, void*, int32_t) override { return 0; }
    int32_t ResampledPCMSize(int32_t, int32_t, void*) override { return 0; }
    void* PlayRawWAVE(const char*, int, int) override { return nullptr; }
    void StopRawWAVE(void*) override {}
    int GetPreference(void*, void*) override { return 0; }
    int SetPreference(void*, void*) override { return 0; }

private:
    int32_t m_nextTimer = 1;
    std::map<int32_t, int32_t> m_perDestination;
};

// ---- the device table's test rows ---------------------------------------------------------------

// Two test libraries: row 1 reports "TestPCM" serving "dxaudio" and "dxa streamer", row 2
// "TestFDA" serving "fdaudio" and "fda streamer". Every device made is kept in `Made()` until
// its Release.
struct TestRows {
    // The list is a static inside an inline function, so all the sources that include the header
    // share one. It lasts for the whole process, and entries from one test are there in the next
    // unless cleared.
    static std::vector<RecordingDevice*>& Made()
    {
        static std::vector<RecordingDevice*> made;
        return made;
    }
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    // A hook run on each new device before the engine gets it. It is returned by reference so that
    // a test can set it, and put the old one back afterwards.
    static std::function<void(RecordingDevice&)>& Configure()
    {
        static std::function<void(RecordingDevice&)> configure;
        return configure;
    }
    // The version both rows report. A test can change it through the reference to present a
    // library of another version.
    static int& Version()
    {
        static int version = 1;
        return version;
    }

    template <int Row>
    static seDeviceInfo* Inspect(int* version, int* kind)
    {
        // Each Row has its own static, so the two descriptions do not overwrite each other and the
        // returned pointer stays valid.
        static seDeviceInfo info;
        std::snprintf(info.name, sizeof info.name, "%s", Row == 1 ? "TestPCM" : "TestFDA");
        std::snprintf(info.description, sizeof info.description, "test device of row %d", Row);
        *version = Version();
        *kind = 2;
        return &info;
    }
    template <int Row>
    static seDevice* Create()
    {
        // The engine gets the pointer and ends the device through Release, which deletes it.
        auto* device = new RecordingDevice;
        device->name = Row == 1 ? "TestPCM" : "TestFDA";
        device->providers = Row == 1 ? std::vector<std::string>{"dxaudio", "dxa streamer"}
                                     : std::vector<std::string>{"fdaudio", "fda streamer"};
        device->log = &Log();
        // Runs after the defaults are set, so the hook can replace the name, the providers or the
        // log.
        if (Configure())
            Configure()(*device);
        Made().push_back(device);
        return device;
    }
    // Stands in for looking up a symbol in a loaded library: the two known entry names give this
    // row's functions, and any other gives null.
    template <int Row>
    static void* Lookup(const char* entry)
    {
        if (std::strcmp(entry, "InspectDLL") == 0)
            return reinterpret_cast<void*>(&Inspect<Row>);
        if (std::strcmp(entry, "CreateDevice") == 0)
            return reinterpret_cast<void*>(&Create<Row>);
        return nullptr;
    }
    static const seDeviceLibrary* Table()
    {
        // The first row is a placeholder without a lookup, which makes the index in the table
        // equal to the Row number of the templates. The table is static, so its address stays
        // valid while the engine holds it.
        static const seDeviceLibrary rows[3] = {
            {"<null>", nullptr}, {"libTestPCM.so", &Lookup<1>}, {"libTestFDA.so", &Lookup<2>}};
        return rows;
    }
};

}  // namespace SoundTest
