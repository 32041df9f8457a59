// A sound engine for the suites that play sounds by name: its callback table makes a patch for
// every non-empty name, as the game's patch classes will, with one short tone sample whose file
// name is the patch's name, and the engine's devices are the recording devices of the device
// table's test rows (row 1 serving "dxaudio" and "dxa streamer", row 2 "fdaudio" and "fda
// streamer"). The game sound manager runs over it (its sound root a folder of its own added to
// "Data"), and makes the game's four destinations as it would. What the suites read is what the
// devices were told: every start (the patch's name), stop, volume and position, and the manager's
// own state (emitters, speech, pause). Everything ends with the object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/SoundTestSupport.h"
#include "tests/Support/TestSupport.h"

#include "src/Shared/Cross/seInterface2/PatchBase.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"

namespace QvTest {

class AnyPatchSounds : public seInterfaceFunc {
public:
    AnyPatchSounds()
    {
        if (seInterface::s_instance != nullptr || SoundManager::i() != nullptr)
            return;
        // The engine's shut-down waits for every channel to be free, updating the devices: an
        // update of 0 s finishes the recording devices' channels and runs their fade timers.
        m_configure = SoundTest::TestRows::Configure();
        SoundTest::TestRows::Configure() = [](SoundTest::RecordingDevice& device) {
            device.onUpdate = [](SoundTest::RecordingDevice& d, float seconds) {
                if (seconds != 0)
                    return;
                d.FinishAll();
                std::vector<std::pair<void (*)(uint32_t), uint32_t>> timers;
                for (auto& [id, timer] : d.timers)
                    timers.emplace_back(timer.callback, timer.user);
                for (auto& [callback, user] : timers)
                    callback(user);
            };
        };
        seSetDeviceTable(SoundTest::TestRows::Table());
        m_table = true;
        seDestModeInfo mode;
        m_owner = seInterface::Initialize("Data:Sound", 0, &mode, this, nullptr) == 0;
        if (!m_owner)
            return;
        QvTest::MakeFolders(m_soundRoot / "Sound");
        QvTest::WriteFile(m_soundRoot / "Sound/root.lua", "-- Every default.\n");
        std::string windows = m_soundRoot.Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        m_alias = FilePath::AddAlias("Data", kSource, 1, FilePathHD::Create(windows.c_str(), SM_Read), false);
        // The engine is this one already: only the manager starts (Initialize answers false), so
        // the destinations are made here, as the manager makes them.
        SoundManager::Initialize("", false, nullptr);
        m_manager = SoundManager::i() != nullptr;
        seInterface& engine = *seInterface::s_instance;
        engine.CreateDestination(4, "fdaudio", 48, 44, &mode, true);
        engine.CreateDestination(5, "fda streamer", 8, 6, &mode, true);
        engine.CreateDestination(0, "dxa streamer", 8, 6, &mode, true);
        engine.CreateDestination(1, "dxaudio", 48, 44, &mode, true);
        if (m_manager)
            Current() = this;
    }
    ~AnyPatchSounds() override
    {
        if (Current() == this)
            Current() = nullptr;
        if (m_manager) {
            // The manager ends the engine with it.
            SoundManager::Shutdown();
        } else if (m_owner) {
            seInterface::Shutdown();
        }
        if (m_alias) {
            FilePath::RemoveAlias("Data", kSource);
            // An alias left without sources still counts as one, and plain disk paths are read
            // only while there is none: the file system goes back to how the kit found it.
            if (FilePath::GetSourceTable().empty())
                FilePath::RemoveAllAliases();
        }
        if (m_table) {
            seSetDeviceTable(nullptr);
            SoundTest::TestRows::Configure() = m_configure;
        }
    }
    AnyPatchSounds(const AnyPatchSounds&) = delete;
    AnyPatchSounds& operator=(const AnyPatchSounds&) = delete;

    // The engine keeps a patch once made: a name is asked for on its first use only.
    PatchBase* PatchCreate(const char* name) override
    {
        m_made.emplace_back(name != nullptr ? name : "");
        auto* patch = new Patch;
        // Heard wherever it is, as often as it is played; its one sample is the tone, under the
        // patch's name.
        patch->maxDistanceSquared = 1e30f;
        patch->priority = -1;
        patch->AddSample(m_made.back().c_str(), 0, 1, 0, &patch->rate, &patch->bits, &patch->channels, &patch->extra);
        return patch;
    }
    // The names of the patches made, in order, and the object the running manager is over (null
    // when none is).
    const std::vector<std::string>& PatchesMade() const { return m_made; }
    static AnyPatchSounds*& Current()
    {
        static AnyPatchSounds* current = nullptr;
        return current;
    }
    void PatchDestroy(PatchBase* patch) override { delete patch; }
    void PatchSave(const PatchBase*, const char*) override {}
    SampleBase* SampleCreate(const char*) override { return new Sample; }
    void SampleDestroy(SampleBase* sample) override { delete sample; }
    void SampleSave(const SampleBase*, const char*) override {}
    // Every file is the tone.
    uint32_t FileOpen(const char* name) override
    {
        if (name == nullptr)
            return 0;
        m_open[m_nextFile] = 0;
        return m_nextFile++;
    }
    int FileClose(uint32_t file) override { return m_open.erase(file) == 1 ? 0 : -1; }
    int FileTell(uint32_t file) override
    {
        const auto it = m_open.find(file);
        return it != m_open.end() ? static_cast<int>(it->second) : -1;
    }
    int FileSeek(uint32_t file, int offset, FileSeekOrigin origin) override
    {
        const auto it = m_open.find(file);
        if (it == m_open.end())
            return -1;
        const long size = static_cast<long>(Tone().size());
        const long to = (origin == FSO_Start ? 0 : origin == FSO_Current ? static_cast<long>(it->second) : size) + offset;
        if (to < 0 || to > size)
            return -1;
        it->second = static_cast<size_t>(to);
        return 0;
    }
    int FileRead(uint32_t file, void* buffer, unsigned int bytes) override
    {
        const auto it = m_open.find(file);
        if (it == m_open.end())
            return 0;
        const std::vector<uint8_t>& tone = Tone();
        const size_t n = std::min<size_t>(bytes, tone.size() - it->second);
        if (n > 0)
            std::memcpy(buffer, tone.data() + it->second, n);
        it->second += n;
        return static_cast<int>(n);
    }
    bool FileEOF(uint32_t file) override
    {
        const auto it = m_open.find(file);
        return it == m_open.end() || it->second >= Tone().size();
    }
    float Rand() override { return 0; }
    uint32_t RandRange(uint32_t low, uint32_t) override { return low; }
    void* MemAlloc(unsigned int bytes) override { return std::malloc(bytes); }
    void MemFree(void* block) override { std::free(block); }
    void DbgPrint(const char*, ...) override {}
    void DbgTrace(const char*, ...) override {}
    float GetTime() override { return 0; }

    // The recording device behind a destination of the engine (1: the interface's and effects'
    // sounds), or null.
    static SoundTest::RecordingDevice* Device(int32_t destination = 1)
    {
        seInterface* engine = seInterface::s_instance;
        seInterface::Destination* d = engine != nullptr ? engine->GetDestination(destination) : nullptr;
        return d != nullptr ? static_cast<SoundTest::RecordingDevice*>(d->device) : nullptr;
    }
    // The device channel an engine handle plays on (its destination's device), or null.
    static SoundTest::DeviceChannel* ChannelOf(long handle)
    {
        if (handle <= 0)
            return nullptr;
        const int32_t destination = static_cast<int32_t>(handle & 31);
        SoundTest::RecordingDevice* device = Device(destination);
        if (device == nullptr)
            return nullptr;
        const auto it = device->channels.find(destination * 1000 + static_cast<int32_t>((handle >> 5) & 127));
        return it != device->channels.end() ? &it->second : nullptr;
    }

private:
    class Patch : public PatchBase {
    public:
        bool Save(const char*) const override { return false; }
        bool Open(const char*) override { return true; }
    };
    class Sample : public SampleBase {
    public:
        bool Save(const char*) const override { return false; }
        bool Open(const char*) override { return true; }
    };
    // A tenth of a second of a 440 Hz tone, 44.1 kHz 16-bit mono, as a wav file.
    static const std::vector<uint8_t>& Tone()
    {
        static const std::vector<uint8_t> bytes = [] {
            const uint32_t frames = 4410, rate = 44100, data = frames * 2;
            // Written in place (the header's fields by offset, then the samples).
            std::vector<uint8_t> b(44 + data, 0);
            auto text = [&b](size_t at, const char* t) { std::memcpy(b.data() + at, t, 4); };
            auto put = [&b](size_t at, uint32_t v, int size) {
                for (int i = 0; i < size; ++i)
                    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
            };
            text(0, "RIFF"), put(4, 36 + data, 4), text(8, "WAVE");
            text(12, "fmt "), put(16, 16, 4), put(20, 1, 2), put(22, 1, 2), put(24, rate, 4), put(28, rate * 2, 4);
            put(32, 2, 2), put(34, 16, 2);
            text(36, "data"), put(40, data, 4);
            for (uint32_t i = 0; i < frames; ++i) {
                const double phase = 2.0 * 3.14159265358979 * 440.0 * i / rate;
                put(44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(phase))), 2);
            }
            return b;
        }();
        return bytes;
    }
    static constexpr const char* kSource = "hd test sound root";
    bool m_owner = false;
    bool m_alias = false;
    bool m_manager = false;
    bool m_table = false;
    std::function<void(SoundTest::RecordingDevice&)> m_configure;
    std::map<uint32_t, size_t> m_open;
    uint32_t m_nextFile = 1;
    QvTest::TempDir m_soundRoot;
    std::vector<std::string> m_made;
};

// The patches the running manager's engine made since `from` (a name is made on its first use).
inline std::vector<std::string> PatchesMadeSince(size_t from)
{
    const AnyPatchSounds* sounds = AnyPatchSounds::Current();
    if (sounds == nullptr || sounds->PatchesMade().size() < from)
        return {"<no sound manager>"};
    return std::vector<std::string>(sounds->PatchesMade().begin() + static_cast<std::ptrdiff_t>(from),
                                    sounds->PatchesMade().end());
}
inline size_t PatchesMadeNow()
{
    const AnyPatchSounds* sounds = AnyPatchSounds::Current();
    return sounds != nullptr ? sounds->PatchesMade().size() : 0;
}

// The sounds started on a destination's device since `from` (each by its patch's name), in order.
inline std::vector<std::string> SoundsStartedSince(size_t from, int32_t destination = 1)
{
    const SoundTest::RecordingDevice* device = AnyPatchSounds::Device(destination);
    if (device == nullptr || device->starts.size() < from)
        return {"<no sound device>"};
    std::vector<std::string> names;
    for (size_t i = from; i < device->starts.size(); ++i)
        names.push_back(device->starts[i].file);
    return names;
}
inline size_t SoundsStartedNow(int32_t destination = 1)
{
    const SoundTest::RecordingDevice* device = AnyPatchSounds::Device(destination);
    return device != nullptr ? device->starts.size() : 0;
}

}  // namespace QvTest
