// The legacy universe's waypoint manager: the universe's first member (laid out before the others,
// so made first and gone last), its chunk through the legacy container in a full save (every plain
// member back, the path being joined included), nothing of it in a deterministic save, and a save
// without its chunk refused by name without touching what the manager holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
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

// The path under the mouse as the editor would leave it.
void Fill(WaypointManager& manager, const std::vector<vector3>& points, const vector3& join, const vector3& arrow,
          int32_t first)
{
    WaypointManager::EditorState& editor = manager.editor();
    editor.points = points;
    editor.join = join;
    editor.arrow = arrow;
    editor.first = first;
    editor.rememberedStart = join * 2.0f;
    editor.rememberedT = 0.75f;
    editor.rememberedSign = -1;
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

TEST(LegacyUniverseWaypointManager, AFullSaveBringsEveryPlainMemberBackAndADeterministicOneNone)
{
    QvTest::TempDir dir;
    const std::vector<vector3> path = {vector3(1.0f, 2.0f, 3.0f), vector3(-4.5f, 0.25f, 1.0e6f), vector3(0.0f, -0.0f, 7.0f)};
    const vector3 join(10.0f, -20.0f, 30.0f);
    const vector3 arrow(0.0f, 0.6f, 0.8f);

    struct Case {
        const char* name;
        SaveType type;
        bool comesBack;
    };
    const Case cases[] = {
        {"full", SaveType_Full, true},
        {"deterministic: not a deterministic member", SaveType_Deterministic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaypointManager from;
        Fill(from, path, join, arrow, 2);
        WaypointManager into;
        const SaveRun run = SaveAndRestore(from, c.type, into, dir / "waypoints.sav");
        ASSERT_TRUE(run.saved);
        ASSERT_TRUE(run.restored);
        const WaypointManager fresh;
        const WaypointManager& expected = c.comesBack ? from : fresh;
        ASSERT_EQ(into.editor().points.size(), expected.editor().points.size());
        for (size_t i = 0; i < expected.editor().points.size(); ++i) {
            EXPECT_EQ(into.editor().points[i].x, expected.editor().points[i].x) << i;
            EXPECT_EQ(into.editor().points[i].y, expected.editor().points[i].y) << i;
            EXPECT_EQ(into.editor().points[i].z, expected.editor().points[i].z) << i;
        }
        EXPECT_EQ(into.editor().join.x, expected.editor().join.x);
        EXPECT_EQ(into.editor().join.z, expected.editor().join.z);
        EXPECT_EQ(into.editor().arrow.y, expected.editor().arrow.y);
        EXPECT_EQ(into.editor().first, expected.editor().first);
        EXPECT_EQ(into.editor().rememberedStart.y, expected.editor().rememberedStart.y);
        EXPECT_EQ(into.editor().rememberedT, expected.editor().rememberedT);
        EXPECT_EQ(into.editor().rememberedSign, expected.editor().rememberedSign);
        EXPECT_EQ(into.editor().editing, -1);
        EXPECT_EQ(into.editor().remembered, -1);
        into.postRestore();
        EXPECT_EQ(into.editor().points.size(), expected.editor().points.size()) << "the post-restore keeps it";
    }
    WaypointManager twice;
    WaypointManager sink;
    std::vector<vector3> none;
    Fill(twice, none, join, arrow, 0);
    EXPECT_TRUE(SaveAndRestore(twice, SaveType_Full, sink, dir / "empty.sav").restored)
        << "an empty path is a chunk like any other";
    EXPECT_TRUE(sink.editor().points.empty());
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
    const std::vector<vector3> kept = {vector3(5.0f, 6.0f, 7.0f)};
    Fill(into, kept, vector3(1.0f, 1.0f, 1.0f), vector3(0.0f, 0.0f, 1.0f), 3);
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
    ASSERT_EQ(into.editor().points.size(), 1u);
    EXPECT_EQ(into.editor().points[0].y, 6.0f);
    EXPECT_EQ(into.editor().first, 3);
}

}  // namespace universe_waypoints
}  // namespace
