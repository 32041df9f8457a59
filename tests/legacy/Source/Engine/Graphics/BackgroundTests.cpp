// The legacy level background over files the model tool's legacy writer makes and the drawing
// kit's recording renderer table: the chunks a file is read from (sky mesh and hierarchy, star
// fields, background meshes, the light file), the regions' directions and thresholds, culling,
// the drawing under the background's own projection, the side file's lens flares, and bad input
// (names that are paths, missing files, counts past their chunk, malformed meshes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

using namespace StateBlockKit;

// Builds background contents in memory, writes them as files into the test's data folder, loads
// them through Background and checks the regions, block values and recorded renderer calls that
// come out. Small helpers make the contents (a triangle, a list of stars, a one-joint sky), and
// the fixture turns them into files that a load then finds by name, so a file has to be written
// before the load that wants it. The fixture holds one background at a time, which must be
// released before another takes its place. Drawing tests clear the recorded calls just before they
// render, so that their counts cover that one render.
constexpr float kPi = 3.14159265358979f;

// The edition's two background blocks in their least forms: the sky's block with its texture, its
// colour multiplier and light colour, and the point stars' block.
const char* const kBackgroundBlock =
    "simple bg (Texture $t, Colour $mult, Colour $light) { texture $t lineWidth 4 }\n"
    "compound background () { addPass bg }\n";
// This block sets no line width while the background's sets 4, so a recorded width of 4 tells the
// tests that the background's pass ran and not the stars'.
const char* const kStarfieldBlock =
    "simple sp (Texture $starTexture, Colour $starBrightness) { texture $starTexture }\n"
    "compound starfield () { addPass sp }\n";

// One level of one group: a right triangle with legs of length 1 and its right angle at the given
// point. Placed 100 out it is tiny against its distance, so the direction to its bounding sphere
// is nearly the direction to that point.
PMXLegacy::Level Triangle(const vector3& at)
{
    PMXLegacy::Group group;
    for (const vector3& corner : {vector3(0, 0, 0), vector3(1, 0, 0), vector3(0, 1, 0)}) {
        PMXLegacy::Vertex v;
        v.position = {at.x + corner.x, at.y + corner.y, at.z + corner.z, 1.0f};
        group.vertices.push_back(v);
    }
    group.indices = {0, 1, 2};
    return {group};
}

// Stars in the order given, with only the position set; the rest stays at the writer's defaults.
std::vector<PMXWrite::PointStar> Plain(const std::vector<vector3>& positions)
{
    std::vector<PMXWrite::PointStar> field;
    for (const vector3& p : positions) {
        PMXWrite::PointStar star;
        star.position = p;
        field.push_back(star);
    }
    return field;
}

// The texture is given by bare name, without folder or extension. A test that wants the load to
// succeed in reading the group must first create a texture of that name under Background/Stars.
PMXWrite::StarGroup Textured(const char* texture, const std::vector<vector3>& positions)
{
    PMXWrite::StarGroup group;
    group.texture = texture;
    for (const vector3& p : positions) {
        PMXWrite::TexturedStar star;
        star.position = p;
        group.stars.push_back(star);
    }
    return group;
}

// A sky model: one triangle on its root joint.
PMXLegacy::Model Sky()
{
    PMXLegacy::Model model;
    model.version = 1;
    PMXLegacy::Multi hull;
    hull.name = "Sky";
    // Must match the name of the joint added below, as the mesh is tied to its joint by name.
    hull.parent = "Root";
    hull.levels = {Triangle(vector3(0, 0, -50))};
    model.multis.push_back(hull);
    PMXWrite::Joint root;
    root.name = "Root";
    model.joints.push_back(root);
    return model;
}

// Adds what a Background needs to the state block fixture: the two blocks, the point stars'
// texture, the flare manager and a renderer table that answers like a working device. TearDown
// undoes this in reverse, with the background going first because it uses the rest.
class LegacyBackground : public StateBlockTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, as the files, the table and the textures
        // used in between rest on it.
        StateBlockTest::SetUp();
        Write("background.st", kBackgroundBlock);
        Write("starfield.st", kStarfieldBlock);
        // The vertex arrays apply and lists are handed out, as a device's would.
        gl.applyVertexBufferWithMask = [](unsigned int, unsigned int, int, int) -> bool { return true; };
        // A fixed non-zero list name, since OpenGL uses 0 to say that no list could be made.
        gl.genLists = [](int) -> int { return 7; };
        // Set once the two entries above are patched, so that the render objects work with the
        // finished table.
        Core::setTable(&gl);
        // Made before any load and held until TearDown, so the point stars' texture exists under
        // this name throughout the test.
        point = Blank("Data:Background/Stars/point.tga", 5);
        ASSERT_TRUE(LensFlareManager::Startup());
    }
    void TearDown() override
    {
        if (background != nullptr)
            background->release();
        LensFlareManager::Shutdown();
        if (point != nullptr)
            point->release();
        // Cleared only after the background, the flares and the texture are gone, because
        // releasing them may still go through the table.
        Core::setTable(nullptr);
        StateBlockTest::TearDown();
    }

    // Folder and file name are separate so that a second file can be put beside the main one, as
    // lit_light.pmx is beside lit.pmx. The string is built from the byte range and not from a C
    // string, so zero bytes in the file survive.
    void WriteBackground(const std::string& folder, const std::string& name, const PMXLegacy::Background& content)
    {
        const std::vector<uint8_t> bytes = PMXLegacy::WriteBackground(content);
        QvTest::MakeFolders(mDir / ("data/Background/" + folder));
        QvTest::WriteFile(mDir / ("data/Background/" + folder + "/" + name + ".pmx"),
                          std::string(bytes.begin(), bytes.end()));
    }
    // Side files go under background in lower case, while the .pmx files go under Background.
    // Where file names are case sensitive these are two folders, so the spelling here must stay as
    // it is.
    void WriteSide(const std::string& name, const std::string& text)
    {
        QvTest::MakeFolders(mDir / ("data/background/" + name));
        QvTest::WriteFile(mDir / ("data/background/" + name + "/" + name + ".lua"), text);
    }
    // The least flare file: its hotspot table is empty, so the tests depend only on whether a
    // flare of this name can be made.
    void WriteFlare(const std::string& name)
    {
        QvTest::MakeFolders(mDir / "data/effect/lensflare");
        QvTest::WriteFile(mDir / ("data/effect/lensflare/" + name + ".flare"), "hotspots = {}\n");
    }

    // Overwrites the pointer without releasing what it held, so a test that loads twice must
    // release the first background itself. The check is an EXPECT_ because ASSERT_ cannot be used
    // in a function that returns a value; a test carries on after a failed load.
    Background* Load(const char* name)
    {
        background = Background::create();
        EXPECT_TRUE(background->load(name)) << name;
        return background;
    }

    // Null until a test loads something. TearDown releases whatever is here, so a pointer already
    // released must be replaced or set to null.
    Background* background = nullptr;
    Texture* point = nullptr;
};

TEST_F(LegacyBackground, AFileGivesItsSkyMeshStarsAndMeshRegions)
{
    PMXLegacy::Background content;
    content.sky = Sky();
    content.pointLists = {Plain({vector3(0, 0, 100), vector3(10, 0, 100)}), Plain({vector3(0, 100, 0)})};
    content.groups = {Textured("glow", {vector3(0, 0, -100), vector3(0, 5, -100), vector3(5, 0, -100)})};
    content.meshes = {Triangle(vector3(100, 0, 0)), Triangle(vector3(-100, 0, 0))};
    WriteBackground("deep", "deep", content);
    // Has to exist before the load that looks it up by name. The test drops its own reference
    // straight after the load; below, only the pointer's value is compared.
    Texture* glow = Blank("Data:/Background/Stars/glow", 9);
    Load("deep");
    glow->release();
    ASSERT_NE(background->getMesh(), nullptr);
    ASSERT_NE(background->getHierarchy(), nullptr);
    ASSERT_NE(background->getMeshInstance(), nullptr);
    ASSERT_NE(background->getShader(), nullptr);
    EXPECT_EQ(background->getShader()->getBlock(), StateBlockManager::i()->findCompoundStateBlock("background"));
    // The mesh had no shaders: it draws with the background's instance, which it now owns.
    ASSERT_EQ(background->getMesh()->getShaders(SBT_Base).size(), 1u);
    EXPECT_EQ(background->getMesh()->getShaders(SBT_Base)[0], background->getShader());
    EXPECT_EQ(background->getMeshInstance()->getBlock(0), background->getShader()->getBlock());
    // Two point lists and one textured group make three regions, with the point lists first, so
    // index 2 is the textured group.
    ASSERT_EQ(background->starRegions().size(), 3u);
    EXPECT_EQ(background->starRegions()[0].stars->stars().size(), 2u);
    EXPECT_EQ(background->starRegions()[0].stars->type(), StarList::Point);
    // The textured group keeps its texture and its stars' own alpha.
    const StarList& textured = *background->starRegions()[2].stars;
    EXPECT_EQ(textured.type(), StarList::Textured);
    EXPECT_EQ(textured.stars().size(), 3u);
    EXPECT_EQ(textured.texture(), glow);
    // Textured stars keep no bounds: their region has no direction and is never culled.
    EXPECT_EQ(background->starRegions()[2].direction.length(), 0.0f);
    EXPECT_EQ(background->starRegions()[2].threshold, 0.0f);
    ASSERT_EQ(background->meshRegions().size(), 2u);
    // A region points at its mesh's bounding sphere.
    EXPECT_GT(background->meshRegions()[0].direction.x, 0.99f);
    EXPECT_LT(background->meshRegions()[1].direction.x, -0.99f);
    EXPECT_GT(background->starRegions()[1].direction.y, 0.99f);
    // The content sets neither value, so these are the ones a background starts with.
    EXPECT_EQ(background->getFieldOfView(), 55.0f);
    EXPECT_EQ(background->getColourMultiplier(), 1.0f);
    // The sky's block instance has the white texture as its texture.
    const StateVariableInstance& values = *background->getShader()->getValues();
    // Variables are numbered in the order of the block's parameters, so 0 is $t. The reference is
    // copied out as four bytes, which asks nothing of the alignment of the stored data.
    uint32_t texture = 0;
    std::memcpy(&texture, values.getVar(0).data, 4);
    EXPECT_EQ(texture, stateTextureRef(MiscTextureManager::m_instance->getGeneratedTexture(whiteTexture)));
}

TEST_F(LegacyBackground, RegionsComeFromTheirBoundingSpheres)
{
    struct Case {
        const char* name;
        vector3 centre;
        float radius, halfAngle;
        vector3 direction;
        float threshold;
    };
    // The threshold is the cosine of atan(radius / distance) plus the half angle. Radius 10 at
    // distance 10 gives atan(1), 45 degrees, hence cos(pi / 4); a point widened by 0.5 gives
    // cos(0.5). At the origin the distance is 0 and the angle a right angle, and the direction
    // must come out as zero and not as the result of a division by zero.
    const Case cases[] = {
        {"a point straight ahead", vector3(0, 0, 10), 0.0f, 0.0f, vector3(0, 0, 1), 1.0f},
        {"a sphere as wide as it is far", vector3(10, 0, 0), 10.0f, 0.0f, vector3(1, 0, 0), std::cos(kPi / 4)},
        {"widened by the half angle", vector3(0, 20, 0), 0.0f, 0.5f, vector3(0, 1, 0), std::cos(0.5f)},
        {"at the origin", vector3(0, 0, 0), 3.0f, 0.0f, vector3(0, 0, 0), std::cos(kPi / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vector3 direction;
        float threshold = 0.0f;
        Background::regionFromSphere(c.centre, c.radius, c.halfAngle, direction, threshold);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f);
        EXPECT_NEAR(direction.z, c.direction.z, 1e-6f);
        EXPECT_NEAR(threshold, c.threshold, 1e-6f);
    }
    Background plain;
    // With an aspect of 0 only the field of view counts: half of 55 degrees is about 0.48 radians.
    EXPECT_NEAR(plain.getCullHalfAngle(), 55.0f * kPi / 180.0f * 0.5f, 1e-6f) << "no window: aspect 0";
}

TEST_F(LegacyBackground, CullingShowsWhatTheViewReachesAndSkipsARepeatedView)
{
    PMXLegacy::Background content;
    content.pointLists = {Plain({vector3(0, 0, 100)})};
    content.meshes = {Triangle(vector3(100, 0, 0))};
    WriteBackground("cull", "cull", content);
    Load("cull");
    ASSERT_EQ(background->meshRegions().size(), 1u);
    ASSERT_EQ(background->starRegions().size(), 1u);
    Background::MeshRegion& mesh = background->meshRegions()[0];
    // Direction and threshold are set by hand, so the result rests on one dot product. Against (1,
    // 0, 0) it is simply the view's x: 0.5 is visible, as the threshold itself counts as inside,
    // and 0.49 is not.
    mesh.direction = vector3(1, 0, 0);
    mesh.threshold = 0.5f;
    struct Case {
        const char* name;
        vector3 view;
        bool meshVisible;
    };
    const Case cases[] = {
        {"at the threshold", vector3(0.5f, 0.8f, 0), true},
        {"just inside", vector3(0.6f, 0.8f, 0), true},
        {"just outside", vector3(0.49f, 0.8f, 0), false},
        {"behind", vector3(-1, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        background->cull(vector3(0, 1, 0), vector3(1, 0, 0), c.view);
        EXPECT_EQ(mesh.visible, c.meshVisible);
        // The view is remembered after a cull, and this is what a repeated call is compared with
        // further down.
        EXPECT_EQ(background->lastView().x, c.view.x);
    }
    // The star field lies along z: hidden by the last view, which looked along -x.
    EXPECT_FALSE(background->starRegions()[0].stars->isVisible());
    // Made visible by other code, then culled the same way again: nothing changes.
    mesh.visible = true;
    background->starRegions()[0].stars->setVisible(true);
    // This is the last row's view again, so cull() leaves the flags alone. Had it worked them out
    // afresh, both regions would be hidden, as neither lies along -x.
    background->cull(vector3(0, 1, 0), vector3(1, 0, 0), vector3(-1, 0, 0));
    EXPECT_TRUE(mesh.visible);
    EXPECT_TRUE(background->starRegions()[0].stars->isVisible());
    // A new view makes it test the regions again: the stars at (0, 0, 100) are straight ahead,
    // while the mesh's dot product is 0, under its threshold of 0.5.
    background->cull(vector3(0, 1, 0), vector3(1, 0, 0), vector3(0, 0, 1));
    EXPECT_FALSE(mesh.visible);
    EXPECT_TRUE(background->starRegions()[0].stars->isVisible());
}

TEST_F(LegacyBackground, ALightChunkReadsTheLightFileIntoTheSameBackground)
{
    PMXLegacy::Background main;
    // The flag adds a chunk that makes the loader go on to the file named after the background
    // with _light added, in the same folder.
    main.lightFile = true;
    main.pointLists = {Plain({vector3(0, 0, 100)})};
    WriteBackground("lit", "lit", main);
    PMXLegacy::Background light;
    // A light file naming a light file of its own is not followed round again.
    light.lightFile = true;
    light.pointLists = {Plain({vector3(0, 100, 0)}), Plain({vector3(100, 0, 0)})};
    light.meshes = {Triangle(vector3(0, -100, 0))};
    WriteBackground("lit", "lit_light", light);
    Load("lit");
    // One star region from the main file and two from the light file; the mesh region comes from
    // the light file alone. A light file that was followed again would push these counts up.
    EXPECT_EQ(background->starRegions().size(), 3u);
    EXPECT_EQ(background->meshRegions().size(), 1u);

    // Without its light file the background keeps what it read and reports the missing one.
    WriteBackground("dark", "dark", main);
    background->release();
    // Set to null so that TearDown cannot release it a second time if the test ends before the
    // next load.
    background = nullptr;
    // A missing light file raises a fatal report, so this has to stand before the load that causes
    // it.
    QvTest::FatalReportsExpected expected;
    Lines().clear();
    Load("dark");
    // Load() also expects success, so a missing light file must not make the whole load fail.
    EXPECT_EQ(background->starRegions().size(), 1u);
    EXPECT_TRUE(Reported("Background file (data:Background/dark/dark_light.pmx) not found"));
}

TEST_F(LegacyBackground, StarsDrawOnlyUnderTheBackgroundsOwnProjection)
{
    PMXLegacy::Background content;
    content.pointLists = {Plain({vector3(0, 0, 100), vector3(5, 0, 100)})};
    content.meshes = {Triangle(vector3(0, 0, 100))};
    WriteBackground("proj", "proj", content);
    Load("proj");
    background->setColourMultiplier(0.5f);
    background->setLightColour(vector4(0.1f, 0.2f, 0.3f, 1.0f));
    const vector3 up(0, 1, 0), right(1, 0, 0), view(0, 0, 1);
    // Everything in this file lies along +z, so this view leaves both regions visible. A star
    // count of 0 in the first row then comes from the projection and not from culling.
    background->cull(up, right, view);

    struct Case {
        const char* name;
        bool own;
        size_t starDraws;
    };
    // Only the flag passed to render() differs between the rows: the same visible stars are left
    // out under the caller's projection and drawn under the background's own.
    const Case cases[] = {{"the caller's projection", false, 0}, {"its own projection", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        background->render(up, right, view, c.own);
        // The point stars are one vertex array of quads (or its display list).
        size_t starDraws = RglKit::CallsOf("renderVertexArray").size() + RglKit::CallsOf("callList").size();
        EXPECT_EQ(starDraws, c.starDraws);
        const std::vector<std::vector<double>> perspective = RglKit::CallsOf("genPerspectiveWindow");
        // The window's projection is built once or not at all, so the caller's projection is left
        // untouched when the flag is false.
        ASSERT_EQ(perspective.size(), c.own ? 1u : 0u);
        if (c.own) {
            // The matrix's 16 elements, then field of view, aspect, near and far.
            ASSERT_GE(perspective[0].size(), 20u);
            EXPECT_EQ(perspective[0][16], 55.0);
            EXPECT_EQ(perspective[0][18], 10.0);
            EXPECT_EQ(perspective[0][19], 10000.0);
            // The projection is switched to and put back, and the model-view mode ends it.
            const std::vector<std::vector<double>> modes = RglKit::CallsOf("setMatrixMode");
            ASSERT_GE(modes.size(), 4u);
            EXPECT_EQ(modes.front()[0], 257.0);
            EXPECT_EQ(modes.back()[0], 256.0);
        }
        // Depth and lighting off around the regions, both put back.
        const std::vector<std::vector<double>> caps = RglKit::CallsOf("setCap");
        ASSERT_EQ(caps.size(), 4u);
        // A recorded call holds the capability and then its new value. Of the four calls, the
        // first two switch off and the other two put back; the order is checked for the first two
        // only.
        EXPECT_EQ(caps[0], (std::vector<double>{1, 0}));
        EXPECT_EQ(caps[1], (std::vector<double>{4, 0}));
        EXPECT_EQ(RglKit::CallsOf("setDepthFunc").front(), (std::vector<double>{519}));
        EXPECT_EQ(RglKit::CallsOf("setCullMode").front(), (std::vector<double>{2561}));
        EXPECT_EQ(RglKit::CallsOf("setCullMode").size(), 2u) << "the cull mode is put back";
    }
    // The block's colour multiplier and light colour.
    const StateVariableInstance& values = *background->getShader()->getValues();
    float mult[4], light[4];
    // Variables 1 and 2 are $mult and $light, by their place in the block's parameter list.
    // Changing that order in the block above would break these reads.
    std::memcpy(mult, values.getVar(1).data, sizeof mult);
    std::memcpy(light, values.getVar(2).data, sizeof light);
    // The multiplier of 0.5 travels in the fourth component while the first stays 0, so a block
    // has to read it from the alpha.
    EXPECT_EQ(mult[3], 0.5f);
    EXPECT_EQ(mult[0], 0.0f);
    EXPECT_EQ(light[2], 0.3f);
}

// Here the list of mesh regions is empty. A render that stopped early for want of meshes would
// record no star draw and fail this test.
TEST_F(LegacyBackground, StarsWithoutMeshRegionsStillDraw)
{
    PMXLegacy::Background content;
    content.pointLists = {Plain({vector3(0, 0, 100), vector3(5, 0, 100)})};
    WriteBackground("stars", "stars", content);
    Load("stars");
    const vector3 up(0, 1, 0), right(1, 0, 0), view(0, 0, 1);
    background->cull(up, right, view);
    Calls().clear();
    background->render(up, right, view, true);
    // Both stars go into one vertex array, so two stars make one call.
    EXPECT_EQ(RglKit::CallsOf("renderVertexArray").size(), 1u);
    // Depth writing off while they draw, then put back.
    const std::vector<std::vector<double>> writes = RglKit::CallsOf("setDepthWrite");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::vector<double>{0}));
}

TEST_F(LegacyBackground, TheSkyMeshDrawsThroughItsHierarchyWithTheBackgroundsBlock)
{
    PMXLegacy::Background content;
    content.sky = Sky();
    WriteBackground("sky", "sky", content);
    Load("sky");
    ASSERT_NE(background->getMeshInstance(), nullptr);
    Calls().clear();
    const vector3 up(0, 1, 0), right(1, 0, 0), view(0, 0, -1);
    // No cull() comes first: the sky mesh is drawn without a visibility test, and this file has no
    // regions that would need one.
    background->render(up, right, view, false);
    // The sky's one triangle, once, under its matrix, with the background block's pass (line
    // width 4).
    EXPECT_EQ(RglKit::CallsOf("renderIndexedVertexArray").size(), 1u);
    EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), 1u);
    bool widened = false;
    // Other code may set a line width too, for instance to put the state back, so the calls are
    // searched for a 4 and not judged by the first or last one.
    for (const std::vector<double>& call : RglKit::CallsOf("setLineWidth"))
        widened = widened || call[0] == 4.0;
    EXPECT_TRUE(widened);
    EXPECT_TRUE(RglKit::CallsOf("setCap").empty()) << "no regions: their state is left alone";
}

TEST_F(LegacyBackground, AHiddenRegionIsNotDrawn)
{
    PMXLegacy::Background content;
    content.meshes = {Triangle(vector3(0, 0, 100))};
    WriteBackground("hide", "hide", content);
    Load("hide");
    const vector3 up(0, 1, 0), right(1, 0, 0);
    struct Case {
        const char* name;
        vector3 view;
        bool drawn;
    };
    // Both rows use the same loaded background, so the second cull must hide what the first one
    // showed. Its view differs from the first, so it is not skipped as a repeat.
    for (const Case& c : {Case{"facing it", vector3(0, 0, 1), true}, Case{"facing away", vector3(0, 0, -1), false}}) {
        SCOPED_TRACE(c.name);
        background->cull(up, right, c.view);
        // Cleared between cull and render, so that only what the render itself records is
        // searched.
        Calls().clear();
        background->render(up, right, c.view, false);
        // The region's mesh runs the background block's pass (line width 4) when drawn.
        bool widened = false;
        for (const std::vector<double>& call : RglKit::CallsOf("setLineWidth"))
            widened = widened || call[0] == 4.0;
        // A hidden region must leave out the block's pass altogether, so for the second row no
        // width of 4 may appear.
        EXPECT_EQ(widened, c.drawn);
    }
}

TEST_F(LegacyBackground, TheSideFileMakesItsLensFlaresUntilAnEntryHasNoPosition)
{
    WriteBackground("flares", "flares", PMXLegacy::Background{});
    const std::string longName(200, 'f');
    WriteFlare("sun");
    // The flare file carries the shortened name, so the entry with 200 letters makes a flare only
    // if the loader cuts the name to the same length.
    WriteFlare(longName.substr(0, Background::kFlareNameMax));
    struct Case {
        const char* name;
        std::string side;
        size_t flares;
        bool reported;
    };
    // Flares made before the walk ends are kept and later entries are not reached: in the row with
    // a missing position the first entry gives 1 flare and the third gives none. That stop is
    // reported, while an entry that is no table ends the walk without this report.
    const Case cases[] = {
        {"no side file", "", 0, false},
        {"no lensflares table", "other = 1\n", 0, false},
        {"two flares", "lensflares = { { name = \"sun\", position = {0, 0, 1} },"
                       " { name = \"sun\", position = {1, 0, 0}, infinite = 0 } }\n", 2, false},
        {"a long name is cut", "lensflares = { { name = \"" + longName + "\", position = {0, 1, 0} } }\n", 1, false},
        {"the walk ends at an entry without a position",
         "lensflares = { { name = \"sun\", position = {0, 0, 1} }, { name = \"sun\" },"
         " { name = \"sun\", position = {0, 0, 1} } }\n", 1, true},
        {"an entry that is no table ends the walk", "lensflares = { 3, { name = \"sun\", position = {0, 0, 1} } }\n", 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the row before, so that no row can read another's flares. On the
        // first row there is nothing to remove and the result is ignored.
        std::remove((mDir / "data/background/flares/flares.lua").c_str());
        if (!c.side.empty())
            WriteSide("flares", c.side);
        QvTest::FatalReportsExpected expected;
        Lines().clear();
        // Null only on the first row. Releasing must also take the background's flares out of the
        // shared manager, or its object count below would grow from row to row.
        if (background != nullptr)
            background->release();
        Load("flares");
        ASSERT_EQ(background->lensFlares().size(), c.flares);
        EXPECT_EQ(LensFlareManager::Instance()->objectCount(), c.flares) << "a reload keeps no flares of the last";
        EXPECT_EQ(Reported("has no position"), c.reported);
    }
    // The second flare of the pair is not at infinity; a missing flag means it is.
    WriteSide("flares", "lensflares = { { name = \"sun\", position = {0, 0, 3} },"
                        " { name = \"sun\", position = {2, 0, 0}, infinite = 0 } }\n");
    background->release();
    Load("flares");
    ASSERT_EQ(background->lensFlares().size(), 2u);
    // The background keeps handles, not flares; the manager turns a handle into its object, or
    // null, which is why both are asserted before use.
    const LensFlareManager::Object* first = LensFlareManager::Instance()->ObjectGet(background->lensFlares()[0]);
    const LensFlareManager::Object* second = LensFlareManager::Instance()->ObjectGet(background->lensFlares()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->atInfinity);
    EXPECT_FALSE(second->atInfinity);
    // The flare that is not at infinity keeps its position as written: x stays 2 and is not
    // brought to unit length.
    EXPECT_EQ(second->position.x, 2.0f);
}

TEST_F(LegacyBackground, BadInputIsReportedNamingTheFileAndAddsNothing)
{
    PMXLegacy::Background overCount;
    overCount.pointLists = {Plain({vector3(0, 0, 100)}), Plain({vector3(0, 1, 100)})};
    // The file claims a count of 1000 over two lists of one star each. The table expects no star
    // region, so even the data that is there must not be added.
    overCount.pointCountField = 1000;
    WriteBackground("count", "count", overCount);

    PMXLegacy::Background groupOverCount;
    groupOverCount.pointLists = {Plain({vector3(0, 0, 100)})};
    groupOverCount.groups = {Textured("glow", {vector3(0, 0, 100)})};
    // Claims 70000 stars where the group holds one. The plain list comes before it and is kept,
    // which is the 1 star region in the table.
    groupOverCount.groups[0].countField = 70000;
    WriteBackground("group", "group", groupOverCount);

    PMXLegacy::Background badMesh;
    PMXLegacy::Level broken = Triangle(vector3(0, 0, 1));
    // A mesh of three vertices has indices 0 to 2, so 9 points past its end. The sound triangle
    // stands first in the file, hence 1 mesh region: the bad mesh is dropped and the earlier one
    // kept.
    broken[0].indices = {0, 1, 9};
    badMesh.meshes = {Triangle(vector3(0, 0, 100)), broken};
    WriteBackground("mesh", "mesh", badMesh);

    PMXLegacy::Background missingTexture;
    // No texture of this name is created, so looking it up has to fail. The mesh added next shows
    // whether reading goes on after that.
    missingTexture.groups = {Textured("nowhere", {vector3(0, 0, 100)})};
    missingTexture.meshes = {Triangle(vector3(0, 0, 100))};
    WriteBackground("nostar", "nostar", missingTexture);

    struct Case {
        const char* name;
        const char* background;
        bool loads;
        const char* report;
        size_t stars, meshes;
    };
    // A name must be a single plain folder name: slashes of either kind, a colon, two dots in a
    // row or no name at all are refused, which is a different report from a file that is not
    // found. A file that exists but is damaged still loads, keeping the regions read before the
    // damage.
    const Case cases[] = {
        {"a parent folder", "../deep", false, "refused", 0, 0},
        {"a path", "a/b", false, "refused", 0, 0},
        {"a windows path", "a\\b", false, "refused", 0, 0},
        {"an alias", "data:x", false, "refused", 0, 0},
        {"dots inside", "a..b", false, "refused", 0, 0},
        {"empty", "", false, "refused", 0, 0},
        {"missing", "nothere", false, "Background file (data:Background/nothere/nothere.pmx) not found", 0, 0},
        {"a star count past its chunk", "count", true, "count.pmx", 0, 0},
        {"a textured star count past its chunk", "group", true, "group.pmx", 1, 0},
        {"a malformed mesh", "mesh", true, "mesh.pmx", 0, 1},
        // The group's reader fails, which ends the file: the meshes after it are not read.
        {"an unknown star texture", "nostar", true, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvTest::FatalReportsExpected expected;
        Lines().clear();
        if (background != nullptr)
            background->release();
        // Not done through Load(), which expects success, as refusal is the right result for
        // several rows.
        background = Background::create();
        EXPECT_EQ(background->load(c.background), c.loads);
        // A null report means that the row makes no claim about what is reported.
        if (c.report != nullptr) {
            EXPECT_TRUE(Reported(c.report)) << (Lines().empty() ? "no report" : Lines().back());
        }
        // Also checked after a refused load: the object must stay usable, with both lists empty.
        EXPECT_EQ(background->starRegions().size(), c.stars);
        EXPECT_EQ(background->meshRegions().size(), c.meshes);
    }
}

}  // namespace
