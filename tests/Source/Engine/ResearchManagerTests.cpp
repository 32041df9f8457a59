// A player's research: payments worked by hand in 1/1024 resource units (only the front of the
// queue pays, scaled by the research modules raised to the tuned exponent), moving to the top,
// pausing, cancelling with its refund, items that cost nothing, unlocking and its one notice per
// check, restricting and granting, the interface's own view (no events, no state), elimination,
// and research files good and bad.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/GameEventListener.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr int32_t kRawRU = 1024;  // one resource unit in raw fixed-point units

uint32_t Rid(const char* name) { return Qv2Identify::GetResearchId(name); }

// The research events as (status, item name).
class ResearchEvents : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::Research)
            return;
        const auto& research = static_cast<const GameEvent_Research&>(event);
        seen.push_back(std::to_string(research.m_status) + ":" + (research.m_item != nullptr ? research.m_item->m_Name : "-"));
    }
    std::vector<std::string> seen;
};

class ResearchManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            QvTest::FatalReportsExpected noTuningFile;
            ITweak::initialize();
        }
        ITweak::i()->ResearchData.ResearchShipExponent = 0.0f;
        m_player = universe->getPlayer(0);
        m_player->setNumResourceUnits(QV2_Fixed<10>(100000));
        Modules(1);
    }
    void TearDown() override { ITweak::shutdown(); }

    // The player's research modules (the base one counts): active research subsystems are added or
    // deactivated until the player counts `count`.
    void Modules(uint32_t count)
    {
        static_cast<SubSystemStatic*>(SimKit::plainRecord(EntType::SubSystem, "kit_lab", 100.0f))->isResearch = true;
        while (m_player->getNumberOfResearchSubSystems() < count)
            m_labs.push_back(SimKit::file(new SubSystem("kit_lab", true, m_player), vector3::zero));
        while (m_player->getNumberOfResearchSubSystems() > count && !m_labs.empty()) {
            m_player->SubSystemDeactivated(m_labs.back());
            m_labs.pop_back();
        }
        ASSERT_EQ(m_player->getNumberOfResearchSubSystems(), count);
    }

    ResearchData* Item(const char* name, int32_t cost, int32_t time, const char* prerequisites = "")
    {
        auto* item = new ResearchData;
        item->m_Name = name;
        item->m_researchId = static_cast<int32_t>(Rid(name));
        item->m_nCost = cost;
        item->m_nTime = time;
        item->m_pPlayer = m_player;
        item->SetDependencies(prerequisites, "", "");
        manager().AddResearchItem(item);
        return item;
    }

    ResearchManager& manager() { return m_player->m_ResearchManager; }
    int32_t Held() const { return m_player->getNumResourceUnitsFixedPoint().Raw(); }
    static std::vector<std::string> Names(const std::list<ResearchData*>& items)
    {
        std::vector<std::string> names;
        for (const ResearchData* item : items)
            names.push_back(item->m_Name);
        return names;
    }

    SimKit::World m_world{2};
    Player* m_player = nullptr;
    std::vector<SubSystem*> m_labs;
};

}  // namespace

// Cost 100, time 10: one 0.05 s tick pays 102400 × 51 / 10240 = 510 raw; only the front pays, and
// moving the second to the top switches which one does while the first keeps what it paid.
TEST_F(ResearchManagerTest, OnlyTheFrontOfTheQueuePays)
{
    ResearchData* a = Item("KitHulls", 100, 10);
    ResearchData* b = Item("KitEngines", 100, 10);
    EXPECT_TRUE(manager().StartResearch(Rid("KitHulls"), 0.0f, false));
    EXPECT_TRUE(manager().StartResearch(Rid("KitEngines"), 0.0f, false));
    EXPECT_TRUE(manager().getResearchQueue().empty()) << "started items join the queue on the next tick";
    const int32_t before = Held();
    manager().update(0.05f);
    EXPECT_EQ(Names(manager().getResearchQueue()), (std::vector<std::string>{"KitHulls", "KitEngines"}));
    EXPECT_EQ(a->m_nMoneySpent.Raw(), 510);
    EXPECT_EQ(b->m_nMoneySpent.Raw(), 0);
    manager().update(0.05f);
    EXPECT_EQ(a->m_nMoneySpent.Raw(), 1020);
    EXPECT_EQ(Held(), before - 1020);
    EXPECT_EQ(manager().getNumberOfActiveResearchItems(), 2u);
    EXPECT_TRUE(manager().MoveResearchToTop(Rid("KitEngines"), false));
    manager().update(0.05f);
    EXPECT_EQ(b->m_nMoneySpent.Raw(), 510);
    EXPECT_EQ(a->m_nMoneySpent.Raw(), 1020) << "keeps what it paid";
    EXPECT_EQ(a->m_State, ResearchData::Researching);
    EXPECT_FALSE(manager().MoveResearchToTop(Rid("KitNothing"), false));
}

// The front's share of cost 100 for one tick: 102400 × 51 / (time × 1024), × trunc(1024 ×
// modules^exponent) >> 10. 510 raw at time 10 with one module or exponent 0; a time of zero or less
// is researched over one second instead of never (or paying the player).
TEST_F(ResearchManagerTest, TheFrontPaysItsShareScaledByTheResearchModules)
{
    struct Case {
        uint32_t modules;
        float exponent;
        int32_t time;
        int32_t paid;
    } const cases[] = {
        {1, 0.0f, 10, 510}, {4, 0.0f, 10, 510}, {4, 0.5f, 10, 1020}, {4, 1.0f, 10, 2040},
        {2, 1.0f, 10, 1020}, {9, 0.5f, 10, 1530}, {1, 0.0f, 1, 5100},  {1, 0.0f, 0, 5100},
        {1, 0.0f, -5, 5100},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.modules) + " modules, exponent " + std::to_string(c.exponent) + ", time " +
                     std::to_string(c.time));
        ITweak::i()->ResearchData.ResearchShipExponent = c.exponent;
        Modules(c.modules);
        const std::string name = "KitSpeed" + std::to_string(n++);
        ResearchData* item = Item(name.c_str(), 100, c.time);
        ASSERT_TRUE(manager().StartResearch(Rid(name.c_str()), 0.0f, false));
        const int32_t before = Held();
        manager().update(0.05f);
        EXPECT_EQ(item->m_nMoneySpent.Raw(), c.paid);
        EXPECT_EQ(before - Held(), c.paid);
        // Out of the queue again for the next case.
        ASSERT_TRUE(manager().CancelResearch(Rid(name.c_str()), false));
    }
}

// Cost 1, time 1: 51 raw a tick, done on the 21st tick; completion unlocks what needs it, with one
// notice for the check; an item costing nothing completes at once when unlocked (notice 5), or on
// the tick after it becomes available.
TEST_F(ResearchManagerTest, CompletionUnlocksAndFreeItemsCompleteAtOnce)
{
    Item("KitBase", 1, 1);
    Item("KitNextA", 50, 10, "KitBase");
    Item("KitNextB", 50, 10, "KitBase");
    Item("KitNextC", 50, 10, "KitBase & KitBase");
    ResearchData* freeLocked = Item("KitFreeLocked", 0, 10, "KitBase");
    ResearchData* freePending = Item("KitFreePending", 0, 10);
    EXPECT_EQ(Names(manager().getLockedResearch()),
              (std::vector<std::string>{"KitNextA", "KitNextB", "KitNextC", "KitFreeLocked"}));
    ResearchEvents events;
    ASSERT_TRUE(manager().StartResearch(Rid("KitBase"), 0.0f, false));
    manager().update(0.05f);
    EXPECT_TRUE(freePending->isDone()) << "costs nothing: done the tick after it became available";
    EXPECT_FALSE(freeLocked->isDone());
    for (int tick = 2; tick <= 20; ++tick)
        manager().update(0.05f);
    EXPECT_FALSE(manager().ResearchItemIsDone(Rid("KitBase")));
    manager().update(0.05f);
    EXPECT_TRUE(manager().ResearchItemIsDone(Rid("KitBase")));
    EXPECT_TRUE(freeLocked->isDone());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"0:KitBase", "2:KitBase", "4:KitNextA", "5:KitFreeLocked"}))
        << "one notice of new items per check";
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitNextA", "KitNextB", "KitNextC"}));
    EXPECT_EQ(Names(manager().getCompletedResearch()),
              (std::vector<std::string>{"KitFreePending", "KitBase", "KitFreeLocked"}));
    EXPECT_FALSE(manager().StartResearch(Rid("KitBase"), 0.0f, false)) << "done";
}

// Cancelling: not before the started item joined the queue; afterwards with the tuned refund.
TEST_F(ResearchManagerTest, CancellingRefundsAndReturnsTheItem)
{
    ITweak::i()->BuildData.buildCancelRefundRatio = 0.5f;
    ResearchData* item = Item("KitShields", 100, 10);
    ASSERT_TRUE(manager().StartResearch(Rid("KitShields"), 0.0f, false));
    EXPECT_FALSE(manager().CancelResearch(Rid("KitShields"), false)) << "still pending";
    manager().update(0.05f);
    manager().update(0.05f);
    ASSERT_EQ(item->m_nMoneySpent.Raw(), 1020);
    const int32_t before = Held();
    ResearchEvents events;
    EXPECT_TRUE(manager().CancelResearch(Rid("KitShields"), false));
    EXPECT_EQ(Held() - before, 510) << "(1020 × 512) >> 10";
    EXPECT_EQ(item->m_State, ResearchData::Idle);
    EXPECT_EQ(item->m_nMoneySpent.Raw(), 0);
    EXPECT_TRUE(manager().getResearchQueue().empty());
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitShields"}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"1:KitShields"}));
    EXPECT_FALSE(manager().CancelResearch(Rid("KitShields"), false));
}

// Pausing stops the payment and keeps the order.
TEST_F(ResearchManagerTest, PausingStopsPaymentAndKeepsTheOrder)
{
    ResearchData* a = Item("KitArmour", 100, 10);
    Item("KitSensors", 100, 10);
    manager().StartResearch(Rid("KitArmour"), 0.0f, false);
    manager().StartResearch(Rid("KitSensors"), 0.0f, false);
    manager().update(0.05f);
    manager().togglePaused();
    const int32_t before = Held();
    manager().update(0.05f);
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(a->m_nMoneySpent.Raw(), 510);
    EXPECT_EQ(Names(manager().getResearchQueue()), (std::vector<std::string>{"KitArmour", "KitSensors"}));
    manager().toggleUIPaused();
    EXPECT_TRUE(manager().isUIPaused());
    manager().togglePaused();
    EXPECT_FALSE(manager().isPaused());
    manager().update(0.05f);
    EXPECT_EQ(a->m_nMoneySpent.Raw(), 1020);
}

// The interface's view: the display-only calls change what it shows and nothing else.
TEST_F(ResearchManagerTest, TheInterfacesViewChangesNoStateAndTellsNoOne)
{
    ResearchData* a = Item("KitCloak", 100, 10);
    ResearchData* b = Item("KitTractor", 100, 10);
    ResearchEvents events;
    EXPECT_TRUE(manager().StartResearch(Rid("KitCloak"), 0.0f, true));
    EXPECT_TRUE(manager().StartResearch(Rid("KitCloak"), 0.0f, true));
    EXPECT_EQ(a->m_State, ResearchData::Idle);
    EXPECT_EQ(Names(manager().getDisplayList()), (std::vector<std::string>{"KitCloak"})) << "shown once";
    EXPECT_TRUE(events.seen.empty());
    manager().StartResearch(Rid("KitCloak"), 0.0f, false);
    manager().StartResearch(Rid("KitTractor"), 0.0f, false);
    manager().update(0.05f);
    EXPECT_TRUE(manager().MoveResearchToTop(Rid("KitTractor"), true));
    EXPECT_EQ(Names(manager().getDisplayList()), (std::vector<std::string>{"KitTractor", "KitCloak"}));
    EXPECT_EQ(Names(manager().getResearchQueue()), (std::vector<std::string>{"KitCloak", "KitTractor"}));
    EXPECT_TRUE(manager().CancelResearch(Rid("KitCloak"), true));
    EXPECT_EQ(a->m_State, ResearchData::Researching);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"0:KitCloak", "0:KitTractor"}));
    EXPECT_TRUE(manager().UIResearchListChangedSinceLastCheck());
    EXPECT_FALSE(manager().UIResearchListChangedSinceLastCheck());
    // Elimination: every queued item is cancelled and pending again.
    manager().CancelAllResearch();
    EXPECT_TRUE(manager().getResearchQueue().empty());
    EXPECT_EQ(a->m_State, ResearchData::Idle);
    EXPECT_EQ(b->m_State, ResearchData::Idle);
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitCloak", "KitTractor"}));
}

// Restricting takes locked and pending items only; unrestricting tests the prerequisites again;
// granting completes at once.
TEST_F(ResearchManagerTest, RestrictingAndGranting)
{
    Item("KitGate", 100, 10);
    Item("KitLocked", 100, 10, "KitGate");
    Item("KitQueued", 100, 10);
    manager().StartResearch(Rid("KitQueued"), 0.0f, false);
    manager().update(0.05f);
    struct Case {
        const char* name;
        bool restricted;
    } const cases[] = {{"KitLocked", true}, {"KitGate", true}, {"KitQueued", false}, {"KitNothing", false}};
    for (const Case& c : cases)
        EXPECT_EQ(manager().RestrictResearch(Rid(c.name)), c.restricted) << c.name;
    EXPECT_TRUE(manager().ResearchItemIsRestricted(Rid("KitGate")));
    EXPECT_TRUE(manager().GetResearchData(Rid("KitGate"))->isRestricted());
    EXPECT_FALSE(manager().GrantResearch(Rid("KitGate"))) << "restricted items are not granted";
    EXPECT_TRUE(manager().UnrestrictResearch(Rid("KitGate")));
    EXPECT_FALSE(manager().UnrestrictResearch(Rid("KitGate")));
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitGate"})) << "tested at once";
    EXPECT_TRUE(manager().GrantResearch(Rid("KitGate")));
    EXPECT_TRUE(manager().ResearchItemIsDone(Rid("KitGate")));
    EXPECT_TRUE(manager().UnrestrictResearch(Rid("KitLocked")));
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitLocked"}));
    manager().GrantAllResearch();
    EXPECT_TRUE(manager().ResearchItemIsDone(Rid("KitQueued")));
    EXPECT_TRUE(manager().ResearchItemIsDone(Rid("KitLocked")));
    EXPECT_TRUE(manager().getResearchQueue().empty());
    EXPECT_TRUE(manager().getPendingResearch().empty());
}

// Research files: items from the "research" table; entries that are not tables and files that do
// not load are traced with their path, and play goes on.
TEST_F(ResearchManagerTest, ResearchFilesLoadTheirItemsAndBadOnesAreTraced)
{
    const StaticDataTest::DataFolder folder;
    const auto write = [&](const char* name, const char* text) {
        folder.Write(name, text);
        return std::string("data:") + name;
    };
    const std::string good = write("research.lua", "research = { { Name = 'KitFileA', Cost = 10, Time = 5 }, 'stray',"
                                                          " { Name = 'KitFileB', Cost = 20, Time = 5, RequiredResearch = 'KitFileA' } }\n");
    const std::string broken = write("broken.lua", "research = { \n");
    {
        SimKit::Diagnostics traces;
        EXPECT_TRUE(manager().LoadScripts(good.c_str()));
        EXPECT_TRUE(traces.contains(good));
    }
    EXPECT_EQ(Names(manager().getMasterResearchList()), (std::vector<std::string>{"KitFileA", "KitFileB"}));
    EXPECT_EQ(Names(manager().getPendingResearch()), (std::vector<std::string>{"KitFileA"}));
    EXPECT_EQ(Names(manager().getLockedResearch()), (std::vector<std::string>{"KitFileB"}));
    {
        QvTest::FatalReportsExpected scriptError;
        SimKit::Diagnostics traces;
        EXPECT_FALSE(manager().LoadScripts(broken.c_str()));
        EXPECT_TRUE(traces.contains(broken));
        EXPECT_FALSE(manager().LoadScripts("data:missing.lua"));
        EXPECT_TRUE(traces.contains("missing.lua"));
    }
    EXPECT_EQ(manager().getMasterResearchList().size(), 2u);
}
