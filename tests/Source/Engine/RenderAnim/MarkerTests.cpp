// Markers of render models: the MRKS body, the name look-up against markers and joints, merging a
// second model's markers, and the instance frames that follow the live joints.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/FileIO/IFF.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

// Fields stand in the order Body() writes them. `parent` may name a joint or another marker; empty
// means none is named. The numbers are doubles because the body stores doubles, which the reader
// narrows to float.
struct MarkerRecord {
    std::string name;
    std::string parent;
    double position[3];
    double angles[3];
};

// Copies the bytes as they lie in memory, so the body comes out little-endian on a little-endian
// host.
void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
// A four-byte length and then the characters, with no terminator: "Arm" takes 7 bytes and an empty
// string 4.
void PutString(std::vector<uint8_t>& out, const std::string& s)
{
    const uint32_t n = static_cast<uint32_t>(s.size());
    PutBytes(out, &n, 4);
    PutBytes(out, s.data(), s.size());
}

// An MRKS body, little-endian, as the mesh file holds it.
std::vector<uint8_t> Body(int32_t count, const std::vector<MarkerRecord>& markers)
{
    std::vector<uint8_t> out;
    // The count is written as given and not taken from `markers`, so a test can announce 0 or -3
    // and still have a record follow.
    PutBytes(out, &count, 4);
    for (const MarkerRecord& m : markers) {
        PutString(out, m.name);
        PutString(out, m.parent);
        PutBytes(out, m.position, sizeof m.position);
        PutBytes(out, m.angles, sizeof m.angles);
    }
    return out;
}

// Fills a chunk by hand and gives it straight to readMarkers, so no file, chunk header or handler
// is involved. The result is the reader's own verdict.
bool Read(RenderModel& model, const std::vector<uint8_t>& body)
{
    IFFChunk chunk(nullptr, false);
    chunk.data = body;
    chunk.size = static_cast<uint32_t>(body.size());
    return model.readMarkers(&chunk);
}

HierarchyTransform TransformAt(float x, float y, float z, const vector3& rotation = vector3::zero)
{
    HierarchyTransform t;
    t.position = vector3(x, y, z);
    t.rotation = rotation;
    return t;
}

// Root; Arm at (0, 0, 10) turned a quarter about z (its x axis becomes y); Tip at (5, 0, 0) on Arm.
void BuildMarkerArm(HierarchyStatic& tree)
{
    // Creation order gives the joint indices the tests count on: Root 0, Arm 1, Tip 2. In the
    // model's numbering they come after the markers.
    tree.createChild("Root", "", TransformAt(0, 0, 0));
    tree.createChild("Arm", "Root", TransformAt(0, 0, 10, vector3(0, 0, 1.5707964f)));
    tree.createChild("Tip", "Arm", TransformAt(5, 0, 0));
    // Places the joints from the root down. Arm's turn sends Tip's (5, 0, 0) to (0, 5, 0), so Tip
    // stands at (0, 5, 10).
    tree.getRoot()->updateTransform(vector3::zero, matrix3::ident);
}

// The tolerance is needed because a quarter turn held in a float does not give an exact zero
// cosine.
void ExpectMarkerNear(const vector3& actual, const vector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(MarkerTest, TheBodyGivesNarrowedMarkersAndNothingWhenEmptyOrCutShort)
{
    HierarchyStatic tree;
    BuildMarkerArm(tree);
    {
        RenderModel model(tree);
        ASSERT_TRUE(Read(model, Body(2, {{"Dish", "Arm", {1.1, 0, 0}, {0, 0, 0}},
                                         {"Beam", "Dish", {0, 2, 0}, {0.25, 0, 0}}})));
        ASSERT_EQ(model.getMarkerCount(), 2);
        EXPECT_EQ(model.getMarker(0)->name, "Dish");
        EXPECT_EQ(model.getMarker(0)->position.x, static_cast<float>(1.1)) << "doubles are narrowed";
        EXPECT_EQ(model.getMarker(1)->angles.x, 0.25f);
        matrix4 t;
        // Beam is parented to Dish, yet the result is (0, 2, 0) without Dish's 1.1 in x: the
        // model's transform does not follow parents. The instance's version does.
        model.getMarkerTransform(1, t);
        ExpectMarkerNear(t.GetRow(3), vector3(0, 2, 0), "a marker's own transform");
        model.getMarkerTransform(2, t);
        ExpectMarkerNear(t.GetRow(3), vector3::zero, "a joint index gives the identity");
        EXPECT_EQ(model.getMarkerParentID(0), -1) << "until connected";
        // Turns parent names into indices. Markers take 0 and 1 and the joints follow, so Arm
        // becomes 3, while Beam's parent Dish is marker 0.
        model.connectMarkers();
        EXPECT_EQ(model.getMarkerParentID(0), 2 + 1) << "Arm is joint 1, after the two markers";
        EXPECT_EQ(model.getMarkerParentID(1), 0);
        EXPECT_EQ(model.getMarkerParentID(-1), -1);
        EXPECT_EQ(model.getMarkerParentID(7), -1);
    }
    // A count of zero or less is a valid empty body: the read succeeds and the record behind it is
    // ignored.
    for (int32_t count : {0, -3}) {
        RenderModel model(tree);
        EXPECT_TRUE(Read(model, Body(count, {{"Dish", "", {0, 0, 0}, {0, 0, 0}}})));
        EXPECT_EQ(model.getMarkerCount(), 0) << count;
    }
    std::vector<uint8_t> whole = Body(2, {{"Dish", "", {1, 2, 3}, {0, 0, 0}}, {"Beam", "", {0, 0, 0}, {0, 0, 0}}});
    // Each record here takes 60 bytes, so the body has 124. Cut 2 ends inside the count, cut 10
    // after two letters of "Dish", and cut 123 one byte before the end of Beam's angles.
    for (size_t cut : {size_t(2), size_t(10), whole.size() - 1}) {
        RenderModel model(tree);
        model.setSourceName("ships/radar.pmx");
        std::vector<uint8_t> shortBody(whole.begin(), whole.begin() + cut);
        EXPECT_FALSE(Read(model, shortBody)) << cut;
        // At the last cut Dish was complete, yet it is not kept either: a body is taken whole or
        // not at all.
        EXPECT_EQ(model.getMarkerCount(), 0) << "no markers from a cut body, " << cut;
    }
}

TEST(MarkerTest, NamesFindMarkersBeforeJointsAndRandomStaysInRange)
{
    HierarchyStatic tree;
    BuildMarkerArm(tree);
    RenderModel model(tree);
    ASSERT_TRUE(Read(model, Body(2, {{"Dish", "", {0, 0, 0}, {0, 0, 0}}, {"tip", "", {0, 0, 0}, {0, 0, 0}}})));
    // The joint Tip would be 2 + 2, but the marker "tip" is found first and gives 1. "0Dish" shows
    // that the whole name has to match.
    const struct {
        const char* name;
        int32_t index;
    } rows[] = {{"Dish", 0}, {"DISH", 0}, {"Tip", 1}, {"Arm", 2 + 1}, {"root", 2 + 0},
                {"0Dish", -1}, {"Nowhere", -1}, {nullptr, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(model.findMarker(row.name), row.index) << (row.name != nullptr ? row.name : "null");
    // A fixed seed before the loop keeps the run repeatable.
    srand_wincompatible(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        const int32_t index = model.findMarker(i % 2 == 0 ? "random" : "RANDOM");
        ASSERT_GE(index, 0);
        // Two markers and three joints share one range, so valid results are 0 to 4.
        ASSERT_LT(index, 2 + 3);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 5u) << "every marker and joint comes up";
    HierarchyStatic empty;
    RenderModel none(empty);
    // With neither markers nor joints there is no index to pick, so even "random" gives -1.
    EXPECT_EQ(none.findMarker("random"), -1);
}

TEST(MarkerTest, MergingReplacesSameNamedMarkersInPlaceAndAppendsTheRest)
{
    HierarchyStatic tree;
    BuildMarkerArm(tree);
    RenderModel model(tree), patch(tree);
    ASSERT_TRUE(Read(model, Body(2, {{"Dish", "", {1, 0, 0}, {0, 0, 0}}, {"Beam", "", {2, 0, 0}, {0, 0, 0}}})));
    ASSERT_TRUE(Read(patch, Body(2, {{"Light", "", {3, 0, 0}, {0, 0, 0}}, {"DISH", "", {9, 0, 0}, {0, 0, 0}}})));
    // Light is new and goes to the end as index 2. DISH matches Dish without case and takes over
    // slot 0 with x = 9. Beam keeps index 1, so indices handed out before the merge still hold.
    model.mergeModels(&patch);
    model.mergeModels(nullptr);
    ASSERT_EQ(model.getMarkerCount(), 3);
    EXPECT_EQ(model.getMarker(0)->position.x, 9.0f) << "replaced in place, same index";
    EXPECT_EQ(model.getMarker(1)->name, "Beam");
    EXPECT_EQ(model.getMarker(2)->name, "Light");
    // The markers are moved, not copied, so a model that has been merged into another cannot serve
    // as a source again.
    EXPECT_EQ(patch.getMarker(0), nullptr) << "the other model's slots are emptied";
}

TEST(MarkerTest, InstanceFramesFollowTheLiveJointsAndLoopingParentsEnd)
{
    HierarchyStatic tree;
    BuildMarkerArm(tree);
    RenderModel model(tree);
    ASSERT_TRUE(Read(model, Body(4, {{"Dish", "Arm", {1, 0, 0}, {0, 0, 0}},
                                     {"Beam", "Dish", {0, 0, 2}, {0, 0, 0}},
                                     {"Ping", "Pong", {1, 0, 0}, {0, 0, 0}},
                                     {"Pong", "Ping", {1, 0, 0}, {0, 0, 0}}})));
    // The instance walks parent indices, not names, so the chains exist only after this call.
    model.connectMarkers();
    HierarchyDynamic live;
    live.mirrorStatic(&tree);
    // Brings the mirrored joints' matrices up to date before the instance reads them.
    live.updateJointTxfm(true);
    RenderModelInstance instance;
    instance.setRenderModel(&model);
    instance.setHierarchy(&live);
    matrix4 t;
    // Arm stands at (0, 0, 10) with its x axis along world y: one unit along it is (0, 1, 10).
    instance.getMarkerTransform(0, t);
    ExpectMarkerNear(t.GetRow(3), vector3(0, 1, 10), "a marker on a joint");
    instance.getMarkerTransform(1, t);
    // Arm turns about z, which leaves z offsets alone, so Beam's 2 simply adds to Dish's (0, 1,
    // 10).
    ExpectMarkerNear(t.GetRow(3), vector3(0, 1, 12), "a chain of markers");
    // Four markers come first, so 4 + 2 is joint 2, Tip, and 4 + 3 is one past the last joint.
    instance.getMarkerTransform(4 + 2, t);
    ExpectMarkerNear(t.GetRow(3), vector3(0, 5, 10), "a joint: its current matrix");
    instance.getMarkerTransform(4 + 3, t);
    ExpectMarkerNear(t.GetRow(3), vector3::zero, "beyond the joints: identity");
    instance.getMarkerTransform(2, t);  // loops: ends at the bounded depth
    // Ping and Pong each shift by 1 in x without turning, so the x reached counts the steps taken
    // before the walk stopped.
    ExpectMarkerNear(t.GetRow(3), vector3(float(RenderModelInstance::kMaxMarkerDepth), 0, 0), "a looping chain is cut");
    RenderModelInstance bare;
    bare.setRenderModel(&model);
    bare.getMarkerTransform(4 + 2, t);
    ExpectMarkerNear(t.GetRow(3), vector3::zero, "no hierarchy: identity for joints");
}
