// Selections: ordered and unordered removal, watched and unwatched membership, observers,
// filtering, queries and the saved form.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Volume.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

using SimKit::World;

namespace {

// Checks how a selection stores its elements, reports changes to observers, filters, answers
// queries and survives a save and load. Log writes each notice down as text, so a test can compare
// both the number and the order of notices; the other helpers supply an observer that leaves
// midway, filter functions and comparison objects. The fixture spawns four asteroids in a row, and
// most expected results follow from their positions or their spawn order. The last tests use
// ships, because mounts, squadrons and saved records need them.
struct Log : Selection::Observer {
    void Notify_Insertion(Ent* ent) override { events.push_back("+" + std::to_string(ent->getID())); }
    void Notify_Removal(Ent* ent) override { events.push_back("-" + std::to_string(ent->getID())); }
    std::vector<std::string> events;
};

// Leaves the selection during its own removal notice.
struct Leaver : Selection::Observer {
    explicit Leaver(Selection& s) : selection(s) {}
    void Notify_Insertion(Ent*) override {}
    void Notify_Removal(Ent*) override
    {
        // Counted before leaving, so a value of 1 proves that the notice arrived once and that
        // none followed.
        ++removals;
        selection.Remove_Observer(this);
    }
    Selection& selection;
    int removals = 0;
};

class SelectionTest : public ::testing::Test {
protected:
    // Gives four asteroids at x = 0, 10, 20 and 30, in ascending order of index; the filter
    // limits, extents and averages below are worked out from these numbers.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            e.push_back(SimKit::spawnOfType(EntType::Asteroid, vector3(static_cast<float>(i) * 10.0f, 0, 0)));
    }
    // Lists the ids in the order of iteration, so comparing the result with a vector checks order
    // as well as membership.
    std::vector<uint32_t> Ids(const Selection& s) const
    {
        std::vector<uint32_t> ids;
        for (const Ent* ent : s)
            ids.push_back(ent->getID());
        return ids;
    }
    uint32_t Id(int i) const { return e[i]->getID(); }

    World world;
    std::vector<Ent*> e;
};

// The bound is inclusive: x = 20 counts as far, which makes e[2] and e[3] pass.
bool IsFar(const Ent* ent) { return ent->getPosition().x >= 20.0f; }
bool Never(const Ent*) { return false; }
// Reads its limit through a void pointer, so the caller must pass the address of a float. The
// comparison is strict, unlike the one in IsFar.
bool Beyond(const Ent* ent, void* limit) { return ent->getPosition().x > *static_cast<float*>(limit); }

// Turns the minimum search into a search for the highest id, since Compare decides whether the
// candidate replaces the best so far.
struct PreferLater : Selection::MinElementCompare {
    bool Compare(const Ent& candidate, const Ent& best) const override { return candidate.getID() > best.getID(); }
};
// No candidate replaces the current best, so the search ends with the element it started from.
struct NeverBetter : Selection::MinElementCompare {
    bool Compare(const Ent&, const Ent&) const override { return false; }
};

}  // namespace

TEST_F(SelectionTest, RemovalKeepsOrderOnlyWhenOrdered)
{
    Selection unordered;
    // The constructor takes a mask, while the SF_ names are bit positions, hence the shift.
    Selection ordered(1u << SF_Ordered);
    for (Ent* ent : e) {
        unordered.push_back(ent);
        ordered.push_back(ent);
    }
    // From 0, 1, 2, 3 the unordered selection fills the gap with its last element and becomes 0,
    // 3, 2; the ordered one closes up and becomes 0, 2, 3.
    unordered.remove(e[1]);
    ordered.remove(e[1]);
    EXPECT_EQ(Ids(unordered), (std::vector<uint32_t>{Id(0), Id(3), Id(2)}));
    EXPECT_EQ(Ids(ordered), (std::vector<uint32_t>{Id(0), Id(2), Id(3)}));
    EXPECT_FALSE(unordered.remove(e[1]));
    // The selection holds 0, 3, 2 here. Erasing 2 at the end leaves no element to move, and
    // erasing 0 next puts 3 in its place, so a loop that erases must look at the returned position
    // again before it steps on.
    Ent** next = unordered.erase(unordered.end() - 1);
    EXPECT_EQ(next, unordered.end()) << "removing the last element gives the new end";
    next = unordered.erase(unordered.begin());
    EXPECT_EQ(next, unordered.begin()) << "the last element moved into the gap is judged next";
    EXPECT_EQ(Ids(unordered), std::vector<uint32_t>{Id(3)});
}

TEST_F(SelectionTest, DuplicatesAndInsertionNotices)
{
    // The logs are declared before the selections and so outlive them, as registered observers
    // need to.
    Log log;
    Log quiet;
    Selection s;
    s.Register_Observer(&log);
    s.push_back(e[0]);
    // The second push of the same object adds no element and sends no notice.
    s.push_back(e[0]);
    EXPECT_EQ(s.count(), 1u);
    EXPECT_EQ(log.events, std::vector<std::string>{"+" + std::to_string(Id(0))});
    s.insert(s.begin(), e[1]);
    EXPECT_EQ(Ids(s), (std::vector<uint32_t>{Id(1), Id(0)}));
    // Three lists already watch an asteroid after its spawn; a watched selection adds itself as
    // the fourth observer.
    EXPECT_EQ(e[0]->observerCount(), 4u) << "newborn, awake, asteroid lists and this one";

    Selection unwatched(1u << SF_Unwatched);
    unwatched.Register_Observer(&quiet);
    unwatched.push_back(e[2]);
    EXPECT_TRUE(quiet.events.empty()) << "an unwatched insertion tells no one";
    unwatched.remove(e[2]);
    EXPECT_EQ(quiet.events.size(), 1u) << "a removal always tells the observers";
}

// Runs the same filters with and without SF_Ordered, because removal during a filter moves the
// remaining elements differently in the two cases and could skip one or judge it twice.
TEST_F(SelectionTest, FilteringJudgesEveryElementOnceInBothOrders)
{
    for (uint32_t flags : {0u, 1u << SF_Ordered}) {
        Log log;
        Selection s(flags);
        for (Ent* ent : e)
            s.push_back(ent);
        // Registered after the pushes, so the log holds removals only.
        s.Register_Observer(&log);
        s.makeElements(IsFar);
        EXPECT_EQ(s.count(), 2u);
        // Membership is tested without regard to order, since an unordered removal may rearrange
        // what is left.
        EXPECT_TRUE(s.has(e[2]) && s.has(e[3]));
        EXPECT_EQ(log.events.size(), 2u);
        s.makeElements(Never);
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(log.events.size(), 4u) << "one removal notice per element";
    }
    Selection s;
    for (Ent* ent : e)
        s.push_back(ent);
    float limit = 5.0f;
    // The NotParam form keeps what fails the test: with a limit of 5, the asteroids at 10, 20 and
    // 30 are dropped and the one at 0 stays.
    s.makeElementsNotParam(Beyond, &limit);
    EXPECT_EQ(Ids(s), std::vector<uint32_t>{Id(0)});

    Selection out;
    Selection all;
    for (Ent* ent : e)
        all.push_back(ent);
    all.getElements(IsFar, out);
    EXPECT_EQ(Ids(out), (std::vector<uint32_t>{Id(2), Id(3)}));
    limit = 15.0f;
    // With a limit of 15, those at 0 and 10 fail the test and are copied. The earlier result, e[2]
    // and e[3], is gone from out, while the source selection still has all its elements.
    all.getElementsNotParam(Beyond, &limit, out);
    EXPECT_EQ(Ids(out), (std::vector<uint32_t>{Id(0), Id(1)})) << "the output is emptied first";
}

// Changing SF_Unwatched on a filled selection is reported as if its elements had left or arrived,
// though the contents stay the same.
TEST_F(SelectionTest, SwitchingWatchingSendsRemovalsThenInsertions)
{
    Log log;
    Selection s;
    for (int i = 0; i < 3; ++i)
        s.push_back(e[i]);
    s.Register_Observer(&log);
    s.SetFlag(SF_Unwatched);
    EXPECT_EQ(log.events.size(), 3u);
    EXPECT_EQ(s.count(), 3u) << "the elements stay";
    // The selection has stopped observing its elements, so the count falls from 4 to 3.
    EXPECT_EQ(e[0]->observerCount(), 3u);
    s.SetFlag(SF_Unwatched);
    EXPECT_EQ(log.events.size(), 3u) << "setting a set flag only writes the bit";
    s.ClearFlag(SF_Unwatched);
    EXPECT_EQ(log.events.size(), 6u);
    // Entries 0 to 2 are the removals from setting the flag, so entry 3 is the first notice sent
    // by clearing it.
    EXPECT_EQ(log.events[3][0], '+');
    EXPECT_EQ(e[0]->observerCount(), 4u);

    Selection unwatched(1u << SF_Unwatched);
    unwatched.push_back(e[3]);
    const Selection copy(unwatched);
    EXPECT_EQ(copy.flags(), 0u) << "a copy is watched";
    // The unwatched original adds no observer; the fourth one is the copy.
    EXPECT_EQ(e[3]->observerCount(), 4u);
}

TEST_F(SelectionTest, AssignmentAndObserversLeavingDuringNotices)
{
    Log log;
    Log after;
    Selection a;
    Leaver leaver(a);
    a.push_back(e[0]);
    a.push_back(e[1]);
    a.Register_Observer(&log);
    // Assignment that emptied the target first would lose the elements here and log two removals.
    a = a;
    EXPECT_TRUE(log.events.empty()) << "self-assignment does nothing";
    Selection b;
    b.push_back(e[2]);
    // The log reads: e[1] removed, e[0] removed, e[2] inserted.
    a = b;
    EXPECT_EQ(Ids(a), std::vector<uint32_t>{Id(2)});
    EXPECT_EQ(log.events.size(), 3u) << "two removals, last first, and one insertion";
    EXPECT_EQ(log.events[0], "-" + std::to_string(Id(1)));

    // Leaver is placed between two logs. When it takes itself out during the notice, the observer
    // behind it moves up one place, and the walk over the observers must still reach it.
    a.Register_Observer(&leaver);
    a.Register_Observer(&after);
    a.remove(e[2]);
    EXPECT_EQ(leaver.removals, 1);
    EXPECT_EQ(after.events.size(), 1u) << "the next observer is not skipped";
    // The two logs remain; leaver has already gone, so nothing points at it when it is destroyed
    // ahead of the selection.
    EXPECT_EQ(a.observerCount(), 2u);
}

TEST_F(SelectionTest, Queries)
{
    Selection s;
    Selection none;
    for (int i = 0; i < 3; ++i)
        s.push_back(e[i]);
    Selection part;
    part.push_back(e[1]);
    // The argument is the one tested as the subset, and an empty one passes; contains answers
    // false for the same empty argument, so the two calls are not interchangeable.
    EXPECT_TRUE(s.issubset(none));
    EXPECT_FALSE(s.contains(none));
    EXPECT_TRUE(s.contains(part));
    EXPECT_FALSE(s.equalContents(part));
    EXPECT_FALSE(s.containsAnyOfMe(none));
    EXPECT_TRUE(s.containsAnyOfMe(part));
    EXPECT_TRUE(s.containsType(EntType::Asteroid));
    EXPECT_TRUE(s.containsOnlyType(EntType::Asteroid));
    // For an empty selection the "only" and "all" questions are true and the "any" question is
    // false.
    EXPECT_TRUE(none.containsOnlyType(EntType::Ship));
    EXPECT_FALSE(none.areAnyElements(IsFar));
    EXPECT_TRUE(none.areAllElements(IsFar));
    EXPECT_EQ(s.minElement(PreferLater()), e[2]);
    EXPECT_EQ(s.minElement(NeverBetter()), e[0]);
    EXPECT_EQ(none.minElement(NeverBetter()), nullptr);

    vector3 lo, hi, centre;
    // One element has no spread, so the result is 0 and all three points coincide at the centre of
    // its sphere.
    EXPECT_EQ(part.getExtents(&lo, &hi, &centre), 0.0f);
    EXPECT_EQ(lo, e[1]->GetAOESphere().Center);
    EXPECT_EQ(centre, hi);
    // The low corner may be omitted by passing null. The centres span 20 along x, and the result
    // is half of that.
    EXPECT_EQ(s.getExtents(nullptr, &hi, &centre), 10.0f);  // centres at x = 0, 10, 20
    EXPECT_EQ(centre, vector3(10, 0, 0));
    vector3 average;
    s.getAveragePosition(&average);
    EXPECT_EQ(average, vector3(10, 0, 0));
    EXPECT_EQ(none.getExtents(&lo, &hi, &centre), 0.0f);

    // Reaches 12 units from the origin, so the asteroid at 10 is inside and the one at 20 is not.
    Volume* volume = SimKit::file(new Sphere("zone", vector3::zero, 12.0f, true), vector3::zero);
    const Selection::IsEntInside inside(volume);
    EXPECT_TRUE(inside(e[1]));
    EXPECT_FALSE(inside(e[2]));
}

TEST_F(SelectionTest, TruncatingTakesMountedSubsystemsAndStrikeGroupMates)
{
    SimKit::KitSquadron* sqA = nullptr;
    SimKit::KitSquadron* sqB = nullptr;
    // Each ship is spawned with its own squadron, handed back through the last argument, so a and
    // b are linked only by the strike group set later.
    SimKit::KitShip* a = SimKit::spawnShip(0, vector3::zero, vector3::zero, &sqA);
    SimKit::KitShip* b = SimKit::spawnShip(0, vector3::zero, vector3::zero, &sqB);
    SimKit::KitShip* c = SimKit::spawnShip(0, vector3::zero);
    HardPointManager manager;
    manager.bind(a);
    HardPoint mount;
    mount.setManager(&manager);
    SimKit::plainRecord(EntType::SubSystem, "kit_sub");
    SubSystem* sub = SimKit::file(new SubSystem("kit_sub", true, nullptr), vector3::zero);
    sub->setHardPoint(&mount);
    Selection s;
    for (Ent* ent : std::initializer_list<Ent*>{a, b, c, sub})
        s.push_back(ent);
    Selection just;
    just.push_back(a);
    Selection copy(s);
    // Removing a takes the subsystem mounted on it as well, which leaves b and c.
    copy.truncateWithSubsystem(just);
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_FALSE(copy.has(sub));

    StrikeGroup group;
    // Both squadrons point at the same group, which makes b a mate of a although only a is named
    // for removal. The subsystem stays this time, as this call follows strike groups and not
    // mounts.
    sqA->m_strikeGroup = &group;
    sqB->m_strikeGroup = &group;
    Selection copy2(s);
    copy2.truncateWithStrikeGroup(just);
    EXPECT_EQ(copy2.count(), 2u);
    EXPECT_TRUE(copy2.has(c));
    EXPECT_TRUE(copy2.has(sub));

    SquadronList list;
    list.push_back(sqB);
    list.push_back(sqA);
    // Replaces the contents, c and the subsystem, with the ships of the listed squadrons in list
    // order: sqB gives b, then sqA gives a.
    copy2.convert(list);
    EXPECT_EQ(copy2.count(), 2u);
    EXPECT_EQ(copy2[0], b);
    EXPECT_EQ(copy2[1], a);
    sub->setHardPointAfterRestore(nullptr);  // the mount goes with this scope
    sqA->m_strikeGroup = nullptr;              // and so does the strike group
    sqB->m_strikeGroup = nullptr;
}

TEST_F(SelectionTest, ARestoredSelectionHoldsTheSavedObjectsInOrderAndItsFlags)
{
    SimKit::KitSquadron* sqA = nullptr;
    SimKit::KitSquadron* sqB = nullptr;
    SimKit::KitShip* a = SimKit::spawnShip(0, vector3(1, 0, 0), vector3::zero, &sqA);
    SimKit::KitShip* b = SimKit::spawnShip(1, vector3(2, 0, 0), vector3::zero, &sqB);
    // The ids are noted now because the ships are deleted before the loaded ones are compared with
    // them.
    const uint32_t idA = a->getID();
    const uint32_t idB = b->getID();
    Selection s((1u << SF_Ordered) | (1u << SF_Marked));
    // Pushed in the opposite order to their creation, so a restore that went by creation order
    // would be noticed.
    s.push_back(b);
    s.push_back(a);

    // Only the two ships (with the bodies and latch managers they own) are saved objects here;
    // they belong to no player and fly in no squadron.
    a->setPlayerOwner(nullptr);
    b->setPlayerOwner(nullptr);
    // They leave their squadrons as a dying ship does: the squadrons, linked again for the load,
    // must not point at the ships deleted before it.
    sqA->removeInternals();
    sqB->removeInternals();
    const std::set<const SaveObject*> kept = {a, b, a->getRigidBody(), b->getRigidBody(), a->getLatchManager(),
                                              b->getLatchManager()};
    // Collected first and unlinked afterwards, so that s_list is not changed while it is being
    // walked.
    std::vector<SaveObject*> others;
    for (SaveObject* object : SaveObject::s_list) {
        if (kept.count(object) == 0)
            others.push_back(object);
    }
    for (SaveObject* object : others)
        object->Unlink();
    QvTest::TempDir dir;
    const std::string path = dir / "selection.sav";
    {
        SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_HexText);
        // The id map and the object database are written ahead of the selection, and the load
        // below reads them in the same order.
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(data.createIDMap(SaveType_Full));
        ASSERT_TRUE(data.saveObjectDatabase(SaveType_Full));
        ASSERT_TRUE(s.save(&data, SaveType_Full));
        data.endSaving();
        const std::string text(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
        // Numbers are saved as hexadecimal text: two elements, and a flags value of 5 made of the
        // two bits given to the constructor.
        EXPECT_NE(text.find("   m_list:00000002"), std::string::npos);
        EXPECT_NE(text.find("   m_flags:00000005\n"), std::string::npos);
        data.writeToDisk(path.c_str(), true, nullptr, true);
    }
    for (SaveObject* object : others)
        object->Link();
    // Emptied before the ships are deleted, and the ships are deleted before the load so that
    // their ids are free to be taken again.
    s.clear();
    delete a;
    delete b;

    SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_HexText);
    ASSERT_TRUE(load.restoreIDMap());
    ASSERT_TRUE(load.loadObjectDatabase());
    Selection back;
    ASSERT_TRUE(back.restore(&load));
    ASSERT_EQ(back.count(), 2u);
    EXPECT_EQ(back[0]->getID(), idB);
    EXPECT_EQ(back[1]->getID(), idA);
    EXPECT_EQ(back.flags(), 5u);
    EXPECT_EQ(EntID(idA).getEntPtr(), back[1]) << "the restored ship took its id back";
    // The pointers are taken out before clear, which empties the selection without deleting the
    // ships; the test then deletes them itself.
    Ent* first = back[0];
    Ent* second = back[1];
    back.clear();
    delete first;
    delete second;
}
