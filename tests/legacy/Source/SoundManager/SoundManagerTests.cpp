// The game sound manager in this edition, over the recording devices and a data folder the test
// writes (the current edition's sound fixture): the front end's one track from the configuration
// script (no front-end battle music), and the intel event that lowers the playing speech and does
// not give its volume back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "tests/Source/SoundManager/SoundManagerTestSupport.h"

namespace {

using SoundManagerTest::Fixture;

seInterface& Engine() { return *seInterface::s_instance; }

using LegacySoundManager = Fixture;

// The configuration's front-end music is the front end's track; its front-end battle music is not
// read: the battle track stays unset, so battle music cannot start from it, and its file is never
// opened.
TEST_F(LegacySoundManager, TheFrontEndReadsItsMusicAndNoBattleMusic)
{
    Wav("Sound/music/fe.wav");
    Wav("Sound/music/febattle.wav");
    Script("soundscripts/SoundConfig.lua", std::string(SoundManagerTest::kConfig) +
                                               "FEMusic = \"Data:Sound/music/fe\"\n"
                                               "FEBattleMusic = \"Data:Sound/music/febattle\"\n");
    Start();
    PatchID probe;
    EXPECT_TRUE(seInterface::FindPatchID(probe, "Data:Sound/music/fe")) << "the front-end track is loaded";
    EXPECT_FALSE(seInterface::FindPatchID(probe, "Data:Sound/music/febattle")) << "no front-end battle music";
    Manager().MusicStartFE();
    const long music = Manager().MusicChannel();
    ASSERT_NE(music, -1);
    EXPECT_NE(DeviceChannelOf(static_cast<int32_t>(music)).file.find("fe.wav"), std::string::npos)
        << DeviceChannelOf(static_cast<int32_t>(music)).file;
    Manager().BattleMusic(true);
    EXPECT_FALSE(Manager().GetBattleMusic()) << "no battle track";
    Manager().Update(0.1f, false);
    EXPECT_EQ(Manager().BattleChannel(), -1);
}

class LegacyIntelTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"a", "b"}) {
            Wav(std::string("Sound/speech/") + name + ".wav");
            Script(std::string("Sound/speech/") + name + ".lua", "loopCount = 1\npriority = 50\n");
        }
        Start();
        for (const char* name : {"a", "b"})
            lines.push_back(Load((std::string("Data:Sound/speech/") + name).c_str()));
    }
    void TearDown() override
    {
        lines.clear();
        Fixture::TearDown();
    }
    // The engine's volume of the channel the current line plays on.
    float CurrentVolume()
    {
        const SoundManager::SpeechQueue* current = Manager().GetCurrentSpeech();
        EXPECT_NE(current, nullptr);
        if (current == nullptr)
            return -1.0f;
        seInterface::Channel* channel = Engine().ChanTranslate(static_cast<int32_t>(current->channel));
        EXPECT_NE(channel, nullptr);
        return channel != nullptr ? channel->CurrentVolume() : -1.0f;
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Device(1).Tick(1);
    }
    std::vector<PatchID> lines;
};

// Entering lowers the playing line to the speech volume times the ducking level over half a
// second (five timer calls); leaving only ends the intel state: the lowered line keeps its volume
// until it ends, and the next line plays at the full speech volume.
TEST_F(LegacyIntelTest, EnteringDucksThePlayingSpeechAndLeavingDoesNotGiveItBack)
{
    Manager().SpeechSetVolume(0.8f);
    ASSERT_NE(Manager().SpeechPlay(lines[0], 50, nullptr, -1, -1, 0, -1), -1);
    Manager().Update(0.1f, false);
    ASSERT_NE(Manager().GetCurrentSpeech(), nullptr);
    EXPECT_NEAR(CurrentVolume(), 0.8f, 1e-4f);
    Manager().SpeechEnterIntelEvent();
    Ticks(2);
    const float midway = CurrentVolume();
    EXPECT_LT(midway, 0.8f - 1e-3f) << "a fade, not a jump";
    EXPECT_GT(midway, 0.8f * 0.7f + 1e-3f);
    Ticks(3);
    EXPECT_NEAR(CurrentVolume(), 0.8f * 0.7f, 1e-4f);
    Manager().SpeechExitIntelEvent();
    Ticks(10);
    EXPECT_NEAR(CurrentVolume(), 0.8f * 0.7f, 1e-4f) << "leaving gives the lowered line nothing back";
    Manager().Update(0.1f, false);
    EXPECT_NEAR(CurrentVolume(), 0.8f * 0.7f, 1e-4f);
    // The line ends; the next plays at the speech volume.
    const SoundManager::SpeechQueue* current = Manager().GetCurrentSpeech();
    ASSERT_NE(current, nullptr);
    DeviceChannelOf(static_cast<int32_t>(current->channel)).status = 0;
    Ticks(1);
    Manager().Update(0.1f, false);
    ASSERT_EQ(Manager().GetCurrentSpeech(), nullptr);
    SoundManagerTest::Clock() += 10.0f;
    ASSERT_NE(Manager().SpeechPlay(lines[1], 50, nullptr, -1, -1, 0, -1), -1);
    Manager().Update(0.1f, false);
    ASSERT_NE(Manager().GetCurrentSpeech(), nullptr);
    EXPECT_NEAR(CurrentVolume(), 0.8f, 1e-4f);
}

// Without a line playing, entering only enters the intel state: speech queued during it plays at
// the ducking level, speech after it at the full volume.
TEST_F(LegacyIntelTest, SpeechQueuedDuringAnIntelEventIsDucked)
{
    Manager().SpeechSetVolume(0.8f);
    Manager().SpeechEnterIntelEvent();
    ASSERT_NE(Manager().SpeechPlay(lines[0], 50, nullptr, -1, -1, 0, -1), -1);
    Manager().Update(0.1f, false);
    EXPECT_NEAR(CurrentVolume(), 0.8f * 0.7f, 1e-4f);
    Manager().SpeechExitIntelEvent();
    EXPECT_NEAR(CurrentVolume(), 0.8f * 0.7f, 1e-4f);
}

}  // namespace
