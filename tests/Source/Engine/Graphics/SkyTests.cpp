// The sky without a device: sky files and their Lua settings written by the project's writer and
// read back (defaults, switches, filters, bloom, the sun, damaged chunks), the filter lists, the
// star quads, the fog manager's steps, the post-processing values, the proxy's culling and sorts,
// the light matrices and the script library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/BackgroundRender.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/LuaSkyLib.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/gameRender.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "tools/pmxtool/MadWriter.h"
#include "tools/pmxtool/SkyWriter.h"

namespace {

// Goes through the iterator-range string constructor, so zero bytes inside the binary sky and
// animation files are kept; building the string from a plain char pointer would cut the file at
// the first zero.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// A sky folder "data:Background/<name>/" in a temporary data folder, with the current sky set to
// the one loaded from it.
struct SkyFolder {
    // The member order matters: alias is initialised from dir.Path(), so dir has to be constructed
    // first. Destruction runs the other way round, so the alias goes away before the folder it
    // points into.
    QvTest::TempDir dir;
    QvTest::AliasFolder alias{"data", dir.Path()};
    // Owned here and given up in drop(). References taken from load() or from data() must not be
    // used after the next load() or after the folder goes out of scope.
    Background* sky = nullptr;

    // The name is used twice, for the folder and for the file: "Lit" with "_extra.lua" gives
    // Background/Lit/Lit_extra.lua.
    std::string file(const std::string& name, const std::string& suffix) const
    {
        return dir / ("Background/" + name + "/" + name + suffix);
    }
    void writeSky(const std::string& name, const PMXWrite::Sky& content) const
    {
        WriteBytes(file(name, ".pmx"), PMXWrite::WriteSky(content));
    }
    void writeExtra(const std::string& name, const std::string& lua) const { QvTest::WriteFile(file(name, "_extra.lua"), lua); }
    // Any earlier sky is dropped first, so one folder can load several times. The new sky is made
    // current before its files are read, and it stays current for tests that reach it through
    // static functions or the script library.
    Background& load(const char* name)
    {
        drop();
        sky = Background::create();
        gameRenderSetBackground(sky);
        sky->load(name);
        return *sky;
    }
    // The current-sky pointer is cleared before the release, so it never points at a released sky.
    // Setting sky to null makes a second call do nothing, which matters because both load() and
    // the destructor call this.
    void drop()
    {
        if (sky != nullptr) {
            gameRenderSetBackground(nullptr);
            sky->release();
            sky = nullptr;
        }
    }
    ~SkyFolder() { drop(); }
};

// Builds one list whose stars have their index as x, so a test can tell from a position which star
// it is looking at and whether the order was kept.
PMXWrite::Sky StarsOnly(size_t points)
{
    PMXWrite::Sky sky;
    // Without this the sky file would name a light file, and a folder holding just the .pmx would
    // report it as not found.
    sky.lightFile = false;
    std::vector<PMXWrite::PointStar> stars(points);
    for (size_t i = 0; i < points; ++i)
        stars[i].position = vector3(float(i), 0.0f, 100.0f);
    sky.pointLists.push_back(stars);
    return sky;
}

// Counts messages, not occurrences: a message that contains the text twice still adds one. Tests
// use the count to show that a fault was reported once and HasProblem() when the number does not
// matter.
size_t ProblemCount(const Background& sky, const std::string& part)
{
    size_t n = 0;
    for (const std::string& p : sky.problems())
        n += p.find(part) != std::string::npos ? 1 : 0;
    return n;
}

bool HasProblem(const Background& sky, const std::string& part) { return ProblemCount(sky, part) > 0; }

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

TEST(SkyLoad, AFolderWithOnlyTheSkyFileHasTheDefaults)
{
    SkyFolder folder;
    folder.writeSky("Plain", StarsOnly(3));
    const Background::Data& d = folder.load("Plain").data();
    ASSERT_EQ(d.starLists.size(), 1u);
    EXPECT_EQ(d.starLists[0]->stars().size(), 3u);
    EXPECT_TRUE(d.drawSphere);
    EXPECT_TRUE(d.drawStars);
    EXPECT_FALSE(d.drawPre);
    EXPECT_FALSE(d.drawPost);
    EXPECT_FALSE(d.clearDepth);
    EXPECT_EQ(d.flareCount, 0);
    EXPECT_EQ(d.mesh, nullptr);
    EXPECT_EQ(d.fov, 55.0f);
    // The defaults are compared exactly, without a tolerance, since they should be the same float
    // constants and not the result of a calculation.
    const float rays[] = {d.rayBoost, d.rayDensity, d.rayExposure, d.rayFalloff};
    const float expected[] = {1.1f, 0.45f, 0.8f, 0.25f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rays[i], expected[i]) << i;
    EXPECT_EQ(std::vector<float>(d.rayArcRange, d.rayArcRange + 4), (std::vector<float>{12, 24, 64, 0.25f}));
    EXPECT_EQ(std::vector<float>(d.rayArcCurve, d.rayArcCurve + 2), (std::vector<float>{5, 0.75f}));
    EXPECT_EQ(std::vector<float>(d.rayArcMotion, d.rayArcMotion + 2), (std::vector<float>{0.04f, 0.17f}));
    ASSERT_EQ(d.preFilters.size(), 1u);
    EXPECT_EQ(d.preFilters[0]->name, "PRE_");
    ASSERT_EQ(d.postFilters.size(), 1u);
    EXPECT_EQ(d.postFilters[0]->name, "POST_");
    EXPECT_EQ(d.cubeMap, nullptr) << "no faces: no cube map";
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(folder.sky->problems().empty()) << folder.sky->problems().front();
}

TEST(SkyLoad, AMissingSkyFileIsReportedAndTheSkyStaysEmpty)
{
    // Declared before the folder, so it is destroyed after it and covers the loading as well as
    // the release of the sky.
    QvTest::FatalReportsExpected reports;
    SkyFolder folder;
    Background& sky = folder.load("Nowhere");
    EXPECT_TRUE(HasProblem(sky, "Background file (data:Background/Nowhere/Nowhere.pmx) not found"));
    EXPECT_TRUE(sky.data().starLists.empty());
    EXPECT_EQ(sky.data().mesh, nullptr);
}

TEST(SkyLoad, ALightFileNamedButMissingIsReportedAndTheSkyKeepsWhatItRead)
{
    QvTest::FatalReportsExpected reports;
    SkyFolder folder;
    PMXWrite::Sky content = StarsOnly(2);
    // The sky file now names a light file that is never written to the folder. The expected name
    // is the base name plus "_light.pmx", and the failure must not throw away the star list
    // already read.
    content.lightFile = true;
    folder.writeSky("Lit", content);
    Background& sky = folder.load("Lit");
    EXPECT_EQ(sky.data().baseName, "Lit");
    EXPECT_TRUE(HasProblem(sky, "Lit_light.pmx) not found"));
    EXPECT_EQ(sky.data().starLists.size(), 1u);
}

// Counts past their chunk: the chunk is named, nothing is read beyond it, the rest of the file is
// dropped (the sky file holds its point stars before its star groups) and what came before stays.
TEST(SkyLoad, DamagedStarChunksEndTheFileAndKeepWhatCameBefore)
{
    QvTest::FatalReportsExpected reports;
    // badPoints and groupCount falsify a stored count while the real data stays short; nullopt
    // leaves the group's count correct. listsKept is the number of point lists that survive: none
    // when the first point chunk is bad, both when the reading gets as far as the groups.
    struct Case {
        const char* what;
        bool badPoints;
        std::optional<uint32_t> groupCount;
        const char* texture;
        size_t listsKept;
        const char* problem;
    };
    const Case cases[] = {
        {"point stars past the chunk", true, std::nullopt, "absent.tga", 0, "the stars run past the chunk"},
        {"star group past the chunk", false, 1000u, "absent.tga", 2, "the star group's stars run past the chunk"},
        {"a missing star texture", false, std::nullopt, "absent.tga", 2, "Stars/absent.tga was not found"},
    };
    for (const Case& c : cases) {
        SkyFolder folder;
        PMXWrite::Sky content = StarsOnly(4);
        // The chunk claims 1000 stars but holds 4, so a reader that believed the count would run
        // past its end.
        if (c.badPoints)
            content.pointCountField = 1000;
        // The second point list shows where reading stopped. With a bad first chunk it must not
        // appear, and with a bad group both lists must still be there.
        content.pointLists.push_back(content.pointLists[0]);
        PMXWrite::StarGroup group;
        group.texture = c.texture;
        group.stars.resize(2);
        group.countField = c.groupCount;
        content.groups = {group, group};  // the second is never read
        folder.writeSky("Bad", content);
        Background& sky = folder.load("Bad");
        EXPECT_EQ(sky.data().starLists.size(), c.listsKept) << c.what;
        // The two groups are identical, so a reader that carried on after the first fault would
        // report the same problem a second time. A count of exactly 1 rules that out.
        EXPECT_EQ(ProblemCount(sky, c.problem), 1u) << c.what << ": one report, the rest of the file dropped";
        EXPECT_TRUE(HasProblem(sky, "Bad.pmx")) << c.what << ": the file is named";
    }
}

TEST(SkyLoad, MoreStarsThanOneListHoldsAreSplit)
{
    SkyFolder folder;
    // Ten stars more than fit in one list: the first list must be full and the second must hold
    // the ten left over.
    folder.writeSky("Many", StarsOnly(StarList::kMaxStars + 10));
    const Background::Data& d = folder.load("Many").data();
    ASSERT_EQ(d.starLists.size(), 2u);
    EXPECT_EQ(d.starLists[0]->stars().size(), StarList::kMaxStars);
    EXPECT_EQ(d.starLists[1]->stars().size(), 10u);
    // As x is the star's index, the first star of the second list must have x equal to kMaxStars.
    // A star lost or repeated at the split would shift this value.
    EXPECT_EQ(d.starLists[1]->stars()[0].x, float(StarList::kMaxStars)) << "in order";
}

TEST(SkyLoad, PointStarsReadTheirSevenValuesInOrder)
{
    SkyFolder folder;
    PMXWrite::Sky content;
    content.lightFile = false;
    // The seven values differ from one another, so swapping any two of them on reading would show.
    // They are also exact in binary, which lets the test compare without a tolerance.
    PMXWrite::PointStar s;
    s.position = vector3(1, 2, 3);
    s.red = 0.25f;
    s.green = 0.5f;
    s.blue = 0.75f;
    s.size = 6.0f;
    content.pointLists.push_back({s});
    folder.writeSky("One", content);
    const StarList::Star& star = folder.load("One").data().starLists.at(0)->stars().at(0);
    // Alpha is the eighth value compared but is not in the file; the reader fills it with 1.
    EXPECT_EQ(std::vector<float>({star.x, star.y, star.z, star.r, star.g, star.b, star.a, star.size}),
              (std::vector<float>{1, 2, 3, 0.25f, 0.5f, 0.75f, 1.0f, 6.0f}));
}

// ---- The extra settings file --------------------------------------------------------------------

TEST(SkyExtra, SwitchesEnvironmentAndBloomSets)
{
    SkyFolder folder;
    folder.writeSky("Ex", StarsOnly(1));
    // The switches are written as the numbers 0 and 1. draw_stars is left out on purpose, to show
    // that an absent key does not turn its switch off.
    folder.writeExtra("Ex",
                      "usesharp = 0 draw_pre = 1 draw_post = 1 draw_sphere = 0 clear_depth = 1\n"
                      "env = { refl_scale = 3, back_exps = { 2, 2 }, ship_exps = { 1, 2, 3, 4, 5 } }\n"
                      "post_offset = { global_scale = { 1, 2 }, delta_radius = 7 }\n"
                      "bloom = { lumiMin = { 1, 2, 3 }, inMax = { 4, 5 }, outMin = { 1, 2, 3 }, outMax = { 7, 8 },\n"
                      "          lumiMax = { 9, 9, 9, 9 } }\n");
    const Background::Data& d = folder.load("Ex").data();
    EXPECT_TRUE(d.drawPre);
    EXPECT_TRUE(d.drawPost);
    EXPECT_FALSE(d.drawSphere);
    EXPECT_TRUE(d.drawStars) << "a missing key keeps its value";
    EXPECT_TRUE(d.clearDepth);
    EXPECT_EQ(d.envParams.x, 3.0f);
    EXPECT_EQ(d.backExps.x, 2.0f);
    EXPECT_EQ(d.backExps.z, 1.0f) << "the values not given stay 1";
    EXPECT_EQ(d.shipExps.x, 1.0f) << "more than four values are ignored";
    EXPECT_EQ(d.globalScale.y, 2.0f);
    // global_scale was given two values, so the third component stays at 0. Compare back_exps
    // above, where the components not given stay at 1: the filler is the field's default, not a
    // common value.
    EXPECT_EQ(d.globalScale.z, 0.0f);
    EXPECT_EQ(d.deltaRadius, 7.0f);
    EXPECT_EQ(d.deltaCurve, 1.0f);
    // The bloom arrays follow a stricter rule than the vectors above. The lumi and in sets are
    // taken with three values and ignored with two or four, while out also accepts three and fills
    // its fourth with 0. An ignored array leaves its field untouched instead of partly filled.
    EXPECT_EQ(std::vector<float>(d.bloomMin.lumi, d.bloomMin.lumi + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(d.bloomMax.in, d.bloomMax.in + 3), (std::vector<float>{0, 0, 0})) << "two of three: ignored";
    EXPECT_EQ(std::vector<float>(d.bloomMin.out, d.bloomMin.out + 4), (std::vector<float>{1, 2, 3, 0}))
        << "three values: the fourth is 0";
    EXPECT_EQ(std::vector<float>(d.bloomMax.out, d.bloomMax.out + 4), (std::vector<float>{0, 0, 0, 0}))
        << "two values are ignored";
    EXPECT_EQ(d.bloomMax.lumi[0], 0.0f) << "four values for three are ignored";
}

TEST(SkyExtra, TheSunIsNormalisedAndASunWithoutPositionEndsTheFile)
{
    struct Case {
        const char* sun;
        vector3 position;
        bool restRead;
    };
    // The position is turned into a direction of length 10: (3, 0, 4) has length 5, so it becomes
    // (0.6, 0, 0.8) x 10 = (6, 0, 8). A missing third value counts as 0, giving (0, 10, 0). No
    // position, four values or a plain number is a failure and leaves (0, 0, 0).
    const Case cases[] = {
        {"sun = { position = { 3, 0, 4 }, rayBoost = 2 }", vector3(6, 0, 8), true},
        {"sun = { position = { 0, 5 } }", vector3(0, 10, 0), true},
        {"sun = { rayBoost = 2 }", vector3(0, 0, 0), false},
        {"sun = { position = { 1, 2, 3, 4 } }", vector3(0, 0, 0), false},
        {"sun = { position = 5 }", vector3(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SkyFolder folder;
        folder.writeSky("Sun", StarsOnly(1));
        // The bloom set and the filter list are probes. Both are read after the sun, so they show
        // whether a bad sun stopped the reading: if so, lumi stays 0 and the filter stays at the
        // default "PRE_".
        folder.writeExtra("Sun", std::string(c.sun) +
                                     "\nbloom = { lumiMin = { 1, 1, 1 } }\nfiltersPre = { { name = \"A_\" } }\n");
        const Background::Data& d = folder.load("Sun").data();
        EXPECT_NEAR(d.sunPosition.x, c.position.x, 1e-5f) << c.sun;
        EXPECT_NEAR(d.sunPosition.y, c.position.y, 1e-5f) << c.sun;
        EXPECT_NEAR(d.sunPosition.z, c.position.z, 1e-5f) << c.sun;
        EXPECT_EQ(d.bloomMin.lumi[0], c.restRead ? 1.0f : 0.0f) << c.sun;
        EXPECT_EQ(d.preFilters.at(0)->name, c.restRead ? "A_" : "PRE_") << c.sun;
    }
}

TEST(SkyExtra, OneFiltersPreEntryReplacesTheDefaultAndNodesAreRead)
{
    SkyFolder folder;
    folder.writeSky("Fi", StarsOnly(1));
    // Three nodes are written and the middle one has no direction, so the third ends up at index
    // 1. The name in filtersPre takes the place of the default instead of being added to it, and
    // the post list, not mentioned, keeps its own default.
    folder.writeExtra("Fi",
                      "filtersPre = { { name = \"Moon\" } }\n"
                      "bloom = { nodes = { { direction = { 0, 0, 0 }, faceIn = 0.5 }, { faceIn = 2 },\n"
                      "                    { direction = { 0, 3, 0 } } } }\n");
    const Background::Data& d = folder.load("Fi").data();
    ASSERT_EQ(d.preFilters.size(), 1u);
    EXPECT_EQ(d.preFilters[0]->name, "Moon");
    EXPECT_EQ(d.postFilters.at(0)->name, "POST_");
    ASSERT_EQ(d.bloomNodeCount, 2) << "a node without a direction is skipped";
    EXPECT_EQ(d.bloomNodes[0].direction.z, 1.0f) << "a zero direction becomes (0, 0, 1)";
    EXPECT_EQ(d.bloomNodes[0].faceIn, 0.5f);
    // faceOut was not given for this node, so it keeps its default of -1.
    EXPECT_EQ(d.bloomNodes[0].faceOut, -1.0f);
    EXPECT_EQ(d.bloomNodes[1].direction.y, 1.0f) << "normalised";
}

TEST(SkyExtra, BloomNodesBeyondSixteenAreIgnoredWithAWarning)
{
    SkyFolder folder;
    folder.writeSky("Nodes", StarsOnly(1));
    std::string nodes = "bloom = { nodes = {";
    // Twenty valid nodes, four more than fit. The trailing comma this leaves is legal in a Lua
    // table.
    for (int i = 0; i < 20; ++i)
        nodes += " { direction = { 0, 0, 1 } },";
    folder.writeExtra("Nodes", nodes + " } }\n");
    Background& sky = folder.load("Nodes");
    EXPECT_EQ(sky.data().bloomNodeCount, 16);
    EXPECT_TRUE(HasProblem(sky, "more than 16 bloom nodes"));
}

TEST(SkyExtra, ALuaFileThatFailsLeavesTheDefaults)
{
    SkyFolder folder;
    folder.writeSky("Broken", StarsOnly(1));
    // The first line is valid, yet it must have no effect: Lua compiles the whole chunk before it
    // runs any of it, so the syntax error on the second line keeps draw_pre from being set.
    folder.writeExtra("Broken", "draw_pre = 1\nthis is not lua (\n");
    Background& sky = folder.load("Broken");
    EXPECT_FALSE(sky.data().drawPre);
    EXPECT_TRUE(HasProblem(sky, "Broken_extra.lua) failed to load"));
}

TEST(SkyLoad, ASwapTimerWithoutAListCyclesTheThreeMissionSkies)
{
    SkyFolder folder;
    folder.writeSky("Swap", StarsOnly(1));
    {
        // The option lasts for this block alone, while the results are checked after it. The load
        // therefore has to copy the value into the debug state instead of leaving it to be looked
        // up later.
        QvTest::Option timer("BACK_SwapTimer", "5");
        folder.load("Swap");
    }
    // This state is shared and outlives the sky, so the second load has to replace the first list.
    // If it added to it, the list would hold five names instead of "A" and "B".
    BackgroundDebug& debug = backgroundDebug();
    EXPECT_EQ(debug.list, (std::vector<std::string>{"M01", "M02", "M03"}));
    EXPECT_EQ(debug.delay, 5.0f);
    {
        QvTest::Option timer("BACK_SwapTimer", "2");
        QvTest::Option list("BACK_List", "A,B");
        folder.load("Swap");
    }
    EXPECT_EQ(debug.list, (std::vector<std::string>{"A", "B"}));
    // Puts the shared state back to its defaults, so that later tests do not inherit the swap list
    // and timer.
    debug = BackgroundDebug{};
}

// ---- Filters ------------------------------------------------------------------------------------

TEST(SkyFilters, EditingTheListsFollowsTheRules)
{
    // One Data object goes through all the steps, so each expected list depends on the rows before
    // it. Rows cannot be reordered or removed on their own.
    Background::Data d;
    struct Step {
        const char* name;
        bool post;
        bool enable;
        std::vector<std::string> pre;
    };
    // Removing a filter empties its slot and does not shorten the list, so the filters behind it
    // keep their index. That is why "Moon" stays second when "PRE_" goes, and why "Sun" then lands
    // in front of it. An empty name adds nothing.
    const Step steps[] = {
        {"PRE_", false, true, {"PRE_"}},
        {"pre_", false, true, {"PRE_"}},  // present without regard to case: nothing more
        {"", false, true, {"PRE_"}},
        {"Moon", false, true, {"PRE_", "Moon"}},
        {"PRE_", false, false, {"", "Moon"}},  // the slot is emptied
        {"Sun", false, true, {"Sun", "Moon"}},  // into the first empty slot
        {"POST_", true, true, {"Sun", "Moon"}},
    };
    for (const Step& s : steps) {
        d.EditFilter(s.name, s.post, s.enable);
        std::vector<std::string> names;
        // An emptied slot is a null entry, shown as "" here. Code that walks these lists has to
        // test for null.
        for (const auto& f : d.preFilters)
            names.push_back(f != nullptr ? f->name : "");
        EXPECT_EQ(names, s.pre) << s.name << " " << s.enable;
    }
    EXPECT_EQ(d.postFilters.size(), 1u);
}

TEST(SkyFilters, TheProxyPassesJointsByPrefixWithoutRegardToCase)
{
    Background::Data d;
    d.EditFilter("PRE_", false, true);
    BKRenderProxy proxy;
    proxy.startProxy(&d.preFilters);
    // The filter must be a prefix of the joint's name, not the other way round: "PRE" is refused
    // because it is shorter than "PRE_", although its letters match.
    const std::pair<const char*, bool> joints[] = {{"PRE_Planet", true}, {"pre_moon", true}, {"PRE", false},
                                                  {"POST_Dust", false}, {"Root", false}};
    for (const auto& [name, passes] : joints)
        EXPECT_EQ(proxy.FilterName(name), passes) << name;
    proxy.startProxy(nullptr);
    EXPECT_TRUE(proxy.FilterName("Root")) << "no list: every joint";
}

// ---- The proxy ----------------------------------------------------------------------------------

TEST(SkyProxy, APartIsCulledOnlyWhenAllCornersBreakTheSamePlane)
{
    struct Case {
        const char* what;
        vector4 a, b;  // four corners of each
        bool outside;
    };
    // Left, right, below and above compare x and y with w: at w = 10, x = -20 and -11 are both
    // left of -10. In "left and right" the corners break different planes, so the part may cross
    // the view and is kept. The near test depends on w, since (0, 0, 0, 10) passes where (0, 0, 0,
    // 2) does not. In the last row z is far above w and still does not cull.
    const Case cases[] = {
        {"all left", vector4(-20, 0, 0, 10), vector4(-11, 0, 0, 10), true},
        {"all right", vector4(20, 0, 0, 10), vector4(11, 0, 0, 10), true},
        {"all below", vector4(0, -20, 0, 10), vector4(0, -11, 0, 10), true},
        {"all above", vector4(0, 20, 0, 10), vector4(0, 11, 0, 10), true},
        {"all too near", vector4(0, 0, 0, 2), vector4(0, 0, 0, 1), true},
        {"left and right", vector4(-20, 0, 0, 10), vector4(20, 0, 0, 10), false},
        {"one inside", vector4(-20, 0, 0, 10), vector4(0, 0, 0, 10), false},
        {"far away (no far test)", vector4(0, 0, 1e9f, 1e6f), vector4(0, 0, 1e9f, 1e6f), false},
    };
    for (const Case& c : cases) {
        vector4 corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = i < 4 ? c.a : c.b;
        EXPECT_EQ(BKRenderProxy::Outside(corners), c.outside) << c.what;
    }
}

TEST(SkyProxy, OpaquePartsBySortKeyThenTranslucentFarthestFirst)
{
    BasicMesh* mesh = BasicMesh::create();
    MeshInstance* instance = MeshInstance::create();
    // Surface flags and sort keys: opaque 30, translucent (bit 0), opaque 10, translucent (bit 1).
    const uint32_t flags[] = {0, 1, 0, 2};
    const uint32_t keys[] = {30, 5, 10, 7};
    mesh->groups.resize(4);
    for (int i = 0; i < 4; ++i) {
        // surfaceIndex ties the group to the surface instance of the same number, from which the
        // proxy takes the flags and the sort key. The instance has to be added before its record
        // can be set by index.
        mesh->groups[size_t(i)].surfaceIndex = i;
        instance->addSurfaceInstance(dynHandle());
        instance->setSurfaceRecord(i, flags[i], keys[i]);
    }
    BKRenderProxy proxy;
    proxy.startProxy(nullptr);
    proxy.setClip(matrix4::ident);
    matrix4 near = matrix4::ident, far = matrix4::ident;
    // Row 3 holds the translation, so the two copies of the mesh stand at depths 100 and 900.
    near.PutVector3InRow(3, vector3(0, 0, 100));
    far.PutVector3InRow(3, vector3(0, 0, 900));
    proxy.Render(mesh, near, instance);
    proxy.Render(mesh, far, instance);
    proxy.sortLists();
    // Two opaque groups drawn twice make four records, and the same goes for the translucent ones.
    // The full counts also show that nothing was culled.
    ASSERT_EQ(proxy.opaque().size(), 4u);
    ASSERT_EQ(proxy.translucent().size(), 4u);
    std::vector<uint32_t> opaqueKeys;
    for (const BKRenderInstance* r : proxy.opaque())
        opaqueKeys.push_back(r->sortKey);
    EXPECT_EQ(opaqueKeys, (std::vector<uint32_t>{10, 10, 30, 30}));
    std::vector<std::pair<float, int>> translucent;
    for (const BKRenderInstance* r : proxy.translucent())
        translucent.push_back({r->distance, r->blend});
    // The distance is stored squared: 900 x 900 = 810000 and 100 x 100 = 10000. Squares sort in
    // the same order, and these are exact in a float, so they can be compared directly.
    EXPECT_EQ(translucent, (std::vector<std::pair<float, int>>{{810000.0f, 2}, {810000.0f, 3}, {10000.0f, 2}, {10000.0f, 3}}))
        << "farthest first, ties by blend kind";
    // The first round filled eight records. Starting again empties the lists but keeps the
    // records, and one more render needs just four of them, so the pool must not grow.
    const size_t pool = proxy.poolSize();
    proxy.startProxy(nullptr);
    proxy.Render(mesh, near, instance);
    EXPECT_EQ(proxy.poolSize(), pool) << "the pool is reused";
    // With both translucent bits set, the result is kind 3.
    EXPECT_EQ(BKRenderProxy::BlendKind(3), 3);
    instance->release();
    delete mesh;
}

// ---- Lights -------------------------------------------------------------------------------------

TEST(SkyLights, TheLightMatricesTurnEachLightOntoTheDepthAxis)
{
    // Straight down and nearly so too: a light overhead casts downwards, not along the world's z.
    const vector3 dirs[] = {vector3(0, 0, 1),  vector3(1, 0, 0),  vector3(0.3f, 0.5f, -0.8f),
                            vector3(0, 1, 0),  vector3(0, -1, 0), vector3(0, -0.9995f, 0.01f)};
    // Two of the directions are not exactly of unit length; (0.3, 0.5, -0.8) is about 0.99 long.
    // The test normalises its own copy so that the rotated vector can be compared with a unit
    // axis.
    for (const vector3& dir : dirs) {
        const matrix4 m = Background::LightMatrix(dir);
        const float length = std::sqrt(dot(dir, dir));
        const vector3 n = dir * (1.0f / length);
        // The light's own direction goes to (0, 0, -1).
        const vector3 z = RotateVector(n, m);
        EXPECT_NEAR(z.x, 0.0f, 1e-5f) << dir.x << " " << dir.y << " " << dir.z;
        EXPECT_NEAR(z.y, 0.0f, 1e-5f) << dir.x << " " << dir.y << " " << dir.z;
        EXPECT_NEAR(z.z, -1.0f, 1e-5f) << dir.x << " " << dir.y << " " << dir.z;
    }
    // Holds only while vector4 is 16 bytes with no padding: 7 x 16 = 112.
    EXPECT_EQ(sizeof(vector4) * 7, 112u);
}

// ---- Stars --------------------------------------------------------------------------------------

TEST(SkyStars, PointStarsKeepTheirScreenSizeAtAnyDistance)
{
    // Sets the field of view in degrees and the near distance. These are static values shared by
    // every StarList, so they remain in force after this test.
    StarList::SetDisplaySettings(55.0f, 10.0f);
    // Dividing by 360 instead of 180 gives half the angle in radians. The width of the near plane
    // is then 2 x 10 x tan(27.5 degrees), about 10.41.
    const float nearWidth = std::tan(55.0f * 3.14159265f / 360.0f) * 10.0f * 2.0f;
    EXPECT_NEAR(StarList::NearWidth(), nearWidth, 1e-5f);
    struct Case {
        float distance, size;
    };
    for (const Case& c : {Case{100, 4}, Case{200, 4}, Case{1000, 8}}) {
        std::vector<FatVertex> v;
        std::vector<uint16_t> idx;
        StarList::Star s;
        s.z = c.distance;
        s.size = c.size;
        StarList::BuildQuads(StarList::Point, {s}, v, idx);
        // A point star's size counts in 1024ths of the near plane's width. Size 4 is about 0.0407
        // on the near plane at distance 10, so the corner offset is about 0.407 at distance 100
        // and 0.813 at 200: it grows with the distance, which keeps the size on screen the same.
        const float h = c.distance * (c.size / 1024.0f * nearWidth) / 10.0f;
        // Corner 0 is along right (a = 1), corner 1 down (b = -1): for p on +z, right is +x.
        EXPECT_NEAR(v[0].pos[0], h, 1e-4f) << c.distance;
        EXPECT_NEAR(v[1].pos[1], -h, 1e-4f) << c.distance;
        EXPECT_NEAR(h / c.distance, c.size / 1024.0f * nearWidth / 10.0f, 1e-6f) << "the same share of the screen";
        EXPECT_EQ(idx, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    }
}

TEST(SkyStars, CornersAndCoordinatesOfBothKinds)
{
    StarList::Star s;
    s.z = 50.0f;
    s.size = 4.0f;
    s.r = 0.5f;
    struct Case {
        StarList::StarType type;
        float x[4], y[4], t[4], v[4];
    };
    // Textured: half size 2 along right (+x) and up (+y); point stars: a diamond.
    const float hp = 50.0f * (4.0f / 1024.0f * StarList::NearWidth()) / StarList::NearDist();
    // A textured star's size is in world units, so size 4 gives corners 2 away at any distance. A
    // point star's corners come from the display settings. hp reads those back through NearWidth()
    // and NearDist(), so the check holds whatever another test has set.
    const Case cases[] = {
        {StarList::Textured, {-2, 2, 2, -2}, {2, 2, -2, -2}, {1, 0, 0, 1}, {1, 1, 0, 0}},
        {StarList::Point, {hp, 0, -hp, 0}, {0, -hp, 0, hp}, {0, 0, 1, 1}, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<FatVertex> v;
        std::vector<uint16_t> idx;
        // The same star is passed twice, so the second quad has the same corners and just its
        // place in the buffers differs.
        StarList::BuildQuads(c.type, {s, s}, v, idx);
        ASSERT_EQ(v.size(), 8u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(v[size_t(k)].pos[0], c.x[k], 1e-4f) << c.type << k;
            EXPECT_NEAR(v[size_t(k)].pos[1], c.y[k], 1e-4f) << c.type << k;
            // The star lies straight ahead on z, so its quad is perpendicular to z and the four
            // corners share the star's depth exactly.
            EXPECT_EQ(v[size_t(k)].pos[2], 50.0f);
            EXPECT_EQ(v[size_t(k)].pos[3], 1.0f);
            EXPECT_EQ(v[size_t(k)].uv[0][0], c.t[k]);
            EXPECT_EQ(v[size_t(k)].uv[0][1], c.v[k]);
            EXPECT_EQ(v[size_t(k)].rgba[0], 0.5f);
        }
        // The second quad repeats the pattern of the first with 4 added. With four vertices a
        // star, 16-bit indices reach 65536 / 4 = 16384 stars in one buffer.
        EXPECT_EQ(idx, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    }
}

TEST(SkyStars, AStarStraightAboveUsesZAsUpAndNoStarsDrawNothing)
{
    StarList::Star s;
    // The star is straight along y. Using y as the up vector as well would make the cross product
    // for the right vector zero and collapse the quad, hence the other axis.
    s.y = 10.0f;
    s.size = 2.0f;
    std::vector<FatVertex> v;
    std::vector<uint16_t> idx;
    StarList::BuildQuads(StarList::Textured, {s}, v, idx);
    // Up (0, 0, 1), right = up x d = (0, 0, 1) x (0, 1, 0) = (-1, 0, 0): corner 0 at -r + u.
    EXPECT_NEAR(v[0].pos[0], 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].pos[2], 1.0f, 1e-5f);
    EXPECT_EQ(v[0].pos[1], 10.0f);
    StarList empty(StarList::Point);
    empty.build();
    EXPECT_FALSE(empty.hasVertexArray());
    // An empty list counts as drawn, not as failed: draw() returns true although there is no
    // vertex array and no draw call is made.
    EXPECT_TRUE(empty.draw(1.0f));
    EXPECT_EQ(empty.drawCalls(), 0u);
}

TEST(SkyStars, ABuildBoundsTheStarPositionsAndAnEmptyBuildBoundsNothing)
{
    auto star = [](float x, float y, float z) {
        StarList::Star s;
        s.x = x, s.y = y, s.z = z;
        return s;
    };
    StarList list(StarList::Textured);
    vector3 centre;
    float radius = 0.0f;
    EXPECT_FALSE(list.hasBoundingSphere()) << "not before a build";
    list.addStars({star(0, 0, 100), star(0, 0, -100)});
    list.build();
    ASSERT_TRUE(list.getBoundingSphere(centre, radius));
    EXPECT_EQ(centre, vector3(0, 0, 0)) << "two stars: the middle of them";
    EXPECT_EQ(radius, 100.0f);
    const std::vector<StarList::Star> more = {star(100, 0, 0), star(-60, 70, 10), star(30, -90, 40)};
    // The second build has to replace the first sphere. (30, -90, 40) is about 103 from the
    // origin, outside the earlier radius of 100, so an old sphere would fail the check below.
    list.addStars(more);
    list.build();
    ASSERT_TRUE(list.getBoundingSphere(centre, radius));
    // Checks that the sphere encloses the stars, not that it is the smallest one. The small factor
    // allows for rounding on stars that lie on its surface.
    for (const StarList::Star& s : list.stars())
        EXPECT_LE((vector3(s.x, s.y, s.z) - centre).length(), radius * (1.0f + 1e-5f)) << s.x << " " << s.y;
    StarList empty(StarList::Textured);
    empty.build();
    EXPECT_FALSE(empty.hasBoundingSphere());
    EXPECT_FALSE(empty.getBoundingSphere(centre, radius));
}

// ---- Fog ----------------------------------------------------------------------------------------

TEST(SkyFog, InterpolationsStepToTheirTargetAndEnd)
{
    struct Case {
        const char* what;
        std::vector<float> steps;
        std::vector<float> ends;
    };
    // From 100 to 200 in 2 s is 50 a second, so half a second gives 125. In the second row, 1 s
    // gives 150 and another 1.5 s would reach 225, but the value stops at the target. The last
    // step of both rows shows that the value stays put once the interpolation has ended.
    const Case cases[] = {
        {"half-second steps", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {125, 150, 175, 200, 200}},
        {"1 s then 1.5 s lands on the target", {1.0f, 1.5f, 1.0f}, {150, 200, 200}},
    };
    for (const Case& c : cases) {
        // The manager is a single shared object. Releasing it makes the next i() start from the
        // defaults, and it also ends the life of any reference taken before.
        FogManager::release();
        FogManager& fog = *FogManager::i();
        fog.setFogEnd(100.0f);
        fog.addInterpolator(FogEnd, 2.0f, 200.0f);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            fog.updateFog(c.steps[i]);
            EXPECT_NEAR(fog.end(), c.ends[i], 1e-4f) << c.what << " step " << i;
        }
        EXPECT_EQ(fog.interpolatorCount(), 0u) << c.what << ": removed once it landed";
    }
    FogManager& fog = *FogManager::i();
    // No updateFog() call is needed here: a duration of zero sets the target inside
    // addInterpolator() and leaves nothing in the list. The negative duration below behaves the
    // same way.
    fog.addInterpolator(FogDensity, 0.0f, 3.0f);
    EXPECT_EQ(fog.density(), 3.0f) << "no duration: the target at once";
    EXPECT_EQ(fog.interpolatorCount(), 0u);
    fog.addInterpolator(static_cast<FogInterpParam>(42), -1.0f, 7.0f);
    EXPECT_EQ(fog.start(), 7.0f) << "an unknown value drives the start";
    FogManager::release();
}

TEST(SkyFog, TheColourAlphaOnlyWhileFogIsOnWithAType)
{
    struct Case {
        bool allowed;
        int type;
        float w;
    };
    // Fog needs both the permission and a type other than 0 before its alpha reaches the shaders.
    // The second row is active with type 0 and still gives alpha 0.
    for (const Case& c : {Case{false, 1, 0.0f}, Case{true, 0, 0.0f}, Case{true, 1, 0.5f}, Case{true, 2, 0.5f},
                          Case{true, 3, 0.5f}}) {
        FogManager::release();
        FogManager& fog = *FogManager::i();
        fog.setFogColour(vector4(0.1f, 0.2f, 0.3f, 0.5f));
        fog.setFogType(c.type);
        fog.setFogStart(10.0f);
        fog.setFogEnd(20.0f);
        fog.setFogCanActivate(c.allowed);
        // The result is false whether or not fog is allowed, so it does not tell if the request
        // was granted. isActive() on the next line does.
        EXPECT_EQ(fog.setFogActive(true), c.allowed ? false : false);
        EXPECT_EQ(fog.isActive(), c.allowed);
        EXPECT_EQ(fog.fogColorValue().w, c.w) << c.allowed << " " << c.type;
        // Switching fog off clears the alpha and leaves the colour itself as it was set.
        EXPECT_EQ(fog.fogColorValue().x, 0.1f);
        // x is the start and z the end; the other two come from values this test does not set, so
        // they show the defaults of a new manager.
        EXPECT_EQ(fog.fogWindowValue(), vector4(10.0f, 0.0f, 20.0f, 1.0f));
        EXPECT_EQ(fog.fogModeValue(), vector4(static_cast<float>(c.type), 0.0f, 0.0f, 0.0f))
            << "the shaders learn the type from fogMode";
        fog.applyFog();
    }
    // Once on, forbidding activation leaves it on (the frame only ever asks for fog).
    FogManager& fog = *FogManager::i();
    // Works on the manager left by the last row of the table, which is allowed and already active.
    // Ending the table with a row that forbids fog would break this part.
    EXPECT_TRUE(fog.setFogCanActivate(false));
    fog.setFogActive(true);
    EXPECT_TRUE(fog.isActive());
    FogManager::release();
}

// ---- Post-processing values ---------------------------------------------------------------------

TEST(SkyPost, DepthOfFieldLensAndBlend)
{
    struct Lens {
        float d;
        vector4 lens;
    };
    // The first two values are 0.75 and 1.25 times the distance: 37.5 and 62.5 for 50. The other
    // two run in a straight line from (3, 2.5) at 50 to (35, 22) at 2000; 1025 is halfway and
    // gives (19, 12.25). Below 50 they stay at the lower end, while the first two keep following
    // the distance.
    for (const Lens& c : {Lens{50, vector4(37.5f, 62.5f, 3.0f, 2.5f)}, Lens{2000, vector4(1500, 2500, 35, 22)},
                          Lens{1025, vector4(768.75f, 1281.25f, 19.0f, 12.25f)}, Lens{10, vector4(7.5f, 12.5f, 3, 2.5f)}}) {
        const vector4 l = BackgroundPost::DofLens(c.d);
        EXPECT_NEAR(l.x, c.lens.x, 1e-3f) << c.d;
        EXPECT_NEAR(l.y, c.lens.y, 1e-3f) << c.d;
        EXPECT_NEAR(l.z, c.lens.z, 1e-3f) << c.d;
        EXPECT_NEAR(l.w, c.lens.w, 1e-3f) << c.d;
    }
    struct Blend {
        float blend, dt;
        bool cinematic;
        float amount;
        bool active, sensors;
        float result;
    };
    // The blend rises by 1.5 a second while active (0.2 s gives 0.3) and falls by 3 a second when
    // inactive or with sensors on (0.1 s takes off 0.3), with an upper limit of 1. A cinematic
    // sets it to the given amount first, and sensors still lower that: 0.7 - 0.3 = 0.4.
    const Blend blends[] = {
        {0.0f, 0.2f, false, 0, true, false, 0.3f},   {0.9f, 0.2f, false, 0, true, false, 1.0f},
        {0.9f, 0.1f, false, 0, false, false, 0.6f},  {0.5f, 0.1f, false, 0, true, true, 0.2f},
        {0.2f, 0.1f, true, 0.7f, true, false, 0.7f}, {0.2f, 0.1f, true, 0.7f, true, true, 0.4f},
    };
    for (const Blend& b : blends)
        EXPECT_NEAR(BackgroundPost::DofBlend(b.blend, b.dt, b.cinematic, b.amount, b.active, b.sensors), b.result, 1e-5f)
            << b.blend << " " << b.cinematic << " " << b.sensors;
}

TEST(SkyPost, MotionBlurFromTheTurnRate)
{
    struct Case {
        float degrees, dt, expected;
    };
    // What counts is the turn per second: 9 degrees in 0.1 s is 90 a second and gives 0, 180 gives
    // 0.5, and 270 and above give 1. A time step of zero gives 0 instead of a division by zero.
    const Case cases[] = {{0.0f, 0.1f, 0.0f},  {9.0f, 0.1f, 0.0f},       {18.0f, 0.1f, 0.5f},
                          {36.0f, 0.1f, 1.0f}, {27.0f, 0.1f, 1.0f},      {18.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        const float cosine = std::cos(c.degrees * 3.14159265f / 180.0f);
        // The function gets the cosine of the angle, which changes little for small turns. Getting
        // the angle back from a float loses digits, hence the wider tolerance.
        EXPECT_NEAR(BackgroundPost::MotionBlur(cosine, c.dt), c.expected, 2e-3f) << c.degrees << " " << c.dt;
    }
}

TEST(SkyPost, GodRaySamplesAndTheirSeries)
{
    vector4 shape;
    // 1280 wide, basis 100, density 0.5, scale setting 0: s = 0.5, n = 32.
    ASSERT_TRUE(BackgroundPost::GodRayShape(1.0f, 0.0f, 0.5f, 0.8f, 0.25f, 0, 1280.0f, shape));
    // The sample count follows the width, here 1280 / 40 = 32. The second value is the density
    // divided over the samples.
    EXPECT_EQ(shape.x, 32.0f);
    EXPECT_NEAR(shape.y, 0.5f / 32.0f, 1e-7f);
    // q is the falloff from one sample to the next, chosen so that 32 steps multiply up to the
    // full falloff of 0.25.
    const float q = std::pow(0.25f, 1.0f / 32.0f);
    EXPECT_NEAR(shape.z, q, 1e-6f);
    // The first weight of a geometric series. Multiplied by 1 + q + ... + q^31 it adds up to the
    // exposure of 0.8, so the total brightness does not depend on the number of samples.
    EXPECT_NEAR(shape.w, 0.8f * (1.0f - q) / (1.0f - std::pow(q, 32.0f)), 1e-5f);
    // The effect needs at least five samples: 160 / 40 = 4 turns it off and 200 / 40 = 5 is just
    // enough.
    EXPECT_FALSE(BackgroundPost::GodRayShape(1.0f, 0.0f, 0.5f, 0.8f, 0.25f, 0, 160.0f, shape)) << "4 samples: off";
    EXPECT_TRUE(BackgroundPost::GodRayShape(1.0f, 0.0f, 0.5f, 0.8f, 0.25f, 0, 200.0f, shape)) << "5 samples";
}

TEST(SkyPost, BloomWeightOfTheNodes)
{
    Background::BloomNode nodes[2];
    nodes[0].direction = vector3(0, 0, 1);
    nodes[0].faceIn = 0.0f;
    nodes[0].faceOut = 1.0f;
    nodes[0].bloomIn = 0.0f;
    nodes[0].bloomOut = 0.8f;
    nodes[1].direction = vector3(1, 0, 0);
    nodes[1].faceIn = 0.0f;
    nodes[1].faceOut = 1.0f;
    nodes[1].bloomIn = 0.0f;
    // A node may also pull the weight down, as the contributions are added with their sign.
    nodes[1].bloomOut = -0.5f;
    EXPECT_EQ(BackgroundPost::BloomWeight(nodes, 0, vector3(0, 0, 1)), 0.0f) << "no nodes: the minimum set";
    EXPECT_NEAR(BackgroundPost::BloomWeight(nodes, 1, vector3(0, 0, 1)), 0.8f, 1e-6f);
    const vector3 between = vector3(1, 0, 1) * (1.0f / std::sqrt(2.0f));
    // The view is 45 degrees from both nodes, so each cosine is 0.7071. With faces from 0 to 1 the
    // nodes give 0.8 and -0.5 times that, about 0.212 together.
    EXPECT_NEAR(BackgroundPost::BloomWeight(nodes, 2, between), 0.8f * 0.70710678f - 0.5f * 0.70710678f, 1e-5f);
    // The cosine is -1 to the first node, below its faceIn, and 0 to the second, exactly at its
    // faceIn where the bloom is 0. Neither adds anything.
    EXPECT_EQ(BackgroundPost::BloomWeight(nodes, 2, vector3(0, 0, -1)), 0.0f) << "outside the faces";
}

TEST(SkyPost, GodRaysOffBehindTheCameraAndAtWZero)
{
    CameraInfo& primary = Camera::m_primaryCam;
    // The cameras are static and shared with other tests, so both are copied here and put back at
    // the end.
    const CameraInfo savedPrimary = primary;
    const CameraInfo savedView = Camera::m_subviewInfos[0];
    // Camera index 1 leads to entry 0 of the subview table, as the subview returned below
    // confirms.
    primary.globalIndex = 1;
    CameraInfo& view = Camera::m_subviewInfos[0];
    view.direction = vector3(0, 0, -1);
    view.backView = matrix4::ident;
    view.backProjection = matrix4::ident;
    view.backProjection(2, 3) = -1.0f;  // w = -z
    view.backProjection(3, 3) = 0.0f;
    view.viewport = vector4(0, 1, 0, 1);
    int subview = -1;
    // A point 10 in front gets w = 10 and lands in the middle of the viewport, at 0.5. The depth
    // is returned undivided, in world units.
    const vector4 ahead = HELP_CalcInfPos(vector3(0, 0, -10), subview);
    EXPECT_EQ(subview, 0);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-6f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-6f) << "depth in front";
    // This point is level with the camera, so w is 0 and the division by it is not possible. A
    // fixed value comes back instead.
    const vector4 flat = HELP_CalcInfPos(vector3(10, 0, 0), subview);
    EXPECT_EQ(flat, vector4(0, 0, 0, 1)) << "w = 0: depth 0";

    SkyFolder folder;
    folder.writeSky("Rays", StarsOnly(1));
    folder.writeExtra("Rays", "sun = { position = { 0, 0, 10 } }\n");
    folder.load("Rays");
    // Clears values kept from earlier frames or tests before setupFilters() works out new ones
    // from the current sky and the camera set up above.
    BackgroundPostReset();
    Background::setupFilters(0.1f);
    // The camera looks along -z and the sun is on +z. A fourth component of -1 marks the effect as
    // off.
    EXPECT_EQ(BackgroundPostValues("GR_Source")[3], -1.0f) << "a sun behind the camera: off";
    const float* bloom = BackgroundPostValues("ConfigLumi");
    EXPECT_EQ(bloom[0], 0.0f) << "no nodes: the minimum set";
    // The checks above are EXPECTs, which do not leave the test when they fail, so the cameras are
    // put back in that case as well.
    primary = savedPrimary;
    view = savedView;
    BackgroundPostReset();
}

TEST(SkyPost, TheParallaxOffsetIsBoundedByItsRadius)
{
    // PostOffset() writes to d.delta, so the calls below share state through d and their order is
    // part of the test.
    Background::Data d;
    d.deltaRadius = 10.0f;
    d.deltaCurve = 1.0f;
    d.deltaScale = vector3(1, 1, 1);
    d.globalScale = vector3(0.5f, 0, 0);
    // R 10, p 1: A = 11 - 1 = 10; a move of 4 gives B = (11 - 4) - 1 = 6, offset (1 - 0.6) x 10 = 4.
    vector3 offset = BackgroundPost::PostOffset(d, vector3(4, 0, 0), vector3(2, 0, 0));
    // The 1 is the global scale applied to the last argument, 0.5 x 2, and the 4 is the bounded
    // offset from the move.
    EXPECT_NEAR(offset.x, 1.0f + 4.0f, 1e-5f);
    // A long move is held at the radius: B = 0, offset 10.
    offset = BackgroundPost::PostOffset(d, vector3(100, 0, 0), vector3(0, 0, 0));
    EXPECT_NEAR(offset.x, 10.0f, 1e-5f);
    EXPECT_NEAR(d.delta.x, 10.0f, 1e-5f);
    d.deltaRadius = 0.0f;
    // With a radius of 0 the move has no effect, and what is left is the global scale alone: 0.5 x
    // 4 = 2.
    EXPECT_EQ(BackgroundPost::PostOffset(d, vector3(5, 5, 5), vector3(4, 0, 0)), vector3(2, 0, 0));
}

// ---- The script library -------------------------------------------------------------------------

TEST(SkyScripts, WithoutASkyNothingHappensAndJointsAreIdentity)
{
    // Clears the current sky explicitly. Scripts may call these functions when no sky is loaded,
    // so the setters have to do nothing and the getters have to return neutral values.
    gameRenderSetBackground(nullptr);
    BKGAPI::BKG_EditFilter("X", false, true);
    BKGAPI::BKG_MeshSetSurface("a", "b");
    BKGAPI::BKG_MeshSetParamF1("a", "b", 1.0f);
    BKGAPI::BKG_MeshAddAnim("Drift", 1.0f, -1);
    BKGAPI::BKG_MeshDelAnim("Drift");
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointStackOrient("Root"), matrix3::ident);
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointLocalOrient("Root"), matrix3::ident);
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointStackPos("Root"), vector3(0, 0, 0));
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointLocalPos("Root"), vector3(0, 0, 0));
}

TEST(SkyScripts, ThePostFilterOffEmptiesThePostPassAndAnimationsNeedAFile)
{
    SkyFolder folder;
    folder.writeSky("Scr", StarsOnly(1));
    Background& sky = folder.load("Scr");
    LuaConfig state("sky test");
    ASSERT_TRUE(LuaSkyLib::instance().Register(state));
    // Scripts pass numbers for the switches: 1 selects the post list and 0 disables the filter.
    ASSERT_TRUE(state.RunString("BKG_EditFilter(\"POST_\", 1, 0) BKG_MeshAddAnim(\"Drift\", 1, -1)", false));
    size_t live = 0;
    // Counts the entries that are not null, because a disabled filter leaves its slot in the list
    // and size() would still include it.
    for (const auto& f : sky.data().postFilters)
        live += f != nullptr ? 1 : 0;
    EXPECT_EQ(live, 0u);
    EXPECT_TRUE(sky.data().animators.empty()) << "no animation file: nothing";
    ASSERT_TRUE(state.RunString("p = BKG_MeshGetJointStackPos(\"Nothing\")", false));
    // Starts at a value the script cannot produce here, so that a failed read is not taken for the
    // expected 0.
    double x = -1;
    // The script's result comes back as a table, whose first value is the x. PushTable() makes it
    // the table that GetDouble() reads from and needs the matching PopTable().
    state.PushTable("p");
    state.GetDouble("1", x);
    state.PopTable();
    EXPECT_EQ(x, 0.0);
    // Undone while the state still exists; state is destroyed at the end of the test.
    LuaSkyLib::instance().DeRegister(state);
}

// ---- Animations ---------------------------------------------------------------------------------

TEST(SkyAnimations, TwoEntriesOfOneNameRetuneTheFirstAnimator)
{
    QvTest::FatalReportsExpected reports;  // the star texture is not there without a device
    SkyFolder folder;
    folder.writeSky("Anim", PMXWrite::DemoSky("glow.tga"));
    const float turn = 6.2831853f;
    MadFile::Curve curve{"POST_Dust_rotateY", {{0.0f, 0.0f, 1.0f, turn, 1.0f, turn}, {1.0f, turn, 1.0f, turn, 1.0f, turn}}, 3, 3};
    MadFile::File mad;
    mad.curves = {curve};
    mad.animations = {{"Drift", 0.0f, 100.0f, 0.0f, 100.0f, {{"POST_Dust", {0}}}}};
    // The animation file has to carry the sky's own name, as the sky file does, to be picked up by
    // the load.
    WriteBytes(folder.file("Anim", ".mad"), MadFile::Write(mad));
    // Names are matched without regard to case, so "drift" finds the animator made by "Drift" and
    // sets its rate from 2 to 3 and its loops to 4. "Missing" is not in the animation file.
    folder.writeExtra("Anim",
                      "anims = { { Anim_Name = \"Drift\", Anim_Rate = 2 }, { Anim_Name = \"drift\", Anim_Rate = 3, "
                      "Anim_Loops = 4 }, { Anim_Name = \"Missing\" } }\n");
    Background& sky = folder.load("Anim");
    ASSERT_NE(sky.data().animations, nullptr);
    ASSERT_EQ(sky.data().animators.size(), 1u) << "the second entry retunes the first; a missing name adds none";
    // Borrowed from the sky. It is valid up to the updateSim() call below, which removes the
    // animator.
    const AnimatorMad* animator = sky.data().animators[0];
    EXPECT_EQ(animator->getPlayRate(), 3.0f);
    EXPECT_EQ(animator->getLoopCount(), 4);
    // A call at run time follows the same rule as the settings file: the same animator is changed,
    // which the old pointer shows.
    sky.data().AddAnim("Drift", 1.0f, -1);
    EXPECT_EQ(animator->getLoopCount(), -1) << "below 0: for ever";
    // The joint queries read the rest pose.
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointLocalPos("PRE_Planet"), vector3(-900.0f, -500.0f, 2600.0f));
    EXPECT_EQ(BKGAPI::BKG_MeshGetJointStackPos("PRE_Planet"), vector3(-900.0f, -500.0f, 2600.0f));
    // Deleting just marks the animator, again without regard to case. The removal waits for the
    // next updateSim(), so the pointer can still be read on the next line but not after the
    // update.
    sky.data().DelAnim("DRIFT");
    EXPECT_TRUE(animator->isToBeDeleted());
    sky.updateSim(0.1f);
    // The slot becomes null and stays in the list, so the list can hold null entries, as the
    // filter lists can.
    EXPECT_EQ(sky.data().animators[0], nullptr) << "the finished animator's slot is emptied";
}
