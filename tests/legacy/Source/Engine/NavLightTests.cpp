// The legacy navigation lights without a device: the NAVL chunk in its plain and versioned layouts
// (written by the project's model writer) and chunks that lie about their contents, the style files,
// a ship type's lights read with its model, the lights' point lights and update, and the pass over
// the recording renderer table: halos and cores, points at and below the snap size, the batch's
// flush, the frame check, fog and the state put back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/ImageFixtures.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// Set by loadType around one load. The output handler is a plain function with no user argument,
// so the list it fills has to be reachable through a global.
std::vector<std::string>* gReports = nullptr;
void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    // With no list set, a report that arrives is dropped, which is what a load without a `reports`
    // argument wants.
    if (gReports == nullptr)
        return;
    std::string text;
    // The pieces are joined into one string so that a test can look for the model's name and the
    // chunk's name within the same report. A null piece adds nothing.
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gReports->push_back(text);
}

class Hull : public EntWithMesh {
public:
    explicit Hull(Player* owner = nullptr) : EntWithMesh(EntType::Ship, "Frame", true, owner) {}
    const char* saveToken() const override { return "LegacyTestHull"; }
    // Sets the frame stamp directly, so that a test can choose whether the object counts as drawn
    // in a frame without running a mesh pass.
    void drawnIn(uint32_t frame) { m_lastRenderedFrame = frame; }
};

// A camera at the origin looking down -z with the default projection.
class OriginCamera : public Camera {
public:
    // With an identity view, camera space equals world space, so a hull placed at z = -10 is ten
    // units in front of the camera. update() comes after the view is set.
    OriginCamera()
    {
        m_view = matrix4::ident;
        update();
    }
};

// The fixed values are exactly representable as floats, so what is read back can be compared with
// EXPECT_EQ. Only the fields whose handling differs between the layouts are parameters.
PMXWrite::NavLight Written(const char* joint, const char* style, float radius, bool visible, bool extra)
{
    PMXWrite::NavLight light;
    light.joint = joint, light.style = style, light.size = 0.5f, light.phase = 0.25f, light.frequency = 2.0f;
    light.firstValue = 9.0f, light.lightRadius = radius, light.visible = visible, light.secondFlag = extra;
    light.rgba[0] = 0.25f, light.rgba[1] = 0.5f, light.rgba[2] = 0.75f, light.rgba[3] = 1.0f;
    return light;
}

// The chunk's lights as the reader of its layout adds them; the reader's answer in `result`.
std::vector<NavLightStatic::NavLight> ReadChunk(const PMXLegacy::Raw& raw, int* result = nullptr)
{
    // The chunk is built in memory and belongs to no file. Version 0 stands for the plain layout
    // and goes to the old handler; any other version is a versioned chunk and goes to the new one,
    // unknown versions included.
    IFFChunk chunk(nullptr, false);
    chunk.id = IFF_ID("NAVL");
    chunk.type = raw.version == 0 ? IFF_CHUNK : IFF_NRML;
    chunk.version = raw.version;
    chunk.data = raw.bytes;
    // Taken from the bytes as they are now, so a raw that was cut short has a truthful chunk size
    // and only its records promise too much.
    chunk.size = static_cast<uint32_t>(raw.bytes.size());
    NavLightStatic lights;
    const int r = raw.version == 0 ? handle_NavLight_Chunk_Old(nullptr, &chunk, &lights, nullptr)
                                   : handle_NavLight_Chunk_New(nullptr, &chunk, &lights, nullptr);
    if (result != nullptr)
        *result = r;
    // The list is copied out because `lights` is local. The style pointers in it still point at
    // the style manager's objects, so they are good only until navLightsShutdown.
    return lights.m_lights;
}

// Marks the object drawn in this render frame, as the ship pass does.
void MeshRenderProxyMark(EntWithMesh& mesh)
{
    // Drawing is stubbed out: only the frame counter the proxy carries matters here, since the
    // light pass compares an object's stamp with the current frame.
    struct Marking : MeshRenderProxy {
        void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
    } proxy;
    proxy.frameCounter = gameRenderGetCounter();
    mesh.renderStart(nullptr, proxy);
}

// Shared ground for the tests that need lights but no full ship: a temporary data folder, the
// recording renderer table, and the light, style and dot managers started afresh for each test.
// Hulls must be gone before TearDown runs, because it frees the types and managers they refer to.
class LegacyNavLights : public ::testing::Test {
protected:
    // The order matters: the files are written and the folder is aliased before navLightsStartup,
    // which needs the settings and the texture, and the renderer table is in place before anything
    // that draws or makes textures starts.
    void SetUp() override
    {
        EntID::Initialize();
        m_universe = SimKit::newUniverse();
        SaveGameObjectRegistry::registerClass("LegacyTestHull", [](SaveGameData*) -> SaveObject* { return nullptr; });
        write("scripts/navlights.lua", "lightTextureName = \"light.tga\"\nlightPointSize = 3\n"
                                       "lightNormalSnapSize = 2\n");
        write("light.tga", ImageFixtures::SolidTga(4, 4, 255, 255, 255, 255));
        style("slowblink", "climbTime = 0.1\ntopWaitTime = 0.5\ndecayTime = 0.2\nbottomWaitTime = 0.2\n");
        style("strobe", "climbTime = 0\ntopWaitTime = 0.5\ndecayTime = 0\nbottomWaitTime = 1.5\n");
        // The alias is created with backslashes as separators, so the temporary folder's path is
        // converted first.
        std::string windows = m_dir.Path();
        for (char& ch : windows)
            ch = ch == '/' ? '\\' : ch;
        // A failed assertion here leaves SetUp early; the test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(FilePath::AddAlias("data", "light data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        RglKit::ResetAnswers();
        m_table = RglKit::MakeTable();
        Core::setTable(&m_table);
        gfxOptionsManager::startup(&m_table);
        LightManager::startup();
        // The switch is static and outlives a test that turns it off, so it is set both here and
        // in TearDown.
        NavLights::EnablePointLight(true);
        DotManager::release();
        ASSERT_TRUE(navLightsStartup());
        gameRendererSetWidth(256);
    }
    // Undoes SetUp from the users down to the services: the world first, then the types and cached
    // models, then the light managers, and the renderer table last among the graphics parts.
    void TearDown() override
    {
        delete m_universe;
        m_universe = nullptr;
        staticClose();
        staticModelsClear();
        m_loader.reset();
        navLightsShutdown();
        DotManager::release();
        LightManager::shutdown();
        gfxOptionsManager::shutdown();
        Core::setTable(nullptr);
        NavLights::EnablePointLight(true);
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
        FilePath::RemoveAlias("data", "light data");
        // The remaining aliases are dropped only when no source is left, so sources registered by
        // others keep theirs.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        RglKit::ResetAnswers();
    }

    void write(const std::string& relative, const std::string& text) const
    {
        QvTest::WriteFile(m_dir / relative, text);
    }
    // Builds the string from a range rather than from a C string, so zero bytes in a model or an
    // image survive.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // The file's base name is the name the style is looked up by, so `name` must equal the style
    // name written into a light.
    void style(const std::string& name, const std::string& text) const
    {
        write("scripts/NavLightStyles/" + name + ".navs", text);
    }
    NavLightStyleManager* styles() { return NavLightManager::i()->getStyleManager(); }

    // The ship type "Frame" over the fixture model with its lights in `layout`; the reports of the load.
    EntStatic& loadType(const PMXLegacy::Model& model, std::vector<std::string>* reports = nullptr)
    {
        write("Ship/Frame/Frame.pmx", PMXLegacy::WriteModel(model));
        // A mesh type reads the model (and its lights); the registry's record of the objects'
        // type takes it from the model cache.
        m_loader = std::make_unique<EntWithMeshStatic>(EntType::Ship, "Frame");
        // The list is set before the handler is added and cleared after the handler is removed, so
        // only reports made during this one load are collected and no pointer to the caller's
        // vector stays behind.
        gReports = reports;
        dbOutputHandlerAdd(&KeepReport);
        m_loader->LoadModel("");
        dbOutputHandlerRmv(&KeepReport);
        gReports = nullptr;
        // This record is what the objects find by type and name. Without it a Hull made afterwards
        // would have no loaded model to take its lights from.
        EntStatic* record = EntStatic::Create("Frame", EntType::Ship);
        record->LoadModel("");
        return *record;
    }
    // Layout 2 is the default because it carries both the visible flag and the point light radius;
    // layout 0 has neither.
    EntStatic& loadLitType(uint32_t layout = 2)
    {
        return loadType(PMXLegacy::WithNavLights(PMXLegacy::CollidingTwoJointModel(), layout));
    }

    QvTest::TempDir m_dir;
    // Kept for the whole test, and replaced when loadType is called again. TearDown releases it
    // after the cached models are cleared and before the light managers go.
    std::unique_ptr<EntWithMeshStatic> m_loader;
    Universe* m_universe = nullptr;
    // Core keeps the address of this table, not a copy, so it has to outlive every call through
    // Core, and a test may swap an entry in it later and see the change take effect.
    rndTable m_table{};
};

// ---- the chunk ----

TEST_F(LegacyNavLights, EachLayoutReadsItsFieldsAndDefaultsTheRest)
{
    // Light A is written invisible and without the extra flag, B visible and with it. Any
    // difference between the rows below therefore comes from what the layout can store, not from
    // the input.
    const std::vector<PMXWrite::NavLight> written = {Written("A", "slowblink", 5.0f, false, false),
                                                     Written("B", "strobe", 7.0f, true, true)};
    // Each row names a layout, whether extra lights are affordable, and what must come out. For
    // example layout 1 has radii but no visible flag, so A reads visible although it was written
    // invisible; from layout 2 on it reads invisible.
    struct Case {
        uint32_t layout;
        bool affordable;
        bool visibleA;
        float radiusA, radiusB;
        bool extraB;
    } cases[] = {
        // The plain layout: every light visible, none a point light.
        {0, true, true, 0.0f, 0.0f, false},
        {1, true, true, 5.0f, 7.0f, false},
        {2, true, false, 5.0f, 7.0f, false},
        {3, true, false, 5.0f, 7.0f, true},
        // An extra light keeps its sprite but lights nothing where the machine cannot afford it.
        {3, false, false, 5.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        // Read while the chunk is parsed, so it has to be set before ReadChunk; changing it
        // afterwards would not alter lights already read.
        gfxOptionsManager::instance()->extraLights = c.affordable ? 1 : 0;
        int result = -1;
        const std::vector<NavLightStatic::NavLight> lights = ReadChunk(PMXLegacy::NavLightChunk(written, c.layout), &result);
        EXPECT_EQ(result, 0) << c.layout;
        // Has to stop the test on failure, because the two references below index into the list.
        ASSERT_EQ(lights.size(), 2u) << c.layout;
        const NavLightStatic::NavLight& a = lights[0];
        const NavLightStatic::NavLight& b = lights[1];
        EXPECT_EQ(a.name, "A");
        EXPECT_EQ(a.styleName, "slowblink");
        EXPECT_EQ(a.firstValue, 9.0f);
        EXPECT_EQ(a.size, 0.5f);
        EXPECT_EQ(a.phase, 0.25f);
        EXPECT_EQ(a.frequency, 2.0f);
        EXPECT_EQ(a.colour.z, 0.75f);
        EXPECT_EQ(a.visible, c.visibleA) << c.layout;
        EXPECT_TRUE(b.visible) << c.layout;
        EXPECT_EQ(a.lightRadius, c.radiusA) << c.layout;
        EXPECT_EQ(b.lightRadius, c.radiusB) << c.layout << " " << c.affordable;
        EXPECT_FALSE(a.secondFlag);
        EXPECT_EQ(b.secondFlag, c.extraB) << c.layout;
        ASSERT_NE(a.style, nullptr) << "the style is looked up by name";
        EXPECT_EQ(a.style, styles()->findStyle("slowblink"));
    }
}

TEST_F(LegacyNavLights, ChunksThatLieAboutTheirContentsAddNoLightAndTheRestOfTheModelReads)
{
    const std::vector<PMXWrite::NavLight> two = {Written("A", "slowblink", 5.0f, true, false),
                                                 Written("B", "strobe", 7.0f, true, false)};
    // The count is the first four bytes of the chunk. It is overwritten in place, so the records
    // behind it stay intact and only the promise is wrong.
    auto withCount = [](PMXLegacy::Raw raw, int32_t count) {
        std::memcpy(raw.bytes.data(), &count, 4);
        return raw;
    };
    // Removes bytes from the end, which damages only the last record; the count still announces
    // both.
    auto cut = [](PMXLegacy::Raw raw, size_t bytes) {
        raw.bytes.resize(raw.bytes.size() - bytes);
        return raw;
    };
    // The first record's name length follows the count at byte 4. A length of 100000 reaches far
    // past the end of the chunk.
    auto longName = [](PMXLegacy::Raw raw) {
        const int32_t length = 100000;
        std::memcpy(raw.bytes.data() + 4, &length, 4);
        return raw;
    };
    // The rows cover a wrong count in both directions, a missing tail in both families of layout,
    // a wrong string length, and a version above the three known ones.
    struct Case {
        const char* what;
        PMXLegacy::Raw raw;
    } cases[] = {
        {"a count past the chunk", withCount(PMXLegacy::NavLightChunk(two, 2), 1000)},
        {"a negative count", withCount(PMXLegacy::NavLightChunk(two, 1), -1)},
        {"a record cut short", cut(PMXLegacy::NavLightChunk(two, 3), 1)},
        {"an old record cut short", cut(PMXLegacy::NavLightChunk(two, 0), 3)},
        {"a name longer than the chunk", longName(PMXLegacy::NavLightChunk(two, 2))},
        {"an unknown version", PMXLegacy::NavLightChunk(two, 4)},
    };
    // A bad chunk is all or nothing. In the rows that lose bytes, light A is still complete, yet
    // the list must be empty. The reader also answers 0, as it does for a good chunk, which is why
    // the rest of a model goes on loading.
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_TRUE(ReadChunk(c.raw, &result).empty()) << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }

    // Read with the model: the report names the file and the model keeps everything else.
    PMXLegacy::Model model = PMXLegacy::CollidingTwoJointModel();
    // The damaged chunk is added to an otherwise good model, so whatever is missing after the load
    // can be blamed on it alone.
    model.deterministicRaws.push_back(cut(PMXLegacy::NavLightChunk(two, 2), 2));
    std::vector<std::string> reports;
    EntStatic& type = loadType(model, &reports);
    ASSERT_NE(type.model, nullptr) << "the model still loads";
    EXPECT_NE(type.hierarchy, nullptr);
    ASSERT_NE(type.model->navLights, nullptr);
    EXPECT_TRUE(type.model->navLights->m_lights.empty());
    // Both names must occur in one report; a file named in one message and the chunk in another
    // would not count.
    bool named = false;
    for (const std::string& report : reports)
        named = named || (report.find("Frame.pmx") != std::string::npos && report.find("NAVL") != std::string::npos);
    EXPECT_TRUE(named) << "a report names the model and the chunk";
}

// ---- styles ----

TEST_F(LegacyNavLights, StyleTimesBecomeFractionsOfOneCycle)
{
    // The ends are running sums of the times, and the sums are divided by the total when it
    // exceeds 1. "unit" gives 0.1, 0.1 + 0.2 = 0.3, 0.3 + 0.3 = 0.6 and a period of 1. "under"
    // totals 0.4 and is left unscaled, so its period is 0.4.
    struct Case {
        const char* name;
        const char* text;
        float climbEnd, topEnd, decayEnd, period;
    } cases[] = {
        {"unit", "climbTime = 0.1\ntopWaitTime = 0.2\ndecayTime = 0.3\nbottomWaitTime = 0.4\n", 0.1f, 0.3f, 0.6f, 1.0f},
        {"under", "climbTime = 0.1\ntopWaitTime = 0.1\ndecayTime = 0.1\nbottomWaitTime = 0.1\n", 0.1f, 0.2f, 0.3f, 0.4f},
        // Summing to 4: a quarter of each.
        {"four", "climbTime = 1\ntopWaitTime = 1\ndecayTime = 1\nbottomWaitTime = 1\n", 0.25f, 0.5f, 0.75f, 1.0f},
        // A key left out reads 0, whatever the file before set it to.
        {"noClimb", "topWaitTime = 0.5\ndecayTime = 0.25\nbottomWaitTime = 0.25\n", 0.0f, 0.5f, 0.75f, 1.0f},
        {"nothing", "x = 1\n", 0.0f, 0.0f, 0.0f, 0.0f},
    };
    // The order of the rows counts: "noClimb" and "nothing" come after "four", which sets all the
    // keys to 1, so a value carried over from an earlier file would show.
    for (const Case& c : cases) {
        style(c.name, c.text);
        const NavLightStyle* s = styles()->findStyle(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->name, c.name);
        EXPECT_NEAR(s->climbEnd, c.climbEnd, 1e-6f) << c.name;
        EXPECT_NEAR(s->topEnd, c.topEnd, 1e-6f) << c.name;
        EXPECT_NEAR(s->decayEnd, c.decayEnd, 1e-6f) << c.name;
        EXPECT_NEAR(s->period, c.period, 1e-6f) << c.name;
        // A second lookup must return the same object, since lights hold plain pointers to their
        // styles.
        EXPECT_EQ(styles()->findStyle(c.name), s) << "loaded once";
    }
    // The assignment has no value, so the script does not parse. The result is null, the same as
    // for a file that does not exist.
    style("broken", "climbTime = \n");
    EXPECT_EQ(styles()->findStyle("broken"), nullptr) << "a file that fails gives no style";
    EXPECT_EQ(styles()->findStyle("absent"), nullptr);

    // Lights naming a style that fails stay, without a style.
    const std::vector<NavLightStatic::NavLight> lights =
        ReadChunk(PMXLegacy::NavLightChunk({Written("A", "broken", 0.0f, true, false)}, 0));
    // A missing style does not cost the light its place in the list, so code that uses a light has
    // to expect a null style.
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].style, nullptr);
}

// ---- a ship's lights ----

TEST_F(LegacyNavLights, AShipOfALitTypeGetsItsLightsJointsAndPointLights)
{
    // The lit fixture model has three lights: port and starboard at 0 and 1, top at 2. The indices
    // used below rely on that order.
    EntStatic& type = loadLitType(2);
    ASSERT_NE(type.model, nullptr);
    ASSERT_NE(type.model->navLights, nullptr);
    ASSERT_EQ(type.model->navLights->m_lights.size(), 3u);
    const uint32_t before = LightManager::i()->numLights();

    // Held by pointer so that the ship can be destroyed in mid-test and the counts checked
    // afterwards.
    auto hull = std::make_unique<Hull>();
    const NavLights* lights = hull->getNavLights();
    ASSERT_NE(lights, nullptr);
    // A ship refers to its type's light data and does not own a copy; only joints, point lights
    // and the clock are its own.
    EXPECT_EQ(lights->getStatic(), type.model->navLights.get());
    ASSERT_EQ(lights->getJoints().size(), 3u);
    for (const HierarchyJoint* joint : lights->getJoints())
        EXPECT_NE(joint, nullptr);
    // Only the top light has a strength.
    EXPECT_EQ(LightManager::i()->numLights(), before + 1);
    // A light without a strength still has an entry, holding null, so the point light list keeps
    // the same indices as the type's lights.
    EXPECT_EQ(lights->getPointLights()[0].getLightPtr(), nullptr);
    ASSERT_NE(lights->getPointLights()[2].getLightPtr(), nullptr);
    // Owning a point light decides who drives the update: such a ship is in the manager's list and
    // is not worker free, while one without point lights is free and stays off the list.
    EXPECT_FALSE(lights->isWorkerFree());
    EXPECT_TRUE(NavLightManager::i()->pointLightList().has(hull.get()));
    hull.reset();
    EXPECT_EQ(LightManager::i()->numLights(), before) << "the point light goes with the ship";
    EXPECT_TRUE(NavLightManager::i()->pointLightList().empty()) << "and the ship leaves the list";

    // Made while the switch is off: no point light, and the ship's drawing drives the lights.
    NavLights::EnablePointLight(false);
    // The switch is consulted when the ship is made. The light data is the same as before, yet no
    // point light is added to the light manager.
    Hull dark;
    ASSERT_NE(dark.getNavLights(), nullptr);
    EXPECT_EQ(LightManager::i()->numLights(), before);
    EXPECT_TRUE(dark.getNavLights()->isWorkerFree());
    EXPECT_TRUE(NavLightManager::i()->pointLightList().empty());

    // The plain layout never makes point lights; a type without lights gives its ships none.
    staticClose();
    // The type and its cached model have to go before "Frame" is loaded with other contents,
    // otherwise the earlier model would be found again.
    staticModelsClear();
    NavLights::EnablePointLight(true);
    loadLitType(0);
    Hull old;
    ASSERT_NE(old.getNavLights(), nullptr);
    EXPECT_TRUE(old.getNavLights()->isWorkerFree());
    staticClose();
    staticModelsClear();
    // Without a light chunk in the model the ship has no NavLights object at all, so callers must
    // check getNavLights for null.
    loadType(PMXLegacy::CollidingTwoJointModel());
    Hull plain;
    EXPECT_EQ(plain.getNavLights(), nullptr);
}

TEST_F(LegacyNavLights, UpdateMovesThePointLightWithTheBlinkAndTheSwitchFreezesIt)
{
    loadLitType(2);
    Hull hull;
    NavLights* lights = hull.getNavLights();
    ASSERT_NE(lights, nullptr);
    // Index 2 is the top light, the only one of the three with a radius and so the only one with a
    // point light.
    const Light* point = lights->getPointLights()[2].getLightPtr();
    ASSERT_NE(point, nullptr);
    vector3 joint;
    ASSERT_TRUE(lights->jointPosition(2, joint));
    const NavLightStatic::NavLight& top = lights->getStatic()->m_lights[2];
    matrix4 m;
    lights->getTransform(m);
    // Joint positions are in the ship's space; as a row vector the point is multiplied by the
    // ship's transform from the right to reach the world.
    const vector3 expected = joint * m;

    // The first two steps catch the strobe in both states. It runs at rate 1.5 and is on for a
    // quarter of its cycle: 0.125 * 1.5 = 0.1875 is on, 0.425 * 1.5 = 0.6375 is off. The third is
    // called as the driver of ships without point lights, which this ship is not.
    struct Step {
        float clock;  // set before the update of 0.125
        bool noPointLights;
        bool moves;
    } steps[] = {{0.0f, false, true}, {0.3f, false, true}, {0.5f, true, false}};
    for (const Step& s : steps) {
        lights->setClock(s.clock);
        const float attenuationBefore = point->range;
        lights->update(0.125f, s.noPointLights);
        if (!s.moves) {
            EXPECT_EQ(lights->getClock(), s.clock) << "another driver's call does nothing";
            EXPECT_EQ(point->range, attenuationBefore);
            continue;
        }
        EXPECT_FLOAT_EQ(lights->getClock(), s.clock + 0.125f);
        EXPECT_FLOAT_EQ(point->position.x, expected.x);
        EXPECT_FLOAT_EQ(point->position.y, expected.y);
        EXPECT_FLOAT_EQ(point->position.z, expected.z);
        // The status is asked for after the update, so it is worked out from the advanced clock,
        // the same one the range was set from.
        EXPECT_FLOAT_EQ(point->range,
                        top.lightRadius * lights->getLightStatus(top.style, top.phase, top.frequency))
            << s.clock;
    }

    // With the switch off the light keeps its place and brightness while the clock runs on.
    lights->setClock(0.0f);
    // Leaves the strobe on, at 0.1875 of its cycle. After the next half second it would be at
    // 0.625 * 1.5 = 0.9375 and dark, so an unchanged range proves that the light is frozen.
    lights->update(0.125f, false);
    const float kept = point->range;
    NavLights::EnablePointLight(false);
    lights->update(0.5f, false);
    EXPECT_FLOAT_EQ(lights->getClock(), 0.625f);
    EXPECT_EQ(point->range, kept);
    // The step is multiplied by the speed: 0.625 + 0.5 * 2 = 1.625.
    NavLightManager::i()->setSpeedMultiplier(2.0f);
    lights->update(0.5f, false);
    EXPECT_FLOAT_EQ(lights->getClock(), 1.625f) << "the manager's speed";
    NavLightManager::i()->setSpeedMultiplier(1.0f);
}

// ---- the pass ----

class LegacyNavLightPass : public LegacyNavLights {
protected:
    // The type has to be loaded before the hull is made, because a hull takes its lights from the
    // type that exists at that moment.
    void SetUp() override
    {
        LegacyNavLights::SetUp();
        loadLitType(2);
        m_hull = std::make_unique<Hull>();
        m_lights = m_hull->getNavLights();
        ASSERT_NE(m_lights, nullptr);
        m_manager = NavLightManager::i();
        ASSERT_NE(m_manager->settings().lightTexture, nullptr);
    }
    void TearDown() override
    {
        // The hull goes first; the base TearDown frees the type, the style data and the managers
        // its lights point to.
        m_hull.reset();
        LegacyNavLights::TearDown();
    }
    // The lights' camera-space position of light i.
    vector4 CameraPosition(size_t i) const
    {
        // The expectation is not a fatal one because gtest's fatal assertions cannot be used in a
        // function that returns a value.
        vector3 joint;
        EXPECT_TRUE(m_lights->jointPosition(i, joint));
        matrix4 m;
        m_lights->getTransform(m);
        return vector4(joint.x, joint.y, joint.z, 1.0f) * (m * m_camera.getViewMatrix());
    }

    OriginCamera m_camera;
    std::unique_ptr<Hull> m_hull;
    // Borrowed from m_hull. Whoever replaces the hull must fetch this pointer again.
    NavLights* m_lights = nullptr;
    NavLightManager* m_manager = nullptr;
};

TEST_F(LegacyNavLightPass, ANearLightIsAHaloAndAWhiteCoreAndADarkOneNothing)
{
    // The hull sits in front of the camera; slowblink is full on at a third of its cycle.
    m_hull->resetTransform(vector3(0.0f, 0.0f, -10.0f), matrix3::ident);
    // A light that is on adds two quads, so eight vertices. At clock 0.9 starboard stands at 0.9 +
    // 0.5 = 1.4, which wraps to 0.4 and lies in the full part of slowblink, between 0.1 and 0.6.
    struct Case {
        float clock;
        float power;
        int vertices;  // of the three lights: port and starboard (slowblink), top (strobe)
    } cases[] = {
        // Port at phase 0, starboard at 0.5, rate 1 (on until 0.8 of the cycle); the strobe at
        // rate 1.5, on for the first quarter of its cycle.
        {0.1f, 1.0f, 24},  // all three on (starboard fading at 0.6)
        {0.45f, 1.0f, 8},  // port only: starboard dark at 0.95, strobe at 0.675
        {0.9f, 1.0f, 8},   // starboard only: port dark at 0.9, strobe at 0.35
        {0.1f, 0.0f, 0},   // no power: every light at 0
    };
    for (const Case& c : cases) {
        // Both outputs are emptied for every row because renderNavLights only appends, and the
        // counts would otherwise add up.
        m_manager->clearBatch();
        DotManager::i()->clear();
        m_lights->setPower(c.power);
        m_lights->setClock(c.clock);
        m_manager->renderNavLights(&m_camera, m_lights, 0.0f);
        EXPECT_EQ(m_manager->vertexCount(), c.vertices) << c.clock;
        // At a width of 256 the lights are well above the snap size at this distance, so none may
        // turn into a point.
        EXPECT_EQ(DotManager::i()->count(), 0u) << c.clock;
    }
    // The port light's halo and core: its colour at its brightness, then white at half the size.
    m_lights->setPower(1.0f);
    // Port stands at 0.3, inside the full part of its cycle, while starboard has just ended its
    // fade at 0.8 and the strobe is dark at 0.45. The first eight vertices are therefore port's.
    m_lights->setClock(0.3f);
    m_manager->clearBatch();
    m_manager->renderNavLights(&m_camera, m_lights, 0.0f);
    ASSERT_GE(m_manager->vertexCount(), 8);
    const FatVertex* v = m_manager->vertices();
    const NavLightStatic::NavLight& port = m_lights->getStatic()->m_lights[0];
    const float brightness = m_lights->getLightStatus(port.style, port.phase, port.frequency);
    EXPECT_FLOAT_EQ(brightness, 1.0f);
    // The quads are laid out in camera space: the corners differ from the centre only in x and y,
    // which makes them face the camera.
    const vector4 p = CameraPosition(0);
    const float h = port.size * 0.5f;
    const struct {
        float dx, dy, u, v;
    } corners[] = {{h, h, 0, 0}, {-h, h, 1, 0}, {-h, -h, 1, 1}, {h, -h, 0, 1}};
    // Vertices 0 to 3 are the halo and 4 to 7 the core. Both use the same corner order and texture
    // coordinates; the core differs by its halved offsets and white colour, and shares the
    // brightness as alpha.
    for (int k = 0; k < 8; ++k) {
        const float scale = k < 4 ? 1.0f : 0.5f;
        const float* f = v[k].values;
        EXPECT_FLOAT_EQ(f[kFatPosition + 0], p.x + corners[k % 4].dx * scale) << k;
        EXPECT_FLOAT_EQ(f[kFatPosition + 1], p.y + corners[k % 4].dy * scale) << k;
        EXPECT_FLOAT_EQ(f[kFatPosition + 2], p.z) << k;
        EXPECT_EQ(f[kFatPosition + 3], 1.0f);
        EXPECT_EQ(f[kFatUV + 0], corners[k % 4].u) << k;
        EXPECT_EQ(f[kFatUV + 1], corners[k % 4].v) << k;
        EXPECT_EQ(f[kFatColour + 0], k < 4 ? port.colour.x : 1.0f) << k;
        EXPECT_EQ(f[kFatColour + 2], k < 4 ? port.colour.z : 1.0f) << k;
        EXPECT_EQ(f[kFatColour + 3], brightness) << k;
    }
}

TEST_F(LegacyNavLightPass, AtTheSnapSizeALightIsAPointAndJustAboveItTwoQuads)
{
    m_lights->setClock(0.3f);
    const NavLightStatic::NavLight& port = m_lights->getStatic()->m_lights[0];
    m_hull->resetTransform(vector3(0.0f, 0.0f, -10.0f), matrix3::ident);
    const vector4 p = CameraPosition(0);
    // The size as a fraction of the screen, before the renderer's width is applied. Taken as the
    // threshold, it is met exactly at width 1.
    const float onScreen = cameraScreenSpaceSizeFromCameraSpace(&m_camera, p, port.size);
    // A snap size that puts the threshold exactly at the port light's on-screen size (width 1).
    char text[64];
    // Nine significant digits are enough to bring any float back unchanged through text, and the
    // test depends on exact equality with the threshold.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(onScreen));
    write("scripts/navlights.lua", std::string("lightTextureName = \"light.tga\"\nlightPointSize = 3\n"
                                               "lightNormalSnapSize = ") + text + "\n");
    // The settings are read at startup, so the managers have to be restarted. The hull goes before
    // them, and the types are reloaded because their lights hold pointers to the old manager's
    // styles.
    m_hull.reset();
    navLightsShutdown();
    staticClose();
    staticModelsClear();
    ASSERT_TRUE(navLightsStartup());
    loadLitType(2);
    m_hull = std::make_unique<Hull>();
    m_lights = m_hull->getNavLights();
    m_manager = NavLightManager::i();
    m_hull->resetTransform(vector3(0.0f, 0.0f, -10.0f), matrix3::ident);
    // If the value did not survive the trip through the file exactly, the row at width 1 would no
    // longer test the boundary.
    ASSERT_EQ(m_manager->settings().lightNormalSnapSize, onScreen);

    // Width 1 puts the light exactly on the threshold, which still counts as a point; width 2
    // doubles its size and gives two quads.
    struct Case {
        uint32_t width;
        bool quads;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        gameRendererSetWidth(c.width);
        // The hull was made anew, so the clock set at the start of the test is gone.
        m_lights->setClock(0.3f);
        m_manager->clearBatch();
        DotManager::i()->clear();
        m_manager->renderNavLights(&m_camera, m_lights, 0.0f);
        // The port light alone is on (starboard ends its cycle at 0.8, the strobe is off).
        if (c.quads) {
            EXPECT_EQ(m_manager->vertexCount(), 8);
            EXPECT_EQ(DotManager::i()->count(), 0u);
            continue;
        }
        EXPECT_EQ(m_manager->vertexCount(), 0);
        // The point is placed at the camera-space centre of the light, and its fixed size comes
        // from the settings, not from the light's own size.
        const std::vector<DotManager::Point> points = DotManager::i()->batched();
        ASSERT_EQ(points.size(), 1u);
        EXPECT_FLOAT_EQ(points[0].position.x, p.x);
        EXPECT_EQ(points[0].colour.x, port.colour.x);
        EXPECT_EQ(points[0].colour.w, 1.0f);
        EXPECT_EQ(points[0].size, 3.0f) << "the point size setting";
        EXPECT_EQ(points[0].blendSource, uint32_t(srcalphaBlend));
        EXPECT_EQ(points[0].blendDestination, uint32_t(oneBlend));
    }
    // The width is global to the renderer and not part of the manager, so it is put back by hand.
    gameRendererSetWidth(256);
}

TEST_F(LegacyNavLightPass, AFullBatchIsDrawnBeforeTheNextLight)
{
    const vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    // Each light is one quad here, so 190 of them make 190 * 4 = 760 vertices, the last multiple
    // of four below the limit of 763.
    for (int i = 0; i < 190; ++i)
        m_manager->batchLight(vector4(0.0f, 0.0f, -5.0f, 1.0f), colour, 1.0f);
    EXPECT_EQ(m_manager->vertexCount(), 760);
    m_manager->batchLight(vector4(0.0f, 0.0f, -5.0f, 1.0f), colour, 1.0f);
    EXPECT_EQ(m_manager->vertexCount(), 764) << "below 763 a quad still fits";
    EXPECT_EQ(RglKit::CallsOf("renderPrimitive").size(), 0u);
    // The limit is checked before a quad is added: 764 is past it, so those vertices are drawn and
    // the new quad starts an empty batch with 4.
    m_manager->batchLight(vector4(0.0f, 0.0f, -5.0f, 1.0f), colour, 1.0f);
    EXPECT_EQ(m_manager->vertexCount(), 4) << "from 763 the batch is drawn first";
    const auto draws = RglKit::CallsOf("renderPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // All 764 vertices leave in a single call, so the quad that overshot the limit is drawn with
    // the rest.
    EXPECT_EQ(draws[0], (std::vector<double>{double(quadPrim), 764, 13}));
}

TEST_F(LegacyNavLightPass, ThePassDrawsOnlyWhatWasDrawnThisFrameWithFogOffAndPutsTheStateBack)
{
    m_hull->resetTransform(vector3(0.0f, 0.0f, -10.0f), matrix3::ident);
    // At 0.1 all three lights are on, so a row without a draw can only be due to the frame check
    // or the enable switch.
    m_lights->setClock(0.1f);
    Selection list;
    list.push_back(m_hull.get());
    FogManager::i()->setFogActive(true);
    // Read back rather than assumed, so the later check is that the pass restores whatever state
    // it found.
    const bool fogOn = FogManager::i()->isActive();
    // A static, because the lambda below is stored as a plain function pointer and cannot capture
    // anything. It is set again on the next line since the initialiser runs only once per process.
    static bool s_fogDuringDraw = true;
    s_fogDuringDraw = true;
    m_table.renderPrimitive = [](PrimitiveType, int, const FatVertex*, unsigned int) {
        s_fogDuringDraw = FogManager::i()->isActive();
        RglKit::Calls().push_back({"renderPrimitive", {}});
    };
    struct Case {
        const char* what;
        bool drawnThisFrame;
        bool enabled;
        size_t draws;
    } cases[] = {
        {"drawn this frame", true, true, 1},
        {"not drawn this frame", false, true, 0},
        {"disabled", true, false, 0},
    };
    for (const Case& c : cases) {
        RglKit::Calls().clear();
        // Any stamp other than the current frame makes the pass skip the ship; the next frame's
        // number serves as one.
        m_hull->drawnIn(c.drawnThisFrame ? gameRenderGetCounter() : gameRenderGetCounter() + 1);
        m_manager->enable(c.enabled);
        m_manager->drawAll(&m_camera, 0.0f, list);
        EXPECT_EQ(RglKit::CallsOf("renderPrimitive").size(), c.draws) << c.what;
        if (!c.enabled) {
            EXPECT_TRUE(RglKit::Calls().empty()) << "nothing at all when disabled";
        }
        EXPECT_EQ(FogManager::i()->isActive(), fogOn) << c.what;
        // Nothing may be left in the batch, or it would be drawn by the next pass.
        EXPECT_EQ(m_manager->vertexCount(), 0) << c.what;
        if (c.draws > 0) {
            EXPECT_FALSE(s_fogDuringDraw) << "fog is off while the lights draw";
            // Depth writes off and then on again, the blending and point size put back.
            const auto depth = RglKit::CallsOf("setDepthWrite");
            ASSERT_EQ(depth.size(), 2u);
            EXPECT_EQ(depth[0], std::vector<double>{0});
            EXPECT_EQ(depth[1], std::vector<double>{1});
            const auto src = RglKit::CallsOf("setSrcBlend");
            ASSERT_GE(src.size(), 2u);
            EXPECT_EQ(src.front(), std::vector<double>{double(srcalphaBlend)});
            EXPECT_EQ(src.back(), std::vector<double>{0});
            // Equal counts show that every change of capabilities was paired with its restoration.
            EXPECT_EQ(RglKit::CallsOf("ensureCaps").size(), RglKit::CallsOf("restoreCaps").size());
        }
    }
    m_manager->enable(true);
    Selection empty;
    RglKit::Calls().clear();
    // With nothing to draw, the pass must return before it touches any render state, so even the
    // set and restore calls are absent.
    m_manager->drawAll(&m_camera, 0.0f, empty);
    EXPECT_TRUE(RglKit::Calls().empty()) << "an empty list changes nothing";
    FogManager::i()->setFogActive(false);
}

// A ship that cannot use its lights for now shows none; one of the same type that can shows them.
class LegacyNavLightShips : public ::testing::Test {
protected:
    // Here a real ship type is defined by script, so that abilities work. The light files must be
    // in the folder before the type is defined, since defining it loads the model and looks up the
    // styles.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        const QvTest::TempDir& dir = m_definitions.dir();
        // Only the texture is named; the point size and the snap size are left out of the
        // settings.
        QvTest::WriteFile(dir / "scripts/navlights.lua", "lightTextureName = \"light.tga\"\n");
        const std::vector<uint8_t> tga = ImageFixtures::SolidTga(4, 4, 255, 255, 255, 255);
        QvTest::WriteFile(dir / "light.tga", std::string(tga.begin(), tga.end()));
        QvTest::WriteFile(dir / "scripts/NavLightStyles/slowblink.navs",
                          "climbTime = 0.1\ntopWaitTime = 0.5\ndecayTime = 0.2\nbottomWaitTime = 0.2\n");
        // The same blink as in the other fixture: 0.5 and 1.5 seconds there scale by their total
        // of 2 to the 0.25 and 0.75 written here.
        QvTest::WriteFile(dir / "scripts/NavLightStyles/strobe.navs", "topWaitTime = 0.25\nbottomWaitTime = 0.75\n");
        const std::vector<uint8_t> model =
            PMXLegacy::WriteModel(PMXLegacy::WithNavLights(PMXLegacy::CollidingTwoJointModel(), 1));
        QvTest::WriteFile(dir / "Ship/Lit/Lit.pmx", std::string(model.begin(), model.end()));
        RglKit::ResetAnswers();
        m_table = RglKit::MakeTable();
        Core::setTable(&m_table);
        DotManager::release();
        ASSERT_TRUE(navLightsStartup());
        gameRendererSetWidth(256);
        m_definitions.ship("Lit", "LoadModel(s)");
        // The cast checks that the registered type really is a ship type, and that the definition
        // script ran, before any ship is made.
        ASSERT_NE(dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lit", false)), nullptr);
    }
    void TearDown() override
    {
        // Ships are deleted before the types, models and light managers that they refer to.
        for (Ship* ship : m_ships)
            delete ship;
        m_ships.clear();
        staticClose();
        staticModelsClear();
        navLightsShutdown();
        DotManager::release();
        Core::setTable(nullptr);
        RglKit::ResetAnswers();
    }
    // The fixture owns the ship it returns and deletes it in TearDown, so a test must not delete
    // it.
    Ship* Make(const vector3& at)
    {
        m_ships.push_back(new Ship("Lit", m_world.u().getPlayer(0)));
        m_ships.back()->resetTransform(at, matrix3::ident);
        return m_ships.back();
    }

    // Declared first, so it is built before the definitions and destroyed after them.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    rndTable m_table{};
    std::vector<Ship*> m_ships;
};

TEST_F(LegacyNavLightShips, AShipUnableToUseItsLightsShowsNone)
{
    Ship* able = Make(vector3(0.0f, 0.0f, -10.0f));
    Ship* unable = Make(vector3(1.0f, 0.0f, -12.0f));
    ASSERT_NE(able->getNavLights(), nullptr) << "the type's lights";
    ASSERT_NE(unable->getNavLights(), nullptr);
    // Disabled on the one ship only, not on the type. The two assertions below make sure the ships
    // differ in this ability before the drawing is compared.
    unable->setTempAbilityDisabled(AB_Lights, true);
    ASSERT_FALSE(unable->isCurrentlyAble(AB_Lights));
    ASSERT_TRUE(able->isCurrentlyAble(AB_Lights));
    OriginCamera camera;
    struct Case {
        const char* what;
        Ship* ship;
        size_t draws;
    } cases[] = {{"able", able, 1}, {"unable", unable, 0}};
    for (const Case& c : cases) {
        RglKit::Calls().clear();
        // Port is fully on at 0.3 for both ships, so darkness cannot explain a missing draw.
        c.ship->getNavLights()->setClock(0.3f);
        // Both ships are marked, so the frame check passes for each and the ability is the only
        // thing left to make the unable one draw nothing.
        MeshRenderProxyMark(*c.ship);
        Selection list;
        list.push_back(c.ship);
        NavLightManager::i()->drawAll(&camera, 0.0f, list);
        EXPECT_EQ(RglKit::CallsOf("renderPrimitive").size(), c.draws) << c.what;
    }
}

}  // namespace
