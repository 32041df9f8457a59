// A legacy render model's marker frames by index over the model tool's marked model: a marker's
// animated frame at a time, the identity for -1 and every index that is no marker.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace legacy_model_markers {
namespace {

// Parses a complete written model from memory and asks it for marker frames by index, valid and
// invalid. The outer form's handler registers the marker handlers and parses on, so both markers
// are loaded before the table of indices runs. Each answer is compared with the identity or with
// the marker's own getTransform.
TEST(LegacyRenderModelMarkers, MarkerFramesByIndexAndTheIdentityForEveryIndexThatIsNoMarker)
{
    const std::vector<uint8_t> bytes =
        PMXLegacy::WriteModel(PMXLegacy::WithMarkers(PMXLegacy::CollidingTwoJointModel()));
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("marked.pmx");
    HierarchyStatic tree;
    RenderModel model(tree);
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(
        PMXWrite::Id("DTRM"), IFF_FORM,
        [](IFF* parser, IFFChunk*, void* m, void*) {
            RenderModel::addParseHandlers(*parser, static_cast<RenderModel*>(m));
            return parser->parse();
        },
        &model, nullptr, 0);
    ASSERT_EQ(iff.parse(), 0);
    ASSERT_EQ(model.getMarkerCount(), 2u);

    struct Case {
        const char* name;
        int32_t index;
        float time;
        bool identity;
    };
    const Case cases[] = {
        {"-1", -1, 2.0f, true},
        {"a marker without curves", 0, 2.0f, true},
        {"a turning marker at its last key", 1, 2.0f, false},
        {"the first past the markers", 2, 2.0f, true},
        {"far past", 1000, 2.0f, true},
        {"the most negative", INT_MIN, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as all 2s, so an index that is no marker must have the identity written out, not
        // merely be ignored.
        matrix4 got(2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);
        model.getMarkerTransform(c.index, c.time, got);
        // Only the chosen branch is evaluated, so the cast and the dereference happen for index 1
        // alone and never for a negative or too large index.
        const matrix4 want = c.identity ? matrix4::ident : model.getMarker(uint32_t(c.index))->getTransform(c.time);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(got.m[i], want.m[i]) << "element " << i;
    }
    // The loop compares the model with its own marker, so this checks against a fixed number: the
    // last key, at time 2, lifts y to 3.
    matrix4 turning;
    model.getMarkerTransform(1, 2.0f, turning);
    EXPECT_NEAR(turning.GetRow(3).y, 3.0f, 1e-5f) << "the turning marker has moved up by its last key";
}

}  // namespace
}  // namespace legacy_model_markers
