// The production queue's rows on the simulation kit's world: the orders their buttons send, decoded
// from a recording game (the session's order hook, GameObj::SendOrder's road), the progress they
// show and the rows that are not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace queue_rows {

using ProductionTestKit::study;
using ProductionTestKit::thing;

// RecordSend has no fixture object to work on, so it reaches the running test's list through this
// pointer. It is non-null only between the fixture's constructor and destructor, and RecordSend
// uses it without a check, so the hook must not stay installed longer than that.
std::vector<std::unique_ptr<Order>>* s_sent = nullptr;

void RecordSend(std::unique_ptr<Order> order, bool) { s_sent->push_back(std::move(order)); }

// What an order asked, as one line: its kind and the fields a queue row fills.
std::string Describe(const Order& order)
{
    // Each kind gets its own wording, so a build order sent where a research order was due fails
    // the comparison even when the number is the same. The add flag decides between "build 13" and
    // "cancel 13".
    if (auto* o = dynamic_cast<const BuildOrder*>(&order))
        return std::string(o->add ? "build " : "cancel ") + std::to_string(o->buildItem);
    if (auto* o = dynamic_cast<const MoveToTopOfBuildQueue*>(&order))
        return "top " + std::to_string(o->jobIndex);
    if (auto* o = dynamic_cast<const PauseQueueOrder*>(&order))
        return "pause queue " + std::to_string(o->buildType);
    if (auto* o = dynamic_cast<const CancelResearchOrder*>(&order))
        return "cancel research " + std::to_string(o->researchItem);
    if (auto* o = dynamic_cast<const MoveToTopOfResearchQueue*>(&order))
        return "top research " + std::to_string(o->researchItem);
    if (dynamic_cast<const PauseResearchOrder*>(&order) != nullptr)
        return "pause research";
    // An order of a kind not listed still yields a line, so an unexpected send makes a test fail
    // instead of passing unseen.
    return "other";
}

// A row template with every named part, as the build menu's screen file gives it.
std::unique_ptr<UI::ListBoxItem> Template()
{
    // The children are attached through the parent pointer passed to their constructors; nothing
    // here keeps or deletes them. The row code is exercised through these parts, so a new named
    // part in the row needs a counterpart here.
    auto row = std::make_unique<UI::ListBoxItem>("queueListBoxItem");
    row->m_backgroundColor = Color_4b{10, 20, 30, 255};
    // PlaybackDisablesTheButtons expects this width back after the border has been taken away, so
    // the two values must agree.
    row->m_borderWidth = 2.0f;
    new UI::ProgressBar(row.get(), "progressYella");
    new UI::NewTextLabel(row.get(), "lblName");
    new UI::NewTextLabel(row.get(), "lblResearchName");
    new UI::InterfaceElement(row.get(), "frmResearchIcon");
    new UI::NewButton(row.get(), "btnCancelBuildQueueItem", false);
    new UI::NewButton(row.get(), "btnMoveBuildQueueItemToTop", false);
    return row;
}

class QueueRows : public ::testing::Test {
protected:
    QueueRows()
    {
        ShipStatic* carrier = SquadronKit::AbleType("Q_CARRIER");
        // The same family goes into the carrier's buildable list and into the build item for
        // Q_PROD below. That shared number ties the product to this ship's queue.
        const int32_t family = ProductionTestKit::buildFamily("QWORK");
        carrier->buildData = std::make_unique<BuildQueueStatic>();
        carrier->buildData->m_buildableFamilies.push_back(family);
        carrier = nullptr;
        auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "Q_PROD", 100.0f));
        product->buildCost = 400;
        product->buildTime = 40;
        ProductionTestKit::buildItem(universe->getPlayer(0), "Q_PROD", BuildData::BuildShip, family);
        // The rows read research of the player the view follows.
        for (const char* name : {"QHulls", "QFree"})
            ProductionTestKit::costlyStudy(universe->getCurrentPlayer(), name);
        // The ship is spawned after its type has build data and the product is registered, so the
        // job update on the next line has both to work from.
        builder = SimKit::spawnSquadronShip("Q_CARRIER", 0, vector3(0, 0, 0));
        builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
        // The list is in place before the hook is swapped, so RecordSend can't run with a null
        // pointer. The old hooks are kept because the session outlives a single test.
        s_sent = &sent;
        SimHooks::Session& hooks = SimHooks::session();
        m_previousSend = hooks.sendOrder;
        m_previousLive = hooks.liveGame;
        hooks.sendOrder = RecordSend;
        // Outside a live game the send functions predict nothing: the orders are all there is.
        hooks.liveGame = [] { return false; };
        model = Template();
    }
    ~QueueRows() override
    {
        // The hooks go back before s_sent is cleared, so no order can arrive at RecordSend with
        // nowhere to put it. Recorder mode and render recorder are reset here too, which covers a
        // test that ends before its own cleanup.
        SimHooks::session().sendOrder = m_previousSend;
        SimHooks::session().liveGame = m_previousLive;
        Recorder::i()->setMode(Recorder::Mode_Off);
        ::RenderUIPrim::SetRecorder(nullptr);
        s_sent = nullptr;
        // The template is let go before the screen manager is destroyed, so no element of it
        // outlives the manager.
        model.reset();
        UI::NewUIScreenManager::Destroy();
    }
    std::unique_ptr<UI::QueueListBoxItem> Row(UI::QueueListBoxItemType type, std::initializer_list<uint32_t> jobs)
    {
        auto row = std::make_unique<UI::QueueListBoxItem>(model.get(), type);
        // The row holds the ship by entity id, not by pointer.
        row->m_ship = builder->getEntID();
        for (uint32_t id : jobs)
            row->AddBuildJob(id);
        return row;
    }
    std::vector<std::string> Sent()
    {
        // Reading also empties the list, so each call gives the orders sent since the call before.
        // The table-driven tests rely on this to keep one case's orders out of the next.
        std::vector<std::string> lines;
        for (const auto& order : sent)
            lines.push_back(Describe(*order));
        sent.clear();
        return lines;
    }
    // Whether the row drew anything.
    bool Draws(UI::QueueListBoxItem& row)
    {
        // The recorder points at this local list, so it has to be detached before the function
        // returns. The row gets a fixed size of 200 by 30 pixels and a layout pass before it
        // renders.
        std::vector<::RenderUIPrim::Record> prims;
        ::RenderUIPrim::SetRecorder(&prims);
        const Rect_i window{0, 0, 640, 480};
        const float scale = 1.0f;
        row.Layout().size = UI::Vector_2Rel{200.0f, 30.0f, UI::REL_AbsPx, UI::REL_AbsPx};
        row.DoLayout(&window, &scale, 3);
        row.RenderBase(Vector_2i{}, window, 1);
        ::RenderUIPrim::SetRecorder(nullptr);
        return !prims.empty();
    }

    // Declared first, so the world exists before the constructor body uses it and is destroyed
    // after the orders and the template.
    SimKit::World world{2};
    Ship* builder = nullptr;
    std::vector<std::unique_ptr<Order>> sent;
    std::unique_ptr<UI::ListBoxItem> model;

private:
    decltype(SimHooks::Session::sendOrder) m_previousSend = nullptr;
    decltype(SimHooks::Session::liveGame) m_previousLive = nullptr;
};

TEST_F(QueueRows, CancelTakesTheLastJobsAShiftReleaseFiveOfThem)
{
    struct Case {
        const char* what;
        UI::QueueListBoxItemType type;
        std::vector<uint32_t> jobs;
        uint32_t modifier;
        // Orders are listed as they are sent, newest job first. With jobs 1 to 7 and shift held,
        // 7, 6, 5, 4 and 3 are cancelled, and 1 and 2 stay.
        std::vector<std::string> orders;
    } cases[] = {
        {"one", UI::QLBIT_Build, {11, 12, 13}, UI::KM_None, {"cancel 13"}},
        {"shift: five", UI::QLBIT_Build, {1, 2, 3, 4, 5, 6, 7}, UI::KM_Shift,
         {"cancel 7", "cancel 6", "cancel 5", "cancel 4", "cancel 3"}},
        {"shift: fewer left", UI::QLBIT_BuildType1, {8, 9}, UI::KM_Shift, {"cancel 9", "cancel 8"}},
        {"none left", UI::QLBIT_Build, {}, UI::KM_Shift, {}},
        {"research", UI::QLBIT_Research, {21, 22}, UI::KM_None, {"cancel research 22"}},
    };
    for (const Case& c : cases) {
        auto row = Row(c.type, {});
        for (uint32_t id : c.jobs)
            row->AddBuildJob(id);
        UI::EventInfo release;
        release.buttons = UI::MB_LeftUp;
        release.modifier = c.modifier;
        row->m_cancelButton->HandleEvent(UI::EV_MouseReleased, release);
        EXPECT_EQ(Sent(), c.orders) << c.what;
        // The row drops a job as it sends the cancel, without waiting for the game to carry it
        // out: 7 jobs less 5 orders leaves 2, and 2 less 2 leaves none.
        EXPECT_EQ(row->m_jobIds.size(), c.jobs.size() - c.orders.size()) << c.what;
    }
}

TEST_F(QueueRows, MovingToTheTopUnpausesAPausedQueueFirst)
{
    Player* local = universe->getPlayer(0);
    BuildQueue* queue = builder->getBuildQueue();
    struct Case {
        const char* what;
        UI::QueueListBoxItemType type;
        // Each row must heed its own flag alone. The last case pauses research and queue 0, yet a
        // type 1 row sends just "top 5".
        bool researchPaused, queue0Paused, queue1Paused;
        std::vector<std::string> orders;
    } cases[] = {
        {"research, running", UI::QLBIT_Research, false, false, false, {"top research 5"}},
        {"research, paused", UI::QLBIT_Research, true, false, false, {"pause research", "top research 5"}},
        {"build type 0 reads the first flag", UI::QLBIT_Build, false, true, false, {"pause queue 0", "top 5"}},
        {"build type 0, the other flag set", UI::QLBIT_Build, false, false, true, {"top 5"}},
        {"build type 1 reads the second flag", UI::QLBIT_BuildType1, false, false, true, {"pause queue 1", "top 5"}},
        {"build type 1, the other flag set", UI::QLBIT_BuildType1, true, true, false, {"top 5"}},
    };
    for (const Case& c : cases) {
        // Pause state can only be flipped here and carries over from case to case, so it is
        // compared first and toggled on a mismatch. The third case, for instance, has to undo the
        // research pause left by the second.
        if (local->m_ResearchManager.isUIPaused() != c.researchPaused)
            local->m_ResearchManager.toggleUIPaused();
        for (uint32_t type : {0u, 1u})
            if (queue->isUIQueuePaused(type) != (type == 0 ? c.queue0Paused : c.queue1Paused))
                queue->toggleUIQueuePause(type);
        auto row = Row(c.type, {5, 6});
        UI::EventInfo release;
        release.buttons = UI::MB_LeftUp;
        row->m_moveToTopButton->HandleEvent(UI::EV_MouseReleased, release);
        EXPECT_EQ(Sent(), c.orders) << c.what;
        EXPECT_EQ(row->m_jobIds, (std::vector<uint32_t>{6})) << c.what << ": the first job has gone up";
    }
}

TEST_F(QueueRows, ADeadShipsRowIsNotDrawnNorDoesItSend)
{
    // The row is drawn once while the ship lives, so the later failure to draw is down to the dead
    // flag and not to the setup.
    auto row = Row(UI::QLBIT_Build, {1, 2});
    ASSERT_TRUE(Draws(*row));
    builder->setDead(true);
    EXPECT_FALSE(Draws(*row)) << "a dead ship's row";
    // The row's methods are called directly, so the check for a dead ship is tested without the
    // buttons in between.
    row->RemoveLastBuildJob();
    row->MoveToTopOfQueue();
    EXPECT_TRUE(Sent().empty()) << "a dead ship is sent nothing";
    builder->setDead(false);
}

TEST_F(QueueRows, ProgressOfTheFirstJob)
{
    BuildQueue* queue = builder->getBuildQueue();
    UIBuildJob* job = nullptr;
    queue->addJobToBuildQueue(thing("Q_PROD"), false, false, &job, false);
    ASSERT_NE(job, nullptr);
    // The row knows a job by its id alone. The same id leads to the queue's own job, whose
    // remaining cost the test can then change.
    BuildJob* queued = queue->getBuildJob(job->m_id);
    BuildJobType* type = queue->getBuildableItemByName(thing("Q_PROD"));
    ASSERT_NE(queued, nullptr);
    ASSERT_NE(type, nullptr);
    ASSERT_GT(type->originalCost, 0);
    // Build progress is the part of the cost already paid. If the cost is 400, 100 is left and
    // (400 - 100) / 400 gives 0.75; the tolerance below absorbs rounding.
    queued->m_costLeft = QV2_Fixed<10>(type->originalCost / 4);
    auto build = Row(UI::QLBIT_Build, {job->m_id});
    build->m_customData = thing("Q_PROD");
    build->SetShipNameText(L"Frigate");
    ASSERT_TRUE(Draws(*build));
    EXPECT_NEAR(build->LastProgress(), 0.75f, 0.01f);
    EXPECT_EQ(build->m_progressBar->Text().GetText(), build->m_nameLabel->Text().GetText());
    EXPECT_NE(build->m_nameLabel->Text().GetText().find(L"Frigate"), std::wstring::npos);
    const int32_t cost = type->originalCost;
    // With a zero cost the paid share would be a division by zero. The row still draws and reports
    // 0. The cost belongs to the item type, so it is put back afterwards.
    type->originalCost = 0;
    ASSERT_TRUE(Draws(*build));
    EXPECT_EQ(build->LastProgress(), 0.0f) << "a job of no cost has nothing to show done";
    type->originalCost = cost;

    Player* current = universe->getCurrentPlayer();
    ASSERT_NE(current, nullptr);
    ResearchData* hulls = current->m_ResearchManager.GetResearchData(study("QHulls"));
    ResearchData* free = current->m_ResearchManager.GetResearchData(study("QFree"));
    ASSERT_NE(hulls, nullptr);
    ASSERT_NE(free, nullptr);
    // Research counts money spent where a build job counts cost left, so a quarter here shows as
    // 0.25 and not 0.75.
    hulls->m_nMoneySpent = QV2_Fixed<10>(hulls->m_nCost / 4);
    free->m_nCost = 0;
    struct Case {
        const char* what;
        uint32_t id;
        bool drawn;
        float progress;
    } cases[] = {
        {"a quarter paid", study("QHulls"), true, 0.25f},
        {"nothing to pay: nothing shown done", study("QFree"), true, 0.0f},
        {"unknown research: not drawn", 999999u, false, 0.0f},
    };
    for (const Case& c : cases) {
        auto research = Row(UI::QLBIT_Research, {c.id});
        research->SetShipNameText(L"Hulls");
        EXPECT_EQ(Draws(*research), c.drawn) << c.what;
        EXPECT_NEAR(research->LastProgress(), c.progress, 0.01f) << c.what;
    }
    // Having no jobs differs from naming an unknown research: the empty row is still drawn, the
    // unknown one is not.
    auto empty = Row(UI::QLBIT_Build, {});
    EXPECT_TRUE(Draws(*empty)) << "a row without jobs draws at no progress";
    EXPECT_EQ(empty->LastProgress(), 0.0f);
}

TEST_F(QueueRows, PlaybackDisablesTheButtons)
{
    // The mode is set before the row is made, because both buttons must already be disabled before
    // any call to EnableMoveToTop.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    auto row = Row(UI::QLBIT_Build, {1});
    EXPECT_FALSE(row->m_cancelButton->GetEnabled());
    EXPECT_FALSE(row->m_moveToTopButton->GetEnabled());
    row->EnableMoveToTop(true);
    EXPECT_FALSE(row->m_moveToTopButton->GetEnabled()) << "a recorded game's queue is only watched";
    Recorder::i()->setMode(Recorder::Mode_Off);
    auto live = Row(UI::QLBIT_Build, {1});
    // In a live game, turning the move off hides the button and sets the border width to 0. The
    // row must therefore remember its first width elsewhere to bring 2 back when the move is
    // turned on again.
    live->EnableMoveToTop(false);
    EXPECT_FALSE(live->m_moveToTopButton->m_visible);
    EXPECT_EQ(live->m_borderWidth, 0.0f);
    live->EnableMoveToTop(true);
    EXPECT_TRUE(live->m_moveToTopButton->m_visible);
    EXPECT_EQ(live->m_borderWidth, 2.0f) << "the border the row was built with";
}

}  // namespace queue_rows
