// The legacy suites' sound: the game sound manager over the recording devices of SoundPatches.h,
// where only the patches a suite names are made, so that a name the data does not hold gives an
// invalid patch as a missing sound file does. Each named patch is the one short tone under its own
// name; a looping one's sample loops, and a channel playing it reports the length it was given.
// What a suite reads is what the devices were told (starts by the patch's name, stops, volumes)
// and the manager's own state (emitters, speech, music). Everything ends with the object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/Support/SoundPatches.h"

namespace QvTest {

class KnownSounds : public AnyPatchSounds {
public:
    // A patch the data holds, by the path the game asks for it under.
    void add(const std::string& name, float seconds = 1.0f, bool looping = false)
    {
        m_known[name] = {seconds, looping};
        for (int32_t destination : {0, 1, 4, 5})
            if (SoundTest::RecordingDevice* device = Device(destination))
                device->msLengths[name] = static_cast<int>(seconds * 1000.0f + 0.5f);
    }
    // Every name is a patch the data holds (as AnyPatchSounds makes them).
    void addEvery() { m_every = true; }
    PatchBase* PatchCreate(const char* name) override
    {
        if (name == nullptr || (!m_every && m_known.count(name) == 0)) {
            m_missing.emplace_back(name != nullptr ? name : "");
            return nullptr;
        }
        return AnyPatchSounds::PatchCreate(name);
    }
    SampleBase* SampleCreate(const char* name) override
    {
        SampleBase* sample = AnyPatchSounds::SampleCreate(name);
        const auto it = m_known.find(name != nullptr ? name : "");
        sample->loops = it != m_known.end() && it->second.looping;
        return sample;
    }
    // The names asked for that the data does not hold, in order.
    const std::vector<std::string>& Missing() const { return m_missing; }

    // The sounds started on a destination's device since `from`, each by its patch's name.
    static std::vector<std::string> StartedSince(size_t from, int32_t destination = 1)
    {
        return SoundsStartedSince(from, destination);
    }
    // How often a patch was started on a destination's device.
    static size_t Started(const std::string& name, int32_t destination = 1)
    {
        size_t count = 0;
        for (const std::string& started : SoundsStartedSince(0, destination))
            count += started == name ? 1 : 0;
        return count;
    }
    // Runs the engine's fade timers for `seconds`, as the devices' timer threads would.
    static void RunFades(float seconds)
    {
        for (int32_t destination : {0, 1, 4, 5}) {
            SoundTest::RecordingDevice* device = Device(destination);
            if (device == nullptr)
                continue;
            std::vector<SoundTest::RecordingDevice::Timer> timers;
            for (const auto& [id, timer] : device->timers)
                if (timer.started && timer.user == static_cast<uint32_t>(destination))
                    timers.push_back(timer);
            for (const SoundTest::RecordingDevice::Timer& timer : timers)
                for (uint32_t i = 0; i < static_cast<uint32_t>(seconds * static_cast<float>(timer.perSecond)) + 1; ++i)
                    timer.callback(timer.user);
        }
    }
    // How often the device channel a handle played on was told to stop.
    static int Stops(long handle)
    {
        const SoundTest::DeviceChannel* channel = ChannelOf(handle);
        return channel != nullptr ? channel->stops : 0;
    }

private:
    struct Known {
        float seconds;
        bool looping;
    };
    std::map<std::string, Known> m_known;
    std::vector<std::string> m_missing;
    bool m_every = false;
};

// The game data's sound scripts, as the sound manager's start reads them, written into a data
// folder: Sound/root.lua, the driver settings (soundscripts/SoundEngine.lua) and the configuration
// (soundscripts/SoundConfig.lua, whose front-end music is `frontEndMusic` when given).
inline void WriteSoundScripts(const std::string& dataFolder, const std::string& frontEndMusic = "",
                              float frontEndVolume = 1.0f)
{
    QvTest::MakeFolders(dataFolder + "/Sound");
    QvTest::MakeFolders(dataFolder + "/soundscripts");
    QvTest::WriteFile(dataFolder + "/Sound/root.lua", "-- Every default.\n");
    QvTest::WriteFile(dataFolder + "/soundscripts/SoundEngine.lua",
                      "BitRate = 16\nOutputChannels = 2\nSampleRate = 44100\n"
                      "ProviderHW3D = \"fdaudio\"\nChannelsHW3D = 48\nResChanHW3D = 44\n"
                      "ProviderSW3D = \"fdaudio\"\nChannelsSW3D = 48\nResChanSW3D = 44\n"
                      "Provider2D = \"dxaudio\"\nChannels2D = 48\nResChan2D = 44\n"
                      "ProviderSTRM = \"dxa streamer\"\nChannelsSTRM = 8\nResChanSTRM = 6\n"
                      "SoundDriver = \"default\"\nDefaultFilter = \"none\"\nDefaultEnvType = 0\n");
    std::string config =
        "SensorsVolFactor = 0.5\nCameraMaxVelocity = 1000\nSpeechVolDuckingLevel = 0.7\n"
        "FEmusicVol = " + std::to_string(frontEndVolume) + "\nEnableAmbient = 1\nEnableMusic = 1\nMaxAmbients = 24\n"
        "SpeechQueueTimeout = 5\nSpeechQueueInterruptPriority = 100\n";
    if (!frontEndMusic.empty())
        config += "FEMusic = \"" + frontEndMusic + "\"\n";
    QvTest::WriteFile(dataFolder + "/soundscripts/SoundConfig.lua", config);
}

// While it lives the sound engine opens the recording devices of the device table's test rows
// (SoundTestSupport.h), whose channels all finish when the engine's stop loop updates them.
class RecordedSoundDevices {
public:
    RecordedSoundDevices()
    {
        m_configure = SoundTest::TestRows::Configure();
        SoundTest::TestRows::Configure() = [](SoundTest::RecordingDevice& device) {
            // The engine's stop loop (an update of 0 s): every channel finishes and the fade
            // timers run, which free them.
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
    }
    ~RecordedSoundDevices()
    {
        seSetDeviceTable(nullptr);
        SoundTest::TestRows::Configure() = m_configure;
    }
    RecordedSoundDevices(const RecordedSoundDevices&) = delete;
    RecordedSoundDevices& operator=(const RecordedSoundDevices&) = delete;

private:
    std::function<void(SoundTest::RecordingDevice&)> m_configure;
};

// The sound of a suite that starts and ends it in its set-up and tear-down (one at a time).
inline std::unique_ptr<KnownSounds>& SuiteSounds()
{
    static std::unique_ptr<KnownSounds> sounds;
    return sounds;
}
inline KnownSounds& StartSuiteSounds()
{
    SuiteSounds().reset();
    SuiteSounds() = std::make_unique<KnownSounds>();
    return *SuiteSounds();
}
inline void EndSuiteSounds() { SuiteSounds().reset(); }

}  // namespace QvTest
