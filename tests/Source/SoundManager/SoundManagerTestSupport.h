// The sound manager's fixture: the game data's sound folder written under a disk alias "Data"
// (root.lua, the driver settings, the configuration, sample files made by the sound writer), the
// engine on the device table's recording rows, and the sound timer replaced by a clock the test
// moves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Source/SoundManager/SoundManager.h"
#include "Source/SoundManager/SoundManagerState.h"
#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"
#include "tests/Support/SoundTestSupport.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace SoundManagerTest {

inline float& Clock()
{
    static float now = 100.0f;
    return now;
}
inline float ReadClock() { return Clock(); }

inline const char* kDriverSettings =
    "BitRate = 16\nOutputChannels = 2\nSampleRate = 44100\n"
    "ProviderHW3D = \"fdaudio\"\nChannelsHW3D = 48\nResChanHW3D = 44\n"
    "ProviderSW3D = \"fdaudio\"\nChannelsSW3D = 48\nResChanSW3D = 44\n"
    "Provider2D = \"dxaudio\"\nChannels2D = 48\nResChan2D = 44\n"
    "ProviderSTRM = \"dxa streamer\"\nChannelsSTRM = 8\nResChanSTRM = 6\n"
    "SoundDriver = \"default\"\nDefaultFilter = \"none\"\nDefaultEnvType = 25\n";

inline const char* kConfig =
    "MusicTuning = {\n"
    "  {volMax = 1.0, volMin = 0.5, volMinActive = 0.3, distanceMax = 10000, distanceMin = 500, fadeTime = 5},\n"
    "  {volMax = 0.9, volMin = 0.4, volMinActive = 0.2, distanceMax = 8000, distanceMin = 400, fadeTime = 4},\n"
    "  {volMax = 1.0, volMin = 0.8, volMinActive = 0.6, distanceMax = 6000, distanceMin = 300, fadeTime = 2},\n"
    "  {volMax = 1.0, volMin = 1.0, volMinActive = 1.0, distanceMax = 1000, distanceMin = 100, fadeTime = 1},\n"
    "}\n"
    "SensorsVolFactor = 0.5\nCameraMaxVelocity = 1000\nSpeechVolDuckingLevel = 0.7\nFEmusicVol = 1.0\n"
    "EnableAmbient = 1\nEnableMusic = 1\nMaxAmbients = 24\nSpeechQueueTimeout = 5\n"
    "SpeechQueueInterruptPriority = 100\n";

class Fixture : public LuaConfigTest::Fixture {
protected:
    void SetUp() override
    {
        LuaConfigTest::Fixture::SetUp();
        Alias("Data", m_dir / "data");
        Script("Sound/root.lua",
               "maxPolyphony = 4\n"
               "envelope = {\n"
               "  {distance = 0, volume = 1}, {distance = 1000, volume = 1}, {distance = 2000, volume = 0.5},\n"
               "  {distance = 3000, volume = 0.25}, {distance = 4000, volume = 0},\n"
               "}\n");
        Script("soundscripts/SoundEngine.lua", kDriverSettings);
        Script("soundscripts/SoundConfig.lua", kConfig);
        SoundTest::TestRows::Made().clear();
        SoundTest::TestRows::Log().clear();
        SoundTest::TestRows::Version() = 1;
        SoundTest::TestRows::Configure() = [](SoundTest::RecordingDevice& device) {
            // The engine's stop loop (Update(0)): every channel finishes and the timers run.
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
        Clock() = 100.0f;
        SoundManager::SetClock(&ReadClock);
    }
    void TearDown() override
    {
        SoundManager::Shutdown();
        SoundManager::SetClock(nullptr);
        seSetDeviceTable(nullptr);
        SoundTest::TestRows::Configure() = nullptr;
        LuaConfigTest::Fixture::TearDown();
    }
    void Script(const std::string& path, const std::string& text)
    {
        const std::string full = m_dir / ("data/" + path);
        QvTest::MakeFolders(full.substr(0, full.find_last_of('/')));
        QvTest::WriteFile(full, text);
    }
    // A 16-bit mono wav of `frames` frames of a tone.
    void Wav(const std::string& path, uint32_t rate = 44100, uint32_t frames = 4410, uint16_t channels = 1)
    {
        SoundFile::WavSpec spec;
        spec.rate = rate;
        spec.channels = channels;
        spec.data = SoundFile::Tone(frames, channels, rate, 440, false);
        const std::string full = m_dir / ("data/" + path);
        QvTest::MakeFolders(full.substr(0, full.find_last_of('/')));
        ASSERT_TRUE(SoundFile::Save(full, SoundFile::WriteWav(spec)));
    }
    void Start()
    {
        ASSERT_TRUE(SoundManager::Initialize("", true, nullptr));
        ASSERT_NE(SoundManager::i(), nullptr);
    }
    SoundManager& Manager() { return *SoundManager::i(); }
    // The device serving row 1's destinations (0, 1) or row 2's (4, 5). Devices made only to be
    // asked for a provider they do not serve are gone again, so the engine is asked, not the rows.
    SoundTest::RecordingDevice& Device(int row)
    {
        seInterface::Destination* destination = seInterface::s_instance->GetDestination(row == 1 ? 1 : 4);
        EXPECT_NE(destination, nullptr) << "no destination of row " << row;
        return *static_cast<SoundTest::RecordingDevice*>(destination->device);
    }
    // The recording device's channel behind an engine handle.
    SoundTest::DeviceChannel& DeviceChannelOf(int32_t handle)
    {
        const int32_t destination = handle & 31;
        SoundTest::RecordingDevice& device = Device(destination == 0 || destination == 1 ? 1 : 2);
        return device.channels[destination * 1000 + ((handle >> 5) & 127)];
    }
    PatchID Load(const char* name)
    {
        PatchID patch;
        EXPECT_TRUE(patch.Load(name)) << name;
        return patch;
    }

    QvTest::TempDir m_dir;
};

}  // namespace SoundManagerTest
