// The scripted events over a Lua state: blocks waiting on their conditions, starting, stopping,
// the one-step window after the last block, the play list's order, bad entries, and the events'
// chunk of a saved game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/SagaEventSystem.h"
#include "Source/Saga/SagaHooks.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

const char* const kEvents =
    "trail = ''\n"
    "ready = 0\n"
    "function Ready() return ready end\n"
    "Events = {}\n"
    "Events.Three = {\n"
    "  { {\"trail = trail .. 'a'\", ''} },\n"
    "  { {\"trail = trail .. 'b'\", 'Ready()'} },\n"
    "  { {\"trail = trail .. 'c'\", ''} },\n"
    "}\n"
    "Events.NoWait = { { {\"trail = trail .. 'n'\", '1 == 2'} }, { {\"trail = trail .. 'm'\", ''} } }\n"
    "Events.Other = { { {\"trail = trail .. 'o'\", 'Ready()'} } }\n"
    "Events.Empty = {}\n"
    "Events.NotAnEvent = 5\n";

class EventTest : public ::testing::Test {
protected:
    EventTest() : lua("events")
    {
        lua.RunString(kEvents, false);
        events.Initialize(&lua);
    }
    ~EventTest() override { events.Shutdown(); }
    std::string log()
    {
        std::string text;
        lua.GetString("trail", text);
        lua.RunString("trail = ''", false);
        return text;
    }
    double eval(const std::string& expression)
    {
        lua.RunString(("v = " + expression).c_str(), false);
        double value = -1;
        lua.GetDouble("v", value);
        return value;
    }
    void run(const char* text) { lua.RunString(text, false); }

    LuaConfig lua;
    SagaEventSystem events;
};

TEST_F(EventTest, BlocksWaitOnTheirConditionsInTurn)
{
    EXPECT_EQ(events.events().size(), 4u);  // the entry that is not a table is no event
    run("Event_Start('Three')");
    // Step by step: what ran, running and done answers after the step.
    struct Step {
        const char* before;
        const char* ran;
        int running;
        int done;
    };
    const Step steps[] = {
        {"", "a", 1, 0},            // the first block runs at the next update, has no condition
        {"", "b", 1, 0},            // the second waits on Ready()
        {"", "", 1, 0},
        {"ready = 1", "", 1, 0},    // now it holds: the third block starts at the next update
        // The last block finished: listed one more step, and done as the screen's fade says
        // (no fade here, so done already).
        {"", "c", 1, 1},
        {"", "", 0, 1},
    };
    for (const Step& step : steps) {
        run(step.before);
        events.Update();
        EXPECT_EQ(log(), step.ran);
        EXPECT_EQ(eval("Event_IsRunning('Three')"), step.running);
        EXPECT_EQ(eval("Event_IsDone('Three')"), step.done);
    }
}

TEST_F(EventTest, AFalseComparisonDoesNotWait)
{
    run("Event_Start('NoWait')");
    events.Update();
    events.Update();
    EXPECT_EQ(log(), "nm");
}

TEST_F(EventTest, StartingAgainAndStopping)
{
    run("ready = 1 Event_Start('Three')");
    events.Update();
    run("Event_Start('Three')");  // playing: not restarted
    events.Update();
    EXPECT_EQ(log(), "ab");
    events.Update();
    events.Update();
    EXPECT_EQ(log(), "c");
    // Finished, still listed: started again, listed once, from its first block.
    run("Event_Start('Three')");
    EXPECT_EQ(events.playList().size(), 1u);
    events.Update();
    EXPECT_EQ(log(), "a");
    run("Event_Stop('Three') Event_Stop('Other')");
    EXPECT_TRUE(events.playList().empty());
    EXPECT_EQ(eval("Event_IsDone('Three')"), 1);
    // Unknown names: nothing started, done.
    run("Event_Start('Nobody')");
    EXPECT_EQ(eval("Event_IsDone('Nobody')"), 1);
    EXPECT_EQ(eval("Event_IsRunning('Nobody')"), 0);
}

TEST_F(EventTest, RemovalMovesTheLastEntryInAndUpdatesIt)
{
    run("Event_Start('Empty') Event_Start('Other') Event_Start('NoWait')");
    // Empty is done at once: its place goes to NoWait, which is updated next in the same step.
    events.Update();
    EXPECT_EQ(log(), "no");
    ASSERT_EQ(events.playList().size(), 2u);
    EXPECT_EQ(events.playList()[0]->getName(), "NoWait");
    EXPECT_EQ(events.playList()[1]->getName(), "Other");
}

TEST_F(EventTest, DoneWhileFinishedAsksTheFadeBack)
{
    static int asked = 0;
    static bool answer = false;
    SagaHooks::Table table;
    table.fadeBack = []() {
        ++asked;
        return answer;
    };
    SagaHooks::install(table);
    run("Event_Start('Empty')");
    EXPECT_EQ(eval("Event_IsDone('Empty')"), 0);  // a fade is being taken back
    answer = true;
    EXPECT_EQ(eval("Event_IsDone('Empty')"), 1);
    EXPECT_EQ(asked, 2);
    SagaHooks::uninstall();
    // Without the view: no fade, done.
    EXPECT_EQ(eval("Event_IsDone('Empty')"), 1);
}

TEST_F(EventTest, BadEntriesReadAsEmptyAndAreTraced)
{
    LuaConfig other("bad events");
    const std::string longText(256, 'x');
    other.RunString(("trail = ''\nEvents = { Bad = { { {\"trail = trail .. 's'\", 'nil'}, {5, ''}, {}, {'" + longText +
                     "', ''}, {\"trail = trail .. 't'\", 7} } } }")
                        .c_str(),
                    false);
    SimKit::Diagnostics diagnostics;
    SagaEventSystem bad;
    bad.Initialize(&other);
    ASSERT_EQ(bad.events().size(), 1u);
    const SagaEvent::EventBlock* block = bad.events()[0]->block(0);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->entries.size(), 5u);
    // Nothing of an earlier entry is kept for an entry that cannot be read.
    EXPECT_EQ(block->entries[1]->statement, "");
    EXPECT_EQ(block->entries[2]->statement, "");
    EXPECT_EQ(block->entries[3]->statement, "");
    EXPECT_EQ(block->entries[4]->check, "");
    int traced = 0;
    for (const std::string& line : diagnostics.lines())
        traced += line.find("SagaEvent (Bad)") != std::string::npos ? 1 : 0;
    EXPECT_EQ(traced, 4);
    other.RunString("Event_Start('Bad')", false);
    bad.Update();
    std::string text;
    other.GetString("trail", text);
    EXPECT_EQ(text, "st");
    bad.Shutdown();
}

TEST_F(EventTest, NoEventsTable)
{
    LuaConfig none("no events");
    SagaEventSystem empty;
    empty.Initialize(&none);
    none.RunString("Event_Start('Any') d = Event_IsDone('Any')", false);
    double done = 0;
    none.GetDouble("d", done);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(empty.playList().empty());
    empty.Shutdown();
}

// Saved in the middle of a block, restored at that block without running its statements again;
// events the script lacks and blocks past the end are skipped, damaged counts refused.
TEST_F(EventTest, ThePlayListComesBackAtItsBlocks)
{
    QvTest::TempDir dir;
    run("Event_Start('Three') Event_Start('Other')");
    events.Update();
    events.Update();  // Three waits in block 2 (started), Other waits in block 1 (started)
    log();
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    ASSERT_TRUE(events.save(&data, SaveType_Full));
    data.endSaving();
    const std::string bytes(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
    const std::string path = dir / "events.sav";
    QvTest::WriteFile(path, bytes);

    LuaConfig again("events again");
    again.RunString(kEvents, false);
    SagaEventSystem back;
    back.Initialize(&again);
    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(back.restore(&load));
    ASSERT_EQ(back.playList().size(), 2u);
    again.RunString("ready = 1", false);
    back.Update();
    std::string text;
    again.GetString("trail", text);
    EXPECT_EQ(text, "");  // neither waiting block runs its statements again
    back.Update();
    again.GetString("trail", text);
    EXPECT_EQ(text, "c");
    back.Shutdown();

    // A script without "Other": its entry is skipped, Three comes back.
    LuaConfig fewer("fewer events");
    fewer.RunString("Events = { Three = { {{'x = 1', ''}}, {{'x = 2', ''}} } }", false);
    SagaEventSystem partial;
    partial.Initialize(&fewer);
    SimKit::Diagnostics diagnostics;
    SaveGameData load2(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    ASSERT_TRUE(partial.restore(&load2));
    EXPECT_TRUE(diagnostics.contains("the saved event 'Other' is not in the script; skipped"));
    ASSERT_EQ(partial.playList().size(), 1u);
    EXPECT_EQ(partial.playList()[0]->currentIndex(), 1u);
    partial.Shutdown();

    const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string damaged = dir / "damaged.sav";
    QvTest::WriteFile(damaged,
                      SagaKit::WithHeader("SagaEventSystem:m_playList:" + u32(5000000) + "SagaEventSystem:"));
    SagaEventSystem refused;
    refused.Initialize(&again);
    SaveGameData load3(damaged.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    {
        QvTest::FatalReportsExpected expected;
        EXPECT_FALSE(refused.restore(&load3));
    }
    EXPECT_NE(load3.refusal().find("member m_playList"), std::string::npos) << load3.refusal();
    EXPECT_TRUE(refused.playList().empty());
    refused.Shutdown();
}

}  // namespace
