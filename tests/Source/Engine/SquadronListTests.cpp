// Squadron lists: insertion without duplicates, removal that moves the last element, observers,
// copies, and the registration that takes a destroyed squadron out of every list holding it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/OrderTestKit.h"

using OrderTestKit::World;

namespace {

struct Log : SquadronList::Observer {
    void Notify_Insertion(Squadron* s) override { events.push_back("+" + std::to_string(s->m_id)); }
    void Notify_Removal(Squadron* s) override { events.push_back("-" + std::to_string(s->m_id)); }
    std::vector<std::string> events;
};

struct Leaver : SquadronList::Observer {
    explicit Leaver(SquadronList& l) : list(l) {}
    void Notify_Insertion(Squadron*) override {}
    void Notify_Removal(Squadron*) override { list.Remove_Observer(this); }
    SquadronList& list;
};

std::vector<uint32_t> ids(const SquadronList& list)
{
    std::vector<uint32_t> result;
    for (Squadron* s : list)
        result.push_back(s->m_id);
    return result;
}

}  // namespace

TEST(SquadronListTest, InsertionRemovalAndObservers)
{
    World w;
    Squadron* a = w.squadrons[0];
    Squadron* b = w.squadrons[1];
    Squadron* c = w.squadrons[2];
    SquadronList list;
    Log log;
    list.Register_Observer(&log);
    list.push_back(a);
    list.push_back(b);
    list.push_back(a);
    list.push_back(c);
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 2, 3}));
    list.push_back_no_find(a);
    EXPECT_EQ(list.size(), 4u);
    // Removal moves the last element into the freed place.
    EXPECT_TRUE(list.remove(a));
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(list.remove(b));
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 3}));
    EXPECT_FALSE(list.remove(b));
    EXPECT_EQ(list.getSquadronAtIndex(1), c);
    EXPECT_EQ(list.getSquadronAtIndex(2), nullptr);
    EXPECT_EQ(list.getSquadronAtIndex(-1), nullptr);
    list.clear();
    EXPECT_EQ(log.events, (std::vector<std::string>{"+1", "+2", "+3", "+1", "-1", "-2", "-3", "-1"}));
}

TEST(SquadronListTest, AnObserverLeavingDuringARemovalDoesNotMakeTheNextOneMissIt)
{
    World w;
    SquadronList list;
    Leaver leaver(list);
    Log log;
    list.Register_Observer(&leaver);
    list.Register_Observer(&log);
    list.push_back(w.squadrons[0]);
    list.remove(w.squadrons[0]);
    EXPECT_EQ(log.events, (std::vector<std::string>{"+1", "-1"}));
}

TEST(SquadronListTest, DestroyedSquadronsLeaveRegisteredListsButNotTransientOnes)
{
    World w;
    Squadron* doomed = w.squadrons[1];
    const size_t before = doomed->m_lists.size();
    SquadronList held;
    held.push_back(w.squadrons[0]);
    held.push_back(doomed);
    held.push_back_no_find(doomed);
    SquadronList copy(held);
    SquadronList transient(SquadronList::SL_Transient);
    transient.push_back(doomed);
    EXPECT_EQ(doomed->m_lists.size(), before + 4) << "two entries for `held`, two for its copy, none for the transient list";

    w.destroySquadron(1);
    EXPECT_EQ(ids(held), (std::vector<uint32_t>{1}));
    EXPECT_EQ(ids(copy), (std::vector<uint32_t>{1}));
    EXPECT_EQ(transient.size(), 1u) << "a transient list is not told";
}

TEST(SquadronListTest, AListThatGoesUnregistersItself)
{
    World w;
    Squadron* s = w.squadrons[2];
    const size_t before = s->m_lists.size();
    {
        SquadronList list;
        list.push_back(s);
        SquadronList other;
        other = list;
        other = other;
        EXPECT_EQ(s->m_lists.size(), before + 2);
    }
    EXPECT_EQ(s->m_lists.size(), before);
}

namespace {

// Squadrons a, b, c of one batch (in that order) and d without, for the batch cases.
struct BatchWorld {
    BatchWorld()
    {
        batch = ShipBatch::createBatch(3, nullptr);
        for (int i = 0; i < 3; ++i)
            w.squadrons[static_cast<size_t>(i)]->assignBatch(batch, true);
    }
    Squadron* at(int i) const { return w.squadrons[static_cast<size_t>(i)]; }
    World w;
    ShipBatch* batch = nullptr;
};

}  // namespace

// With wholeBatch a squadron brings its batch along, in batch order, even when it was in the list
// already; without, only itself.
TEST(SquadronListTest, WholeBatchInsertionAndRemoval)
{
    BatchWorld b;
    Squadron* d = b.at(3);
    SquadronList list;
    Log log;
    list.Register_Observer(&log);
    list.push_back(d, true);
    list.push_back(b.at(1), true);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], b.at(1));
    EXPECT_EQ(list[2], b.at(0)) << "then the batch's other ships, in batch order";
    EXPECT_EQ(list[3], b.at(2));
    list.remove(b.at(0), false);
    log.events.clear();
    list.push_back(b.at(1), true);
    EXPECT_EQ(list.size(), 4u) << "present already: only the missing relative";
    EXPECT_EQ(log.events, (std::vector<std::string>{"+" + std::to_string(b.at(0)->m_id)}));

    // Removal with the batch: the relatives first, then the squadron.
    log.events.clear();
    EXPECT_TRUE(list.remove(b.at(2), true));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], d);
    EXPECT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events.back(), "-" + std::to_string(b.at(2)->m_id)) << "the squadron last";
    // A squadron not in the list whose relative is: still a removal.
    list.push_back(b.at(0), false);
    EXPECT_TRUE(list.remove(b.at(1), true));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(list.remove(b.at(1), true)) << "nothing left of the batch";
    // erase with the batch: the relatives go, then the one at the iterator.
    list.push_back(b.at(0), true);
    ASSERT_EQ(list.size(), 4u);
    auto it = list.begin() + 1;
    list.erase(it, true);
    EXPECT_EQ(list.size(), 1u);
    list.Remove_Observer(&log);
}

// Placement by batch: a new squadron of batch K goes behind its relatives, in front of the first
// squadron that ends the run; without a batch, or without relatives, at the end.
TEST(SquadronListTest, BatchOrderPlacement)
{
    BatchWorld b;
    Squadron* c = b.at(3);  // no batch
    Squadron* s = b.at(2);  // batch K
    SquadronList list;
    list.push_back(b.at(0));
    list.push_back(b.at(1));
    list.push_back(c);
    list.push_back_batch_order(s);
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{b.at(0)->m_id, b.at(1)->m_id, s->m_id, c->m_id}));
    list.push_back_batch_order(s);
    EXPECT_EQ(list.size(), 4u) << "present: nothing";

    SquadronList two;
    two.push_back(b.at(0));
    two.push_back(b.at(1));
    two.push_back_batch_order(s);
    EXPECT_EQ(ids(two), (std::vector<uint32_t>{b.at(0)->m_id, b.at(1)->m_id, s->m_id})) << "the run reaches the end";

    SquadronList loose;
    loose.push_back(b.at(0));
    loose.push_back_batch_order(c);
    EXPECT_EQ(ids(loose), (std::vector<uint32_t>{b.at(0)->m_id, c->m_id})) << "no batch: appended";

    // With the whole batch: the relatives follow in batch order, each placed by the same rule.
    SquadronList whole;
    whole.push_back(c);
    whole.push_back_batch_order(b.at(1), true);
    EXPECT_EQ(ids(whole), (std::vector<uint32_t>{c->m_id, b.at(1)->m_id, b.at(0)->m_id, b.at(2)->m_id}));
}

// Objects of a selection become their ships' squadrons; other objects are skipped.
TEST(SquadronListTest, FromASelection)
{
    World w;
    Selection selection = w.selection({w.ships[2], w.asteroid, w.ships[0], w.ships[2]});
    SquadronList list;
    list.convert(selection);
    EXPECT_EQ(ids(list), (std::vector<uint32_t>{w.squadrons[2]->m_id, w.squadrons[0]->m_id}));
}

// The mean position; an empty list gives the origin.
TEST(SquadronListTest, AveragePosition)
{
    World w;
    vector3 mean(1, 1, 1);
    SquadronList().getAveragePositionDtrm(mean);
    EXPECT_EQ(mean, vector3::zero);
    w.list({0, 2}).getAveragePositionDtrm(mean);
    EXPECT_EQ(mean, vector3(100, 0, 0)) << "(0, 0, 0) and (200, 0, 0)";
}

// The queue: first in, first out; every occurrence leaves or is replaced.
TEST(SquadronQueueTest, QueueOperations)
{
    World w;
    Squadron* a = w.squadrons[0];
    Squadron* b = w.squadrons[1];
    Squadron* c = w.squadrons[2];
    SquadronQueue queue;
    EXPECT_FALSE(queue.atFrontOfQueue(a)) << "empty";
    queue.addToQueue(a);
    queue.addToQueue(b);
    queue.addToQueue(a);
    EXPECT_TRUE(queue.atFrontOfQueue(a));
    EXPECT_TRUE(queue.isSquadInQueue(b));
    EXPECT_FALSE(queue.isSquadInQueue(c));
    queue.replaceSquadInQueue(a, c);
    EXPECT_EQ(std::vector<Squadron*>(queue.m_queue.begin(), queue.m_queue.end()), (std::vector<Squadron*>{c, b, c}));
    queue.removeFromQueue(c);
    EXPECT_EQ(std::vector<Squadron*>(queue.m_queue.begin(), queue.m_queue.end()), std::vector<Squadron*>{b});
    EXPECT_TRUE(queue.atFrontOfQueue(b));
}

// Squadrons destroyed while lists hold them and observers watch them (run under the sanitizers):
// every registered list lets go and its observers hear it, by way of the universe's deletion too.
TEST(SquadronListTest, SquadronsDestroyedWhileListedAndObserved)
{
    World w;
    SquadronList first;
    SquadronList second;
    Log firstLog;
    Log secondLog;
    Leaver leaver(second);
    first.Register_Observer(&firstLog);
    second.Register_Observer(&leaver);
    second.Register_Observer(&secondLog);
    for (int i : {0, 1, 2, 3}) {
        first.push_back(w.squadrons[static_cast<size_t>(i)]);
        second.push_back_no_find(w.squadrons[static_cast<size_t>(i)]);
    }
    second.push_back_no_find(w.squadrons[1]);
    const uint32_t id1 = w.squadrons[1]->m_id;
    const uint32_t id3 = w.squadrons[3]->m_id;
    w.destroySquadron(1);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second.size(), 3u) << "both entries of the squadron went";
    EXPECT_EQ(firstLog.events.back(), "-" + std::to_string(id1));
    // The universe deletes a squadron whose ship is gone at its next squadron step.
    w.ships[3]->kill();
    for (int i = 0; i < 400 && universe->findSquadron(id3) != nullptr; ++i)
        w.tick();
    EXPECT_EQ(universe->findSquadron(id3), nullptr);
    for (Squadron* s : first)
        EXPECT_NE(s->m_id, id3);
    for (Squadron* s : second)
        EXPECT_NE(s->m_id, id3);
    first.Remove_Observer(&firstLog);
    second.Remove_Observer(&secondLog);
}
