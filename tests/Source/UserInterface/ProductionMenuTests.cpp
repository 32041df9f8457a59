// The production screens over the simulation kit's world: the build job views (booked, made, restored),
// the build queue panel's slots (which job each shows, its run count, pause and cancel states, the
// flashing of a paused kind) and its cancel choice, then the panel made by the menu factory from the
// data folder's screen file: its rows, texts and research row, the orders its buttons send (decoded
// from a recording game, GameObj::SendOrder's road), and screen files lacking what it needs.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/LuaGameMisc.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Menus/Pointer.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selector.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/DataText.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace production_menus {

using ProductionTestKit::study;
using ProductionTestKit::thing;

// Where RecordSend puts the orders. It points into the live ProductionWorld and is null outside
// its lifetime, so there can be only one such world at a time and no order may be sent through the
// hook without one.
std::vector<std::unique_ptr<Order>>* s_sent = nullptr;

// Takes over the order and keeps it instead of carrying it out. Tests that need an order's effect
// therefore have to bring it about themselves.
void RecordSend(std::unique_ptr<Order> order, bool) { s_sent->push_back(std::move(order)); }

// Turns an order into a short line that tests can compare, such as "build 12 x5". The first cast
// that fits wins, so a derived order class has to be asked for before its base. An unknown kind
// reads "other", which makes a comparison fail instead of passing unnoticed.
std::string Describe(const Order& order)
{
    if (auto* o = dynamic_cast<const BuildOrder*>(&order)) {
        // buildItem has two meanings: with add set it is the id of the thing to build, without it
        // the id of the queued job to cancel.
        if (!o->add)
            return "cancel " + std::to_string(o->buildItem);
        std::string line = "build " + std::to_string(o->buildItem) + " x" + std::to_string(o->count);
        // Only a refit names a ship part to replace; an id of 0 means there is none, and the line
        // stays short.
        if (o->replaceTarget.getID() != 0)
            line += " replacing " + std::to_string(o->replaceTarget.getID());
        return line;
    }
    if (auto* o = dynamic_cast<const PauseQueueOrder*>(&order))
        return "pause queue " + std::to_string(o->buildType);
    if (auto* o = dynamic_cast<const CancelResearchOrder*>(&order))
        return "cancel research " + std::to_string(o->researchItem);
    if (auto* o = dynamic_cast<const ResearchOrder*>(&order))
        return "research " + std::to_string(o->researchItem);
    if (dynamic_cast<const PauseResearchOrder*>(&order) != nullptr)
        return "pause research";
    if (auto* o = dynamic_cast<const LaunchOrder*>(&order))
        return "launch " + std::to_string(o->squadrons.size());
    if (dynamic_cast<const ToggleAutoLaunchOrder*>(&order) != nullptr)
        return "toggle launch mode";
    return "other";
}

// Gathers the traces of the whole test. Tests clear it before the step they look at, since an old
// message would satisfy a search just as well.
std::string g_warnings;
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_warnings += pieces[i];
}

// Formats that do not fit a text, or a count and a total (as the readers hold them: a file's "%s" is
// this run-time's "%S"): one directive too many, the other kind of value, '%n', a width from the
// values.
const wchar_t* const kUnfitTextFormats[] = {L"%S of %S", L"%d", L"%n%S", L"%*S"};
const wchar_t* const kUnfitPairFormats[] = {L"%d/%d/%d", L"%S/%d", L"%n%d/%d", L"%*d/%d"};

// Whether the traces so far say that `format`, read under `key` from the file whose name ends in
// `file`, did not fit its `values` values.
bool TracedUnfit(const char* file, const char* key, const wchar_t* format, int values)
{
    // The line searched for reads like "NewLaunchMenu.lua: fstringDockedCount: the text '%d/%d/%d'
    // does not fit its 2 value(s); shown unformatted". As only a part of the output has to match,
    // the file may be traced with a path before it.
    const std::string line = std::string(file) + ": " + key + ": the text '" + QvTest::Narrow(format) +
                             "' does not fit its " + std::to_string(values) + " value(s); shown unformatted";
    return g_warnings.find(line) != std::string::npos;
}

// A screen file's text with the string value of `key` (its first "key = ") replaced by `value`.
std::string WithValue(const std::string& text, const char* key, const char* value)
{
    // Demands the key in exactly this spelling and spacing. If the screen file changes, the test
    // says so here instead of failing later on a format that was never replaced.
    EXPECT_NE(text.find(std::string(key) + " = \""), std::string::npos) << key;
    return QvTest::ReplaceAfter(text, std::string(key) + " = \"", value);
}

// Number formats as a screen file writes them that do not fit their one number, and as their
// reader holds them.
const QvTest::WrittenFormat kUnfitWrittenNumberFormats[] = {
    {"%d RU %d", L"%d RU %d"}, {"%s RU", L"%S RU"}, {"%n%d", L"%n%d"}, {"%*d RU", L"%*d RU"}};

// A production ship that builds two ship types and a subsystem for its one free hardpoint, its
// orders recorded instead of sent.
class ProductionWorld {
public:
    // The order matters: ship type and products are registered first, then the yard is spawned
    // from them, then its queue works out what it can build. The sending hook goes in last, when
    // the vector behind it is ready.
    ProductionWorld()
    {
        ShipStatic* yard = SquadronKit::AbleType("PM_YARD");
        // The same family stands in the yard's list and in each product registered below. That
        // link is what makes the queue offer them.
        const int32_t family = ProductionTestKit::buildFamily("PMWORK");
        yard->buildData = std::make_unique<BuildQueueStatic>();
        yard->buildData->m_buildableFamilies.push_back(family);
        yard->displayedName = L"Yard";
        // One ship at a time. Together with a race that builds no subsystems apart, this gives the
        // queue panel a single slot, as the panel test expects.
        yard->concurrentBuildLimits[0] = 1;
        // One mount that accepts two subsystems: once the bay stands on it, the dock can only come
        // in as its replacement. The refit tests depend on that.
        auto hardPoint = std::make_unique<HardPointStatic>();
        hardPoint->m_name = "Production1";
        hardPoint->m_type = SubSystemStatic::SST_System;
        hardPoint->m_family = SSF_Production;
        hardPoint->addFittingSubSystem(thing("PM_BAY"));
        hardPoint->addFittingSubSystem(thing("PM_DOCK"));
        yard->hardPoints.push_back(std::move(hardPoint));
        Player* owner = universe->getPlayer(0);
        for (const char* name : {"PM_A", "PM_B"}) {
            auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f));
            product->buildCost = 400;
            product->buildTime = 40;
            ProductionTestKit::buildItem(owner, name, BuildData::BuildShip, family);
        }
        for (const char* name : {"PM_BAY", "PM_DOCK"}) {
            auto* bay = static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, name, 100.0f));
            // The names are compared as strings because comparing the bare pointers would say
            // nothing about their text. The type string differs from the record's name, so the two
            // ids differ as well.
            bay->typeString = name == std::string("PM_BAY") ? "PmBay" : "PmDock";
            bay->typeStringId = thing(bay->typeString.c_str());
            bay->costToBuild = 300;
            bay->timeToBuild = 10;
            bay->displayedName = name == std::string("PM_BAY") ? L"Bay" : L"Dock";
            ProductionTestKit::buildItem(owner, name, BuildData::BuildSubSystem, family);
        }
        // These texts belong to the player's build data and differ from the names in the type
        // records, "Name BAY" against "Bay". A test can thus see which source a screen used: rows
        // and popup take the former, the refit question the latter.
        const std::pair<const char*, const wchar_t*> shown[] = {
            {"PM_A", L"Name A"}, {"PM_B", L"Name B"}, {"PM_BAY", L"Name BAY"}, {"PM_DOCK", L"Name DOCK"}};
        for (const auto& [name, text] : shown) {
            owner->m_BuildManager.GetBuildData(thing(name))->m_DisplayedName = text;
            owner->m_BuildManager.GetBuildData(thing(name))->m_Description = std::wstring(L"About ") + text;
        }
        ProductionTestKit::costlyStudy(owner, "PmHulls");
        builder = SimKit::spawnSquadronShip("PM_YARD", 0, vector3(0, 0, 0));
        queue = builder->getBuildQueue();
        // Without this refresh the queue would not yet know the items registered above, and
        // looking them up or adding jobs would find nothing to build.
        queue->UpdateWhatJobsCanBeDone();
        s_sent = &sent;
        SimHooks::Session& hooks = SimHooks::session();
        // Both hooks are process-wide. The destructor puts the kept values back, so that a later
        // world or test does not send into a vector that no longer exists.
        m_previousSend = hooks.sendOrder;
        m_previousLive = hooks.liveGame;
        hooks.sendOrder = RecordSend;
        // A live game: the senders predict the jobs they ask for, and the orders carry their counts.
        hooks.liveGame = [] { return true; };
    }
    // The hook is withdrawn before its target pointer is cleared, so there is no moment at which
    // an order could go through a null pointer. The recorder is switched off as well, for tests
    // that set it to playback.
    ~ProductionWorld()
    {
        SimHooks::session().sendOrder = m_previousSend;
        SimHooks::session().liveGame = m_previousLive;
        Recorder::i()->setMode(Recorder::Mode_Off);
        s_sent = nullptr;
    }
    // Queues jobs as executed orders do, by the item's letter (A, B ships; S the subsystem).
    std::vector<uint32_t> Queue(const std::string& items)
    {
        // The ids run parallel to the letters: ids[i] belongs to items[i], and a job that could
        // not be added leaves 0 in its place. Tests use that to name a job by its position in the
        // string.
        std::vector<uint32_t> ids;
        for (char item : items) {
            const char* name = item == 'A' ? "PM_A" : item == 'B' ? "PM_B" : "PM_BAY";
            UIBuildJob* job = nullptr;
            EXPECT_TRUE(queue->addJobToBuildQueue(thing(name), false, false, &job, false)) << name;
            EXPECT_NE(job, nullptr) << name;
            ids.push_back(job != nullptr ? job->m_id : 0u);
        }
        return ids;
    }
    // Empties the list as it reads it, so each call reports only the orders since the last one,
    // and a following check for no orders means none since then.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const auto& order : sent)
            lines.push_back(Describe(*order));
        sent.clear();
        return lines;
    }
    // The reverse of the letters used for queueing. A missing job or one without build data gives
    // "-"; whatever is neither of the two ships counts as the subsystem.
    static std::string Letter(const UIBuildJob* job)
    {
        if (job == nullptr || job->m_type == nullptr || job->m_type->buildData == nullptr)
            return "-";
        const std::string& name = job->m_type->buildData->m_ThingToBuild;
        return name == "PM_A" ? "A" : name == "PM_B" ? "B" : "S";
    }

    // Declared first, so the simulation exists before the constructor body registers anything in
    // it and is destroyed only after the recorded orders.
    SimKit::World world{2};
    Ship* builder = nullptr;
    BuildQueue* queue = nullptr;
    std::vector<std::unique_ptr<Order>> sent;

private:
    decltype(SimHooks::Session::sendOrder) m_previousSend = nullptr;
    decltype(SimHooks::Session::liveGame) m_previousLive = nullptr;
};

// The world is a base class here, so it is complete before the test body runs. These tests load no
// screens; where one needs a menu object it makes it directly.
class ProductionQueues : public ::testing::Test, public ProductionWorld {};

// ---- build job views ----

TEST_F(ProductionQueues, ABookedJobReportsItsPriceUntilItsJobPaysAndARestoredViewTakesTheJob)
{
    BuildJobType* type = queue->getBuildableItemByName(thing("PM_A"));
    ASSERT_NE(type, nullptr);
    // The price differs from the 400 in the ship type's record, so a result of 500 shows that the
    // view asks the job type.
    type->originalCost = 500;
    UIBuildJob booked(type, 17);
    EXPECT_EQ(booked.m_job, nullptr);
    EXPECT_EQ(booked.getCostLeft(), 500) << "booked: the full price";
    BuildJob* made = booked.initialiseJob();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(booked.m_job, made);
    EXPECT_EQ(made->m_id, 17u);
    EXPECT_EQ(made->m_jobTypeOwner, type);
    EXPECT_EQ(booked.getCostLeft(), 500) << "made: nothing paid yet";

    // The cost left is a fixed-point number with ten fractional bits, so raw 1024 is one whole
    // unit. 1023 gives 0, and 500 * 1024 - 1 gives 499: the value is cut, not rounded, and a job
    // with a small rest still to pay can read 0.
    struct Case {
        int32_t raw;
        int32_t whole;
    } cases[] = {{1023, 0}, {1024, 1}, {500 * 1024 - 1, 499}, {0, 0}};
    for (const Case& c : cases) {
        made->m_costLeft = QV2_Fixed<10>::FromRaw(c.raw);
        EXPECT_EQ(booked.getCostLeft(), c.whole) << c.raw << ": the fraction is dropped";
    }

    UIBuildJob restored(made);
    EXPECT_EQ(restored.m_id, 17u);
    EXPECT_EQ(restored.m_type, type);
    EXPECT_EQ(restored.m_job, made);
    // This job never entered the queue, so the test has to free it. Both views still hold the
    // pointer and must not be asked about the job any more.
    delete made;

    // The queue makes its jobs through the view: the view and the queued job are one.
    const std::vector<uint32_t> ids = Queue("A");
    BuildJob* queued = queue->getBuildJob(ids[0]);
    ASSERT_NE(queued, nullptr);
    ASSERT_EQ(queue->getUIJobs().size(), 1u);
    EXPECT_EQ(queue->getUIJobs().front()->m_job, queued);
}

// ---- the build queue panel's slots ----

TEST_F(ProductionQueues, SlotsShowTheirJobTheRunAndTheButtonsByTheSubsystemLevel)
{
    // The slot index counts from 0, so index 1 is the "slot 2" of the texts. At level 1 that slot
    // belongs to subsystems; below 1 it shows the first ship job that differs from the run at the
    // front. For AABA at 0.5 the front run is the two A, so the slot shows B with a count of 1,
    // and the A behind it is not counted anywhere.
    struct Case {
        const char* what;
        std::string jobs;
        float level;
        uint32_t slot;
        std::string shown;
        uint32_t count;
        bool pauseHidden, pauseEnabled;
    } cases[] = {
        {"three of one type: one text counting 3", "AAA", 0.0f, 0, "A", 3, false, true},
        {"the run ends at another type", "AABA", 0.0f, 0, "A", 2, false, true},
        {"a subsystem job does not end the ship run", "ASA", 0.0f, 0, "A", 2, false, true},
        {"an empty queue shows nothing", "", 0.0f, 0, "-", 0, false, false},
        {"level 1: slot 2 shows the first subsystem job, pausable", "AAS", 1.0f, 1, "S", 1, false, true},
        {"level 1 and no subsystem job: slot 2 empty", "AB", 1.0f, 1, "-", 0, false, false},
        {"below 1: slot 2 shows the first job unlike the front group, its pause hidden", "AABA", 0.5f, 1, "B", 1, true,
         false},
        {"below 1: nothing unlike the front group", "AAA", 0.5f, 1, "-", 0, true, false},
        {"below 1: the subsystem job is passed over", "ASB", 0.5f, 1, "B", 1, true, false},
    };
    for (const Case& c : cases) {
        // Runs over a copy of the list, because cancelling removes entries from the very list that
        // getUIJobs returns.
        for (const UIBuildJob* job : std::vector<const UIBuildJob*>(queue->getUIJobs().begin(), queue->getUIJobs().end()))
            queue->cancelBuildJob(job->m_id, false);
        ASSERT_TRUE(queue->getUIJobs().empty()) << c.what;
        Queue(c.jobs);
        // Needs only the queue, a slot and the level, so the rule can be checked without loading a
        // panel.
        const UI::BuildQueueMenu::SlotView view = UI::BuildQueueMenu::DescribeSlot(*queue, c.slot, c.level);
        EXPECT_EQ(Letter(view.shown), c.shown) << c.what;
        EXPECT_EQ(view.count, c.count) << c.what;
        EXPECT_EQ(view.pauseHidden, c.pauseHidden) << c.what;
        EXPECT_EQ(view.pauseEnabled, c.pauseEnabled) << c.what;
        EXPECT_EQ(view.cancelEnabled, view.shown != nullptr) << c.what;
        EXPECT_FALSE(view.pauseFlashing) << c.what << ": nothing paused";
    }
}

TEST_F(ProductionQueues, SlotCountProgressAndFlashing)
{
    // A level above 0.001 means two slots whatever the limit says, even 7. At 0.001 or below the
    // concurrent build limit decides, and a negative limit counts as none.
    struct Case {
        float level;
        int32_t limit;
        int32_t slots;
    } cases[] = {{1.0f, 0, 2}, {0.5f, 0, 2}, {0.002f, 7, 2}, {0.001f, 1, 1}, {0.0f, 3, 3}, {0.0f, 0, 0}, {0.0f, -2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UI::BuildQueueMenu::SlotCount(c.level, c.limit), c.slots) << c.level << " " << c.limit;

    const std::vector<uint32_t> ids = Queue("AS");
    BuildJob* first = queue->getBuildJob(ids[0]);
    ASSERT_NE(first, nullptr);
    const int32_t cost = first->m_jobTypeOwner->originalCost;
    // A quarter of the price is left, so three quarters are paid and the progress is 0.75. The
    // tolerance covers what the whole-number division drops.
    first->m_costLeft = QV2_Fixed<10>(cost / 4);
    EXPECT_NEAR(UI::BuildQueueMenu::DescribeSlot(*queue, 0, 0.0f).progress, 0.75f, 0.01f);

    // The interface's pause flag of the kind the slot shows makes its pause button flash.
    queue->toggleUIQueuePause(0);
    EXPECT_TRUE(UI::BuildQueueMenu::DescribeSlot(*queue, 0, 1.0f).pauseFlashing);
    EXPECT_FALSE(UI::BuildQueueMenu::DescribeSlot(*queue, 1, 1.0f).pauseFlashing) << "the subsystem kind runs";
    queue->toggleUIQueuePause(1);
    EXPECT_TRUE(UI::BuildQueueMenu::DescribeSlot(*queue, 1, 1.0f).pauseFlashing);
    queue->toggleUIQueuePause(0);
    queue->toggleUIQueuePause(1);
    EXPECT_FALSE(UI::BuildQueueMenu::DescribeSlot(*queue, 0, 1.0f).pauseFlashing) << "resumed: no flashing";
}

TEST_F(ProductionQueues, CancelTakesAQueuedDuplicateBeforeTheJobUnderWay)
{
    // The job after the first one of the same kind decides. In AAA it is a duplicate, so index 1
    // goes and the job under way keeps its progress. In ABA it is B, so the first A goes although
    // another A waits behind. In ASA the subsystem job is skipped and index 2 goes. With AABB
    // grouped, the slot shows the B at 2 and its duplicate at 3 goes first.
    struct Case {
        const char* what;
        std::string jobs;
        uint32_t type;
        float level;
        int32_t cancelled;  // index into the queued jobs, -1 for none
    } cases[] = {
        {"three of one type: the second", "AAA", 0, 0.0f, 1},
        {"no duplicate next: the first", "ABA", 0, 0.0f, 0},
        {"the next of the kind decides, past a subsystem job", "ASA", 0, 0.0f, 2},
        {"subsystems built apart: the first subsystem job", "ASB", 1, 1.0f, 1},
        {"grouped: the first job unlike the front group", "AABA", 1, 0.5f, 2},
        {"grouped: its ship duplicate goes first", "AABB", 1, 0.5f, 3},
        {"grouped: nothing unlike the front group", "AA", 1, 0.5f, -1},
        {"no job of the kind", "AB", 1, 1.0f, -1},
        {"an empty queue", "", 0, 0.0f, -1},
    };
    for (const Case& c : cases) {
        for (const UIBuildJob* job : std::vector<const UIBuildJob*>(queue->getUIJobs().begin(), queue->getUIJobs().end()))
            queue->cancelBuildJob(job->m_id, false);
        const std::vector<uint32_t> ids = Queue(c.jobs);
        const UIBuildJob* job = UI::BuildQueueMenu::FindJobToCancel(*queue, c.type, c.level);
        // The negative case is settled first, since -1 cannot serve as an index into the ids. A
        // job that is not found is reported without being read.
        if (c.cancelled < 0)
            EXPECT_EQ(job, nullptr) << c.what;
        else if (job == nullptr)
            ADD_FAILURE() << c.what << ": nothing found";
        else
            EXPECT_EQ(job->m_id, ids[static_cast<size_t>(c.cancelled)]) << c.what;
    }
}

// ---- the panel made from its screen file ----

std::string RepositoryData(const char* relative)
{
    // The path starts from the source folder given at build time. A file that cannot be opened
    // yields an empty text and no error, which is why the loaders below check for an empty result
    // and name the file.
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the world through a pointer and not as a base: it has to be created after the interface
// fixture is set up and destroyed before that is taken down.
class ProductionScreens : public UIKit::Fixture {
protected:
    // Registry and menu factory come before the first screen, since the factory has to know the
    // menu classes when a file asks for them. The world comes last, when the output is already
    // being collected.
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        ASSERT_TRUE(regStartup());
        UI::MenuFactory::Install();
        // Written before the manager is created, because the strings are read at creation. A test
        // that wants other strings has to destroy the manager, write the table and create it
        // again.
        Write("UI/NewUI/UIStringTable.lua", RepositoryData("ui/newui/UIStringTable.lua"));
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        g_warnings.clear();
        dbOutputHandlerAdd(&Collect);
        kit = std::make_unique<ProductionWorld>();
    }
    void TearDown() override
    {
        // The world goes first, while the screen manager its ships may still be shown in exists.
        // Then follow the output handler, the manager with its screens, the hooks and the
        // registry, roughly the reverse of the set-up.
        kit.reset();
        dbOutputHandlerRmv(&Collect);
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        regShutdown();
        UIKit::Fixture::TearDown();
    }
    UI::NewUIScreen* Load(const char* file, const char* name, const char* type)
    {
        // The path uses backslashes as the game's own screen names do. The flush carries out what
        // the manager has put off, so that the returned screen can be examined at once; a file
        // that does not exist gives null.
        UI::NewUIScreen* screen = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true);
        m->Flush();
        return screen;
    }
    UI::NewUIScreen* LoadRepositoryScreen(const char* file, const char* name, const char* type)
    {
        // Copies the shipped screen file into the fixture's own data folder and loads it from
        // there. The tests thus run against the real layout, while a changed copy never touches
        // the repository.
        const std::string text = RepositoryData((std::string("ui/newui/") + file).c_str());
        EXPECT_FALSE(text.empty()) << file;
        Write(std::string("UI/NewUI/") + file, text);
        return Load(file, name, type);
    }
    UI::BuildQueueMenu* LoadPanel()
    {
        const std::string text = RepositoryData("ui/newui/BuildQueueMenu.lua");
        EXPECT_FALSE(text.empty());
        Write("UI/NewUI/BuildQueueMenu.lua", text);
        return dynamic_cast<UI::BuildQueueMenu*>(Load("BuildQueueMenu.lua", "BuildQueueMenu", "BuildQueueMenu"));
    }
    // The rows the panel shows, in order.
    static std::vector<UI::InterfaceElement*> Rows(UI::BuildQueueMenu& panel)
    {
        // The frame also holds the two templates that rows are copied from. They are its children
        // like any other, so they have to be left out by their pointers.
        std::vector<UI::InterfaceElement*> rows;
        for (UI::InterfaceElement* row : panel.m_buildQueueFrame->GetChildren())
            if (row != panel.m_buildQueueItem && row != panel.m_researchQueueItem)
                rows.push_back(row);
        return rows;
    }
    static std::wstring Text(UI::InterfaceElement* row, const char* name)
    {
        // An element that does not exist or is no label reads "(none)", which differs from a label
        // whose text is empty. A test for an empty text therefore also proves that the label is
        // there.
        auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement(name));
        return label != nullptr ? label->Text().GetText() : std::wstring(L"(none)");
    }
    static UI::NewButton* Button(UI::InterfaceElement* row, const char* name)
    {
        return dynamic_cast<UI::NewButton*>(row->FindNamedElement(name));
    }
    // Raises the button's release signal directly, without hit testing or a look at whether the
    // button is enabled. A disabled button's handler runs too, so it has to decide for itself
    // whether an order is due. The assertion leaves only this helper, not the calling test.
    static void Release(UI::InterfaceElement* element)
    {
        ASSERT_NE(element, nullptr);
        element->MouseSignalOf(UI::MS_Released).Fire(element, 0, 0, 1);
    }

    UI::NewUIScreenManager* m = nullptr;
    std::unique_ptr<ProductionWorld> kit;
};

TEST_F(ProductionScreens, ThePanelListsTheYardAndResearchLastAndItsButtonsSendOrders)
{
    UI::BuildQueueMenu* panel = LoadPanel();
    ASSERT_NE(panel, nullptr) << "the factory makes the class";
    EXPECT_EQ(UI::BuildQueueMenu::ms_screen, panel);
    EXPECT_EQ(g_warnings.find("build queue screen"), std::string::npos) << g_warnings;
    EXPECT_EQ(panel->m_buildFormat, L"%S x%d") << "the format's %s made this run-time's wide string";
    // Jobs go into the queue before the update, since the panel makes and fills its rows only
    // while it updates.
    const std::vector<uint32_t> ids = kit->Queue("AAA");

    panel->Update(16);
    std::vector<UI::InterfaceElement*> rows = Rows(*panel);
    ASSERT_EQ(rows.size(), 2u);
    UI::InterfaceElement* yard = rows[0];
    UI::InterfaceElement* research = rows[1];
    EXPECT_EQ(yard->m_customData, kit->builder->getEntID().getID());
    // -1 as an unsigned 64-bit number is the largest there is, so ordering the rows by this value
    // puts research behind every real ship id.
    EXPECT_EQ(research->m_customData, static_cast<uint64_t>(-1)) << "the research row sorts last";
    EXPECT_EQ(Text(yard, "shipName"), L"Yard");
    EXPECT_EQ(Text(yard, "buildText"), L"Name A x3");
    EXPECT_TRUE(Button(yard, "pauseButton")->GetEnabled());
    EXPECT_TRUE(Button(yard, "cancelButton")->GetEnabled());
    // The race builds no subsystems and the yard one ship at a time: one slot, the second left as loaded.
    EXPECT_EQ(Text(yard, "subsystemBuildText"), L"");
    // No research under way: an empty row, both buttons off.
    EXPECT_EQ(Text(research, "researchText"), L"");
    EXPECT_FALSE(Button(research, "pauseButton")->GetEnabled());
    EXPECT_FALSE(Button(research, "cancelButton")->GetEnabled());

    Release(Button(yard, "cancelButton"));
    Release(Button(yard, "pauseButton"));
    // This button is disabled, but the helper fires it all the same. Three releases and only two
    // orders show that the handler itself checks for research under way.
    Release(Button(research, "pauseButton"));
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"cancel " + std::to_string(ids[1]), "pause queue 0"}))
        << "the queued duplicate goes, not the job under way; no research, no research pause";

    // The pause click paused the queue's display at once: its button flashes until it is resumed.
    ASSERT_TRUE(kit->queue->isUIQueuePaused(0));
    // The row pointers taken earlier are still used after this update and the following ones: the
    // panel refreshes the rows of ships it already lists and does not make new ones.
    panel->Update(16);
    EXPECT_NE(Button(yard, "pauseButton")->m_flashCount, 0);
    kit->queue->toggleUIQueuePause(0);
    panel->Update(16);
    EXPECT_EQ(Button(yard, "pauseButton")->m_flashCount, 0);

    // Research under way: its name, both buttons, and its orders.
    Player* owner = universe->getPlayer(0);
    // Started directly on the player, because a recorded order has no effect. For the same reason
    // the research is still under way after the cancel button below has been used.
    ASSERT_TRUE(owner->m_ResearchManager.StartResearch(study("PmHulls"), 0.0f, false));
    ResearchData* hulls = owner->m_ResearchManager.GetResearchData(study("PmHulls"));
    ASSERT_NE(hulls, nullptr);
    hulls->m_DisplayedName = L"Hulls";
    panel->Update(16);
    EXPECT_EQ(Text(research, "researchText"), L"Hulls");
    EXPECT_TRUE(Button(research, "cancelButton")->GetEnabled());
    Release(Button(research, "pauseButton"));
    Release(Button(research, "cancelButton"));
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"pause research", "cancel research " + std::to_string(study("PmHulls"))}));
    panel->Update(16);
    EXPECT_NE(Button(research, "pauseButton")->m_flashCount, 0) << "the paused research flashes";

    // A dead yard's buttons send nothing.
    kit->builder->setDead(true);
    Release(Button(yard, "cancelButton"));
    Release(Button(yard, "subsystemPauseButton"));
    EXPECT_TRUE(kit->Sent().empty());
    kit->builder->setDead(false);
}

TEST_F(ProductionScreens, APanelFileLackingWhatItNeedsNamesItAndShowsNoRows)
{
    // The row template has a pause button and nothing else, and there is no research template. The
    // panel must still be made, with each element it lacks named in the trace.
    Write("UI/NewUI/ThinQueue.lua", R"(ThinQueue = {
        [1] = { type = "Frame", name = "buildQueueFrame", width = 100, height = 100,
                [1] = { type = "Frame", name = "buildQueueItem", width = 100, height = 20,
                        [1] = { type = "Button", name = "pauseButton", width = 10, height = 10 } } } })");
    auto* panel = dynamic_cast<UI::BuildQueueMenu*>(Load("ThinQueue.lua", "ThinQueue", "BuildQueueMenu"));
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"cancelButton", "subsystemPauseButton", "btnOpenBuildMgr", "researchQueueItem"})
        EXPECT_NE(g_warnings.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n" << g_warnings;
    EXPECT_NE(g_warnings.find("ThinQueue.lua"), std::string::npos) << "the file is named";
    kit->Queue("A");
    // Two updates, so that a row rejected by the first is not added by the second after all.
    panel->Update(16);
    panel->Update(16);
    EXPECT_TRUE(Rows(*panel).empty()) << "rows whose template lacks its buttons are left out";

    g_warnings.clear();
    EXPECT_EQ(Load("NoSuchQueue.lua", "NoSuchQueue", "BuildQueueMenu"), nullptr) << "a missing file makes no screen";
}

// ---- the build menu's orders, queue rows and counters ----

// The yes/no question the refit asks, recorded instead of shown.
struct Question {
    std::wstring text;
    void (*yes)(UI::InterfaceElement*) = nullptr;
    UI::NewUIScreen* screen = nullptr;
};
// Ask writes through this pointer, so it has to be set before the dialog hook and may be cleared
// only when no further question can come.
Question* s_question = nullptr;
// Keeps the text and the handler for yes and ignores the one for no. Nothing happens until a test
// calls the kept handler, so it can check that no order went out before the answer.
UI::NewUIScreen* Ask(const wchar_t* text, void (*yes)(UI::InterfaceElement*), void (*)(UI::InterfaceElement*))
{
    s_question->text = text;
    s_question->yes = yes;
    return s_question->screen;
}

TEST_F(ProductionScreens, BuildRowsSendOneFiveOrTwoOrdersAndARefitAsksFirst)
{
    // Made without a screen file. The constructor registers the object as the current build menu,
    // and the static click handlers below reach it through that pointer.
    UI::FinalBuildMenu menu("NewBuildMenu");
    ASSERT_EQ(UI::FinalBuildMenu::ms_buildMenu, &menu);
    UI::InterfaceElement row(nullptr, "btnItemPM_A");
    // A row carries its item's id in this field and its state in m_customData3. The handlers read
    // both from the element clicked, so a bare element with these values is enough to play a row.
    row.m_customData = thing("PM_A");
    row.m_customData3 = UI::FinalBuildMenu::BIS_Buildable;
    const std::string a = std::to_string(thing("PM_A"));

    UI::FinalBuildMenu::OnShipListItemClicked(&row, 0, 0, 0);
    EXPECT_TRUE(kit->Sent().empty()) << "no builder: nothing";
    menu.SetBuildShip(kit->builder->getEntID(), false);
    ASSERT_EQ(menu.GetCurrentBuildShipPtr(), kit->builder);

    UI::FinalBuildMenu::OnShipListItemClicked(&row, 0, 0, 0);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + a + " x1"})) << "a click";
    UI::FinalBuildMenu::OnShipListItemShiftClicked(&row, 0, 0, 0);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + a + " x5"})) << "a Shift-click: one order of five";
    // A double click raises the click handler for both presses.
    row.MouseSignalOf(UI::MS_Clicked).Connect(&UI::FinalBuildMenu::OnShipListItemClicked);
    row.MouseSignalOf(UI::MS_DoubleClicked).Connect(&UI::FinalBuildMenu::OnShipListItemClicked);
    // The system reports a double click as one click followed by one double click. With the same
    // handler on both signals, that makes two orders of one item, not one order of two.
    row.MouseSignalOf(UI::MS_Clicked).Fire(&row, 0, 0, 1);
    row.MouseSignalOf(UI::MS_DoubleClicked).Fire(&row, 0, 0, 1);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + a + " x1", "build " + a + " x1"})) << "a double click";

    UI::InterfaceElement unknown(nullptr, "btnItemNothing");
    // The name gets an id like any other, but no build data was registered for it, so the handler
    // has to stop at the lookup.
    unknown.m_customData = thing("PM_NOTHING");
    UI::FinalBuildMenu::OnShipListItemClicked(&unknown, 0, 0, 0);
    EXPECT_TRUE(kit->Sent().empty()) << "no build data: nothing";

    UI::FinalBuildMenu::HotKeySendPauseShipOrder();
    UI::FinalBuildMenu::HotKeySendPauseSubSystemOrder();
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"pause queue 0", "pause queue 1"}));

    // A refit: the dock replaces the bay on the production hardpoint once the player says yes.
    ASSERT_TRUE(kit->queue->instantlyBuildSubSystem(thing("PM_BAY")));
    SubSystem* bay = UI::FinalBuildMenu::FirstProductionSubSystem(kit->builder);
    ASSERT_NE(bay, nullptr);
    ASSERT_TRUE(kit->builder->canRetrofitSubSystem(thing("PM_DOCK")));
    UI::InterfaceElement refit(nullptr, "btnItemPM_DOCK");
    refit.m_customData = thing("PM_DOCK");
    refit.m_customData3 = UI::FinalBuildMenu::BIS_Refit;
    Question question;
    // The screen the question claims to have opened. It lives on this stack frame, so hook and
    // question pointer are cleared before the test returns.
    UI::NewUIScreen dialog("YesNoDialog");
    UI::InterfaceElement* yes = dialog.AddElement(new UI::InterfaceElement(nullptr, "yes"));
    question.screen = &dialog;
    s_question = &question;
    UI::FinalBuildMenu::s_showYesNoDialog = &Ask;

    UI::StringTable* strings = UI::StringTable::i();
    ASSERT_NE(strings, nullptr);
    std::wstring refitText;
    ASSERT_TRUE(strings->GetString("RefitSubsystem", refitText)) << "the demo's string table has the question";
    UI::FinalBuildMenu::OnShipListItemClicked(&refit, 0, 0, 0);
    // The name comes from the type record of the mounted bay; the build data's "Name BAY" would
    // show up as a different sentence.
    EXPECT_EQ(question.text, L"Replace the Bay?") << "the question names the subsystem replaced";
    EXPECT_TRUE(kit->Sent().empty()) << "nothing is sent before the answer";
    ASSERT_NE(question.yes, nullptr);
    ASSERT_NE(yes, nullptr);
    // The answer is given by calling the kept handler with an element of the dialog. The order
    // then carries the entity id of the bay it replaces, which is what sets it apart from an
    // ordinary build.
    question.yes(yes);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + std::to_string(thing("PM_DOCK")) + " x1 replacing " +
                                                     std::to_string(bay->getEntID().getID())}));
    UI::FinalBuildMenu::s_showYesNoDialog = nullptr;
    s_question = nullptr;
}

TEST_F(ProductionScreens, WithoutTheRefitQuestionNothingIsShownNorSent)
{
    // A string table without "RefitSubsystem".
    UI::NewUIScreenManager::Destroy();
    Write("UI/NewUI/UIStringTable.lua", "StringTable = { { name = \"yes\", string = \"Yes\" } }");
    UI::NewUIScreenManager::Create();
    UI::FinalBuildMenu menu("NewBuildMenu");
    menu.SetBuildShip(kit->builder->getEntID(), false);
    ASSERT_TRUE(kit->queue->instantlyBuildSubSystem(thing("PM_BAY")));
    UI::InterfaceElement refit(nullptr, "btnItemPM_DOCK");
    refit.m_customData = thing("PM_DOCK");
    refit.m_customData3 = UI::FinalBuildMenu::BIS_Refit;
    Question question;
    s_question = &question;
    UI::FinalBuildMenu::s_showYesNoDialog = &Ask;
    UI::FinalBuildMenu::OnShipListItemClicked(&refit, 0, 0, 0);
    // Ask fills this in whenever it is called, so null proves that the dialog was never requested
    // at all, not merely left unanswered.
    EXPECT_EQ(question.yes, nullptr) << "no question";
    EXPECT_TRUE(kit->Sent().empty()) << "no order";
    UI::FinalBuildMenu::s_showYesNoDialog = nullptr;
    s_question = nullptr;
}

// The refit's question comes from the interface strings: one that does not fit the name of the
// subsystem replaced is traced with the strings' file and its name and asked as it stands.
TEST_F(ProductionScreens, ARefitQuestionThatDoesNotFitTheNameIsTracedAndAskedAsItStands)
{
    ASSERT_TRUE(kit->queue->instantlyBuildSubSystem(thing("PM_BAY")));
    const QvTest::WrittenFormat cases[] = {{"Replace the %s with %s?", L"Replace the %S with %S?"},
                                           {"Replace subsystem %d?", L"Replace subsystem %d?"},
                                           {"%nReplace the %s?", L"%nReplace the %S?"},
                                           {"Replace the %*s?", L"Replace the %*s?"}};
    // Each round has its own string table, manager, menu and dialog; the world and its mounted bay
    // stay the same throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        UI::NewUIScreenManager::Destroy();
        Write("UI/NewUI/UIStringTable.lua",
              std::string("StringTable = { { name = \"RefitSubsystem\", string = \"") + c.written + "\" } }");
        UI::NewUIScreenManager::Create();
        // The old manager is gone, so the fixture's pointer has to follow the new one before it is
        // used again.
        m = UI::NewUIScreenManager::i();
        UI::FinalBuildMenu menu("NewBuildMenu");
        menu.SetBuildShip(kit->builder->getEntID(), false);
        UI::InterfaceElement refit(nullptr, "btnItemPM_DOCK");
        refit.m_customData = thing("PM_DOCK");
        refit.m_customData3 = UI::FinalBuildMenu::BIS_Refit;
        Question question;
        UI::NewUIScreen dialog("YesNoDialog");
        question.screen = &dialog;
        s_question = &question;
        UI::FinalBuildMenu::s_showYesNoDialog = &Ask;
        g_warnings.clear();
        UI::FinalBuildMenu::OnShipListItemClicked(&refit, 0, 0, 0);
        // The written form has %s and the held form %S, so the comparison is with the latter: the
        // text after reading, but with no name put in.
        EXPECT_EQ(question.text, c.held);
        EXPECT_TRUE(TracedUnfit("UIStringTable.lua", "RefitSubsystem", c.held, 1)) << g_warnings;
        EXPECT_NE(question.yes, nullptr) << "the question is still asked";
        UI::FinalBuildMenu::s_showYesNoDialog = nullptr;
        s_question = nullptr;
    }
}

TEST_F(ProductionQueues, QueueRowsJoinConsecutiveJobsOfOneItem)
{
    // Each expected row is a letter and the number of jobs joined in it. In AABA the last A stands
    // behind another item and gets a row of its own, while in ASA the subsystem job lies outside
    // the ship kind and does not split the run.
    struct Case {
        const char* what;
        std::string jobs;
        int32_t kind;
        std::vector<std::pair<char, size_t>> rows;
    } cases[] = {
        {"A A B A: three rows", "AABA", 0, {{'A', 2}, {'B', 1}, {'A', 1}}},
        {"A S A: one ship row of two", "ASA", 0, {{'A', 2}}},
        {"A S A: the subsystem row", "ASA", 1, {{'S', 1}}},
        {"no job of the kind", "AB", 1, {}},
    };
    for (const Case& c : cases) {
        for (const UIBuildJob* job : std::vector<const UIBuildJob*>(queue->getUIJobs().begin(), queue->getUIJobs().end()))
            queue->cancelBuildJob(job->m_id, false);
        const std::vector<uint32_t> ids = Queue(c.jobs);
        const std::vector<UI::FinalBuildMenu::QueueRow> rows = UI::FinalBuildMenu::GroupQueueJobs(*queue, c.kind);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        // Walks forward through the queued ids and is not reset between rows. For ASA it stops at
        // index 0, then passes the subsystem job to reach 2. A job out of order would never be met
        // again, and the index would run off the end.
        size_t next = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            const char* name = c.rows[r].first == 'A' ? "PM_A" : c.rows[r].first == 'B' ? "PM_B" : "PM_BAY";
            EXPECT_EQ(rows[r].typeId, thing(name)) << c.what << " row " << r;
            EXPECT_EQ(rows[r].jobIds.size(), c.rows[r].second) << c.what << " row " << r;
            for (uint32_t id : rows[r].jobIds) {
                while (next < c.jobs.size() && ids[next] != id)
                    ++next;
                EXPECT_LT(next, c.jobs.size()) << c.what << ": the row's jobs in queue order";
            }
        }
    }
}

TEST_F(ProductionQueues, UnitCapAndHardpointCounters)
{
    UI::FinalBuildMenu menu("NewBuildMenu");
    // Three values in this order: the colour as six hexadecimal digits, the units used and the
    // supply. The colour leaves out the alpha part, so 10 80 C0 FF prints as 1080c0.
    menu.m_fstringUnitCaps = L"%06x %d/%d";
    menu.m_fstringHardpoints = L"%d of %d";
    menu.m_unitCapsReachedTextColor = Color_4b{0xFF, 0x20, 0x10, 0xFF};
    const Color_4b own{0x10, 0x80, 0xC0, 0xFF};
    // The warning colour appears as soon as used is equal to supply, not only above it, so 0 of 0
    // counts as reached while 9 of 10 keeps the menu's own colour.
    struct Case {
        uint32_t used, supply;
        const wchar_t* text;
    } cases[] = {{10, 10, L"ff2010 10/10"}, {9, 10, L"1080c0 9/10"}, {11, 10, L"ff2010 11/10"}, {0, 0, L"ff2010 0/0"}};
    for (const Case& c : cases)
        EXPECT_EQ(menu.UnitCapsText(own, c.used, c.supply), c.text) << c.used << "/" << c.supply;

    // The expected numbers fit this reading: shown is total less restricted, not below 0, and used
    // is total less free, but no more than shown. For 3, 1, 2 that is shown 3 - 2 = 1, and used is
    // 2, held to 1. For 2, 0, 3 both end at 0.
    struct Module {
        uint32_t total, free;
        int32_t restricted;
        uint32_t used, shown;
    } modules[] = {{4, 3, 1, 1, 3}, {4, 4, 0, 0, 4}, {2, 0, 3, 0, 0}, {3, 1, 2, 1, 1}};
    for (const Module& m : modules) {
        // The starting value 99 occurs in no expected result, so a count the function fails to
        // write is noticed.
        uint32_t used = 99, shown = 99;
        UI::FinalBuildMenu::ModuleCounts(m.total, m.free, m.restricted, used, shown);
        EXPECT_EQ(used, m.used) << m.total << " " << m.free << " " << m.restricted;
        EXPECT_EQ(shown, m.shown) << m.total << " " << m.free << " " << m.restricted;
    }
    EXPECT_EQ(menu.HardpointText(1, 3), L"1 of 3");
}

// The build menu's counters take their formats from its screen file: a format that asks for more
// than its numbers, for a text or writes through '%n' is named and shown as it stands.
TEST_F(ProductionQueues, CounterFormatsThatDoNotFitTheirNumbersAreNamedAndShownAsTheyStand)
{
    UI::FinalBuildMenu menu("NewBuildMenu");
    const Color_4b own{0x10, 0x80, 0xC0, 0xFF};
    const wchar_t* const bad[] = {L"%06x %d/%d %d", L"%ls/%d", L"%n%d", L"%*d"};
    g_warnings.clear();
    // This fixture collects no output by itself, so the test adds the handler for its own stretch
    // and removes it before the checks.
    dbOutputHandlerAdd(&Collect);
    for (const wchar_t* format : bad) {
        menu.m_fstringUnitCaps = format;
        menu.m_fstringHardpoints = format;
        // The expected text is cut at 63 characters; the formats used here are shorter, so in
        // effect they appear whole.
        EXPECT_EQ(menu.UnitCapsText(own, 9, 10), std::wstring(format).substr(0, 63));
        EXPECT_EQ(menu.HardpointText(1, 3), format);
    }
    dbOutputHandlerRmv(&Collect);
    EXPECT_NE(g_warnings.find("fstringUnitCaps: the text '%06x %d/%d %d' does not fit its 3 value(s)"), std::string::npos)
        << g_warnings;
    EXPECT_NE(g_warnings.find("fstringHardpoints: the text '%n%d' does not fit its 2 value(s)"), std::string::npos)
        << g_warnings;
}

// ---- the information popups ----

TEST_F(ProductionScreens, TheBuildPopupShowsTheRowsNameAndDescriptionBesideIt)
{
    auto* popup = dynamic_cast<UI::BuildInfoPopup*>(LoadRepositoryScreen("BuildInfo.lua", "BuildInfo", "BuildInfo"));
    ASSERT_NE(popup, nullptr) << "the factory makes the class";
    EXPECT_EQ(UI::BuildInfoPopup::ms_screen, popup);
    // Three things are needed before the popup opens: a build menu, a builder chosen in it and
    // build data for the type. They are added one after the other, each call checking that what is
    // there so far is not enough.
    UI::BuildInfoPopup::Popup(300, 200, 0, thing("PM_A"));
    m->Flush();
    EXPECT_FALSE(popup->IsActive()) << "no build menu: nothing";
    UI::FinalBuildMenu menu("NewBuildMenu");
    UI::BuildInfoPopup::Popup(300, 200, 0, thing("PM_A"));
    m->Flush();
    EXPECT_FALSE(popup->IsActive()) << "no builder: nothing";
    menu.SetBuildShip(kit->builder->getEntID(), false);

    UI::BuildInfoPopup::Popup(300, 200, 0, thing("PM_A"));
    // Showing and hiding take effect only when the manager is flushed, so the state is looked at
    // after the flush and not straight after the call.
    m->Flush();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->m_name->Text().GetText(), L"Name A");
    EXPECT_EQ(popup->m_description->Text().GetText(), L"About Name A");
    // The position is exactly the point passed in, and the pivot says which spot of the popup lies
    // there: 1 across and 0.5 down, so the popup is placed by its far side at half height.
    const UI::UILayout& layout = popup->Root()->Layout();
    EXPECT_EQ(layout.pivot[0], 1.0f);
    EXPECT_EQ(layout.pivot[1], 0.5f);
    EXPECT_EQ(layout.position.x, 300.0f);
    EXPECT_EQ(layout.position.y, 200.0f);

    g_warnings.clear();
    // The type is looked up before the popup is touched. An unknown one leaves the old name in
    // place instead of showing half-changed contents.
    UI::BuildInfoPopup::Popup(10, 20, 0, thing("PM_NOTHING"));
    EXPECT_NE(g_warnings.find("BuildInfoPopup could not find build data for type id"), std::string::npos) << g_warnings;
    EXPECT_EQ(popup->m_name->Text().GetText(), L"Name A") << "an unknown type changes nothing";
    UI::BuildInfoPopup::Hide();
    m->Flush();
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(ProductionScreens, TheResearchPopupReplacesItsTextsAndMovesWithThePointer)
{
    auto* popup = dynamic_cast<UI::ResearchInfoPopup*>(LoadRepositoryScreen("ResearchInfo.lua", "ResearchInfo", "ResearchInfo"));
    ASSERT_NE(popup, nullptr) << "the factory makes the class";
    // The research is given to the current player and not simply to player 0, because that is the
    // player whose research the popup looks into.
    Player* current = universe->getCurrentPlayer();
    ASSERT_NE(current, nullptr);
    ProductionTestKit::costlyStudy(current, "PmEngines");
    ProductionTestKit::costlyStudy(current, "PmArmour");
    const std::pair<const char*, const wchar_t*> texts[] = {{"PmEngines", L"Engines"}, {"PmArmour", L"Armour"}};
    for (const auto& [name, text] : texts) {
        ResearchData* research = current->m_ResearchManager.GetResearchData(study(name));
        ASSERT_NE(research, nullptr) << name;
        research->m_DisplayedName = text;
        research->m_Description = std::wstring(L"More ") + text;
    }
    UI::ResearchInfoPopup::Popup(400, 100, 0, study("PmEngines"));
    m->Flush();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->m_name->Text().GetText(), L"Engines");
    EXPECT_EQ(popup->m_description->Text().GetText(), L"More Engines");
    // Called while the popup is already open, with no hiding in between: both texts and the
    // position have to be replaced, none kept from the first.
    UI::ResearchInfoPopup::Popup(400, 160, 0, study("PmArmour"));
    m->Flush();
    EXPECT_EQ(popup->m_name->Text().GetText(), L"Armour");
    EXPECT_EQ(popup->m_description->Text().GetText(), L"More Armour");
    EXPECT_EQ(popup->Root()->Layout().position.y, 160.0f) << "it moves to the new button";
    EXPECT_EQ(popup->Root()->Layout().pivot[0], 1.0f);

    g_warnings.clear();
    UI::ResearchInfoPopup::Popup(0, 0, 0, 12345u);
    EXPECT_NE(g_warnings.find("ResearchInfoPopup could not find research data for id 12345"), std::string::npos) << g_warnings;
    EXPECT_EQ(popup->m_name->Text().GetText(), L"Armour");
    UI::ResearchInfoPopup::Hide();
    m->Flush();
    EXPECT_FALSE(popup->IsActive());
}

// ---- what the research menu lists ----

TEST_F(ProductionQueues, CheapDoneAndLaterLevelsOfAResearchChainAreNotShown)
{
    // Seven items, six of them for target 7. Hull1 to Hull3 form one chain with equal priority;
    // "Free" and "Zero" test the cost limit, and "Other" belongs to target 8 and must not turn up
    // in the lists asked for 7.
    struct Item {
        const char* name;
        int32_t cost, priority, key;
        bool done;
    } items[] = {
        {"Hull1", 500, 10, 7, true},  {"Hull2", 600, 10, 7, false}, {"Hull3", 700, 10, 7, false},
        {"Free", 1, 5, 7, false},     {"Zero", 0, 4, 7, false},     {"Engine", 300, 2, 7, false},
        {"Other", 300, 1, 8, false},
    };
    // The vector owns the items, while the list holds plain pointers to them in the same order, so
    // an index into the table above also finds the item here. The vector has to outlive the use of
    // the list.
    std::vector<std::unique_ptr<ResearchData>> owned;
    std::list<ResearchData*> list;
    for (const Item& item : items) {
        auto research = std::make_unique<ResearchData>();
        research->m_Name = item.name;
        research->m_nCost = item.cost;
        research->m_nDisplayPriority = item.priority;
        research->m_targetId = item.key;
        research->m_State = item.done ? ResearchData::Done : ResearchData::Idle;
        research->m_pPlayer = universe->getPlayer(0);
        research->SetDependencies("", "", "");
        list.push_back(research.get());
        owned.push_back(std::move(research));
    }
    struct Case {
        const char* what;
        size_t index;
        bool offered;
    } cases[] = {{"done", 0, false}, {"next level", 1, true}, {"cost 1", 3, false}, {"cost 0", 4, false}, {"cost 2 and up", 5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(UI::ResearchOffered(*owned[c.index]), c.offered) << c.what;
    // Hull3 passes all the other conditions, so each change here tests one of them alone. It is
    // undone straight away, since the same item is needed for the lists below.
    owned[2]->m_isRestricted = true;
    EXPECT_FALSE(UI::ResearchOffered(*owned[2])) << "restricted";
    owned[2]->m_isRestricted = false;
    owned[2]->m_pPlayer = nullptr;
    EXPECT_FALSE(UI::ResearchOffered(*owned[2])) << "dependencies not met";
    owned[2]->m_pPlayer = universe->getPlayer(0);

    // The count covers everything offered for the target, here 3; the list drops Hull3 because
    // Hull2 of its chain is not done yet. Lower priority numbers come first, so Engine with 2
    // stands before Hull2 with 10.
    uint32_t found = 0;
    std::vector<const ResearchData*> shown = UI::ShownUpgrades(list, 7, &found);
    EXPECT_EQ(found, 3u) << "Hull2, Hull3, Engine";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->m_Name, "Engine") << "ordered by display priority";
    EXPECT_EQ(shown[1]->m_Name, "Hull2") << "of a chain only the first level not done";
    owned[1]->m_State = ResearchData::Done;
    shown = UI::ShownUpgrades(list, 7, &found);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->m_Name, "Hull3") << "once done, the next level";
    // For a target without research the count has to be written as 0 and not keep the number of
    // the call before.
    EXPECT_TRUE(UI::ShownUpgrades(list, 9, &found).empty());
    EXPECT_EQ(found, 0u);
}

// ---- the launch menu ----

// A carrier of player 0 holding ten slots and `fighters` squadrons of half a slot each docked in it:
// the first `batched` of one build batch of six.
struct Docked {
    Ship* carrier = nullptr;
    std::vector<Squadron*> squadrons;
};
// Tests call this twice to get two carriers. The ship types are found again by name, so the second
// call must not hang a second hold on the carrier's type.
Docked DockFighters(int fighters, int batched)
{
    ShipStatic* carrierType = SquadronKit::AbleType("PM_CARRIER");
    if (carrierType->getShipHoldStatic() == nullptr) {
        auto* hold = new ShipHoldStatic();
        hold->m_parkingCapacity = 10.0f;
        carrierType->setShipHoldStatic(hold);
    }
    SquadronKit::AbleType("PM_FIGHTER")->holdSlots = 0.5f;
    Docked made;
    made.carrier = SimKit::spawnSquadronShip("PM_CARRIER", 0, vector3(0, 0, 0));
    ShipBatch* batch = nullptr;
    for (int i = 0; i < fighters; ++i) {
        Squadron* squadron = SimKit::spawnSquadronShip("PM_FIGHTER", 0, vector3(50.0f * static_cast<float>(i), 0, 400))->getSquadron();
        if (i < batched) {
            // The first fighter founds the batch with its lead ship and is then assigned with the
            // flag off; the others join with it on. The batch's size is 6 however many fighters
            // are docked, which is where readings like 5 of 6 come from.
            const bool first = batch == nullptr;
            if (first) {
                batch = ShipBatch::createBatch(6, squadron->getLeadShip());
                batch->m_token = 7;  // the token a build hands its batch
            }
            squadron->assignBatch(batch, !first);
        }
        // Docked as a finished dock leaves it: its dock command docked, the squadron in the hold.
        squadron->instantDockWith(made.carrier->getEntID(), true, false, false, true);
        // Docking and being in the hold are two separate records. Both are needed, in this order,
        // for the squadron to count as inside.
        made.carrier->getShipHold()->addToHold(squadron);
        made.squadrons.push_back(squadron);
    }
    return made;
}

TEST_F(ProductionQueues, DockedBatchesShareARowAndTheSlotsCountEveryone)
{
    // Six docked, the first five of one batch: one row for the batch and one for the lone sixth.
    // All together take 6 x 0.5 = 3 slots.
    const Docked docked = DockFighters(6, 5);
    struct Case {
        const char* what;
        size_t maxRows;
        size_t rows;
    } cases[] = {{"every row", 99, 2}, {"no row past the last prepared one", 1, 1}};
    for (const Case& c : cases) {
        // Starts at a value no hold can have, so the check below proves that it was written. With
        // room for one row the total still has to be 3, since the loop must not stop counting when
        // the rows run out.
        float slots = -1.0f;
        const std::vector<UI::NewLaunchMenu::DockedRow> rows = UI::NewLaunchMenu::DockedRows(docked.squadrons, true, c.maxRows, slots);
        EXPECT_EQ(slots, 3.0f) << c.what << ": six squadrons of half a slot, shown or not";
        ASSERT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(rows[0].squadronId, docked.squadrons[0]->m_id) << c.what;
        EXPECT_EQ(rows[0].batchToken, docked.squadrons[0]->m_batchToken) << c.what;
        EXPECT_NE(rows[0].batchToken, -1) << c.what;
        EXPECT_TRUE(rows[0].countShown) << c.what;
        EXPECT_EQ(rows[0].count, 5u) << c.what << ": five of the batch docked";
        EXPECT_EQ(rows[0].total, 6u) << c.what << ": against the batch's size";
        EXPECT_EQ(rows[0].group, nullptr) << c.what;
        EXPECT_FALSE(rows[0].formationIcon) << c.what;
        if (c.rows > 1) {
            EXPECT_EQ(rows[1].squadronId, docked.squadrons[5]->m_id) << c.what;
            EXPECT_EQ(rows[1].batchToken, 0) << c.what << ": no batch";
            EXPECT_FALSE(rows[1].countShown) << c.what << ": a lone squadron has no count";
        }
    }
}

TEST_F(ProductionScreens, TheLaunchMenuListsTheHoldAndLaunchesAWholeBatchRow)
{
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    ASSERT_NE(menu, nullptr) << "the factory makes the class";
    EXPECT_TRUE(menu->m_complete) << g_warnings;
    // The rows are prepared once and then only shown or hidden, so the number of items says
    // nothing about the hold. Tests have to ask each row whether it is visible.
    EXPECT_EQ(menu->m_dockedShipList->Items().size(), 100u) << "the template and 99 copies";
    const Docked docked = DockFighters(5, 5);
    menu->SetLaunchShip(docked.carrier->getEntID());
    ASSERT_EQ(menu->GetLaunchShip(), docked.carrier);
    menu->FillDockedShipList();
    const std::vector<UI::ListBoxItem*>& rows = menu->m_dockedShipList->Items();
    EXPECT_TRUE(rows[0]->GetVisible());
    EXPECT_FALSE(rows[1]->GetVisible()) << "five of one batch: one row";
    auto* count = dynamic_cast<UI::NewTextLabel*>(rows[0]->FindNamedElement("shipCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Text().GetText(), L"5/6");
    auto* slots = dynamic_cast<UI::NewTextLabel*>(menu->m_dockedCountLabel);
    ASSERT_NE(slots, nullptr);
    // Five fighters of half a slot are 2.5, and the format takes whole numbers, so the figure is
    // rounded up here. The batch row's 5/6 uses the same format with other values.
    EXPECT_EQ(slots->Text().GetText(), L"3/10") << "2.5 slots read 3";

    // One row is chosen, yet the order names five squadrons: the row stands for its batch. The row
    // is hidden at once, without waiting for the order to be carried out.
    rows[0]->SetSelected(true);
    menu->LaunchSelected();
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"launch 5"})) << "the row launches its whole batch";
    EXPECT_FALSE(rows[0]->GetVisible()) << "a launched row goes";
    menu->LaunchSelected();
    EXPECT_TRUE(kit->Sent().empty()) << "nothing chosen: nothing sent";

    // Clicking the stay-docked button while it is chosen switches to automatic launch: one order,
    // and the menu shows the new mode at once.
    ShipHold* hold = docked.carrier->getShipHold();
    // The hold has a flag for the display and the real launch mode. The click flips only the
    // first, so that the menu answers immediately; the mode itself waits for the order, which is
    // merely recorded here.
    const bool before = hold->m_uiStayDocked;
    auto* stay = dynamic_cast<UI::RadioButton*>(menu->m_stayDockedButton);
    ASSERT_NE(stay, nullptr);
    stay->m_clickSignal.Fire(stay);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"toggle launch mode"}));
    EXPECT_NE(hold->m_uiStayDocked, before);
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldLaunch) << "the hold itself changes when the order is carried out";

    // The launch order is not carried out here: the batch is still inside, and "launch all" takes it.
    menu->LaunchAll();
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"launch 5"}));
}

// The launch menu's counts and the build queue's runs take their formats from their screen files:
// one that does not fit its count and total (or name and count) is traced with its file and key
// and shown as it stands.
TEST_F(ProductionScreens, CountFormatsOfTheLaunchMenuAndQueueThatDoNotFitAreTracedAndShownAsTheyStand)
{
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    ASSERT_NE(menu, nullptr);
    const Docked docked = DockFighters(5, 5);
    menu->SetLaunchShip(docked.carrier->getEntID());
    for (const wchar_t* format : kUnfitPairFormats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(format)));
        // Set directly on the loaded menu, which skips the reading step, so the format is already
        // in its held form with %S. One format serves both the rows' counts and the slot total,
        // and both labels have to show it raw.
        menu->m_fstringDockedCount = format;
        g_warnings.clear();
        menu->FillDockedShipList();
        auto* count = dynamic_cast<UI::NewTextLabel*>(menu->m_dockedShipList->Items()[0]->FindNamedElement("shipCount"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->Text().GetText(), format);
        auto* slots = dynamic_cast<UI::NewTextLabel*>(menu->m_dockedCountLabel);
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(slots->Text().GetText(), format);
        EXPECT_TRUE(TracedUnfit("NewLaunchMenu.lua", "fstringDockedCount", format, 2)) << g_warnings;
    }

    UI::BuildQueueMenu* panel = LoadPanel();
    ASSERT_NE(panel, nullptr);
    kit->Queue("AAA");
    // These runs take a name and a count: the first asks for a value too many, the second for a
    // number where the name stands, and the others write through %n or take a width from the
    // values.
    const wchar_t* const runs[] = {L"%S x%d x%d", L"%d x%d", L"%n%S x%d", L"%*S x%d"};
    for (const wchar_t* format : runs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(format)));
        panel->m_buildFormat = format;
        g_warnings.clear();
        panel->Update(16);
        const std::vector<UI::InterfaceElement*> rows = Rows(*panel);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(Text(rows[0], "buildText"), format);
        EXPECT_TRUE(TracedUnfit("BuildQueueMenu.lua", "fstringBuild", format, 2)) << g_warnings;
    }
}

// Rows shown by a fill stand one below the other, however often the hold changes.
TEST_F(ProductionScreens, TheLaunchMenusRowsStandOneBelowTheOther)
{
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    ASSERT_NE(menu, nullptr);
    // Five fighters share the batch's row and three stand alone, so four rows show and the fifth
    // stays hidden.
    const Docked docked = DockFighters(8, 5);
    menu->SetLaunchShip(docked.carrier->getEntID());
    // The second fill reuses rows that are already visible. Placing them below the previous
    // contents, or leaving gaps, would show up only then.
    for (int fill = 0; fill < 2; ++fill) {
        menu->FillDockedShipList();
        const std::vector<UI::ListBoxItem*>& rows = menu->m_dockedShipList->Items();
        ASSERT_GE(rows.size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            ASSERT_EQ(rows[i]->GetVisible(), i < 4) << "fill " << fill << ", row " << i << ": the batch and three lone fighters";
        for (size_t i = 1; i < 4; ++i) {
            const Rect_i above = rows[i - 1]->CalcAbsoluteRectPixels();
            const Rect_i row = rows[i]->CalcAbsoluteRectPixels();
            EXPECT_EQ(row.y, above.y + above.height) << "fill " << fill << ", row " << i;
            EXPECT_EQ(row.x, above.x) << "fill " << fill << ", row " << i;
        }
    }
}

// The carrier follows the selection while the player has not chosen one in the menu: one selected
// carrier is shown, another single one switches, two selected ships change nothing.
TEST_F(ProductionScreens, TheLaunchMenuFollowsASingleSelectedCarrier)
{
    // A fresh interface for player 0, made before the menu is loaded so that the menu finds a
    // selection to follow.
    MainUI::release();
    MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    ASSERT_NE(menu, nullptr);
    const Docked first = DockFighters(1, 1);
    const Docked second = DockFighters(1, 1);
    Selector& selector = MainUI::i()->selector();

    selector.addToSelected(first.carrier);
    menu->Update(16);
    EXPECT_EQ(menu->GetLaunchShip(), first.carrier) << "the one selected carrier";
    selector.clearSelected();
    // Exactly one carrier is selected again after the clearing, so the update switches. The case
    // further down keeps this one selected, adds the first, and must not switch back.
    selector.addToSelected(second.carrier);
    menu->Update(16);
    EXPECT_EQ(menu->GetLaunchShip(), second.carrier) << "another single carrier switches";
    selector.addToSelected(first.carrier);
    menu->Update(16);
    EXPECT_EQ(menu->GetLaunchShip(), second.carrier) << "two ships change nothing";
    EXPECT_EQ(menu->m_launchShipList->ListBox()->GetItemCount(), 2) << "both carriers in the drop-down";
    // The selection is emptied before the interface is released, so that it holds no ships of a
    // world that is about to go.
    selector.clearSelected();
    MainUI::release();
}

// The carriers' drop-down takes only ships that can launch, in the selection's order; the next and
// previous buttons step through it, wrapping at both ends.
TEST_F(ProductionScreens, TheCarriersListTakesLaunchableShipsAndItsButtonsWrap)
{
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    ASSERT_NE(menu, nullptr);
    const Docked first = DockFighters(1, 1);
    const Docked second = DockFighters(1, 1);
    Selection ships;
    // A fighter and the yard are mixed in at places 0 and 2. What remains must be the second
    // carrier before the first, which also shows that the order is that of the selection and not
    // of creation.
    for (Ent* ship : {static_cast<Ent*>(first.squadrons[0]->getLeadShip()), static_cast<Ent*>(second.carrier),
                      static_cast<Ent*>(kit->builder), static_cast<Ent*>(first.carrier)})
        ships.push_back(ship);
    // The list may already hold carriers the menu found by itself; emptied, it contains only what
    // the call below adds.
    menu->m_launchShipList->EmptyListBox();
    UI::AddShipsToLaunchShipList(menu->m_launchShipList, menu->m_launchShipItem, ships);
    UI::NewListBox* box = menu->m_launchShipList->ListBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetItemCount(), 2) << "a fighter and a yard without a hold cannot launch";
    EXPECT_EQ(box->GetListBoxItem(0)->m_customData, second.carrier->getEntID().getID()) << "in the selection's order";
    EXPECT_EQ(box->GetListBoxItem(1)->m_customData, first.carrier->getEntID().getID());
    EXPECT_EQ(box->GetListBoxItem(0)->GetName(), "launchShipItem");

    UI::InterfaceElement* next = menu->FindNamedElement("btnNext");
    UI::InterfaceElement* previous = menu->FindNamedElement("btnPrev");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    // Starting at 0 of two entries, previous has to wrap to 1 and then step to 0; next steps to 1
    // and then wraps to 0. Each step continues from the selection the one before left.
    menu->m_launchShipList->SelectItem(0);
    struct Step {
        UI::InterfaceElement* button;
        int selected;
    } steps[] = {{previous, 1}, {previous, 0}, {next, 1}, {next, 0}};
    for (const Step& step : steps) {
        dynamic_cast<UI::NewButton*>(step.button)->m_clickSignal.Fire(step.button);
        EXPECT_EQ(box->GetSelectedIndex(), step.selected) << step.button->GetName();
    }
}

TEST_F(ProductionScreens, InPlaybackTheLaunchButtonsAreDisabledAndALaunchFileLackingElementsIsNamed)
{
    // Playback has to be on while the screen loads, as that is when the buttons are disabled. It
    // goes off right afterwards, so that the second half of the test can send orders.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    auto* menu = dynamic_cast<UI::NewLaunchMenu*>(LoadRepositoryScreen("NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu"));
    Recorder::i()->setMode(Recorder::Mode_Off);
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"stayDockedButton", "autoLaunchButton", "launchAllButton", "launchButton"})
        EXPECT_FALSE(menu->FindNamedElement(name)->GetEnabled()) << name;
    // Stepping through the carriers changes only what is shown and sends nothing, so it stays
    // possible during playback.
    EXPECT_TRUE(menu->FindNamedElement("btnNext")->GetEnabled());

    g_warnings.clear();
    Write("UI/NewUI/ThinLaunch.lua", R"(ThinLaunch = {
        [1] = { type = "Frame", name = "root", width = 100, height = 100,
                [1] = { type = "Button", name = "launchAllButton", width = 10, height = 10 } } })");
    auto* thin = dynamic_cast<UI::NewLaunchMenu*>(Load("ThinLaunch.lua", "ThinLaunch", "NewLaunchMenu"));
    ASSERT_NE(thin, nullptr);
    EXPECT_FALSE(thin->m_complete);
    for (const char* name : {"launchShipList", "dockedShipList", "dockedShipItem", "dockedCountLabel"})
        EXPECT_NE(g_warnings.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n" << g_warnings;
    EXPECT_NE(g_warnings.find("ThinLaunch.lua"), std::string::npos);
    const Docked docked = DockFighters(2, 2);
    // With hardly any of its elements, each of these calls has to return quietly. Only launching
    // everything works, because it takes the squadrons from the hold and not from rows; the single
    // recorded order shows that the call before it sent nothing.
    thin->SetLaunchShip(docked.carrier->getEntID());
    thin->Update(16);
    thin->FillDockedShipList();
    thin->LaunchSelected();
    thin->LaunchAll();
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"launch 2"})) << "launching everything needs no rows";
}

// ---- the build menu's screen ----

// The yard's items filed under facilities: A and B (one display priority) under the frigates, the
// bay and the dock under utility; the yard builds both facilities but not the fighters'. The
// frigates' facility counts its units in the unit-cap family of its name.
struct Facilities {
    int32_t frigate = -1, utility = -1, fighter = -1;
};

// Works on the shared family lists, which can already hold these names from an earlier test, so
// each family is added only if it does not exist. The order number is set in any case: utility 1,
// frigates 2, fighters 3.
Facilities FileUnderFacilities(ProductionWorld& kit)
{
    FamilyListMgr* families = FamilyListMgr::instance();
    const std::pair<const char*, int32_t> orders[] = {{"Frigate", 2}, {"Utility", 1}, {"Fighter", 3}};
    for (const auto& [name, order] : orders) {
        if (!families->displayFamily.DoesExist(name, false))
            families->displayFamily.AddFamily(name);
        const_cast<Family*>(families->displayFamily.GetFamily(name))->numParam = order;
    }
    if (!families->unitcapsFamily.DoesExist("Frigate", false))
        families->unitcapsFamily.AddFamily("Frigate");
    Facilities f;
    // The indices are asked for only after all families have been added. Which of them is smaller
    // depends on what the shared lists held before, so tests compare the indices and never assume
    // values.
    f.frigate = families->displayFamily.GetFamilyIndex("Frigate", false, true);
    f.utility = families->displayFamily.GetFamilyIndex("Utility", false, true);
    f.fighter = families->displayFamily.GetFamilyIndex("Fighter", false, true);
    auto* yard = const_cast<ShipStatic*>(kit.builder->getShipStatic());
    yard->buildData->m_displayFamilies = {f.frigate, f.utility};
    // A builder is of its player's race.
    yard->raceHash = static_cast<int32_t>(Race::GetRaceHash(static_cast<int>(universe->getPlayer(0)->m_raceID)));
    Player* owner = universe->getPlayer(0);
    // Equal priorities matter for A and B: the list of a single facility shows only one of them,
    // while the view of all facilities shows both. The bay and the dock have 1 and 2, and both are
    // listed in that order.
    const std::tuple<const char*, int32_t, int32_t> filed[] = {
        {"PM_A", f.frigate, 5}, {"PM_B", f.frigate, 5}, {"PM_BAY", f.utility, 1}, {"PM_DOCK", f.utility, 2}};
    for (const auto& [name, family, priority] : filed) {
        BuildData* data = owner->m_BuildManager.GetBuildData(thing(name));
        data->m_displayFamilyIndex = family;
        data->m_nDisplayPriority = priority;
    }
    // The yard's facilities and its race have just changed, so the queue has to work out again
    // what can be built.
    kit.queue->UpdateWhatJobsCanBeDone();
    return f;
}

// A row as "name:state".
std::string RowText(UI::ListBoxItem* row)
{
    // Joins the visible name with the number of the row's state, for example "Name BAY:3", so that
    // one comparison covers order, names and states. The character by character conversion is
    // enough for the plain letters of the test names.
    auto* name = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("lblShipName"));
    std::string text;
    for (wchar_t c : name != nullptr ? name->Text().GetText() : std::wstring(L"?"))
        text += static_cast<char>(c);
    return text + ":" + std::to_string(row->m_customData3);
}

std::vector<std::string> RowTexts(const UI::FinalBuildMenu& menu)
{
    std::vector<std::string> rows;
    for (UI::ListBoxItem* row : menu.ShownRows())
        rows.push_back(RowText(row));
    return rows;
}

std::vector<std::string> ButtonNames(const UI::FinalBuildMenu& menu)
{
    std::vector<std::string> names;
    for (UI::NewButton* button : menu.ShownFacilityButtons())
        names.push_back(button->GetName());
    return names;
}

class BuildMenuScreen : public ProductionScreens {
protected:
    void SetUp() override
    {
        ProductionScreens::SetUp();
        // The families have to be filed before the screen is loaded, because the menu makes its
        // facility buttons from them while loading.
        facilities = FileUnderFacilities(*kit);
        menu = dynamic_cast<UI::FinalBuildMenu*>(LoadRepositoryScreen("NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu"));
        ASSERT_NE(menu, nullptr) << "the factory makes the class";
    }
    Facilities facilities;
    UI::FinalBuildMenu* menu = nullptr;
};

TEST_F(BuildMenuScreen, TheBuilderTheFacilitiesAndTheRowsOfTheChosenFacility)
{
    EXPECT_TRUE(menu->IsComplete()) << g_warnings;
    EXPECT_EQ(UI::FinalBuildMenu::ms_buildMenu, menu);
    EXPECT_FALSE(menu->BuildsSubsystems()) << "a race without the property builds no subsystems apart";
    EXPECT_EQ(menu->SubsystemQueue(), nullptr);
    EXPECT_EQ(ButtonNames(*menu), (std::vector<std::string>{"Utility", "Frigate", "Fighter"})) << "by the families' order";

    menu->Update(16);
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder) << "the only ship that builds";
    // Validated against the builder, the buttons it can use follow their families' places in the list.
    const std::vector<std::string> usable = facilities.frigate < facilities.utility ? std::vector<std::string>{"Frigate", "Utility"}
                                                                                      : std::vector<std::string>{"Utility", "Frigate"};
    EXPECT_EQ(ButtonNames(*menu), usable) << "no button for what the yard cannot build";
    EXPECT_EQ(menu->CurrentFacility(), static_cast<uint32_t>(facilities.frigate)) << "the facility chosen at first is kept";
    // The ids come from the names, and which of the two is higher is not obvious, so the test
    // works it out instead of fixing one name.
    const bool bHigher = thing("PM_B") > thing("PM_A");
    const std::string frigateRow = bHigher ? "Name B:0" : "Name A:0";
    EXPECT_EQ(RowTexts(*menu), (std::vector<std::string>{frigateRow})) << "of one display priority the higher type id";

    menu->SelectFacility(static_cast<uint32_t>(facilities.utility));
    EXPECT_EQ(RowTexts(*menu), (std::vector<std::string>{"Name BAY:0", "Name DOCK:0"})) << "by display priority";
    auto* current = dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("lblCurrentFacility"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Text().GetText(), L"Utility") << "the facility's help tip names it";

    // The bay mounted: its row says so and stays clickable; the dock may now only replace it.
    ASSERT_TRUE(kit->queue->instantlyBuildSubSystem(thing("PM_BAY")));
    // The mounted bay changes what the queue offers, and the menu fills its rows from that. So the
    // refresh comes first and the refill second.
    kit->queue->UpdateWhatJobsCanBeDone();
    menu->FillBuildList(facilities.utility);
    const std::vector<UI::ListBoxItem*> rows = menu->ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(RowText(rows[0]), "Name BAY:3");
    EXPECT_TRUE(rows[0]->FindNamedElement("lblAlreadyBuilt")->m_visible);
    EXPECT_TRUE(rows[0]->FindNamedElement("m_btnItemButton")->GetEnabled());
    // Whether the dock still counts as buildable is decided by the queue, so the expected state
    // follows its answer: 0 if it can be built as usual, 4 if it can only replace the bay.
    const bool dockBuildable = kit->queue->getBuildableItemByName(thing("PM_DOCK")) != nullptr;
    EXPECT_EQ(RowText(rows[1]), dockBuildable ? "Name DOCK:0" : "Name DOCK:4");

    // A ship type whose unit cap is reached (a supply family of no supply): state 1.
    auto* typeA = const_cast<ShipStatic*>(static_cast<const ShipStatic*>(
        universe->getPlayer(0)->m_BuildManager.GetBuildData(thing(bHigher ? "PM_B" : "PM_A"))->m_static));
    // The type now needs supply from family 0, which has none, so its cap is reached at once. It
    // has to be the type whose row is shown, the one with the higher id. The need is taken away
    // again below, because type records outlast the menu.
    typeA->supplyCount = 1;
    typeA->supplyFamilies[0] = 0;
    menu->SelectFacility(static_cast<uint32_t>(facilities.frigate));
    ASSERT_EQ(menu->ShownRows().size(), 1u);
    UI::ListBoxItem* capped = menu->ShownRows()[0];
    EXPECT_EQ(capped->m_customData3, UI::FinalBuildMenu::BIS_UnitCapsReached);
    EXPECT_FALSE(capped->FindNamedElement("lblShipPrice")->m_visible) << "price hidden";
    UI::InterfaceElement* button = capped->FindNamedElement("m_btnItemButton");
    // The button stays clickable although the cap is reached; only its second background, its
    // colour and the hidden price tell the state.
    EXPECT_TRUE(button->GetEnabled());
    EXPECT_TRUE(button->m_backgroundGraphic2Visible);
    EXPECT_EQ(button->m_backgroundColor, menu->m_unitCapsReachedColor);
    typeA->supplyCount = 0;

    // Restricted types are never listed.
    ASSERT_TRUE(universe->getPlayer(0)->m_BuildManager.Restrict(thing("PM_DOCK")));
    menu->FillBuildList(facilities.utility);
    EXPECT_EQ(RowTexts(*menu), (std::vector<std::string>{"Name BAY:3"}));
}

// A row's price and refit price and the build popup's name take their formats from the screen
// files: one that does not fit is traced with its file and key and shown as it stands.
TEST_F(BuildMenuScreen, PriceAndPopupFormatsThatDoNotFitAreTracedAndShownAsTheyStand)
{
    auto* popup = dynamic_cast<UI::BuildInfoPopup*>(LoadRepositoryScreen("BuildInfo.lua", "BuildInfo", "BuildInfo"));
    ASSERT_NE(popup, nullptr);
    const auto label = [](UI::InterfaceElement* row, const char* name) {
        auto* text = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement(name));
        return text != nullptr ? text->Text().GetText() : std::wstring(L"(none)");
    };
    const std::string file = RepositoryData("ui/newui/NewBuildMenu.lua");
    for (const auto& c : kUnfitWrittenNumberFormats) {
        SCOPED_TRACE(c.written);
        // The old screen of the same name has to be gone before the new file is loaded, and that
        // happens with the flush. From here until the reload the fixture's menu pointer is not
        // valid.
        m->UnloadScreen("NewBuildMenu");
        m->Flush();
        // Both price formats are replaced in one file, so one load tests the ordinary price and
        // the refit price. A fresh copy of the shipped text is used each round, so no earlier
        // format remains.
        Write("UI/NewUI/NewBuildMenu.lua", WithValue(WithValue(file, "fstringRU", c.written), "fstringSubsytemsReplace", c.written));
        g_warnings.clear();
        menu = dynamic_cast<UI::FinalBuildMenu*>(Load("NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu"));
        ASSERT_NE(menu, nullptr);
        // A newly loaded menu has no builder; the update finds one, and without it the list below
        // would stay empty.
        menu->Update(16);
        menu->FillBuildList(facilities.utility);
        ASSERT_FALSE(menu->ShownRows().empty());
        UI::ListBoxItem* row = menu->ShownRows()[0];
        EXPECT_EQ(label(row, "lblShipPrice"), c.held);
        EXPECT_EQ(label(row, "lblShipPriceReplace"), c.held);
        EXPECT_TRUE(TracedUnfit("NewBuildMenu.lua", "fstringRU", c.held, 1)) << g_warnings;
        EXPECT_TRUE(TracedUnfit("NewBuildMenu.lua", "fstringSubsytemsReplace", c.held, 1)) << g_warnings;
    }
    for (const wchar_t* format : kUnfitTextFormats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(format)));
        popup->m_nameFormat = format;
        g_warnings.clear();
        UI::BuildInfoPopup::Popup(300, 200, 0, thing("PM_A"));
        m->Flush();
        EXPECT_TRUE(popup->IsActive());
        EXPECT_EQ(popup->m_name->Text().GetText(), format);
        EXPECT_EQ(popup->m_description->Text().GetText(), L"About Name A") << "the description is no format";
        EXPECT_TRUE(TracedUnfit("BuildInfo.lua", "lblName", format, 1)) << g_warnings;
    }
}

// Each state's labels, colours and button, on a row made from the demo's template.
TEST_F(BuildMenuScreen, EachRowStateShowsItsLabelColoursAndButton)
{
    // A copy of the row template that belongs to the test and hangs in no list, so no refill can
    // change or remove it between the states.
    std::unique_ptr<UI::InterfaceElement> made(menu->FindNamedElement("m_buildItemToClone")->clone());
    auto* row = dynamic_cast<UI::ListBoxItem*>(made.get());
    ASSERT_NE(row, nullptr);
    // Read from the untouched template, since the copy is recoloured by the states and has to come
    // back to exactly these values.
    const Color_4b templateColour = menu->FindNamedElement("m_buildItemToClone")->m_backgroundColor;
    const Color_4b templateNameColour =
        dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("m_buildItemToClone")->FindNamedElement("lblShipName"))->Text().color;
    EXPECT_EQ(templateNameColour, (Color_4b{230, 230, 240, 255})) << "the template's name colour";
    struct Case {
        UI::FinalBuildMenu::BuildItemState state;
        const char* label;
        bool buttonEnabled, secondBackground, unavailable;
    } cases[] = {
        {UI::FinalBuildMenu::BIS_Buildable, "lblShipPrice", true, false, false},
        {UI::FinalBuildMenu::BIS_UnitCapsReached, nullptr, true, true, false},
        {UI::FinalBuildMenu::BIS_NotAvailable, "lblNotAvailable", false, false, true},
        {UI::FinalBuildMenu::BIS_AlreadyBuilt, "lblAlreadyBuilt", true, false, true},
        {UI::FinalBuildMenu::BIS_Refit, "lblShipPriceReplace", true, false, true},
    };
    // The same row runs through all states in turn, so each has to undo what the one before set:
    // the price of the first must vanish in the second, and the disabled button of the third must
    // work again in the fourth.
    for (const Case& c : cases) {
        menu->SetBuildItemState(row, c.state);
        EXPECT_EQ(row->m_customData3, c.state);
        for (const char* label : {"lblShipPrice", "lblNotAvailable", "lblAlreadyBuilt", "lblShipPriceReplace"})
            EXPECT_EQ(row->FindNamedElement(label)->m_visible, c.label != nullptr && std::string(c.label) == label)
                << "state " << c.state << ", " << label;
        UI::InterfaceElement* button = row->FindNamedElement("m_btnItemButton");
        EXPECT_EQ(button->GetEnabled(), c.buttonEnabled) << "state " << c.state;
        EXPECT_EQ(button->m_backgroundGraphic2Visible, c.secondBackground) << "state " << c.state;
        // Exactly one of the two backgrounds shows: the second when the unit cap is reached, the
        // ordinary one otherwise.
        EXPECT_EQ(button->m_backgroundGraphicVisible, !c.secondBackground) << "state " << c.state;
        EXPECT_EQ(row->m_backgroundColor, c.unavailable ? menu->m_buildItemUnavailableColor : templateColour) << "state " << c.state;
        auto* name = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("lblShipName"));
        const Color_4b nameColour = c.unavailable ? menu->m_shipNameDisabledColor : templateNameColour;
        EXPECT_EQ(name->Text().color, nameColour) << "state " << c.state;
        const Color_4b frameColour = c.state == UI::FinalBuildMenu::BIS_NotAvailable ? menu->m_notYetAvailBorderColor : Color_4b{0, 0, 0, 0};
        EXPECT_EQ(row->FindNamedElement("frameIcon")->m_backgroundGraphicColor, frameColour) << "state " << c.state;
    }
}

TEST_F(BuildMenuScreen, ShowAllListsEachBuildableFacilityOnceByItsOrder)
{
    menu->Update(16);
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder);
    menu->SelectShowAll();
    EXPECT_TRUE(menu->ShowingAll());
    // In this view a row stands for a whole facility and carries its items as buttons inside, so
    // two rows are expected and not four.
    std::vector<UI::ListBoxItem*> headers = menu->ShownRows();
    ASSERT_EQ(headers.size(), 2u) << "the fighters' facility is not built by the yard";
    EXPECT_EQ(headers[0]->m_customData, static_cast<uint64_t>(facilities.utility)) << "utility's order is 1";
    EXPECT_EQ(headers[1]->m_customData, static_cast<uint64_t>(facilities.frigate)) << "the frigates' 2";
    struct Family {
        size_t header;
        std::vector<std::string> buttons;
    } shown[] = {{0, {"btnShowAllItemPM_BAY", "btnShowAllItemPM_DOCK"}}, {1, {"btnShowAllItemPM_A", "btnShowAllItemPM_B"}}};
    for (const Family& f : shown) {
        std::vector<std::string> names;
        for (UI::InterfaceElement* button : headers[f.header]->FindNamedElement("frmSmallShipItems")->GetChildren())
            names.push_back(button->GetName());
        std::vector<std::string> expected = f.buttons;
        // The buttons' order inside a facility is not part of this check, so the names are sorted
        // before the comparison. Both A and B appear here, although they share a priority.
        VRK::StdLib::Sort::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a < b; });
        EXPECT_EQ(names, expected) << "header " << f.header;
    }
    EXPECT_FALSE(menu->FindNamedElement("lblFacilityUnitCaps")->m_visible);

    // Clicking the pressed show-all button leaves it pressed and the view as it is.
    auto* all = dynamic_cast<UI::NewButton*>(menu->FindNamedElement("btnShowAll"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->IsPressed());
    // The button is a toggle, so a second click could release it while the view stays. Choosing
    // the view again has to leave button, flag and rows as they were.
    menu->SelectShowAll();
    EXPECT_TRUE(all->IsPressed());
    EXPECT_TRUE(menu->ShowingAll());
    EXPECT_EQ(menu->ShownRows().size(), 2u);

    // A facility button ends the view and releases the show-all button.
    menu->SelectFacility(static_cast<uint32_t>(facilities.utility));
    EXPECT_FALSE(menu->ShowingAll());
    EXPECT_FALSE(all->IsPressed());
    EXPECT_EQ(RowTexts(*menu), (std::vector<std::string>{"Name BAY:0", "Name DOCK:0"}));
}

TEST_F(BuildMenuScreen, RowsClickedThroughTheRegionTreeSendOrdersAndTheQueueGroupsThem)
{
    menu->Update(16);
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder);
    menu->SelectFacility(static_cast<uint32_t>(facilities.utility));
    std::vector<UI::ListBoxItem*> rows = menu->ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    const std::string bay = std::to_string(thing("PM_BAY"));
    // Goes through the row's own click handling and not straight to the menu's handler, so the
    // connection between the two is tested as well. The point lies just inside the row.
    rows[0]->Click(Vector_2i{1, 1}, UI::MouseButton{1, 0});
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + bay + " x1"})) << "a click on the row";
    EXPECT_TRUE(rows[0]->m_allowDoubleClicks);

    // The hot key takes the row at its place in the list.
    UI::FinalBuildMenu::HotKeySendBuildOrder(1);
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"build " + std::to_string(thing("PM_DOCK")) + " x1"}));
    UI::FinalBuildMenu::HotKeySendBuildOrder(2);
    EXPECT_TRUE(kit->Sent().empty()) << "past the facility's rows";

    // Jobs A A B A: the ship queue's three rows, the first its header.
    kit->Queue("AABA");
    menu->FillQueues();
    UI::CollapsableQueue* ships = menu->ShipQueue();
    ASSERT_NE(ships, nullptr);
    ASSERT_NE(ships->HeaderEntry(), nullptr);
    // The first run of two A is the header and not part of the list, so the list holds the other
    // two rows, B and the last A.
    EXPECT_EQ(ships->HeaderEntry()->m_jobIds.size(), 2u);
    EXPECT_EQ(ships->HeaderEntry()->m_customData, thing("PM_A"));
    ASSERT_EQ(ships->List()->GetItemCount(), 2);
    auto* second = dynamic_cast<UI::QueueListBoxItem*>(ships->List()->GetListBoxItem(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_customData, thing("PM_B"));
    EXPECT_EQ(second->m_ship, kit->builder->getEntID());

    // The pause button of the ship queue and the cancel key.
    ASSERT_NE(ships->PauseButton(), nullptr);
    ships->PauseButton()->m_clickSignal.Fire(ships->PauseButton());
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"pause queue 0"}));
    // Only the kind of order is checked, not the job: the text has to begin with "cancel ".
    // Because the order is not carried out, the queue itself remains as it was.
    UI::FinalBuildMenu::HotKeyCancelBuildShip();
    const std::vector<std::string> cancelled = kit->Sent();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].rfind("cancel ", 0), 0u) << cancelled[0];
    UI::FinalBuildMenu::HotKeyCancelBuildSubSystem();
    EXPECT_TRUE(kit->Sent().empty()) << "no subsystem queue";
}

TEST_F(BuildMenuScreen, TheMenuFollowsASingleSelectedBuilderAndClosesWithoutOne)
{
    MainUI::release();
    MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
    // The screen was loaded before the interface: it observes the selection from now on.
    MainUI::i()->selector().addObserverToSelected(menu);
    Ship* other = SimKit::spawnSquadronShip("PM_YARD", 0, vector3(500, 0, 0));
    // Shown on purpose, since the end of the test checks that the menu closes itself, which a menu
    // that was never open could not prove.
    m->ActivateScreen(menu, UI::ST_Add);
    m->Flush();
    menu->Update(16);
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder) << "the first ship that builds";
    auto* combo = dynamic_cast<UI::NewDropDownListBox*>(menu->FindNamedElement("comboBuildShip"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ListBox()->GetItemCount(), 2) << "both yards in the drop-down";

    Selector& selector = MainUI::i()->selector();
    selector.addToSelected(other);
    menu->Update(16);
    EXPECT_EQ(menu->GetCurrentBuildShipPtr(), other) << "one selected production ship becomes the builder";
    // The yard stays selected while the menu moves on to the other one. The update after it must
    // not jump back to the selection, or the button would be useless.
    menu->NextShip();
    EXPECT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder) << "the next entry, wrapping";
    menu->Update(16);
    EXPECT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder) << "a builder chosen in the menu sticks";
    // Clearing and selecting the same ship again counts as a change, and that is what lets the
    // selection win over the choice made in the menu.
    selector.clearSelected();
    selector.addToSelected(other);
    menu->Update(16);
    EXPECT_EQ(menu->GetCurrentBuildShipPtr(), other) << "until the selection changes";
    selector.clearSelected();

    // No ship left that builds: the menu closes.
    kit->builder->setDead(true);
    other->setDead(true);
    // With both yards dead the update asks for the menu to be closed, and the flush carries it
    // out. The ships are revived before the world is taken down.
    menu->Update(16);
    m->Flush();
    EXPECT_FALSE(menu->IsActive());
    kit->builder->setDead(false);
    other->setDead(false);
    // The menu outlives the interface, so it has to be taken off the selection's observers before
    // the interface is released.
    MainUI::i()->selector().removeObserverFromSelected(menu);
    MainUI::release();
}

// The facility hot keys of the game's script library: a facility the builder builds opens the menu
// on it; one it does not build (or an unknown name) leaves the menu as it was, closed again when the
// key opened it; "All" shows every facility; nothing happens while the in-game menu is up.
TEST_F(BuildMenuScreen, TheFacilityHotKeysOpenTheMenuOnAFacilityTheBuilderBuilds)
{
    LuaGameMiscLib::instance();
    LuaConfig lua("facility keys");
    lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
    ASSERT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMISC));
    // The smallest screen that can carry this name. The hot keys only need to know whether a
    // screen so named is active.
    Write("UI/NewUI/InGameMenu.lua", "InGameMenu = { [1] = { type = \"Frame\", name = \"frmMenu\", width = 10, height = 10 } }");
    UI::NewUIScreen* inGameMenu = Load("InGameMenu.lua", "InGameMenu", "UIScreen");
    ASSERT_NE(inGameMenu, nullptr);
    // A menu never shown yet learns its builder as the key opens it.
    ASSERT_FALSE(menu->IsActive());
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), nullptr);
    EXPECT_TRUE(lua.RunString("SelectBuildFacility('Utility')", false));
    m->Flush();
    EXPECT_TRUE(menu->IsActive()) << "opened on the first key";
    EXPECT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder);
    EXPECT_EQ(menu->CurrentFacility(), static_cast<uint32_t>(facilities.utility));
    const struct {
        const char* what;
        bool openBefore;
        bool inGameMenu;
        const char* line;
        bool openAfter;
        int32_t facility;  // the facility shown after, -1 for all of them
    } rows[] = {
        {"closed, a facility it builds", false, false, "SelectBuildFacility('Utility')", true, facilities.utility},
        {"open, a facility it builds", true, false, "SelectBuildFacility('Frigate')", true, facilities.frigate},
        {"closed, a facility it does not build", false, false, "SelectBuildFacility('Fighter')", false, facilities.frigate},
        {"open, a facility it does not build", true, false, "SelectBuildFacility('Fighter')", true, facilities.frigate},
        {"closed, an unknown facility", false, false, "SelectBuildFacility('Nowhere')", false, facilities.frigate},
        {"closed, every facility", false, false, "SelectBuildFacility('All')", true, -1},
        {"under the in-game menu", false, true, "SelectBuildFacility('Utility')", false, facilities.frigate},
    };
    for (const auto& row : rows) {
        // Each row starts from the frigates, so a key that changes nothing is recognised by the
        // frigates still being chosen, and one that works by utility or by the view of all.
        menu->SelectFacility(static_cast<uint32_t>(facilities.frigate));
        if (row.openBefore)
            m->ActivateScreen(menu, UI::ST_Add);
        else
            m->DeactivateScreen(menu);
        if (row.inGameMenu)
            m->ActivateScreen(inGameMenu, UI::ST_Add);
        m->Flush();
        EXPECT_TRUE(lua.RunString(row.line, false)) << row.what;
        m->Flush();
        EXPECT_EQ(menu->IsActive(), row.openAfter) << row.what;
        EXPECT_EQ(menu->ShowingAll(), row.facility < 0) << row.what;
        // In the view of all facilities the chosen one says nothing, so it is compared only in the
        // other rows.
        if (row.facility >= 0) {
            EXPECT_EQ(menu->CurrentFacility(), static_cast<uint32_t>(row.facility)) << row.what;
        }
        m->DeactivateScreen(inGameMenu);
        m->Flush();
    }
    // A call without an argument or with a table is a script error. An unknown name is not: the
    // rows above expect such a line to run and simply have no effect.
    for (const char* bad : {"SelectBuildFacility()", "SelectBuildFacility({})"})
        EXPECT_FALSE(lua.RunString(bad, false)) << bad;
    lua.DeRegisterLibrary(LUALIB_GAMEMISC);
}

TEST_F(ProductionScreens, ABuildScreenLackingWhatItNeedsNamesItAndShowsNothing)
{
    // This fixture loads no build menu, so the static entry points have no object to work on. They
    // have to trace a warning and return.
    ASSERT_EQ(UI::FinalBuildMenu::ms_buildMenu, nullptr);
    UI::FinalBuildMenu::Toggle();
    UI::FinalBuildMenu::ToggleNextShip();
    EXPECT_NE(g_warnings.find("Warning, static build menu does not exist in FinalBuildMenu::Toggle"), std::string::npos) << g_warnings;
    EXPECT_NE(g_warnings.find("Warning, static build menu does not exist in FinalBuildMenu::NextShip"), std::string::npos) << g_warnings;

    g_warnings.clear();
    Write("UI/NewUI/ThinBuild.lua", R"(ThinBuild = {
        [1] = { type = "Frame", name = "root", width = 100, height = 100,
                [1] = { type = "ListBox", name = "listBuild", width = 100, height = 60 } } })");
    auto* thin = dynamic_cast<UI::FinalBuildMenu*>(Load("ThinBuild.lua", "ThinBuild", "FinalBuildMenu"));
    ASSERT_NE(thin, nullptr);
    EXPECT_FALSE(thin->IsComplete());
    for (const char* name : {"comboBuildShip", "m_buildItemToClone", "collapsableQueue", "btnShowAll"})
        EXPECT_NE(g_warnings.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n" << g_warnings;
    EXPECT_NE(g_warnings.find("ThinBuild.lua"), std::string::npos) << "the file is named";
    // Each of these calls meets a menu that has a list and nothing else. None may crash, show a
    // row or send an order, even with a builder set and a job in the queue.
    thin->Update(16);
    thin->SetBuildShip(kit->builder->getEntID(), false);
    thin->FillBuildList(0);
    EXPECT_TRUE(thin->ShownRows().empty());
    kit->Queue("A");
    UI::FinalBuildMenu::HotKeyCancelBuildShip();
    UI::FinalBuildMenu::HotKeySendBuildOrder(0);
    EXPECT_TRUE(kit->Sent().empty());
}

// ---- the research menu's screen ----

class ResearchMenuScreen : public ProductionScreens {
protected:
    void SetUp() override
    {
        ProductionScreens::SetUp();
        facilities = FileUnderFacilities(*kit);
        // Research aimed at a ship type is filed under the facility of that type, so without this
        // line the rows for PM_A would not appear under the frigates.
        const_cast<EntStatic*>(universe->getPlayer(0)->m_BuildManager.GetBuildData(thing("PM_A"))->m_static)->DisplayFamily =
            facilities.frigate;
        // Type 2 aims at a ship type and type 1 at a facility, and the key is the matching id. The
        // two items of cost 1 must never be shown: PmFreeA is left out of its row, and
        // PmFighterFree leaves the fighters' button disabled.
        struct Item {
            const char* name;
            int32_t type, key, cost, priority;
        } items[] = {
            {"PmHullA1", 2, int32_t(thing("PM_A")), 500, 10}, {"PmHullA2", 2, int32_t(thing("PM_A")), 600, 10},
            {"PmFreeA", 2, int32_t(thing("PM_A")), 1, 1},     {"PmEngineA", 2, int32_t(thing("PM_A")), 300, 5},
            {"PmUtility", 1, facilities.utility, 300, 1},     {"PmFighterFree", 1, facilities.fighter, 1, 1},
        };
        Player* owner = universe->getPlayer(0);
        for (const Item& item : items) {
            auto* research = new ResearchData;
            research->m_Name = item.name;
            // The id comes from the name by the same function the tests use, so they can find an
            // item without keeping its number.
            research->m_researchId = static_cast<int32_t>(study(item.name));
            research->m_nCost = item.cost;
            research->m_nTime = 10000;
            research->m_nDisplayPriority = item.priority;
            research->m_TargetType = item.type;
            research->m_Target = item.type == 2 ? "PM_A" : "";
            research->m_targetId = item.key;
            research->m_ShortDisplayedName = std::wstring(item.name, item.name + std::strlen(item.name));
            research->m_pPlayer = owner;
            research->SetDependencies("", "", "");
            owner->m_ResearchManager.AddResearchItem(research);
        }
        // Loaded after the research is registered, because which facility buttons are enabled
        // depends on it.
        menu = dynamic_cast<UI::NewResearchMenu*>(LoadRepositoryScreen("NewResearchMenu.lua", "NewResearchMenu", "NewResearchMenu"));
        ASSERT_NE(menu, nullptr) << "the factory makes the class";
        ASSERT_TRUE(menu->IsComplete()) << g_warnings;
    }
    // The rows as "name: upgrade upgrade …".
    std::vector<std::string> Rows() const
    {
        // A row for a ship type bears the type's name, one for a family has none, so they read
        // "PM_A: PmEngineA PmHullA1" and ": PmUtility".
        std::vector<std::string> rows;
        for (UI::ListBoxItem* row : menu->ShownRows()) {
            std::string text = row->GetName() + ":";
            for (UI::InterfaceElement* button : row->FindNamedElement("upgradesFrame")->GetChildren())
                text += " " + button->GetName();
            rows.push_back(text);
        }
        return rows;
    }
    Facilities facilities;
    UI::NewResearchMenu* menu = nullptr;
};

TEST_F(ResearchMenuScreen, FacilitiesWithResearchRowsOfTheirTargetsAndTheFirstLevelNotDone)
{
    EXPECT_EQ(UI::NewResearchMenu::ms_researchMenu, menu);
    std::vector<std::string> buttons;
    // A plus stands for an enabled button and a minus for a disabled one. The fighters keep their
    // button but cannot be chosen, unlike in the build menu, where an unusable facility loses its
    // button.
    for (UI::InterfaceElement* child : menu->FindNamedElement("m_frameButtonGroup")->GetChildren())
        buttons.push_back(child->GetName() + (child->GetEnabled() ? "+" : "-"));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Utility+", "Frigate+", "Fighter-"}))
        << "by the families' order; research of cost 1 enables nothing";

    struct Step {
        const char* what;
        const char* done;  // research marked done before the step, or none
        bool showAll;
        int32_t facility;
        std::vector<std::string> rows;
    } steps[] = {
        {"the frigates: by display priority, of a chain the first level", nullptr, false, facilities.frigate,
         {"PM_A: PmEngineA PmHullA1"}},
        {"the chain's first level done: the next", "PmHullA1", false, facilities.frigate, {"PM_A: PmEngineA PmHullA2"}},
        {"utility: the family's row", nullptr, false, facilities.utility, {": PmUtility"}},
        {"show all: sorted together by their sort value", nullptr, true, 0, {": PmUtility", "PM_A: PmEngineA PmHullA2"}},
    };
    // The steps build on each other: the level marked done in the second is still done in the
    // last, which therefore shows PmHullA2 as well. Choosing the facility again refills the rows,
    // so no update is needed in between.
    for (const Step& step : steps) {
        if (step.done != nullptr)
            universe->getPlayer(0)->m_ResearchManager.GetResearchData(study(step.done))->m_State = ResearchData::Done;
        if (step.showAll)
            menu->SelectShowAll();
        else
            menu->SelectFacility(static_cast<uint32_t>(step.facility));
        EXPECT_EQ(Rows(), step.rows) << step.what;
    }
    // Clicking the pressed show-all button leaves it pressed and the view as it is.
    auto* all = dynamic_cast<UI::NewButton*>(menu->FindNamedElement("btnShowAll"));
    menu->SelectShowAll();
    EXPECT_TRUE(all->IsPressed());
    EXPECT_TRUE(menu->ShowingAll());
    EXPECT_EQ(Rows().size(), 2u);

    // A facility with fewer rows than fit is padded: the scroll bar off at 0.
    menu->SelectFacility(static_cast<uint32_t>(facilities.utility));
    auto* list = dynamic_cast<UI::NewListBox*>(menu->FindNamedElement("m_listResearch"));
    ASSERT_NE(list, nullptr);
    // The list holds more items than the menu reports as shown; the rest only fill the visible
    // height.
    EXPECT_GT(list->Items().size(), menu->ShownRows().size()) << "filler rows";
    EXPECT_EQ(list->ScrollBar()->GetScrollPosition(), 0.0f);
}

// While the research menu is up, the facility hot keys choose its facility (or all of them) and
// leave the build menu closed; an unknown name changes nothing.
TEST_F(ResearchMenuScreen, TheFacilityHotKeysChooseTheOpenResearchMenusFacility)
{
    LuaGameMiscLib::instance();
    LuaConfig lua("facility keys");
    lua.RegisterDefaultLibs(LuaConfig::LIB_Base);
    ASSERT_TRUE(lua.RegisterLibrary(LUALIB_GAMEMISC));
    // The research menu has to be active before the first key, since that is what turns the keys
    // away from the build menu.
    m->ActivateScreen(menu, UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(menu->IsActive());
    const struct {
        const char* line;
        bool all;
        int32_t facility;
    } rows[] = {
        {"SelectBuildFacility('Utility')", false, facilities.utility},
        {"SelectBuildFacility('All')", true, facilities.utility},
        {"SelectBuildFacility('Frigate')", false, facilities.frigate},
        {"SelectBuildFacility('Nowhere')", false, facilities.frigate},
    };
    // The rows run in sequence without a reset: the last one names an unknown facility and must
    // keep the frigates chosen by the row before it.
    for (const auto& row : rows) {
        EXPECT_TRUE(lua.RunString(row.line, false)) << row.line;
        m->Flush();
        EXPECT_TRUE(menu->IsActive()) << row.line;
        EXPECT_EQ(menu->ShowingAll(), row.all) << row.line;
        if (!row.all) {
            EXPECT_EQ(menu->CurrentFacility(), static_cast<uint32_t>(row.facility)) << row.line;
        }
        EXPECT_TRUE(UI::FinalBuildMenu::ms_buildMenu == nullptr || !UI::FinalBuildMenu::ms_buildMenu->IsActive())
            << row.line << ": the build menu stays closed";
    }
    lua.DeRegisterLibrary(LUALIB_GAMEMISC);
}

TEST_F(ResearchMenuScreen, UpgradeClicksStartResearchAndTheQueueShowsItWithItsPause)
{
    menu->SelectFacility(static_cast<uint32_t>(facilities.frigate));
    UI::ListBoxItem* row = menu->ShownRows().at(0);
    UI::InterfaceElement* engine = row->FindNamedElement("PmEngineA");
    ASSERT_NE(engine, nullptr);
    auto* cost = dynamic_cast<UI::NewTextLabel*>(engine->FindNamedElement("lblCost"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->Text().GetText(), L"300 RU");
    engine->Click(Vector_2i{1, 1}, UI::MouseButton{1, 0});
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"research " + std::to_string(study("PmEngineA"))}));

    // A button whose research the player does not know: the warning, nothing sent.
    g_warnings.clear();
    // The button carries its research id in this field. The signal is fired directly with an id
    // the player lacks, so the handler has to trace the failed lookup and send nothing. The right
    // id is put back for the steps that follow.
    engine->m_customData2 = 4242u;
    dynamic_cast<UI::NewButton*>(engine)->m_clickSignal.Fire(engine);
    EXPECT_NE(g_warnings.find("Cannot get research data from upgrade with id 4242, sender PmEngineA"), std::string::npos) << g_warnings;
    EXPECT_TRUE(kit->Sent().empty());
    engine->m_customData2 = study("PmEngineA");

    Player* owner = universe->getPlayer(0);
    // The click above only recorded an order, so the research is started by hand before the queue
    // can show it.
    ASSERT_TRUE(owner->m_ResearchManager.StartResearch(study("PmEngineA"), 0.0f, false));
    menu->Update(16);
    UI::CollapsableQueue* queue = menu->Queue();
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(queue->HeaderEntry(), nullptr) << "the research under way";
    // The queue display is shared with the build menu, but here the job ids are research ids, and
    // the item type tells the two apart.
    EXPECT_EQ(queue->HeaderEntry()->m_jobIds, (std::vector<uint32_t>{study("PmEngineA")}));
    EXPECT_EQ(queue->HeaderEntry()->m_itemType, UI::QLBIT_Research);
    queue->PauseButton()->m_clickSignal.Fire(queue->PauseButton());
    EXPECT_EQ(kit->Sent(), (std::vector<std::string>{"pause research"}));
    // The pause click paused the research's display at once: its button flashes until it resumes.
    ASSERT_TRUE(owner->m_ResearchManager.isUIPaused());
    menu->Update(16);
    EXPECT_NE(queue->PauseButton()->m_flashCount, 0) << "the paused research flashes";
    // Resumed through the display flag, as no order is carried out here. The update after it has
    // to stop the flashing that the previous one began.
    owner->m_ResearchManager.toggleUIPaused();
    menu->Update(16);
    EXPECT_EQ(queue->PauseButton()->m_flashCount, 0) << "resumed, it stops";
}

// An upgrade's cost and the research popup's name and description take their formats from their
// screen files: one that does not fit is traced with its file and key and shown as it stands.
TEST_F(ResearchMenuScreen, CostAndPopupFormatsThatDoNotFitAreTracedAndShownAsTheyStand)
{
    const std::string file = RepositoryData("ui/newui/NewResearchMenu.lua");
    for (const auto& c : kUnfitWrittenNumberFormats) {
        SCOPED_TRACE(c.written);
        // The set-up has already loaded this screen, so even the first round has to unload it
        // before the changed file can be read.
        m->UnloadScreen("NewResearchMenu");
        m->Flush();
        Write("UI/NewUI/NewResearchMenu.lua", WithValue(file, "fStringCost", c.written));
        g_warnings.clear();
        menu = dynamic_cast<UI::NewResearchMenu*>(Load("NewResearchMenu.lua", "NewResearchMenu", "NewResearchMenu"));
        ASSERT_NE(menu, nullptr);
        menu->SelectFacility(static_cast<uint32_t>(facilities.frigate));
        ASSERT_FALSE(menu->ShownRows().empty());
        UI::InterfaceElement* engine = menu->ShownRows()[0]->FindNamedElement("PmEngineA");
        ASSERT_NE(engine, nullptr);
        auto* cost = dynamic_cast<UI::NewTextLabel*>(engine->FindNamedElement("lblCost"));
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->Text().GetText(), c.held);
        EXPECT_TRUE(TracedUnfit("NewResearchMenu.lua", "fStringCost", c.held, 1)) << g_warnings;
    }
    auto* popup = dynamic_cast<UI::ResearchInfoPopup*>(LoadRepositoryScreen("ResearchInfo.lua", "ResearchInfo", "ResearchInfo"));
    ASSERT_NE(popup, nullptr);
    for (const wchar_t* format : kUnfitTextFormats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(format)));
        // Both formats get the same text, so name and description have to show it alike, and the
        // trace has to name each under its own key.
        popup->m_nameFormat = format;
        popup->m_descriptionFormat = format;
        g_warnings.clear();
        UI::ResearchInfoPopup::Popup(400, 100, 0, study("PmEngineA"));
        m->Flush();
        EXPECT_TRUE(popup->IsActive());
        EXPECT_EQ(popup->m_name->Text().GetText(), format);
        EXPECT_EQ(popup->m_description->Text().GetText(), format);
        EXPECT_TRUE(TracedUnfit("ResearchInfo.lua", "lblName", format, 1)) << g_warnings;
        EXPECT_TRUE(TracedUnfit("ResearchInfo.lua", "lblDescription", format, 1)) << g_warnings;
    }
}

// ---- the pointer line ----

// The build menu points the pointer screen at its builder while it is open; the line starts at
// the anchor the menu names and is drawn only for a ship that can be selected.
TEST_F(BuildMenuScreen, ThePointerLineRunsFromTheMenusAnchorToItsBuilder)
{
    auto* pointer = dynamic_cast<UI::Pointer*>(LoadRepositoryScreen("Pointer.lua", "Pointer", "Pointer"));
    ASSERT_NE(pointer, nullptr) << "the factory makes the class";
    EXPECT_EQ(UI::Pointer::ms_screen, pointer);
    EXPECT_FALSE(pointer->IsPointerVisible()) << "hidden at first";

    // The pointer screen is loaded before this update, because it is the update choosing the
    // builder that hands the ship, the anchor's name and the colour to the pointer.
    menu->Update(16);
    ASSERT_EQ(menu->GetCurrentBuildShipPtr(), kit->builder);
    EXPECT_EQ(pointer->Target(), kit->builder->getEntID()) << "the builder chosen";
    EXPECT_EQ(pointer->AnchorName(), "buildMenuShipLine");
    EXPECT_EQ(pointer->Run(), 16u);
    EXPECT_FLOAT_EQ(pointer->Colour().y, 200.0f / 255.0f);
    // Setting the target does not make the line visible; that happens once the menu has been
    // activated.
    menu->OnPostActivate(true);
    EXPECT_TRUE(pointer->IsPointerVisible());

    // The first two values are the anchor's position, and the line is expected to start there at
    // 120, 80.
    const float anchor[7] = {120.0f, 80.0f, 40.0f, 40.0f, 1.0f, 1.0f, 1.0f};
    m->Anchor_SetElements("buildMenuShipLine", UI::ANCHOR_All, anchor, false);
    struct Case {
        const char* what;
        bool dead, unselectable, visible;
        bool drawn;
    } cases[] = {
        {"a selectable builder", false, false, true, true},
        {"a dead builder", true, false, true, false},
        {"an unselectable builder", false, true, true, false},
        {"the line switched off", false, false, false, false},
    };
    // Each round sets all three conditions anew, so none carries over. The line counts as drawn
    // only if the ship is alive, can be selected and the line is switched on; the first case alone
    // has all three.
    for (const Case& c : cases) {
        kit->builder->setDead(c.dead);
        kit->builder->setLocalFlag(Ent::LF_NotSelectable, c.unselectable);
        UI::Pointer::SetPointerVisible(c.visible);
        Vector_2i start{0, 0};
        EXPECT_EQ(pointer->LineStart(start), c.drawn) << c.what;
        if (c.drawn) {
            EXPECT_EQ(start, (Vector_2i{120, 80})) << c.what;
        }
    }
    kit->builder->setDead(false);
    kit->builder->setLocalFlag(Ent::LF_NotSelectable, false);
    UI::Pointer::SetPointerVisible(true);
    // Ship and visibility are in order again at this point, so the refusal below can come only
    // from the anchor's name.
    pointer->SetPointerInfo(16, vector4(1, 1, 1, 1), "noSuchAnchor", kit->builder->getEntID());
    Vector_2i start{0, 0};
    EXPECT_FALSE(pointer->LineStart(start)) << "an anchor the screen manager lacks";

    // Closing the menu hides the line.
    menu->OnActivate(false);
    EXPECT_FALSE(pointer->IsPointerVisible());
}

}  // namespace production_menus
