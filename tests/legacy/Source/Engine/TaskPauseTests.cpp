// The legacy program's pause refusal and the start-up walk's multiplayer ending, which its game
// settings install when they are made: a started multiplayer game is never paused or unpaused
// unless a recording plays it back; other games and no game pause; a walk with a progress
// callback in a multiplayer game ends with the waiting text twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Task.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// The timer map's side of the scheduler: each pause and unpause it is told of.
std::vector<bool> sTimerPauses;
void RecordTimerPause(bool paused) { sTimerPauses.push_back(paused); }

class LegacyPause : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(taskStartup());
        taskSetTimerHooks(RecordTimerPause, nullptr);
        sTimerPauses.clear();
    }
    void TearDown() override
    {
        taskSetTimerHooks(nullptr, nullptr);
        Recorder::i()->setMode(Recorder::Mode_Off);
        GameSettings::Shutdown();
        taskUnpauseAll();
        taskShutdown();
    }
    static void Play(GameSettings::GameRubric rubric, Recorder::Mode mode)
    {
        // Settings of no rules, kept by Restart, which installs the hooks.
        GameSettings::Replace(MD5Hash());
        ASSERT_TRUE(GameSettings::Restart(MD5Hash()));
        GameSettings::Instance()->setGameRubric(rubric);
        Recorder::i()->setMode(mode);
    }
};

TEST_F(LegacyPause, OnlyAStartedMultiplayerGameNotPlayedBackRefusesThePause)
{
    const struct {
        const char* game;
        bool settings;
        GameSettings::GameRubric rubric;
        Recorder::Mode mode;
        bool pauses;
    } cases[] = {
        {"no settings", false, GameSettings::GR_NONE, Recorder::Mode_Off, true},
        {"campaign", true, GameSettings::GR_CAMPAIGN, Recorder::Mode_Off, true},
        {"skirmish", true, GameSettings::GR_SKIRMISH, Recorder::Mode_Record, true},
        {"multiplayer", true, GameSettings::GR_MULTIPLAYER, Recorder::Mode_Off, false},
        {"multiplayer recorded", true, GameSettings::GR_MULTIPLAYER, Recorder::Mode_Record, false},
        {"multiplayer played back", true, GameSettings::GR_MULTIPLAYER, Recorder::Mode_Playback, true},
    };
    for (const auto& c : cases) {
        GameSettings::Shutdown();
        if (c.settings)
            Play(c.rubric, c.mode);
        sTimerPauses.clear();
        EXPECT_TRUE(taskPauseAll()) << c.game;
        EXPECT_EQ(l_bPaused, c.pauses) << c.game;
        EXPECT_EQ(sTimerPauses, c.pauses ? std::vector<bool>{true} : std::vector<bool>{}) << c.game;
        // Paused before the game turned multiplayer: the unpause is refused the same way.
        if (c.pauses) {
            EXPECT_TRUE(taskUnpauseAll()) << c.game;
            EXPECT_FALSE(l_bPaused) << c.game;
            EXPECT_EQ(sTimerPauses, (std::vector<bool>{true, false})) << c.game;
        }
    }
}

TEST_F(LegacyPause, APauseMadeBeforeAMultiplayerGameStartsHoldsUntilItEnds)
{
    ASSERT_TRUE(taskPauseAll());
    ASSERT_TRUE(l_bPaused);
    Play(GameSettings::GR_MULTIPLAYER, Recorder::Mode_Off);
    EXPECT_TRUE(taskUnpauseAll());
    EXPECT_TRUE(l_bPaused);
    EXPECT_EQ(sTimerPauses, std::vector<bool>{true});
    GameSettings::Shutdown();
    EXPECT_TRUE(taskUnpauseAll());
    EXPECT_FALSE(l_bPaused);
}

// ---- The start-up walk's ending ------------------------------------------------------------------

struct Progress {
    int index;
    int count;
    std::wstring name;
    bool operator==(const Progress& other) const
    {
        return index == other.index && count == other.count && name == other.name;
    }
};
std::vector<Progress> sProgress;
void RecordProgress(int index, int count, const wchar_t* name) { sProgress.push_back({index, count, name}); }
bool StartsUp() { return true; }

TEST_F(LegacyPause, AMultiplayerStartUpWalkEndsWaitingTwice)
{
    InitListEntry entries[] = {{"One", StartsUp, nullptr, nullptr, nullptr},
                               {"Two", StartsUp, nullptr, nullptr, nullptr},
                               {nullptr, nullptr, nullptr, nullptr, nullptr}};
    const std::wstring waiting = Localizer::GetString(1209);
    const struct {
        GameSettings::GameRubric rubric;
        bool waits;
    } cases[] = {{GameSettings::GR_SKIRMISH, false}, {GameSettings::GR_MULTIPLAYER, true}};
    for (const auto& c : cases) {
        Play(c.rubric, Recorder::Mode_Off);
        InitList list = {0, entries};
        sProgress.clear();
        ASSERT_EQ(initStartupSystems(&list, RecordProgress), nullptr);
        std::vector<Progress> expected = {{0, 2, Localizer::String2LocString("One")},
                                          {1, 2, Localizer::String2LocString("Two")}};
        if (c.waits)
            expected.insert(expected.end(), 2, Progress{100, 100, waiting});
        EXPECT_EQ(sProgress, expected) << c.rubric;
        // Without a callback there is nothing to show.
        initShutdownSystems(&list);
        sProgress.clear();
        ASSERT_EQ(initStartupSystems(&list, nullptr), nullptr);
        EXPECT_TRUE(sProgress.empty());
        initShutdownSystems(&list);
    }
}

}  // namespace
