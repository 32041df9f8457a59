// The engine fixture of the sound tests: the device table's test rows in place, an engine
// initialised on an in-memory callback table whose patches the test describes, and helpers that
// build the game's four destinations and drive the fade timers by hand.
#pragma once

#include <gtest/gtest.h>

#include "tests/Support/SoundTestSupport.h"
#include "tools/soundtool/SoundFileWriter.h"

namespace SoundTest {

// What a test patch holds: its sample files (group, weight) and its parameters.
struct PatchSetup {
    struct File {
        std::string name;
        int32_t group = 0;
        int32_t weight = 5;
    };
    std::vector<File> files;
    std::function<void(TestPatch&)> edit;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestRows::Made().clear();
        TestRows::Log().clear();
        TestRows::Version() = 1;
        // The stop loop's Update(0): the device finishes every channel and runs its timers.
        TestRows::Configure() = [](RecordingDevice& device) {
            device.onUpdate = [](RecordingDevice& d, float seconds) {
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
        seSetDeviceTable(TestRows::Table());
        f.patchFactory = [this](const char* name) -> PatchBase* {
            const auto it = patches.find(name);
            if (it == patches.end())
                return nullptr;
            auto* patch = new TestPatch;
            if (it->second.edit)
                it->second.edit(*patch);
            int number = 0;
            for (const PatchSetup::File& file : it->second.files)
                patch->AddSample(file.name.c_str(), file.group, file.weight, number++, nullptr, nullptr, nullptr,
                                 nullptr);
            return patch;
        };
        // Two small sample files.
        for (const char* name : {"Data:Sound/a.wav", "Data:Sound/b.wav", "Data:Sound/c.wav", "Data:Sound/d.wav"}) {
            SoundFile::WavSpec spec;
            spec.data = SoundFile::Tone(100, 1, 22050, 440, false);
            f.files[name] = SoundFile::WriteWav(spec);
        }
        ASSERT_EQ(seInterface::Initialize("Data:Sound", 7, &mode, &f, forced), 0);
    }
    void TearDown() override
    {
        seInterface::Shutdown();
        seSetDeviceTable(nullptr);
        TestRows::Configure() = nullptr;
    }

    seInterface& Engine() { return *seInterface::s_instance; }
    // The game's four destinations: 4 and 5 on the codec device, 0 and 1 on the PCM device.
    void MakeDestinations()
    {
        ASSERT_EQ(Engine().CreateDestination(4, "fdaudio", 48, 44, &mode, false), 4);
        ASSERT_EQ(Engine().CreateDestination(5, "fda streamer", 8, 6, &mode, false), 5);
        ASSERT_EQ(Engine().CreateDestination(0, "dxa streamer", 8, 6, &mode, false), 0);
        ASSERT_EQ(Engine().CreateDestination(1, "dxaudio", 48, 44, &mode, false), 1);
    }
    RecordingDevice& DeviceOf(int32_t destination)
    {
        return *static_cast<RecordingDevice*>(Engine().GetDestination(destination)->device);
    }
    seInterface::Channel& ChannelOf(int32_t destination, int index)
    {
        return *Engine().GetDestination(destination)->channels[static_cast<size_t>(index)];
    }
    DeviceChannel& DeviceChannelOf(int32_t handle)
    {
        return DeviceOf(handle & 31).channels[(handle & 31) * 1000 + ((handle >> 5) & 127)];
    }
    // One fade-timer call of the destination, as the device's timer thread makes it.
    void Tick(int32_t destination, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            DeviceOf(destination).Tick(static_cast<uint32_t>(destination));
    }
    PatchID Load(const char* name)
    {
        PatchID patch;
        EXPECT_TRUE(patch.Load(name)) << name;
        return patch;
    }
    // A one-sample patch on destination 1.
    PatchID Simple(const char* name, std::function<void(TestPatch&)> edit = nullptr)
    {
        patches[name] = {{{"Data:Sound/a.wav"}}, std::move(edit)};
        return Load(name);
    }

    MemoryFunctions f;
    seDestModeInfo mode;
    const char* forced = nullptr;
    std::map<std::string, PatchSetup> patches;
};

}  // namespace SoundTest
