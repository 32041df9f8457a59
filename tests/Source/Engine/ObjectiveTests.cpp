// Objectives: numbering, the events of additions and state changes, deletion, the two kinds of id,
// and the saved list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// The objective events heard: {change, objective id}.
class Heard : public GameEventSys::Listener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        // This test is what makes the static_cast below valid, so it has to come first; events of
        // other kinds are dropped.
        if (event.m_kind != GameEventKind::NDObjectives)
            return;
        const auto& objectives = static_cast<const NDGameEvent_Objectives&>(event);
        // The id is stored rather than the pointer, so the log can still be compared after an
        // objective is deleted. An event without an objective is logged as id 0, which sequential
        // numbering, starting at 1, does not give out.
        events.emplace_back(objectives.m_status, objectives.m_objective != nullptr ? objectives.m_objective->id : 0);
    }
    std::vector<std::pair<int32_t, uint32_t>> events;
};

class ObjectiveTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so heard exists when its address is registered.
    // The event system has to be up before Instance() is used, and the listener is in place before
    // the list starts.
    ObjectiveTest()
    {
        GameEventSys::Initialize();
        GameEventSys::Instance()->RegisterClient(&heard);
        ObjectiveList::Startup();
    }
    // Takes things down in the reverse order. The members are destroyed only after this body, so
    // the registered listener outlives the event system.
    ~ObjectiveTest() override
    {
        ObjectiveList::Shutdown();
        GameEventSys::Shutdown();
    }
    // Asks for the instance on each call instead of keeping a reference, because a test may run
    // Startup or Restore again in between.
    ObjectiveList& list() { return *ObjectiveList::i(); }

    SimKit::Diagnostics diagnostics;
    SimKit::World world;
    Heard heard;
};

// Keeps the list's own order, so comparing the result checks the order of the objectives as well
// as their numbers.
std::vector<uint32_t> Ids(const ObjectiveList& list)
{
    std::vector<uint32_t> ids;
    for (const Objective* objective : list.getObjectives())
        ids.push_back(objective->id);
    return ids;
}

}  // namespace

TEST_F(ObjectiveTest, SequentialObjectivesNumberFromOneAndAnnounceThemselves)
{
    list().AddObjective(L"First", Objective::OT_Primary);
    list().AddObjective(L"Second", Objective::OT_Secondary);
    Objective* third = list().AddObjective(L"Third", Objective::OT_Primary);
    EXPECT_EQ(Ids(list()), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(third->state, Objective::OS_Incomplete);
    EXPECT_EQ(heard.events, (std::vector<std::pair<int32_t, uint32_t>>{{0, 1}, {0, 2}, {0, 3}}));
}

TEST_F(ObjectiveTest, StateChangesPublishCompletionAndFailureOnly)
{
    Objective* objective = list().AddObjective(L"Hold", Objective::OT_Primary);
    // Drops the {0, 1} event of the addition.
    heard.events.clear();
    struct Step {
        uint32_t state;
        std::vector<std::pair<int32_t, uint32_t>> heard;
    };
    // An event follows a change of state, not a call: the second 2 in a row is silent, while 3 is
    // announced again after a return to 1. State 2 is heard as change 1, state 3 as change 2, and
    // state 1 not at all.
    const Step steps[] = {{1, {}}, {2, {{1, 1}}}, {2, {}}, {3, {{2, 1}}}, {1, {}}, {3, {{2, 1}}}};
    for (const Step& step : steps) {
        heard.events.clear();
        Objective_SetState(1, step.state);
        EXPECT_EQ(objective->state, step.state);
        EXPECT_EQ(heard.events, step.heard) << "to state " << step.state;
    }
    // Switching off removes the objective from the list, so the pointer held above is not used
    // from here on.
    Objective_SetState(1, Objective::OS_Off);
    EXPECT_EQ(list().GetObjective(1), nullptr);
    Objective_SetState(9, Objective::OS_Complete);  // no such objective: nothing
}

TEST_F(ObjectiveTest, PresetIdsActOnTheFirstObjectiveOfAnIdAndNeverMixWithSequentialOnes)
{
    const QvTest::FatalReportsExpected mixingIsFatal;
    Objective* a = list().AddObjective(7, L"A", Objective::OT_Primary);
    Objective* b = list().AddObjective(7, L"B", Objective::OT_Primary);
    EXPECT_EQ(list().GetObjective(7), a);
    // Deletes one match only: a goes, b stays and becomes what a lookup of 7 finds.
    list().DeleteObjective(7);
    EXPECT_EQ(list().GetObjective(7), b);
    list().DeleteObjective(8);
    EXPECT_EQ(list().getObjectives().size(), 1u);
    EXPECT_EQ(list().AddObjective(L"Sequential", Objective::OT_Primary), nullptr);
    EXPECT_TRUE(diagnostics.contains("ObjectiveList::AddObjective: mixing sequential and non-sequential objectiveIDs"));
    EXPECT_EQ(list().getObjectives().size(), 1u);

    // Starting again gives a list that has not yet settled on a kind of id, so the mix can be
    // tried the other way round, sequential first.
    ObjectiveList::Startup();
    list().AddObjective(L"Sequential", Objective::OT_Primary);
    EXPECT_EQ(list().AddObjective(3, L"Preset", Objective::OT_Primary), nullptr);
    EXPECT_EQ(diagnostics.fatalCount(), 2u);
}

TEST_F(ObjectiveTest, ARestoredListKeepsItsObjectivesAndGoesOnNumbering)
{
    const QvTest::FatalReportsExpected mixingIsFatal;
    Objective* first = list().AddObjective(L"Défendre la station", Objective::OT_Primary);
    first->AddDescription(L"Line one");
    first->AddDescription(L"Line two");
    Objective* second = list().AddObjective(L"Scout", Objective::OT_Secondary);
    second->SetDescription(L"Only line");
    second->SetState(Objective::OS_Failed);
    QvTest::TempDir dir;
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
        data.beginSaving(type);
        ASSERT_TRUE(ObjectiveList::Save(&data, type));
        data.endSaving();
        // Each save type gets a file named after its number, so both saves are made from the same
        // untouched list before any restore changes it.
        QvTest::WriteFile(dir / std::to_string(type), SimKit::bytesOf(data));
    }
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SCOPED_TRACE(type);
        SaveGameData load((dir / std::to_string(type)).c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        heard.events.clear();
        // The list is not empty here: it holds two objectives on the first pass and three on the
        // second, where "Third" was added. Ids of exactly {1, 2} afterwards show that restoring
        // replaces the contents instead of appending to them.
        ASSERT_TRUE(ObjectiveList::Restore(&load));
        EXPECT_TRUE(heard.events.empty()) << "reading publishes nothing";
        ASSERT_EQ(Ids(list()), (std::vector<uint32_t>{1, 2}));
        const Objective* a = list().GetObjective(1);
        const Objective* b = list().GetObjective(2);
        EXPECT_EQ(a->title, L"Défendre la station");
        EXPECT_EQ(a->descriptions, (std::vector<std::wstring>{L"Line one", L"Line two"}));
        EXPECT_EQ(a->state, Objective::OS_Incomplete);
        EXPECT_EQ(b->type, Objective::OT_Secondary);
        EXPECT_EQ(b->state, Objective::OS_Failed);
        EXPECT_EQ(b->descriptions, std::vector<std::wstring>{L"Only line"});
        // Two objectives were restored, so the next number is 3, on the second pass too.
        EXPECT_EQ(list().AddObjective(L"Third", Objective::OT_Primary)->id, 3u);
        EXPECT_EQ(list().AddObjective(4, L"Preset", Objective::OT_Primary), nullptr) << "still a sequential game";
        diagnostics.clear();
    }
}
