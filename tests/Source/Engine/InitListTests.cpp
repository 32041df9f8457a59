// Init lists: start-up, shut-down, save and restore walks with recording modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/InitList.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"

namespace {

std::vector<std::string> gLog;
int gFailStart = -1;              // the entry whose start-up fails
std::vector<bool> gFailShutdown;  // per entry
int gFailSave = -1;
int gFailRestore = -1;
int gFatalRestore = -1;  // the entry whose restore reports damage and answers true
int gRefuse = -1;        // the entry whose start-up and restore are refused by what they load
// The entry whose start-up and restore make fatal reports about a part of their own, and how many
// of them the entry excuses (it keeps that part out of the game and goes on).
int gContained = -1;
uint32_t gContainedReports = 0;
uint32_t gContainedExcused = 0;

// Counts the post-restore steps that reach the saveables a restore queued.
int gPostRestores = 0;
struct PostRestoreCounter : Saveable {
    bool save(SaveGameData*, SaveType) override { return true; }
    bool restore(SaveGameData*) override { return true; }
    void postRestore(SaveGameData*) override { ++gPostRestores; }
    const char* saveToken() const override { return "PostRestoreCounter"; }
    bool isDeterministic() const override { return true; }
} gCounter;

SaveGameData* NewContainer() { return new SaveGameData(nullptr, SM_Write, SST_Memory, SSWM_Binary); }

// What an entry loads refuses it (twice: the first reason stands) while the entry answers true.
template <int N>
void RefuseIfAsked()
{
    if (N != gRefuse)
        return;
    EXPECT_TRUE(initRefuseStartup(("The file of E" + std::to_string(N) + " is cut short").c_str()));
    EXPECT_TRUE(initRefuseStartup("a later fault"));
}

template <int N>
void ContainIfAsked()
{
    if (N != gContained)
        return;
    for (uint32_t i = 0; i < gContainedReports; ++i)
        dbFatalfAux("E%d: a part of it failed", N);
    initExcuseFatalReports(gContainedExcused);
}

template <int N>
bool Start()
{
    gLog.push_back("start" + std::to_string(N));
    RefuseIfAsked<N>();
    ContainIfAsked<N>();
    return N != gFailStart;
}

template <int N>
bool Stop()
{
    gLog.push_back("stop" + std::to_string(N));
    return !(N < int(gFailShutdown.size()) && gFailShutdown[N]);
}

template <int N>
bool Save(SaveGameData*, SaveType type)
{
    gLog.push_back("save" + std::to_string(N) + ":" + std::to_string(type));
    return N != gFailSave;
}

template <int N>
bool Restore(SaveGameData* data)
{
    gLog.push_back("restore" + std::to_string(N) + " after " + std::to_string(gPostRestores));
    SaveGameData::m_saveables.push_back(&gCounter);
    (void)data;
    if (N == gFatalRestore)
        dbFatalfAux("restore%d met damaged data", N);
    RefuseIfAsked<N>();
    ContainIfAsked<N>();
    return N != gFailRestore;
}

InitListEntry gEntries[] = {
    {"E0", Start<0>, Stop<0>, Save<0>, Restore<0>},
    {"E1", Start<1>, Stop<1>, Save<1>, Restore<1>},
    {"E2", Start<2>, Stop<2>, Save<2>, Restore<2>},
    {"E3", Start<3>, Stop<3>, Save<3>, Restore<3>},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

struct ProgressCall {
    int index;
    int count;
    std::wstring name;
    bool operator==(const ProgressCall&) const = default;
};
std::vector<ProgressCall> gProgress;
void RecordProgress(int index, int count, const wchar_t* name) { gProgress.push_back({index, count, name}); }

class InitListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        gProgress.clear();
        gFailStart = -1;
        gFailShutdown.assign(4, false);
        gFailSave = -1;
        gFailRestore = -1;
        gFatalRestore = -1;
        gRefuse = -1;
        gContained = -1;
        gContainedReports = gContainedExcused = 0;
        gPostRestores = 0;
        GameSettings::Shutdown();
    }
    void TearDown() override { GameSettings::Shutdown(); }

    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }
};

TEST_F(InitListTest, StartsInOrderAndStopsInReverse)
{
    InitList list{0, gEntries};
    EXPECT_EQ(initStartupSystems(&list, RecordProgress), nullptr);
    EXPECT_EQ(list.started, 4);
    EXPECT_EQ(gProgress, (std::vector<ProgressCall>{{0, 4, L"E0"}, {1, 4, L"E1"}, {2, 4, L"E2"}, {3, 4, L"E3"}}));
    EXPECT_EQ(initShutdownSystems(&list), nullptr);
    EXPECT_EQ(list.started, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"start0", "start1", "start2", "start3", "stop3", "stop2", "stop1", "stop0"}));
}

TEST_F(InitListTest, AFailedStartUndoesWhatWasStarted)
{
    for (int k = 0; k < 4; ++k) {
        SetUp();
        gFailStart = k;
        InitList list{0, gEntries};
        EXPECT_EQ(Text(initStartupSystems(&list, nullptr)), "Error starting up E" + std::to_string(k) + ". ") << k;
        EXPECT_EQ(list.started, 0);
        std::vector<std::string> expected;
        for (int i = 0; i <= k; ++i)
            expected.push_back("start" + std::to_string(i));
        for (int i = k - 1; i >= 0; --i)
            expected.push_back("stop" + std::to_string(i));
        EXPECT_EQ(gLog, expected) << k;
    }
}

TEST_F(InitListTest, FailedShutdownsOfTheUndoAreAppended)
{
    const struct {
        int failStart;
        std::vector<bool> failShutdown;
        std::string text;
    } cases[] = {
        {3, {false, false, false, false}, "Error starting up E3. "},
        {3, {false, false, true, false}, "Error starting up E3. Error shutting down E2"},
        {3, {true, true, true, false}, "Error starting up E3. Error shutting down E2, E1, E0"},
        {2, {true, false, false, true}, "Error starting up E2. Error shutting down E0"},  // E3 never started
    };
    for (const auto& c : cases) {
        SetUp();
        gFailStart = c.failStart;
        gFailShutdown = c.failShutdown;
        InitList list{0, gEntries};
        EXPECT_EQ(Text(initStartupSystems(&list, nullptr)), c.text);
    }
}

TEST_F(InitListTest, ShutdownCollectsFailuresAndNeverStops)
{
    InitList list{0, gEntries};
    ASSERT_EQ(initStartupSystems(&list, nullptr), nullptr);
    gFailShutdown = {true, false, true, false};
    // The buffer still holds the text of an earlier failure: the walk appends to it.
    gFailStart = 0;
    InitList other{0, gEntries};
    ASSERT_NE(initStartupSystems(&other, nullptr), nullptr);
    gLog.clear();
    EXPECT_EQ(Text(initShutdownSystems(&list)), "Error starting up E0. Error shutting down E2, E0");
    EXPECT_EQ(gLog, (std::vector<std::string>{"stop3", "stop2", "stop1", "stop0"}));

    // A walk without failures gives null, whatever the buffer holds.
    gFailStart = -1;
    gFailShutdown.assign(4, false);
    ASSERT_EQ(initStartupSystems(&list, nullptr), nullptr);
    EXPECT_EQ(initShutdownSystems(&list), nullptr);
    EXPECT_EQ(initShutdownSystems(&list), nullptr);  // nothing up: nothing to do
}

TEST_F(InitListTest, EntriesWithoutFunctionsCountAsStarted)
{
    InitListEntry entries[] = {
        {"A", Start<0>, Stop<0>, nullptr, nullptr},
        {"B", nullptr, Stop<1>, nullptr, nullptr},
        {"C", Start<2>, nullptr, nullptr, nullptr},
        {"D", Start<3>, Stop<3>, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    gFailStart = 3;
    InitList list{0, entries};
    EXPECT_EQ(Text(initStartupSystems(&list, nullptr)), "Error starting up D. ");
    EXPECT_EQ(gLog, (std::vector<std::string>{"start0", "start2", "start3", "stop1", "stop0"}));
}

TEST_F(InitListTest, StartResumesAtTheFirstEntryNotUp)
{
    InitList list{2, gEntries};
    EXPECT_EQ(initStartupSystems(&list, RecordProgress), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"start2", "start3"}));
    EXPECT_EQ(gProgress, (std::vector<ProgressCall>{{2, 4, L"E2"}, {3, 4, L"E3"}}));

    // Fully up: only the closing calls of a network game remain.
    gLog.clear();
    gProgress.clear();
    GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    EXPECT_EQ(initStartupSystems(&list, RecordProgress), nullptr);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(gProgress, (std::vector<ProgressCall>{{100, 100, L"$1209"}, {100, 100, L"$1209"}}));
}

TEST_F(InitListTest, ClosingProgressCallsOnlyInANetworkGameWithACallback)
{
    InitListEntry empty[] = {{nullptr, nullptr, nullptr, nullptr, nullptr}};
    const struct {
        int rulesFormat;  // -1: no game settings
        bool callback;
        size_t calls;
    } cases[] = {{-1, true, 0}, {0, true, 0}, {1, true, 0}, {2, true, 2}, {2, false, 0}};
    for (const auto& c : cases) {
        gProgress.clear();
        GameSettings::Shutdown();
        if (c.rulesFormat >= 0)
            GameSettings::Create(c.rulesFormat);
        InitList list{0, empty};
        EXPECT_EQ(initStartupSystems(&list, c.callback ? RecordProgress : nullptr), nullptr);
        EXPECT_EQ(gProgress.size(), c.calls) << c.rulesFormat;
        EXPECT_EQ(initShutdownSystems(&list), nullptr);
    }
}

TEST_F(InitListTest, SaveWalksTheWholeTableAndStopsAtTheFirstFailure)
{
    std::unique_ptr<SaveGameData> container(NewContainer());
    SaveGameData& data = *container;
    InitList list{0, gEntries};  // independent of what is started
    EXPECT_EQ(initSaveSystems(&list, &data, SaveType_Deterministic), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"save0:1", "save1:1", "save2:1", "save3:1"}));

    gLog.clear();
    gFailSave = 1;
    EXPECT_EQ(Text(initSaveSystems(&list, &data, SaveType_Full)), "Problem Saving the game (module: E1)");
    EXPECT_EQ(gLog, (std::vector<std::string>{"save0:0", "save1:0"}));
}

TEST_F(InitListTest, RestoreRunsThePostRestoreStepAfterEachRestore)
{
    InitListEntry entries[] = {
        {"A", Start<0>, Stop<0>, nullptr, Restore<0>},
        {"B", Start<1>, Stop<1>, nullptr, nullptr},  // no restore: started instead
        {"C", nullptr, Stop<2>, nullptr, nullptr},   // neither: just counted
        {"D", Start<3>, Stop<3>, nullptr, Restore<3>},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    std::unique_ptr<SaveGameData> container(NewContainer());
    SaveGameData& data = *container;
    InitList list{0, entries};
    EXPECT_EQ(initRestoreSystems(&list, &data, RecordProgress), nullptr);
    EXPECT_EQ(list.started, 4);
    EXPECT_EQ(gLog, (std::vector<std::string>{"restore0 after 0", "start1", "restore3 after 1"}));
    EXPECT_EQ(gPostRestores, 2);
    EXPECT_EQ(gProgress.size(), 4u);

    initShutdownSystems(&list);
    gLog.clear();
    gFailRestore = 3;
    gPostRestores = 0;
    std::unique_ptr<SaveGameData> second(NewContainer());
    EXPECT_EQ(Text(initRestoreSystems(&list, second.get(), nullptr)), "Error starting up D. ");
    EXPECT_EQ(list.started, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"restore0 after 0", "start1", "restore3 after 1", "stop2", "stop1", "stop0"}));
    // What the failed entry queued is never completed (it may be freed by then); a reading
    // container drops it when it goes, these writing ones leave it to the test.
    EXPECT_EQ(gPostRestores, 1) << "no post-restore step after the failed entry";
    EXPECT_EQ(SaveGameData::m_saveables.size(), 1u);
    SaveGameData::m_saveables.clear();
}

// A restore that reports damage fails its entry whatever it answers: the load goes no further on
// bad data, and what was restored is shut down again.
TEST_F(InitListTest, AFatalReportDuringARestoreFailsItsEntry)
{
    const QvTest::FatalReportsExpected damageIsReported;
    gFatalRestore = 1;
    std::unique_ptr<SaveGameData> container(NewContainer());
    InitList list{0, gEntries};
    EXPECT_EQ(Text(initRestoreSystems(&list, container.get(), nullptr)), "Error starting up E1. ");
    EXPECT_EQ(list.started, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"restore0 after 0", "restore1 after 1", "stop0"}));
    EXPECT_EQ(gPostRestores, 1) << "nothing the damaged entry read is completed";
    SaveGameData::m_saveables.clear();
    // The next walk, over sound data, goes through.
    gLog.clear();
    gFatalRestore = -1;
    std::unique_ptr<SaveGameData> second(NewContainer());
    EXPECT_EQ(initRestoreSystems(&list, second.get(), nullptr), nullptr);
    EXPECT_EQ(list.started, 4);
    initShutdownSystems(&list);
}

// An entry refused by what it loads fails with the reason after its name, whatever it answers, in
// a start-up and in a restore walk alike; the entries before it are undone, and a start-up that
// answered true is shut down itself. Outside a walk a
// refusal is not taken, and the next walk goes through.
TEST_F(InitListTest, AnEntryRefusedByWhatItLoadsFailsWithTheReason)
{
    EXPECT_FALSE(initRefuseStartup("nothing is starting"));
    for (const bool restore : {false, true}) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(restore ? "restore" : "start-up") + " of E" + std::to_string(k));
            SetUp();
            gRefuse = k;
            std::unique_ptr<SaveGameData> container(NewContainer());
            InitList list{0, gEntries};
            const std::string text =
                Text(restore ? initRestoreSystems(&list, container.get(), nullptr) : initStartupSystems(&list, nullptr));
            EXPECT_EQ(text, "Error starting up E" + std::to_string(k) + ". The file of E" + std::to_string(k) +
                                " is cut short. ")
                << "the first reason stands";
            EXPECT_EQ(list.started, 0);
            // A start-up that answered true is up, and so shut down with the rest.
            if (!restore) {
                EXPECT_NE(std::find(gLog.begin(), gLog.end(), "stop" + std::to_string(k)), gLog.end());
            }
            EXPECT_EQ(gLog.back(), k == 0 && restore ? "restore0 after 0" : "stop0");
            SaveGameData::m_saveables.clear();
            gRefuse = -1;
            EXPECT_EQ(initStartupSystems(&list, nullptr), nullptr) << "the refusal went with its walk";
            initShutdownSystems(&list);
        }
    }
}

// The fatal reports an entry excuses (about a part of its own it keeps out of the game) do not fail
// it; any report beyond them still does, in a start-up and in a restore walk alike. Excusing
// outside a walk excuses nothing later.
TEST_F(InitListTest, ExcusedFatalReportsOfAnEntryDoNotFailIt)
{
    const QvTest::FatalReportsExpected reported;
    initExcuseFatalReports(5);
    struct Case {
        uint32_t reports, excused;
        bool starts;
    };
    const Case cases[] = {{1, 1, true}, {3, 3, true}, {2, 1, false}, {1, 0, false}, {0, 0, true}};
    for (const bool restore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(restore ? "restore" : "start-up") + ", " + std::to_string(c.reports) +
                         " reports, " + std::to_string(c.excused) + " excused");
            SetUp();
            gContained = 2;
            gContainedReports = c.reports;
            gContainedExcused = c.excused;
            std::unique_ptr<SaveGameData> container(NewContainer());
            InitList list{0, gEntries};
            const std::string text =
                Text(restore ? initRestoreSystems(&list, container.get(), nullptr) : initStartupSystems(&list, nullptr));
            EXPECT_EQ(text, c.starts ? "(null)" : "Error starting up E2. ");
            EXPECT_EQ(list.started, c.starts ? 4 : 0);
            initShutdownSystems(&list);
            SaveGameData::m_saveables.clear();
        }
    }
}

TEST_F(InitListTest, OverlongErrorTextsAreCutToTheBuffer)
{
    const std::string longName(400, 'n');
    static std::string sName;
    sName = longName;
    InitListEntry entries[] = {
        {sName.c_str(), Start<0>, Stop<0>, nullptr, nullptr},
        {sName.c_str(), Start<1>, Stop<1>, nullptr, nullptr},
        {sName.c_str(), Start<2>, Stop<2>, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    gFailStart = 2;
    gFailShutdown = {true, true, false, false};
    InitList list{0, entries};
    const std::string text = Text(initStartupSystems(&list, nullptr));
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text.compare(0, 18, "Error starting up "), 0);
    EXPECT_NE(text.find(". Error shutting down nnn"), std::string::npos);
}

}  // namespace
