// The legacy universe's waypoint manager: the universe's first member (laid out before the others,
// so made first and gone last), the path editor's operations, its chunk through the legacy container
// in a full save (the paths, their points and the editing path back), nothing of it in a
// deterministic save, and a save without its chunk refused by name without touching what the
// manager holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointManager.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {
namespace universe_waypoints {

TEST(LegacyUniverseWaypointManager, IsTheUniversesFirstMember)
{
    // The universe is made on the side (no start-up): only its layout is looked at here.
    alignas(Universe) unsigned char storage[sizeof(Universe)];
    const Universe& u = *reinterpret_cast<const Universe*>(storage);
    const auto offset = [&](const void* member) {
        return static_cast<const unsigned char*>(member) - storage;
    };
    const std::ptrdiff_t manager = offset(&u.m_waypointManager);
    EXPECT_EQ(manager, 0) << "nothing is laid out before the waypoint manager";
    EXPECT_LT(manager, offset(&u.m_soundSubtitlePath));
    EXPECT_LT(manager, offset(&u.m_frameCount));
}

// The manager saved alone as a game saves a member, read back from the file into a fresh one.
struct SaveRun {
    bool saved = false;
    bool restored = false;
};

SaveRun SaveAndRestore(WaypointManager& from, SaveType type, WaypointManager& into, const std::string& path)
{
    SaveRun run;
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(type);
        run.saved = from.save(&data, type);
        data.endSaving();
        if (!data.writeToDisk(path.c_str()))
            run.saved = false;
    }
    SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    run.restored = data.checkReadable() && into.restore(&data);
    return run;
}

// The path editor: a new path takes the points added, an ended path without points goes, editing a
// waypoint's path inserts after it, deleting points removes paths left empty; the waypoints the
// view draws follow.
TEST(LegacyUniverseWaypointManager, PathsAreMadeEditedAndRemovedAsTheEditorAsks)
{
    WaypointManager manager;
    manager.newPath();
    manager.endPath();
    EXPECT_TRUE(manager.getPaths().empty()) << "an ended path without points goes";
    manager.newPath();
    manager.addPoint(vector3(0.0f, 0.0f, 0.0f));
    Selection& added = manager.addPoint(vector3(500.0f, 0.0f, 0.0f));
    ASSERT_EQ(added.count(), 1u);
    manager.endPath();
    ASSERT_EQ(manager.getPaths().size(), 1u);
    EXPECT_EQ(manager.getEditingPath(), nullptr);
    EXPECT_EQ(manager.getEnts().count(), 2u);
    EXPECT_EQ(manager.addPoint(vector3(1.0f, 1.0f, 1.0f)).count(), 0u) << "no point without an editing path";

    manager.editPath(manager.getPaths()[0]->getWaypoints()[1]);
    ASSERT_EQ(manager.getEditingPath(), manager.getPaths()[0]);
    manager.addPoint(vector3(250.0f, 0.0f, 0.0f));
    std::vector<vector3> points = manager.getPaths()[0]->getPathPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], vector3(250.0f, 0.0f, 0.0f)) << "inserted after the waypoint edited";
    EXPECT_EQ(manager.getPoint(1), vector3(500.0f, 0.0f, 0.0f));
    manager.endPath();

    Selection gone;
    for (uint32_t i = 0; i < manager.getEnts().count(); ++i)
        gone.push_back(manager.getEnts()[i]);
    manager.deletePoints(gone);
    EXPECT_TRUE(manager.getPaths().empty()) << "a path left without points goes";
    EXPECT_EQ(manager.getEnts().count(), 0u);
}

// A deterministic save holds nothing of the path editor (the game's full save, which carries its
// paths with their waypoints, is the universe's test).
TEST(LegacyUniverseWaypointManager, ADeterministicSaveHoldsNoneOfIt)
{
    QvTest::TempDir dir;
    WaypointManager from;
    from.newPath();
    from.addPoint(vector3(1.0f, 2.0f, 3.0f));
    WaypointManager into;
    const SaveRun run = SaveAndRestore(from, SaveType_Deterministic, into, dir / "waypoints.sav");
    ASSERT_TRUE(run.saved);
    ASSERT_TRUE(run.restored);
    into.postRestore();
    EXPECT_TRUE(into.getPaths().empty());
    EXPECT_EQ(into.getEditingPath(), nullptr);
}

TEST(LegacyUniverseWaypointManager, ASaveWithoutItsChunkIsRefusedByNameAndLeavesItAsItWas)
{
    QvTest::TempDir dir;
    const std::string path = dir / "none.sav";
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(SaveType_Full);
        data.endSaving();
        ASSERT_TRUE(data.writeToDisk(path.c_str()));
    }
    WaypointManager into;
    into.newPath();
    into.addPoint(vector3(5.0f, 6.0f, 7.0f));
    std::string refusal;
    {
        QvTest::FatalReportsExpected expected;
        SaveGameData data(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        ASSERT_TRUE(data.checkReadable());
        EXPECT_FALSE(into.restore(&data));
        data.stopped();
        refusal = data.refusal();
    }
    EXPECT_EQ(refusal.rfind(path + ": load refused (", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("WaypointManager"), std::string::npos) << refusal;
    ASSERT_EQ(into.getPaths().size(), 1u);
    ASSERT_EQ(into.getPaths()[0]->getPathPoints().size(), 1u);
    EXPECT_EQ(into.getPaths()[0]->getPathPoints()[0].y, 6.0f);
}

}  // namespace universe_waypoints
}  // namespace
