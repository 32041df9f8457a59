// The order feedback proxy: one record per squadron per order sent, withdrawn one per squadron when
// the order runs; the target each order family shows.
#include <gtest/gtest.h>

#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/Orders.h"
#include "tests/Source/Engine/OrderTestKit.h"

using OrderTestKit::World;
using SimKit::CallRecorder;

namespace {

// Drives UIProxy through OnOrderSend and OnOrderReceived on a small test world and reads the
// outcome from each squadron's m_orderFeedback list. A send leaves one record on the squadrons the
// order names, or none where the order has no target to show, and a receive takes one away. The
// same order object goes into both calls, so no encoding or network lies between them. Pending
// gives the list length, which has to be checked before a test reads the front record.
size_t Pending(const Squadron* squadron) { return squadron->m_orderFeedback.size(); }

TEST(OrderFeedback, OneRecordPerSquadronPerOrderWithdrawnWhenItRuns)
{
    World world;
    UIProxy proxy;
    const SquadronList both = world.list({0, 1});
    AttackOrder first(0, both, world.selection({world.ships[2]}), false);
    AttackOrder second(0, both, world.selection({world.ships[2]}), false);
    proxy.OnOrderSend(&first);
    proxy.OnOrderSend(&second);
    for (int i : {0, 1}) {
        // An ASSERT, since front() on an empty list below would be undefined behaviour.
        ASSERT_EQ(Pending(world.squadrons[i]), 2u);
        const OrderFeedbackInfo& info = world.squadrons[i]->m_orderFeedback.front();
        // The kind is the feedback's own number, not the order's wire type: a guard shows 9 here
        // but travels as 22, and a repair shows 15 but travels as 30.
        EXPECT_EQ(info.kind, 2u);
        EXPECT_EQ(info.squadron, world.squadrons[i]);
        EXPECT_EQ(info.target.getEntPtr(), world.ships[2]);
    }
    proxy.OnOrderReceived(&first);
    EXPECT_EQ(Pending(world.squadrons[0]), 1u) << "the second order is still in flight";
    EXPECT_EQ(Pending(world.squadrons[1]), 1u);
    proxy.OnOrderReceived(&second);
    proxy.OnOrderReceived(&second);
    EXPECT_EQ(Pending(world.squadrons[0]), 0u) << "nothing to withdraw is no fault";
}

TEST(OrderFeedback, TargetsOfEachFamily)
{
    World world;
    UIProxy proxy;
    const SquadronList one = world.list({0});
    Squadron* squadron = world.squadrons[0];
    // The farther ship is listed first on purpose, so "the first" and "the nearer" give different
    // answers: guard and resource must show ships[2], attack and repair ships[1].
    const Selection two = world.selection({world.ships[2], world.ships[1]});

    struct Case {
        const char* name;
        std::unique_ptr<Order> order;
        const char* call;
        uint32_t kind;
        // Null means that no record may appear at all; the row's kind is then not compared.
        Ent* target;
    };
    Case cases[] = {
        // Both of families the attacker does not list: the nearer (100 against 200) wins.
        {"attack on several: the attack's ranking", std::make_unique<AttackOrder>(0, one, two, false), "", 2,
         world.ships[1]},
        {"guard on several: the guard's choice (the first)", std::make_unique<GuardOrder>(0, one, two), "", 9, world.ships[2]},
        // Neither damaged nor wanted by other repairers: the nearer.
        {"repair on several: the repair's ranking", std::make_unique<RepairOrder>(0, one, two), "", 15, world.ships[1]},
        {"resource on several: the first", std::make_unique<ResourceOrder>(0, one, two), "", 5, world.ships[2]},
        {"resource on none: the squadron's best (no resource here, no ship to dock with)",
         std::make_unique<ResourceOrder>(0, one, Selection()), "", 0, nullptr},
        {"capture on several: no target", std::make_unique<CaptureOrder>(0, one, two), "", 0, nullptr},
        {"dock without a target: the ship to dock with (none here)", std::make_unique<DockOrder>(0, one, EntID()),
         "", 0, nullptr},
        {"dock with a target", std::make_unique<DockOrder>(0, one, world.ships[1]->getEntID()), "", 4, world.ships[1]},
        {"research: no feedback", std::make_unique<ResearchOrder>(0, 5), "", 0, nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one squadron, so a record left by the row before would spoil the count of
        // this one.
        squadron->m_orderFeedback.clear();
        CallRecorder recorder;
        proxy.OnOrderSend(c.order.get());
        if (c.call[0] != '\0') {
            EXPECT_EQ(recorder.count(c.call), 1u);
        }
        if (c.target == nullptr) {
            EXPECT_EQ(Pending(squadron), 0u);
            continue;
        }
        ASSERT_EQ(Pending(squadron), 1u);
        EXPECT_EQ(squadron->m_orderFeedback.front().kind, c.kind);
        EXPECT_EQ(squadron->m_orderFeedback.front().target.getEntPtr(), c.target);
    }

    // A rally point without an object shows the point.
    squadron->m_orderFeedback.clear();
    SetRallyPointOrder rally(0, one, vector3(1.0f, 2.0f, 3.0f));
    proxy.OnOrderSend(&rally);
    ASSERT_EQ(Pending(squadron), 1u);
    // With hasTarget false the record carries its place in point, so that is read instead of the
    // target.
    EXPECT_FALSE(squadron->m_orderFeedback.front().hasTarget);
    EXPECT_EQ(squadron->m_orderFeedback.front().point.y, 2.0f);

    // A move order shows its destinations at once (the resolver's preview of its one squadron,
    // which gives no command) and withdraws feedback when it runs.
    CallRecorder recorder;
    // Taken before the send, so that the comparison below shows the preview left the squadron's
    // active command as it was.
    const Command* before = squadron->m_pActiveCommand;
    MoveOrder move(0, one, vector3(0, 0, 100), vector3::zero, false, false);
    proxy.OnOrderSend(&move);
    EXPECT_EQ(recorder.count("Formation::Move"), 0u) << "no flight either";
    EXPECT_EQ(squadron->m_pActiveCommand, before);
    EXPECT_EQ(Pending(squadron), 1u);
    // The list goes from 1 to 0 here, so the record made by the preview is withdrawn like that of
    // an attack.
    proxy.OnOrderReceived(&move);
    EXPECT_EQ(Pending(squadron), 0u);
}

}  // namespace
