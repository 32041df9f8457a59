// The legacy render model's markers: "MRKR" forms the model tool writes read back (names, rest
// frame, curves by channel, narrowed doubles), the animated frame they answer (the identity
// without curves whatever the rest, negated angles, a rotateY channel on y), and damaged forms
// refused with a report naming the file while the markers before them stay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/Marker.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace legacy_markers {
namespace {

// Describes markers in memory, writes them as bytes, parses those bytes through the render model's
// own handlers and compares the resulting frames with matrices worked out independently. Curved
// and Held describe a marker, Forms turns descriptions into bytes and Read feeds the bytes to a
// model; Rotation and ExpectNear build and check the expected frames. The first test parses a
// whole written model instead, where the markers sit inside an outer form. The stream carries the
// name below, so the damaged-form test can look for it in the reports.
constexpr char kFile[] = "marked.pmx";

// Reads the bytes as the model file's deterministic form would: every "MRKR" form at the top
// level into the model.
int Read(const std::vector<uint8_t>& bytes, RenderModel& model)
{
    RamStream stream;
    // The cast is needed because Attach takes a non-const pointer; the stream is opened for
    // reading.
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName(kFile);
    IFF iff;
    iff.attach(&stream);
    RenderModel::addParseHandlers(iff, &model);
    // Zero means that the whole stream parsed; the damaged-form test relies on a non-zero result
    // for a refused marker.
    return iff.parse();
}

// Writes the markers back to back with no enclosing form, so the handlers meet them in the
// vector's order.
std::vector<uint8_t> Forms(const std::vector<PMXLegacy::MarkerForm>& markers)
{
    PMXWrite::ChunkWriter w;
    for (const PMXLegacy::MarkerForm& marker : markers)
        PMXLegacy::WriteMRKR(w, marker);
    return w.finish();
}

// The rest position and rotation are non-zero, so a rest frame leaking into the animated frame
// would show as a mismatch in the tests that expect only the curves' values.
PMXLegacy::MarkerForm Curved(const std::string& name, const std::vector<PMXLegacy::MarkerForm::Curve>& curves)
{
    PMXLegacy::MarkerForm marker;
    marker.name = name;
    marker.parent = "Root";
    marker.position = {10.0, 20.0, 30.0};
    marker.rotation = {0.5, -0.25, 1.0};
    marker.curves = curves;
    return marker;
}

// A constant curve on a channel: one key.
PMXLegacy::MarkerForm::Curve Held(const std::string& channel, double value)
{
    PMXLegacy::MarkerForm::Curve curve;
    curve.channel = channel;
    // The key sits at time 0 with the given value, followed by its four tangent floats. With no
    // second key to move towards, later times such as 5.0 are expected to give the same value.
    curve.keys = {{0.0, value, {1, 0, 1, 0}}};
    return curve;
}

// Widens a 3x3 rotation to 4x4: row 1, column 2 moves from element 5 to element 6. Row 3 keeps the
// identity's values, and callers put the translation there.
matrix4 Rotation(float x, float y, float z)
{
    matrix3 r;
    r.MakeRotateXYZ(x, y, z);
    matrix4 m = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.m[4 * row + column] = r.m[3 * row + column];
    return m;
}

void ExpectNear(const matrix4& got, const matrix4& want, const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << what << ", element " << i;
}

TEST(LegacyMarkers, TheModelToolsMarkersReadBackWithTheirRestFrameAndCurves)
{
    const std::vector<uint8_t> bytes =
        PMXLegacy::WriteModel(PMXLegacy::WithMarkers(PMXLegacy::CollidingTwoJointModel()));
    RamStream stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName(kFile);
    HierarchyStatic tree;
    RenderModel model(tree);
    IFF iff;
    iff.attach(&stream);
    // The markers lie inside this outer form, so its handler registers the marker handlers on the
    // parser it is given and parses on from there. The lambda captures nothing; the model reaches
    // it through the pointer registered below.
    iff.addHandler(
        PMXWrite::Id("DTRM"), IFF_FORM,
        [](IFF* parser, IFFChunk*, void* m, void*) {
            RenderModel::addParseHandlers(*parser, static_cast<RenderModel*>(m));
            return parser->parse();
        },
        &model, nullptr, 0);
    ASSERT_EQ(iff.parse(), 0);
    ASSERT_EQ(model.getMarkerCount(), 2u);
    // With two markers, index 2 is the first one past the end and gives null.
    EXPECT_EQ(model.getMarker(2), nullptr);

    const QV2_Marker& exhaust = *model.getMarker(0);
    EXPECT_EQ(exhaust.m_name, "Exhaust");
    EXPECT_EQ(exhaust.m_parentName, "Root");
    EXPECT_EQ(exhaust.m_parentIndex, -1) << "the model resolves parents later";
    EXPECT_EQ(exhaust.m_restPosition.z, -12.0f);
    EXPECT_EQ(exhaust.m_restRotation.y, static_cast<float>(3.14159265358979)) << "the double narrowed";
    matrix4 rest = Rotation(0.0f, -static_cast<float>(3.14159265358979), 0.0f);
    rest.PutVector3InRow(3, vector3(0.0f, 0.0f, -12.0f));
    ExpectNear(exhaust.m_restTransform, rest, "the rest frame turns by the negated angles");
    ExpectNear(exhaust.getTransform(0.7f), matrix4::ident, "without curves: the identity, whatever the rest");

    const QV2_Marker& beacon = *model.getMarker(1);
    EXPECT_EQ(beacon.m_name, "Beacon");
    ASSERT_NE(beacon.m_rotation.getCurve(1), nullptr) << "Beacon_rotateY drives the rotation's y";
    EXPECT_EQ(beacon.m_rotation.getCurve(0), nullptr);
    EXPECT_EQ(beacon.m_rotation.getCurve(2), nullptr);
    ASSERT_NE(beacon.m_translation.getCurve(1), nullptr);
    EXPECT_EQ(beacon.m_rotation.getCurve(1)->postInfinity, kInfinityCycle);
    EXPECT_EQ(beacon.m_rotation.getCurve(1)->keys[1].value, static_cast<float>(6.28318530717959));
    EXPECT_EQ(beacon.m_rotation.getCurve(1)->keys[0].inTanX, 1.0f) << "the four key floats kept in order";
    // Rest position (0, 4, 0) plays no part in the animated frame.
    const matrix4 start = beacon.getTransform(0.0f);
    ExpectNear(start, matrix4::ident, "at time 0 the curves are at 0");
    const matrix4 end = beacon.getTransform(2.0f);
    // The last key holds a full turn and a lift of 3: the angle goes in negated, the translation
    // as it is.
    matrix4 want = Rotation(0.0f, -static_cast<float>(6.28318530717959), 0.0f);
    want.PutVector3InRow(3, vector3(0.0f, 3.0f, 0.0f));
    ExpectNear(end, want, "at the last key");
}

// Held channels on a marker: which axis each channel name drives and the sign it is applied with.
TEST(LegacyMarkers, EachChannelDrivesItsAxisWithAnglesNegatedAndOtherNamesDriveNothing)
{
    struct Case {
        const char* channel;
        vector3 translation;
        vector3 angles;  // as the curve holds them
    };
    // Each row's curve holds 2, so a row of zeros expects the identity. The extra underscore in
    // Gun_rotate_rotateZ does not stop the match, while a name with no underscore, a lower-case
    // axis, another property or an empty ending drives nothing.
    const Case cases[] = {
        {"Gun_translateX", {2, 0, 0}, {0, 0, 0}},
        {"Gun_translateY", {0, 2, 0}, {0, 0, 0}},
        {"Gun_translateZ", {0, 0, 2}, {0, 0, 0}},
        {"Gun_rotateX", {0, 0, 0}, {2, 0, 0}},
        {"Gun_rotateY", {0, 0, 0}, {0, 2, 0}},
        {"Gun_rotate_rotateZ", {0, 0, 0}, {0, 0, 2}},
        {"rotateY", {0, 0, 0}, {0, 0, 0}},
        {"Gun_rotatey", {0, 0, 0}, {0, 0, 0}},
        {"Gun_scaleX", {0, 0, 0}, {0, 0, 0}},
        {"Gun_", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        HierarchyStatic tree;
        RenderModel model(tree);
        // A channel name that drives nothing is still no error: the parse succeeds and the marker
        // is kept.
        ASSERT_EQ(Read(Forms({Curved("Gun", {Held(c.channel, 2.0)})}), model), 0);
        ASSERT_EQ(model.getMarkerCount(), 1u);
        // For Gun_rotateX the curve's 2 becomes a turn by -2 about x; for Gun_translateX the 2
        // goes unchanged into row 3.
        matrix4 want = Rotation(-c.angles.x, -c.angles.y, -c.angles.z);
        want.PutVector3InRow(3, c.translation);
        ExpectNear(model.getMarker(0)->getTransform(5.0f), want, c.channel);
        matrix4 direct;
        // Calling the animation directly on the marker's two curve sets must give the same frame
        // as getTransform.
        MarkerAnimation::update(5.0f, model.getMarker(0)->m_translation, model.getMarker(0)->m_rotation, direct);
        ExpectNear(direct, want, "the animation's frame is the marker's");
    }
}

TEST(LegacyMarkers, AFormWhoseCountsOrStringsLieIsRefusedNamingTheFileAndTheMarkersBeforeItStay)
{
    struct Case {
        const char* what;
        PMXLegacy::MarkerForm marker;
    };
    std::vector<Case> cases;
    {
        PMXLegacy::MarkerForm m = Curved("Tip", {Held("Tip_rotateY", 1.0)});
        // Only the written count changes; the chunk still holds one key. Each push_back copies the
        // marker, so it can be altered again for the next case.
        m.curves[0].keyCountField = 2;
        cases.push_back({"one key more than the chunk", m});
        // A byte size worked out from this count in 32 bits would wrap, so a size check has to
        // allow for overflow.
        m.curves[0].keyCountField = 0x7FFFFFFFu;
        cases.push_back({"a huge key count", m});
        m.curves[0].keyCountField = 0xFFFFFFFFu;
        cases.push_back({"every bit of the key count", m});
    }
    {
        PMXLegacy::MarkerForm m = Curved("Tip", {});
        m.nameLengthField = 4000;
        cases.push_back({"a name running past the head", m});
        // Adding an offset to this length in 32 bits wraps to a small number: 0xFFFFFFF0 + 0x20
        // gives 0x10, which would pass a plain end-of-chunk comparison.
        m.nameLengthField = 0xFFFFFFF0u;
        cases.push_back({"a name length wrapping round", m});
    }
    {
        PMXLegacy::MarkerForm m = Curved("Tip", {Held("Tip_rotateY", 1.0)});
        m.curves[0].channel = std::string(400, 'c');
        cases.push_back({"a channel name longer than any name", m});
        // Built afresh so that the long channel name does not carry over and the infinity alone is
        // what gets refused.
        m = Curved("Tip", {Held("Tip_rotateY", 1.0)});
        m.curves[0].postInfinity = 9;
        cases.push_back({"an infinity there is none of", m});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HierarchyStatic tree;
        RenderModel model(tree);
        // Both objects are in place before the parse and last for one case, so each case is judged
        // on its own reports.
        SimKit::Diagnostics reports;
        QvTest::FatalReportsExpected expected;
        // The broken marker stands between two good ones: First shows that earlier markers
        // survive, and After would raise the count to 2 if parsing went on.
        EXPECT_NE(Read(Forms({Curved("First", {}), c.marker, Curved("After", {})}), model), 0);
        ASSERT_GE(reports.fatalCount(), 1u);
        EXPECT_TRUE(reports.contains(kFile)) << "the report names the file";
        ASSERT_EQ(model.getMarkerCount(), 1u) << "the broken marker is not kept and the parse ends";
        EXPECT_EQ(model.getMarker(0)->m_name, "First");
    }
}

// The model's marker frames by index: a marker's animated frame at a time, the identity for -1
// and every other index that is no marker.
TEST(LegacyMarkers, TheModelAnswersAMarkersFrameByIndexAndTheIdentityForAnyOtherIndex)
{
    HierarchyStatic tree;
    RenderModel model(tree);
    ASSERT_EQ(Read(Forms({Curved("Still", {}), Curved("Lift", {Held("Lift_translateY", 3.0)})}), model), 0);
    ASSERT_EQ(model.getMarkerCount(), 2u);
    matrix4 lifted = matrix4::ident;
    lifted.PutVector3InRow(3, vector3(0.0f, 3.0f, 0.0f));
    struct Case {
        const char* name;
        int32_t index;
        matrix4 frame;
    };
    // Covers both ends of the valid range 0 to 1 and values far outside it on either side.
    const Case cases[] = {
        {"-1", -1, matrix4::ident},
        {"a marker without curves", 0, matrix4::ident},
        {"a lifted marker", 1, lifted},
        {"the first past the markers", 2, matrix4::ident},
        {"far past", 1000, matrix4::ident},
        {"the most negative", INT32_MIN, matrix4::ident},
    };
    for (const Case& c : cases) {
        // Filled with 2s so that a call leaving its output untouched for a bad index fails the
        // comparison.
        matrix4 got(2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);
        // Time 1.5 lies past the lift's only key at 0, and the held 3 still applies.
        model.getMarkerTransform(c.index, 1.5f, got);
        ExpectNear(got, c.frame, c.name);
    }
}

}  // namespace
}  // namespace legacy_markers
