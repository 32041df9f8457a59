// Debug drawing without a device: channels and their flags, the filter text, shapes turned into
// lines, clearing by flag bits and by the lifetime of 3D texts, what a display draws (its log of
// reservations, texts and meshes) and clears, and the Lua library "debugrender".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

using Imp = DebugRenderProxyImp;

// A registered implementation, unregistered and its display log stopped at the end.
struct Registered {
    // The implementation lives as long as the fixture, and a test reads its channels straight from
    // here, beside the static calls that reach it through the registration.
    Imp debug;
    std::vector<std::string> log;
    Registered()
    {
        // Registered first, so that the static DebugRender calls of a test land in this object;
        // the log is then filled by what a display draws.
        DebugRender::Register(&debug);
        Imp::setDisplayLog(&log);
    }
    ~Registered()
    {
        // The log pointer is set on the class, not on the object, so it would outlive this fixture
        // and point at a destroyed vector. It is dropped here because the members are destroyed
        // after this body.
        Imp::setDisplayLog(nullptr);
        DebugRender::Unregister(&debug);
        // One test installs a view finder. Taking it out here keeps it from the next test, which
        // may count on 3D texts having no view.
        DebugRender::SetNearViewFinder(nullptr);
    }
    // Dereferenced without a check: this relies on the channel with the empty name existing from
    // construction, which the first test below confirms.
    Imp::Frame& Default() { return *debug.channel(""); }
};

// Keeps the log lines that begin with the prefix, in their order, so a test can compare one kind
// of entry. "sphere" finds both "sphere disc 48" and "sphere wire 32"; a line shorter than the
// prefix does not match.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

// Compares with a tolerance because the ring points of a cylinder are computed from angles and
// need not come out exact; the label tells which end of which line was off.
void ExpectNear(const vector3& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

TEST(DebugRenderChannels, MadeOnFirstUseShownAndAutoClearingListedByName)
{
    Registered r;
    EXPECT_TRUE(r.debug.GetDisplay("")) << "the default channel is there from the start";
    EXPECT_FALSE(r.debug.GetDisplay("paths")) << "a channel not made yet";
    // A null name answers false and is not taken for the default channel, whose name is the empty
    // string.
    EXPECT_FALSE(r.debug.GetAutoClear(nullptr));

    // The first draw into an unknown name makes the channel. A Line is a 3D record, hence lines3D
    // below; the 2D lines come from the outline shapes.
    DebugRender::Draw(DebugRender::Line{}, "paths");
    DebugRender::Draw(DebugRender::Point2D{}, "camera");
    EXPECT_TRUE(r.debug.GetDisplay("paths"));
    EXPECT_TRUE(r.debug.GetAutoClear("paths"));
    ASSERT_EQ(r.debug.channel("paths")->lines3D.size(), 1u);

    DebugRender::SetDisplay("volumes", false);
    DebugRender::SetAutoClear("camera", false);
    EXPECT_FALSE(r.debug.GetDisplay("volumes"));
    EXPECT_TRUE(r.debug.GetAutoClear("volumes")) << "made by the setter, otherwise as new";
    EXPECT_FALSE(r.debug.GetAutoClear("camera"));

    // The old entry shows that List replaces what the vector held: appending would give four
    // names. The channels were made as paths, camera, volumes, so the order below is by name and
    // not by creation.
    std::vector<const char*> names{"stale"};
    r.debug.List(names);
    ASSERT_EQ(names.size(), 3u) << "the default channel is not listed";
    EXPECT_STREQ(names[0], "camera");
    EXPECT_STREQ(names[1], "paths");
    EXPECT_STREQ(names[2], "volumes");
}

TEST(DebugRenderChannels, WithoutAnImplementationEverythingIsIgnored)
{
    // Holds only if every earlier test has unregistered its implementation; otherwise the calls
    // below would reach a leftover object, so the test stops here.
    ASSERT_EQ(DebugRender::Registered(), nullptr);
    DebugRender::Draw(DebugRender::Line{}, "");
    DebugRender::SetFilterFlagsStrings("damage");
    DebugRender::Display(0.0f, DebugRender::kAllFlags);
    EXPECT_FALSE(DebugRender::FilterTest(1));
    EXPECT_EQ(DebugRender::GetFilterFlagsStrings(), "");
}

TEST(DebugRenderFilters, TextsGiveFlagsAndFlagsGiveTexts)
{
    // The three booleans are the expected answers of FilterTest for 1, 2 and 3; back is the text
    // that the resulting flags are turned into again.
    struct Case {
        const char* text;
        bool damage, collision, healing;
        const char* back;
    };
    // The names stand for bits: damage is 1, collision 2, healing 3, which is both. A test
    // succeeds when one bit is shared, so "damage" sets 1, and 1 & 3 is not zero: healing counts
    // as set too and is listed in the text that comes back. Names are found anywhere in the text,
    // with case respected, and the text returned has a comma after its last name as well.
    const Case cases[] = {
        {"", false, false, false, ""},
        {"healing", true, true, true, "damage,collision,healing,"},
        {"damage", true, false, true, "damage,healing,"},
        {"collision", false, true, true, "collision,healing,"},
        {"collision,damage", true, true, true, "damage,collision,healing,"},
        {"xdamagex", true, false, true, "damage,healing,"},
        {"Damage,COLLISION", false, false, false, ""},
    };
    Registered r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DebugRender::SetFilterFlagsStrings(c.text);
        // The argument is a mask and not an index: 3 asks for bit 1 or bit 2, which is why healing
        // is true in each row that sets either.
        EXPECT_EQ(DebugRender::FilterTest(1), c.damage);
        EXPECT_EQ(DebugRender::FilterTest(2), c.collision);
        EXPECT_EQ(DebugRender::FilterTest(3), c.healing);
        EXPECT_EQ(DebugRender::GetFilterFlagsStrings(), c.back);
    }
}

TEST(DebugRenderFilters, TheCommandLineOptionSetsThemAtCreation)
{
    // Must be added before the object below is made, since the flags are taken from the option
    // during construction.
    CmdLine::Add("DebugRenderFlags", "healing");
    {
        // Not registered: the questions go to the object itself. The inner block ends its life
        // before the option is removed.
        Imp debug;
        EXPECT_EQ(debug.filterFlags(), 3u);
        EXPECT_EQ(debug.GetFilterFlagsStrings(), "damage,collision,healing,");
    }
    // The command line is shared by the whole process, so the option has to go, or implementations
    // made by later tests would start with flags 3 instead of 0.
    CmdLine::Remove("DebugRenderFlags");
    Imp without;
    EXPECT_EQ(without.filterFlags(), 0u);
}

TEST(DebugRenderShapes, OutlinesCubesAndCylindersBecomeLines)
{
    Registered r;
    // The calls below go to the implementation's own Draw. Each shape gets a channel of its own,
    // so the line counts start from zero and the references taken to earlier channels' lines are
    // not disturbed.
    Imp& d = r.debug;

    DebugRender::RectOutline rect;
    rect.x0 = 0.1f, rect.y0 = 0.2f, rect.x1 = 0.3f, rect.y1 = 0.4f;
    d.Draw(rect, "rect");
    const auto& rl = d.channel("rect")->lines2D;
    ASSERT_EQ(rl.size(), 4u);
    // The four lines as x0, y0, x1, y1: the edge at y0, the one at x0, the one at x1, the one at
    // y1. Each runs from the smaller coordinate to the larger, so they do not form a continuous
    // loop.
    const float rectEnds[4][4] = {{0.1f, 0.2f, 0.3f, 0.2f}, {0.1f, 0.2f, 0.1f, 0.4f}, {0.3f, 0.2f, 0.3f, 0.4f},
                                  {0.1f, 0.4f, 0.3f, 0.4f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rl[i].x0, rectEnds[i][0]);
        EXPECT_FLOAT_EQ(rl[i].y0, rectEnds[i][1]);
        EXPECT_FLOAT_EQ(rl[i].x1, rectEnds[i][2]);
        EXPECT_FLOAT_EQ(rl[i].y1, rectEnds[i][3]);
    }

    // An oval: 24 lines from the top round to the right and back to the top.
    DebugRender::OvalOutline oval;
    oval.x = 0.5f, oval.y = 0.5f, oval.radiusX = 0.2f, oval.radiusY = 0.1f, oval.w = 0.25f;
    d.Draw(oval, "oval");
    const auto& ol = d.channel("oval")->lines2D;
    ASSERT_EQ(ol.size(), 24u);
    EXPECT_NEAR(ol[0].x0, 0.5f, 1e-6f);
    EXPECT_NEAR(ol[0].y0, 0.6f, 1e-6f);
    EXPECT_NEAR(ol[5].x1, 0.7f, 1e-6f) << "90 degrees: the right end";
    EXPECT_NEAR(ol[5].y1, 0.5f, 1e-6f);
    EXPECT_NEAR(ol[23].x1, 0.5f, 1e-6f) << "closed";
    EXPECT_NEAR(ol[23].y1, 0.6f, 1e-6f);
    EXPECT_EQ(ol[7].w, 0.25f);

    // A cube: twelve edges in a fixed order.
    DebugRender::Cube cube;
    // Corner k sits at x = k, so the x of a line's end names the corner it came from. Small whole
    // numbers are exact as floats, which allows EXPECT_EQ.
    for (int k = 0; k < 8; ++k)
        cube.corners[k] = vector3(static_cast<float>(k), 0.0f, 0.0f);
    d.Draw(cube, "cube");
    const auto& cl = d.channel("cube")->lines3D;
    ASSERT_EQ(cl.size(), 12u);
    // The first eight pairs go round the faces 0 to 3 and 4 to 7; the last four join corner k to
    // corner k + 4.
    const int edges[12][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}, {4, 5}, {4, 7}, {6, 5}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(cl[i].start.x, static_cast<float>(edges[i][0])) << i;
        EXPECT_EQ(cl[i].end.x, static_cast<float>(edges[i][1])) << i;
    }

    // Cylinders: 24 segments give 72 lines; four segments worked by hand; none give nothing.
    DebugRender::Cylinder cylinder;
    // A segment gives three lines, a side, a base edge and a top edge, so 24 segments give 24 * 3
    // = 72.
    cylinder.segments = 24;
    d.Draw(cylinder, "c24");
    EXPECT_EQ(d.channel("c24")->lines3D.size(), 72u);
    // No segments means no lines, yet the channel itself is made, as the check below reads through
    // its pointer.
    cylinder.segments = 0;
    d.Draw(cylinder, "c0");
    EXPECT_TRUE(d.channel("c0")->lines3D.empty());
    // A ring point at angle a is (x + radiusX * sin a, y, z + radiusZ * cos a). Four segments step
    // by 90 degrees: 0 gives z = 3 + 3 = 6 and 90 gives x = 1 + 2 = 3. Different radii would show
    // the two axes being swapped.
    cylinder.base = vector3(1.0f, 2.0f, 3.0f);
    cylinder.radiusX = 2.0f, cylinder.radiusZ = 3.0f, cylinder.height = 5.0f;
    cylinder.segments = 4;
    d.Draw(cylinder, "c4");
    const auto& yl = d.channel("c4")->lines3D;
    ASSERT_EQ(yl.size(), 12u);
    // Points at 0 and 90 degrees: (1, 2, 6) and (3, 2, 3); the top 5 higher.
    ExpectNear(yl[0].start, 1, 7, 6, "side: top");
    ExpectNear(yl[0].end, 1, 2, 6, "side: bottom");
    ExpectNear(yl[1].start, 1, 2, 6, "base edge from");
    ExpectNear(yl[1].end, 3, 2, 3, "base edge to");
    ExpectNear(yl[2].start, 1, 7, 6, "top edge from");
    ExpectNear(yl[2].end, 3, 7, 3, "top edge to");
    // Lines come in threes per segment, so index 11 is 3 * 3 + 2, the top edge of the fourth
    // segment, and its end has to meet the start of the first one.
    ExpectNear(yl[11].end, 1, 7, 6, "the last top edge closes the ring");
}

TEST(DebugRenderTexts, CutTo255BytesWhateverTheCallerLeft)
{
    Registered r;
    DebugRender::Text2D text;
    // Fills the whole array and leaves no terminator. Draw has to end the stored text itself, or
    // building the string below would read past the array.
    std::fill(std::begin(text.text), std::end(text.text), 'x');
    DebugRender::Draw(text, "");
    EXPECT_EQ(std::string(r.Default().texts2D[0].text).size(), 255u);

    DebugRender::Text3D text3;
    // Here setText does the cutting, before anything is drawn. The wide text has its own array
    // with a shorter limit: 100 characters become 63.
    text3.setText(std::string(400, 'y').c_str());
    EXPECT_EQ(std::string(text3.text).size(), 255u);
    text3.setText(std::wstring(100, L'z').c_str());
    EXPECT_TRUE(text3.wide);
    EXPECT_EQ(std::wstring(text3.wtext).size(), 63u);
}

TEST(DebugRenderClearing, EachBitEmptiesItsKinds)
{
    // The expected sizes after clearing, 1 for kept and 0 for emptied. points2D also stands for
    // the 2D texts and textures, which share its bit.
    struct Case {
        int flags;
        size_t points2D, points3D, lines3D, tris3D, meshes, spheres;
    };
    // Bits 0x01 to 0x20 empty one column each, from left to right. 0x40 touches none of these
    // kinds, and the last row has all the bits at once.
    const Case cases[] = {
        {0x01, 0, 1, 1, 1, 1, 1}, {0x02, 1, 0, 1, 1, 1, 1}, {0x04, 1, 1, 0, 1, 1, 1}, {0x08, 1, 1, 1, 0, 1, 1},
        {0x10, 1, 1, 1, 1, 0, 1}, {0x20, 1, 1, 1, 1, 1, 0}, {0x40, 1, 1, 1, 1, 1, 1}, {0xfffffff, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A new fixture per case, so that each starts with one record of a kind and the case
        // before leaves nothing behind.
        Registered r;
        DebugRender::Draw(DebugRender::Point2D{}, "");
        DebugRender::Draw(DebugRender::Line{}, "");
        DebugRender::Draw(DebugRender::Sphere{}, "");
        DebugRender::Draw(DebugRender::Mesh3D{}, "");
        DebugRender::Draw(DebugRender::Texture2D{}, "");
        DebugRender::Draw(DebugRender::Text2D{}, "");
        r.debug.Draw(DebugRender::QV2_Point{}, "");
        r.debug.Draw(DebugRender::Tri{}, "");
        DebugRender::Clear("", -1.0f, c.flags);
        const Imp::Frame& f = r.Default();
        EXPECT_EQ(f.points2D.size(), c.points2D);
        EXPECT_EQ(f.texts2D.size(), c.points2D);
        EXPECT_EQ(f.textures2D.size(), c.points2D);
        EXPECT_EQ(f.points3D.size(), c.points3D);
        EXPECT_EQ(f.lines3D.size(), c.lines3D);
        EXPECT_EQ(f.tris3D.size(), c.tris3D);
        EXPECT_EQ(f.meshes.size(), c.meshes);
        EXPECT_EQ(f.spheres.size(), c.spheres);
    }
    Registered r;
    // An unknown name and a null one both have to pass without effect; the check after them would
    // notice a channel made by looking the name up.
    DebugRender::Clear("no such channel", -1.0f, DebugRender::kAllFlags);
    DebugRender::Clear(nullptr, -1.0f, DebugRender::kAllFlags);
    EXPECT_FALSE(r.debug.GetDisplay("no such channel")) << "clearing makes no channel";
}

TEST(DebugRenderClearing, ThreeDTextsLiveTheirLifetimeThroughAutomaticClearing)
{
    Registered r;
    DebugRender::Text3D ten;
    ten.setText("ten");
    ten.lifetime = 10.0f;
    // Its lifetime is left at the default, so it serves as the text without lifetime.
    DebugRender::Text3D none;
    none.setText("none");
    DebugRender::Draw(ten, "");
    DebugRender::Draw(none, "");
    // Frames of a quarter second (exact in binary): the lifetime runs out at the 40th.
    int frames = 0;
    // 40 frames of 0.25 make the 10 seconds. The bound of 100 ends the loop should the text stay
    // for good, and the count after it then fails.
    while (!r.Default().texts3D.empty() && frames < 100) {
        DebugRender::Display(0.25f, DebugRender::kAllFlags);
        ++frames;
        if (frames == 1) {
            ASSERT_EQ(r.Default().texts3D.size(), 1u) << "a text without lifetime goes at the first clearing";
            EXPECT_STREQ(r.Default().texts3D[0].text, "ten");
        }
    }
    EXPECT_EQ(frames, 40);

    DebugRender::Draw(ten, "");
    // The text still has its full 10 seconds, but a negative time ignores them. Bit 0x01 covers
    // the 3D texts along with the 2D content.
    DebugRender::Clear("", -1.0f, 0x01);
    EXPECT_TRUE(r.Default().texts3D.empty()) << "a negative time empties them all";
}

TEST(DebugRenderDisplay, MeshPassClearsOnlyMeshesAndHiddenChannelsStillClear)
{
    Registered r;
    DebugRender::Draw(DebugRender::Mesh3D{}, "");
    DebugRender::Draw(DebugRender::Point2D{}, "");
    DebugRender::Text3D text;
    // Without lifetime the text would go at the first clearing that includes its kind, so its
    // survival below shows that the mesh pass leaves the kind alone.
    text.lifetime = 0.0f;
    DebugRender::Draw(text, "");
    DebugRender::Draw(DebugRender::Line{}, "hidden");
    DebugRender::SetDisplay("hidden", false);
    DebugRender::Draw(DebugRender::Line{}, "kept");
    DebugRender::SetAutoClear("kept", false);

    // 272 is 0x110 and contains 0x10, the bit that empties meshes, but neither 0x01 for 2D content
    // and texts nor 0x04 for lines.
    DebugRender::Display(0.0f, 272);
    EXPECT_TRUE(r.Default().meshes.empty());
    EXPECT_EQ(r.Default().points2D.size(), 1u) << "2D content stays";
    EXPECT_EQ(r.Default().texts3D.size(), 1u) << "3D texts stay";
    EXPECT_EQ(r.debug.channel("hidden")->lines3D.size(), 1u) << "the mesh pass leaves lines";

    DebugRender::Display(0.0f, DebugRender::kAllFlags);
    EXPECT_TRUE(r.debug.channel("hidden")->lines3D.empty()) << "not shown, yet cleared";
    EXPECT_EQ(r.debug.channel("kept")->lines3D.size(), 1u) << "not cleared automatically";
    EXPECT_TRUE(r.Default().points2D.empty());
    EXPECT_TRUE(r.Default().texts3D.empty());
}

TEST(DebugRenderDisplay, PrimitivesAreReservedInBoundedRuns)
{
    Registered r;
    // A frame built by hand and passed in directly, so no channel, flag or clearing takes part and
    // the log shows just how the counts are split.
    Imp::Frame frame;
    frame.lines3D.resize(10000);
    frame.points3D.resize(5000);
    frame.tris3D.resize(2049);
    frame.meshes.resize(6000);
    frame.spheres.resize(2);
    frame.spheres[1].wire = true;
    r.debug.Display3DElements(frame, DebugRender::kAllFlags, matrix4::ident);
    // One log entry per reservation: 10000 lines are 4 * 2048 + 1808, 5000 points are 4096 + 904,
    // and 2049 triangles leave a run of one. Meshes are capped instead of split: 6000 give a
    // single entry of 5000.
    EXPECT_EQ(Only(r.log, "lines3d"),
              (std::vector<std::string>{"lines3d 2048", "lines3d 2048", "lines3d 2048", "lines3d 2048", "lines3d 1808"}));
    EXPECT_EQ(Only(r.log, "points3d"), (std::vector<std::string>{"points3d 4096", "points3d 904"}));
    EXPECT_EQ(Only(r.log, "tris3d"), (std::vector<std::string>{"tris3d 2048", "tris3d 1"}));
    EXPECT_EQ(Only(r.log, "meshes"), std::vector<std::string>{"meshes 5000"});
    EXPECT_EQ(Only(r.log, "sphere"), (std::vector<std::string>{"sphere disc 48", "sphere wire 32"}));

    // Only the kinds the flags ask for.
    r.log.clear();
    // The frame is still full, as drawing does not empty it. With 0x04 alone the five line runs
    // are the whole log, which the total size confirms.
    r.debug.Display3DElements(frame, 0x04, matrix4::ident);
    EXPECT_EQ(Only(r.log, "lines3d").size(), 5u);
    EXPECT_EQ(r.log.size(), 5u);
}

TEST(DebugRenderDisplay, TextsWithoutFontFirstThenFontNamesDescending)
{
    Registered r;
    Imp::Frame frame;
    // Given in mixed order, so neither insertion order nor ascending order could pass for the
    // expected one. A null font is logged as "default".
    const char* fonts[] = {"b", "a", nullptr, "c"};
    for (const char* font : fonts) {
        DebugRender::Text2D text;
        std::snprintf(text.text, sizeof text.text, "in %s", font != nullptr ? font : "none");
        text.font = font;
        frame.texts2D.push_back(text);
    }
    r.debug.Display2DElements(frame);
    EXPECT_EQ(Only(r.log, "text2d"), (std::vector<std::string>{"text2d default|in none", "text2d c|in c",
                                                               "text2d b|in b", "text2d a|in a"}));
}

// A camera at the origin looking down -z with a projection that divides by the distance.
bool StraightAhead(const vector3&, matrix4& view, matrix4& projection, vector4& rect)
{
    // With m[11] = -1 and m[15] = 0 the projected w is -z: a point at z = -10 gets w = 10 and is
    // in front, one at z = 10 gets w = -10 and is behind.
    view = matrix4::ident;
    projection = matrix4::ident;
    projection.m[11] = -1.0f;
    projection.m[15] = 0.0f;
    rect = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    return true;
}

TEST(DebugRenderDisplay, ThreeDTextsFadeOverTheirLastSecondAndSkipWhatIsBehind)
{
    Registered r;
    Imp::Frame frame;
    struct Case {
        const char* text;
        float z, lifetime, alpha;
    };
    // A lifetime between 0 and 1 scales the alpha: 0.8 * 0.5 = 0.4. A lifetime of 0 means no
    // fading and not invisible, so "still" keeps 0.8, as does "long" with more than a second left.
    const Case cases[] = {
        {"half", -10.0f, 0.5f, 0.8f}, {"still", -10.0f, 0.0f, 0.8f}, {"long", -10.0f, 3.0f, 0.8f},
        {"behind", 10.0f, 3.0f, 0.8f},
    };
    for (const Case& c : cases) {
        DebugRender::Text3D text;
        text.setText(c.text);
        text.position = vector3(0.0f, 0.0f, c.z);
        text.lifetime = c.lifetime;
        text.colour = vector4(1.0f, 1.0f, 1.0f, c.alpha);
        frame.texts3D.push_back(text);
    }
    r.debug.Display2DElements(frame);
    EXPECT_TRUE(Only(r.log, "text3d").empty()) << "no view to place them through";

    // The frame is unchanged since the first display, so the finder alone makes the difference.
    // The fixture's destructor takes it out again.
    DebugRender::SetNearViewFinder(StraightAhead);
    r.debug.Display2DElements(frame);
    EXPECT_EQ(Only(r.log, "text3d"), (std::vector<std::string>{"text3d default|half 0.4", "text3d default|still 0.8",
                                                               "text3d default|long 0.8"}));
}

// ---- Lua ------------------------------------------------------------------------------------------

struct LuaState {
    LuaConfig config{"debugrender test"};
    LuaState()
    {
        // The string library is needed for strrep in the scripts below.
        config.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(config.RegisterLibrary("debugrender"));
    }
    // This body runs before config is destroyed, so the library is taken out of a state that still
    // exists.
    ~LuaState() { config.DeRegisterLibrary("debugrender"); }
};

TEST(DebugRenderLua, FunctionsQueueRecordsAndDriveChannels)
{
    Registered r;
    LuaState lua;
    ASSERT_TRUE(lua.config.RunString("dr_sphere(0, 0, 0, 10, 255, 0, 0, 255)", false));
    ASSERT_EQ(r.Default().spheres.size(), 1u);
    // A reference into the vector: it holds until another sphere is queued or the channel is
    // cleared.
    const DebugRender::Sphere& s = r.Default().spheres[0];
    EXPECT_EQ(s.radius, 10.0f);
    EXPECT_FALSE(s.wire) << "a filled disc";
    EXPECT_EQ(s.colour.x, 0.99609375f) << "255 / 256";
    EXPECT_EQ(s.colour.y, 0.0f);
    EXPECT_EQ(s.colour.w, 0.99609375f);

    // The last four arguments are the colour, divided by 256 like the sphere's: 128 gives 0.5 and
    // 16 gives 0.0625, both exact, so they can be compared with EXPECT_EQ.
    ASSERT_TRUE(lua.config.RunString("dr_cylinder(1, 2, 3, 4, 5, 6, 128, 64, 32, 16)", false));
    EXPECT_EQ(r.Default().lines3D.size(), 72u) << "24 segments";
    EXPECT_EQ(r.Default().lines3D[0].colour.x, 0.5f);
    EXPECT_EQ(r.Default().lines3D[0].colour.w, 0.0625f);
    // Joins the cylinder's 72 lines in the default channel, so it is the one at index 72. A
    // component of 256 gives exactly 1.
    ASSERT_TRUE(lua.config.RunString("dr_line(1, 2, 3, 4, 5, 6, 0, 0, 256, 128)", false));
    ASSERT_EQ(r.Default().lines3D.size(), 73u);
    ExpectNear(r.Default().lines3D[72].end, 4, 5, 6, "the line's end");
    EXPECT_EQ(r.Default().lines3D[72].colour.z, 1.0f);

    // The first argument names the channel, which this call makes. The 300 characters arrive cut
    // to 255, and the three colour values leave no place for an alpha.
    ASSERT_TRUE(lua.config.RunString("dr_text2d('hud', 0.25, 0.75, strrep('a', 300), 0, 255, 0)", false));
    const Imp::Frame* hud = r.debug.channel("hud");
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->texts2D.size(), 1u);
    EXPECT_EQ(std::string(hud->texts2D[0].text), std::string(255, 'a'));
    EXPECT_EQ(hud->texts2D[0].colour.y, 0.99609375f);
    EXPECT_EQ(hud->texts2D[0].colour.w, 1.0f) << "texts are opaque";
    EXPECT_EQ(hud->texts2D[0].x, 0.25f);
    EXPECT_EQ(hud->texts2D[0].justification, 0);
    EXPECT_EQ(hud->texts2D[0].font, nullptr) << "the default font";

    // The switches are passed as numbers; 0 turns them off, although Lua itself counts 0 as true.
    ASSERT_TRUE(lua.config.RunString("dr_setdisplay('hud', 0) dr_setautoclear('hud', 0)", false));
    EXPECT_FALSE(r.debug.GetDisplay("hud"));
    EXPECT_FALSE(r.debug.GetAutoClear("hud"));
    // Clearing on request works although automatic clearing was just turned off for "hud". The
    // pointer taken earlier stays valid, as the channel is emptied and not removed.
    ASSERT_TRUE(lua.config.RunString("dr_clear('hud') dr_clear('')", false));
    EXPECT_TRUE(hud->texts2D.empty());
    EXPECT_TRUE(r.Default().lines3D.empty());

    // The script leaves both answers in globals, from which they are read back. "damage" returns
    // with healing for the reason shown in the filter table above.
    ASSERT_TRUE(lua.config.RunString("before = dr_getfilters() dr_setfilters('damage') after = dr_getfilters()", false));
    std::string before, after;
    ASSERT_TRUE(lua.config.GetString("before", before));
    ASSERT_TRUE(lua.config.GetString("after", after));
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "damage,healing,");
}

TEST(DebugRenderLua, WithoutAnImplementationTheyDoNothing)
{
    LuaState lua;
    ASSERT_TRUE(lua.config.RunString("dr_sphere(0, 0, 0, 10, 255, 0, 0, 255) dr_setfilters('collision') "
                                     "dr_clear('x') filters = dr_getfilters()",
                                     false));
    // Starts with another text, so the empty result must have come from the script and is not just
    // an untouched variable.
    std::string filters = "unset";
    ASSERT_TRUE(lua.config.GetString("filters", filters));
    EXPECT_EQ(filters, "");
}

}  // namespace
