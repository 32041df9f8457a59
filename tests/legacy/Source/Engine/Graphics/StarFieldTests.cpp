// The legacy star lists without a device, over the drawing kit's recording renderer table and the
// edition's "starfield" block (legacy/data): point stars' diamonds against hand-worked corners
// (the same share of the near plane at any distance, a star at the origin, stars straight above
// and below), building with the bounds, the display list that takes the array's place, the calls
// of both kinds of drawing with the settings they put back, and empty lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/StarField.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/VertexArray.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "tests/Support/GL/RglKit.h"

namespace {

using RglKit::Calls;
using RglKit::CallsOf;

// The display settings that the fixture gives StarList and that HalfSizeOracle works from, so the
// two must stay the same pair. With 55 degrees and a near distance of 10 the near plane is 2 *
// tan(27.5 degrees) * 10, about 10.41, wide.
constexpr float kFov = 55.0f;
constexpr float kNear = 10.0f;
constexpr const char* kPointTexture = "Data:Background/Stars/point.tga";

StarList::Star MakeStar(const vector3& position, float size, const vector4& colour = vector4(1, 1, 1, 1))
{
    StarList::Star star;
    star.position = position;
    star.colour = colour;
    star.size = size;
    return star;
}

// Half the diamond's width: size/1024 of the near plane's width, scaled from the near plane out to
// the star (in double, from the display settings alone).
double HalfSizeOracle(const vector3& p, float size)
{
    // Dividing by 360 turns degrees into radians and halves the angle in one step, since tan wants
    // half the field of view.
    const double nearWidth = 2.0 * std::tan(double(kFov) * 3.14159265358979 / 360.0) * kNear;
    const double d = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
    // Size 4 at distance 50 gives 4 / 1024 * 10.41 * 50 / 10, about 0.203; at distance 500 it
    // gives 2.03. A star at the origin has d = 0 and so a half size of 0.
    return size / 1024.0 * nearWidth * d / kNear;
}

std::vector<FatVertex>& Drawn()
{
    static std::vector<FatVertex> drawn;
    return drawn;
}

// The caps asked for through ensureCaps, kept in a static for the same reason as the drawn
// vertices and without the end mark of the list.
std::vector<BooleanCap>& EnsuredCaps()
{
    static std::vector<BooleanCap> caps;
    return caps;
}

// The order of the slots named, as the recording table saw them.
std::vector<std::string> SlotsAmong(const std::vector<std::string>& names)
{
    // The outer loop runs over the recorded calls, so the result follows the order of the calls
    // and not that of the names given. A slot called twice appears twice, and slots not named are
    // left out, which lets a test check one order among many other calls.
    std::vector<std::string> order;
    for (const RglKit::Call& call : Calls())
        for (const std::string& name : names)
            if (call.slot == name)
                order.push_back(name);
    return order;
}

// Runs each test against a recording table whose interesting slots are replaced, with the real
// state blocks loaded and one blank point texture registered. The renderer's table, the display
// settings, the alias and the registries are global, so SetUp sets all of them before a StarList
// is made.
class LegacyStars : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Drawn().clear();
        EnsuredCaps().clear();
        // The slots below are replaced before the table is copied to the global one, so both
        // copies hold the replacements.
        mTable = RglKit::MakeTable();
        // Lists and buffers as a driver hands them out, the primitives' corners and the caps asked
        // for kept.
        // The point texture's renderer name.
        mTable.genTextures = [](int count, unsigned int* names) {
            // Each texture gets the name 31, which is the number the bindTexture checks look for.
            for (int i = 0; i < count; ++i)
                names[i] = 31;
        };
        // A replaced slot has to record its own call, or the checks that look for genLists would
        // find nothing. The fixed answer 7 is the list name expected later in beginList, callList
        // and delLists.
        mTable.genLists = [](int count) -> int {
            Calls().push_back(RglKit::Call{"genLists", {double(count)}});
            return 7;
        };
        mTable.applyVertexBufferWithMask = [](unsigned int, unsigned int, int, int) -> bool { return true; };
        // The corners are copied during the call, so the checks after drawing do not depend on how
        // long the caller keeps its vertices.
        mTable.renderPrimitive = [](PrimitiveType type, int count, const FatVertex* vertices, unsigned int mask) {
            Calls().push_back(RglKit::Call{"renderPrimitive", {double(type), double(count), double(mask)}});
            Drawn().insert(Drawn().end(), vertices, vertices + count);
        };
        mTable.ensureCaps = [](const BooleanCap* list, CapChanges* changes) -> bool {
            Calls().push_back(RglKit::Call{"ensureCaps", {}});
            // The list has no count: it is read up to kCapListEnd, so a caller that left the mark
            // out would send this loop past the end.
            for (const BooleanCap* cap = list; *cap != kCapListEnd; ++cap)
                EnsuredCaps().push_back(*cap);
            // The end mark in the first entry makes the list of changes empty, whatever the
            // caller's structure held before.
            changes->changes[0].cap = kCapListEnd;
            return false;
        };
        // The table is handed over by address here but by value to the global one below. A slot
        // that a test replaces in mTable later is therefore seen through this pointer and not
        // through the global copy.
        Core::setTable(&mTable);
        // The blocks' texture commands bind through the renderer's own table.
        mSavedGlobal = ::gl;
        ::gl = mTable;
        // Point stars take their size from these settings when their corners are made, so they
        // have to be in place before any list is built.
        StarList::SetDisplaySettings(kFov, kNear);
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        // The alias points the "data" prefix at the edition's folder. TearDown removes it by the
        // same two strings, so a change to either has to be made in both places.
        ASSERT_TRUE(FilePath::AddAlias("data", "legacy star data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        ASSERT_TRUE(StateBlockManager::startup());
        StateBlockManager::i()->attachGL(&mTable);
        // The point texture registered under its file's key, as a level would have loaded it.
        mPoint = TextureRegistry::instance()->createBlank(kPointTexture, texture2DTarget, true, "def");
        ASSERT_NE(mPoint, nullptr);
        // Starting the blocks and making the texture may have gone through the recording table;
        // the tests are to see their own calls only.
        Calls().clear();
    }
    void TearDown() override
    {
        // The textures are released while the table is still attached, and the table is detached
        // last.
        TextureRegistry::release();
        StateBlockManager::shutdown();
        FilePath::RemoveAlias("data", "legacy star data");
        ::gl = mSavedGlobal;
        // The table is a member of the fixture, so the pointer would dangle once the test object
        // is gone.
        Core::setTable(nullptr);
    }

    rndTable mTable{};
    rndTable mSavedGlobal{};
    Texture* mPoint = nullptr;
};

// Checks the four corners of a star's diamond one by one, with n the direction to the star and a
// and b two unit vectors across it. The corners are given without their scale, so one table row
// serves any size once it is multiplied by the half size.
TEST_F(LegacyStars, APointStarsDiamondLiesAcrossItsDirectionAtTheSameShareOfTheNearPlane)
{
    struct Case {
        const char* what;
        vector3 position;
        float size;
        // The corners in units of the half size, about the star: along b, -a, -b and a.
        vector3 corners[4];
    };
    // Worked for "to the side": the distance is 50 and the half size about 0.203, so the first
    // corner is (30 + 0.8 * 0.203, 0, 40 - 0.6 * 0.203), about (30.163, 0, 39.878). The two
    // vertical cases need their own choice of a, because the usual one comes out as a zero vector
    // that cannot be normalised.
    const Case cases[] = {
        // n = (0, 0, 1): a = (0, 1, 0), b = a x n = (1, 0, 0).
        {"ahead", {0, 0, 50}, 4, {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
        {"ten times farther", {0, 0, 500}, 4, {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
        // n = (0.6, 0, 0.8): a = (0, 1, 0), b = (0.8, 0, -0.6).
        {"to the side", {30, 0, 40}, 4, {{0.8f, 0, -0.6f}, {0, -1, 0}, {-0.8f, 0, 0.6f}, {0, 1, 0}}},
        // (0, 1, 0) - n n.y is zero: a = (0, 0, 1), b = (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
        {"straight above", {0, 10, 0}, 2, {{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}}},
        // Below too: a = (0, 0, 1), b = (0, 0, 1) x (0, -1, 0) = (1, 0, 0).
        {"straight below", {0, -10, 0}, 2, {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}}},
        // d = 0: n = (0, 0, 1) and the half size is 0.
        {"at the origin", {0, 0, 0}, 8, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    // The texture coordinates of the corners, in the same order as the corners of each case.
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const vector4 colour(0.9f, 0.5f, 0.25f, 0.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One vertex is already there, so a function that cleared or overwrote the vector would
        // fail; the star's corners are then at indices 1 to 4.
        std::vector<FatVertex> vertices(1);
        StarList::addStarVertices(MakeStar(c.position, c.size, colour), vertices);
        ASSERT_EQ(vertices.size(), 5u) << "appended after what was there";
        const double h = HalfSizeOracle(c.position, c.size);
        for (int k = 0; k < 4; ++k) {
            const float* v = vertices[size_t(k) + 1].values;
            // The fixed part of the tolerance covers float rounding of the position itself, as
            // floats near 500 lie about 0.00003 apart; the other part grows with the diamond.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(v[kFatPosition + axis], c.position[axis] + c.corners[k][axis] * h, 1e-4 + 1e-6 * h)
                    << "corner " << k << " axis " << axis;
            EXPECT_EQ(v[kFatPosition + 3], 1.0f);
            EXPECT_EQ(v[kFatColour + 0], 0.9f);
            EXPECT_EQ(v[kFatColour + 3], 0.75f);
            EXPECT_EQ(v[kFatUV + 0], uv[k][0]) << k;
            EXPECT_EQ(v[kFatUV + 1], uv[k][1]) << k;
        }
    }
    // A check of the oracle rather than of the list: both quotients are about 0.00407, so the half
    // size grows in step with the distance.
    EXPECT_NEAR(HalfSizeOracle({0, 0, 500}, 4) / 500.0, HalfSizeOracle({0, 0, 50}, 4) / 50.0, 1e-12)
        << "the same share of the view at any distance";
    // Three floats of position, four of colour and one of size make 8 * 4 = 32 bytes, so there is
    // no room for padding or another field.
    EXPECT_EQ(sizeof(StarList::Star), 32u);
}

TEST_F(LegacyStars, PointStarsBuildOneArrayOfTheirCornersAndTheirBoundsTexturedStarsNothing)
{
    StarList points(StarList::Point);
    EXPECT_EQ(points.texture(), mPoint) << "point stars take the point texture";
    EXPECT_TRUE(points.isVisible());
    points.addStars({MakeStar({0, 0, 100}, 2), MakeStar({0, 0, -100}, 2)});
    // A second call adds to the stars of the first: the array below has 3 * 4 = 12 vertices.
    points.addStars({MakeStar({100, 0, 0}, 3)});
    points.build();
    ASSERT_NE(points.vertexArray(), nullptr);
    EXPECT_EQ(points.vertexArray()->count(), 12u);
    // 13 is 8 + 4 + 1, one bit for each of the three vertex parts named in the message.
    EXPECT_EQ(points.vertexArray()->mask(), 13u) << "position, colour and texture coordinates 0";
    vector3 centre;
    float radius = 0.0f;
    ASSERT_TRUE(points.getBoundingSphere(centre, radius));
    // The sphere has to hold the stars' positions; the small factor allows for rounding when a
    // star lies on its surface.
    for (const StarList::Star& star : points.stars())
        EXPECT_LE((star.position - centre).length(), radius * (1.0f + 1e-5f));
    // The three stars lie 100 from the origin, so a sphere about the origin would do with little
    // more than 100.
    EXPECT_LT(radius, 200.0f) << "no wider than it needs";

    StarList textured(StarList::Textured);
    EXPECT_EQ(textured.texture(), nullptr);
    // The refusal is in the return value, and the list stays without a texture.
    EXPECT_FALSE(textured.setTexture("Data:Background/Stars/missing.tga"));
    textured.addStars({MakeStar({0, 0, 100}, 2)});
    textured.build();
    EXPECT_EQ(textured.vertexArray(), nullptr);
    EXPECT_FALSE(textured.hasBoundingSphere());
    RglKit::ResetAnswers();
    textured.createDisplayList();
    EXPECT_TRUE(CallsOf("genLists").empty()) << "only point stars are compiled";
}

// The return values differ on an empty list: point stars still report 1, as they are drawn as one
// whole, while textured stars report the number of stars drawn, here 0. In both cases no list,
// array, primitive or texture reaches the table.
TEST_F(LegacyStars, AnEmptyListBuildsNothingAsksForNoListAndDrawsNothing)
{
    StarList points(StarList::Point);
    points.build();
    EXPECT_EQ(points.vertexArray(), nullptr);
    EXPECT_FALSE(points.hasBoundingSphere());
    RglKit::ResetAnswers();
    points.createDisplayList();
    EXPECT_EQ(points.displayList(), 0);
    EXPECT_EQ(points.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1.0f), 1);
    StarList textured(StarList::Textured);
    ASSERT_TRUE(textured.setTexture(kPointTexture));
    EXPECT_EQ(textured.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1.0f), 0);
    EXPECT_EQ(SlotsAmong({"genLists", "callList", "renderVertexArray", "renderPrimitive", "bindTexture"}),
              std::vector<std::string>{});
}

// Follows one list through compiling, drawing, rebuilding and destruction. The inner block is
// needed because the last check is on what the destructor sends to the table.
TEST_F(LegacyStars, TheDisplayListTakesTheArraysPlaceAndGoesWithTheList)
{
    {
        StarList points(StarList::Point);
        points.addStars({MakeStar({0, 0, 100}, 2), MakeStar({0, 50, 100}, 2)});
        points.build();
        RglKit::ResetAnswers();
        points.createDisplayList();
        EXPECT_EQ(points.displayList(), 7);
        EXPECT_EQ(points.vertexArray(), nullptr) << "released once compiled";
        EXPECT_EQ(CallsOf("beginList"), (std::vector<std::vector<double>>{{7, 1}}));
        // Two stars of four corners each make the 8 vertices.
        EXPECT_EQ(CallsOf("renderVertexArray"), (std::vector<std::vector<double>>{{519, 8}})) << "quads";
        EXPECT_EQ(SlotsAmong({"genLists", "beginList", "renderVertexArray", "endList"}),
                  (std::vector<std::string>{"genLists", "beginList", "renderVertexArray", "endList"}));
        RglKit::ResetAnswers();
        // By now the vertex array has been released, so a second compile would have nothing to
        // draw from; the call has to leave the existing list alone.
        points.createDisplayList();
        EXPECT_TRUE(CallsOf("genLists").empty()) << "compiled once";
        points.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1.0f);
        EXPECT_EQ(CallsOf("callList"), (std::vector<std::vector<double>>{{7}}));
        EXPECT_TRUE(CallsOf("renderVertexArray").empty());
        RglKit::ResetAnswers();
        points.addStars({MakeStar({0, -50, 100}, 2)});
        // The compiled list holds the old two stars, so building with the third one has to delete
        // it and set its name back to 0.
        points.build();
        EXPECT_EQ(CallsOf("delLists"), (std::vector<std::vector<double>>{{7, 1}})) << "a rebuild drops the old list";
        EXPECT_EQ(points.displayList(), 0);
        // Compiled once more so that the destructor has a list to delete, then the calls are
        // cleared so that its delLists is the only one left to find.
        points.createDisplayList();
        RglKit::ResetAnswers();
    }
    EXPECT_EQ(CallsOf("delLists"), (std::vector<std::vector<double>>{{7, 1}})) << "deleted with the list";
}

TEST_F(LegacyStars, PointStarsDrawEachPassWithTheTextureAndBrightnessThenItsInverse)
{
    StarList points(StarList::Point);
    // The draw sets the block's variables by position, so the data's order of texture first and
    // brightness second is checked before anything is drawn.
    const CompoundStateBlock* block = points.shader()->getBlock();
    ASSERT_NE(block, nullptr) << "the edition's data holds \"starfield\"";
    ASSERT_GE(block->variables().size(), 2u);
    EXPECT_EQ(block->variables()[0]->type, StateVarTexture) << "variable 0 the texture";
    EXPECT_EQ(block->variables()[1]->type, StateVarColour) << "variable 1 the brightness";
    points.addStars({MakeStar({0, 0, 100}, 2), MakeStar({0, 50, 100}, 2), MakeStar({50, 0, 100}, 2)});
    points.build();
    RglKit::ResetAnswers();
    // The answer is 1 although there are three stars: the array goes out in a single call with 3 *
    // 4 = 12 vertices. The brightness 0.25 goes into the three colour parts, and alpha stays 1.
    EXPECT_EQ(points.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.25f), 1);
    EXPECT_EQ(CallsOf("bindTexture"), (std::vector<std::vector<double>>{{31}, {31}})) << "with the variables, by the pass";
    EXPECT_EQ(CallsOf("setCombineColour"),
              (std::vector<std::vector<double>>{{0.25, 0.25, 0.25, 1}, {0.25, 0.25, 0.25, 1}, {0, 0, 0, 0}}))
        << "set with the variables, again by the pass, and cleared by its inverse";
    EXPECT_EQ(CallsOf("renderVertexArray"), (std::vector<std::vector<double>>{{519, 12}}));
    // The pass writes no depth, draws, and its inverse writes depth again.
    EXPECT_EQ(CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
    EXPECT_EQ(SlotsAmong({"setDepthWrite", "renderVertexArray"}),
              (std::vector<std::string>{"setDepthWrite", "renderVertexArray", "setDepthWrite"}));
    EXPECT_EQ(CallsOf("setTextureUnitMode"),
              (std::vector<std::vector<double>>{{double(combineMode)}, {double(modulateMode)}}));
}

TEST_F(LegacyStars, TexturedStarsFaceTheCameraWhiteWithTheBrightnessAsAlphaAddedWhateverTheDepth)
{
    // What the renderer held before: every setting the drawing changes is put back to it.
    mTable.getDepthFunc = []() -> ComparisonFunc { return lessEqualFunc; };
    // These answers are the state to be put back: in each pair of recorded calls below, the second
    // value has to be the one answered here.
    mTable.getDepthWrite = []() -> bool { return true; };
    mTable.getCullMode = []() -> unsigned int { return frontCull; };
    mTable.getSrcBlend = []() -> unsigned int { return oneBlend; };
    mTable.getDestBlend = []() -> unsigned int { return zeroBlend; };
    mTable.getTextureUnitMode = []() -> unsigned int { return replaceMode; };
    StarList textured(StarList::Textured);
    ASSERT_TRUE(textured.setTexture(kPointTexture));
    // The colours and their alphas, 0.5 and the default 1, differ from the white and 0.6 expected
    // below, so a star drawn in its own colour would show.
    textured.addStars({MakeStar({0, 0, -50}, 2, vector4(1, 0, 0, 0.5f)), MakeStar({10, 20, -30}, 4)});
    textured.build();
    RglKit::ResetAnswers();
    // Up and right, not of unit length.
    EXPECT_EQ(textured.draw({0, 0.5f, 0}, {3, 0, 0}, {0, 0, -1}, 0.6f), 2);

    ASSERT_EQ(Drawn().size(), 8u);
    // One call of four vertices for each star, unlike point stars, which share a single array.
    EXPECT_EQ(CallsOf("renderPrimitive"), (std::vector<std::vector<double>>{{519, 4, 13}, {519, 4, 13}}));
    struct Corner {
        float x, y, s, t;
    };
    // About each star: top left, bottom left, bottom right, top right (counter-clockwise, facing
    // the camera), with their texture coordinates.
    const Corner corners[4] = {{-1, 1, 0, 1}, {-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}};
    const vector3 centres[2] = {{0, 0, -50}, {10, 20, -30}};
    // Half of the sizes 2 and 4. A textured star's size is a plain width in the scene, not scaled
    // by distance: the second star's top left corner is (10 - 2, 20 + 2, -30) = (8, 22, -30).
    const float halves[2] = {1, 2};
    for (int star = 0; star < 2; ++star)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "star " << star << " corner " << k);
            const float* v = Drawn()[size_t(star * 4 + k)].values;
            EXPECT_FLOAT_EQ(v[kFatPosition + 0], centres[star].x + corners[k].x * halves[star]);
            EXPECT_FLOAT_EQ(v[kFatPosition + 1], centres[star].y + corners[k].y * halves[star]);
            EXPECT_FLOAT_EQ(v[kFatPosition + 2], centres[star].z);
            EXPECT_EQ(v[kFatUV + 0], corners[k].s);
            EXPECT_EQ(v[kFatUV + 1], corners[k].t);
            // The star's own red is not drawn: white, the brightness as alpha.
            EXPECT_EQ(v[kFatColour + 0], 1.0f);
            EXPECT_EQ(v[kFatColour + 1], 1.0f);
            EXPECT_EQ(v[kFatColour + 2], 1.0f);
            EXPECT_FLOAT_EQ(v[kFatColour + 3], 0.6f);
        }
    EXPECT_EQ(EnsuredCaps(), (std::vector<BooleanCap>{6, 5, 3, 8})) << "blending, Gouraud, culling, texture 0";
    EXPECT_EQ(CallsOf("setDepthFunc"), (std::vector<std::vector<double>>{{519}, {double(lessEqualFunc)}}));
    EXPECT_EQ(CallsOf("setDepthWrite"), (std::vector<std::vector<double>>{{0}, {1}}));
    EXPECT_EQ(CallsOf("setCullMode"), (std::vector<std::vector<double>>{{2561}, {double(frontCull)}}));
    EXPECT_EQ(CallsOf("setSrcBlend"), (std::vector<std::vector<double>>{{772}, {double(oneBlend)}}));
    EXPECT_EQ(CallsOf("setDestBlend"), (std::vector<std::vector<double>>{{769}, {double(zeroBlend)}}));
    EXPECT_EQ(CallsOf("setTextureUnitMode"), (std::vector<std::vector<double>>{{1281}, {double(replaceMode)}}));
    EXPECT_EQ(CallsOf("bindTexture"), (std::vector<std::vector<double>>{{31}}));
    EXPECT_EQ(CallsOf("restoreCaps").size(), 1u);
    // The caps are asked for once before the first star and put back once after the last, not
    // around each star.
    EXPECT_EQ(SlotsAmong({"ensureCaps", "renderPrimitive", "restoreCaps"}),
              (std::vector<std::string>{"ensureCaps", "renderPrimitive", "renderPrimitive", "restoreCaps"}));

    // Never given a texture, so draw has to return before it touches any setting: the check is
    // that no call at all was recorded, not even ensureCaps.
    StarList bare(StarList::Textured);
    bare.addStars({MakeStar({0, 0, -50}, 2)});
    RglKit::ResetAnswers();
    EXPECT_EQ(bare.draw({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1.0f), 0) << "no texture, nothing drawn";
    EXPECT_TRUE(Calls().empty());
}

}  // namespace

TEST_F(LegacyStars, AListHoldsOneReferenceToItsTextureAndGivesItBack)
{
    TextureRegistry* registry = TextureRegistry::instance();
    // The one reference is from the fixture's createBlank; every further one has to come from a
    // list.
    ASSERT_EQ(registry->countOf(mPoint), 1);
    {
        // Both constructors take the point texture, so the count goes from 1 to 3. The block ends
        // the lists' lives, which has to bring it back to 1.
        StarList first(StarList::Point);
        StarList second(StarList::Point);
        EXPECT_EQ(registry->countOf(mPoint), 3) << "each list takes a reference";
        // The failed call must neither drop the reference to the old texture nor leave the list
        // without one; either would upset the count after the block.
        EXPECT_FALSE(second.setTexture("Data:Background/Stars/none.tga")) << "a missing texture is refused";
        EXPECT_EQ(second.texture(), mPoint) << "and the list keeps what it had";
    }
    EXPECT_EQ(registry->countOf(mPoint), 1) << "both lists gave theirs back";
}
