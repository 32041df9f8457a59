// Squadron lists: insertion without duplicates, removal that moves the last element, observers,
// copies, and the registration that takes a destroyed squadron out of every list holding it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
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
