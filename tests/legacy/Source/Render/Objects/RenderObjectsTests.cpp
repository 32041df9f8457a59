// The legacy render objects without a device, over the drawing kit's recording renderer table:
// the graphics options against faked capabilities and command lines, the shadow colour, the core's
// table and defaults, the factory and the inventory, materials with their modifier lists, vertex
// arrays (the renderer's block layout, colour packing, the sub-data and mapped write paths over a
// store the test keeps), 2D drawing, the render textures with the shadow projection, the light
// pool with the count the program managers read, and the maths the objects brought.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Constructor.h"
#include "Source/Render/Objects/CoreInventory.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Render/Objects/VertexArray.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestProgram.h"

namespace {

using RglKit::Calls;
using RglKit::CallsOf;

// A function-local static, so the diagnostics handler, which is a plain function with no object to
// work on, and the cases share one list. It outlives a case, which is why SetUp empties it.
std::vector<std::string>& ObjectLines()
{
    static std::vector<std::string> lines;
    return lines;
}
// Joins the pieces of one report into a single line before keeping it, so a search finds text that
// spans two pieces. A null piece adds nothing, because appending a null pointer to a string is
// undefined.
void KeepObjectLine(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    ObjectLines().push_back(line);
}

// Matches a part of a line, so a case need not know the prefix or the rest of a report. It looks
// through everything caught since SetUp, not just the latest line.
bool ObjectReported(const std::string& part)
{
    for (const std::string& line : ObjectLines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// The recording table set as the core's, the kit's answers reset and the diagnostics caught; every
// singleton a case made is taken down again.
class RenderObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answers go back to their defaults before Core::setTable, which takes the number of
        // texture units from the table at that moment. The other way round, a count left by the
        // previous case would stay in the core.
        RglKit::ResetAnswers();
        ObjectLines().clear();
        dbOutputHandlerAdd(KeepObjectLine);
        mTable = RglKit::MakeTable();
        Core::setTable(&mTable);
    }
    // Runs after a failed ASSERT too, so a case may leave its singletons standing. Results are
    // dropped because a manager that a case never started, or shut down itself, answers false
    // here.
    void TearDown() override
    {
        // First, while the table is still set and the options still exist, because taking the
        // render textures down calls destroyPbuffer for the buffers they hold.
        RenderTextureManager::shutdown();
        Draw_releaseInstance();
        gfxOptionsManager::shutdown();
        ShadowManager::shutdown();
        LightManager::shutdown();
        Material::clearModifiers();
        // The table is a member of the fixture and dies with it, so the core must let go of the
        // pointer before the next case.
        Core::setTable(nullptr);
        dbOutputHandlerRmv(KeepObjectLine);
    }
    rndTable mTable{};
};

// ---- Graphics options and the shadow colour -------------------------------------------------------

TEST_F(RenderObjects, OptionsTakeTheirSizesAndVertexBufferObjectsFromTheCommandLineAndTheRenderer)
{
    // One expected size stands for both width and height. The last two rows fix the rule for odd
    // values: 0 and -64 are not taken and leave the defaults of 2048 and 512, so no buffer can be
    // asked for with an empty or negative size.
    struct Case {
        const char* what;
        const char* option;
        const char* value;
        std::vector<uint32_t> missing;
        float hyperspace, shadow;
        bool useVBO;
    } cases[] = {
        {"the defaults", nullptr, nullptr, {}, 512.0f, 2048.0f, true},
        {"a shadow resolution", "shadowResolution", "1024", {}, 512.0f, 1024.0f, true},
        {"a hyperspace resolution", "hyperspaceResolution", "256", {}, 256.0f, 2048.0f, true},
        {"no buffer objects asked for", "noVBO", "", {}, 512.0f, 2048.0f, false},
        {"no buffer objects offered", nullptr, nullptr, {72}, 512.0f, 2048.0f, false},
        {"a resolution of 0", "shadowResolution", "0", {}, 512.0f, 2048.0f, true},
        {"a negative resolution", "hyperspaceResolution", "-64", {}, 512.0f, 2048.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned rather than added to, so a row's missing capabilities do not carry over to the
        // next row.
        RglKit::MissingCaps() = c.missing;
        // Declared outside the if so that it lives to the end of the loop body. Inside the if it
        // would be gone again before startup reads the command line.
        std::unique_ptr<QvTest::Option> option;
        if (c.option != nullptr)
            option = std::make_unique<QvTest::Option>(c.option, c.value);
        // Both the capabilities and the command line are read here, so they must be in place
        // first.
        ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
        const gfxOptionsManager& o = *gfxOptionsManager::instance();
        EXPECT_EQ(o.hyperspaceWidth, c.hyperspace);
        EXPECT_EQ(o.hyperspaceHeight, c.hyperspace);
        EXPECT_EQ(o.shadowWidth, c.shadow);
        EXPECT_EQ(o.shadowHeight, c.shadow);
        // useVBO is an integer flag, so it is compared with 0 before it meets the bool.
        EXPECT_EQ(o.useVBO != 0, c.useVBO);
        EXPECT_EQ(o.numShadows, 0u);
        EXPECT_EQ(o.hyperspaceTiles, 4u);
        EXPECT_TRUE(o.canHandleExtraLights());
        EXPECT_EQ(o.lowQualityHyperspace, 0);
        EXPECT_EQ(o.gl, &mTable);
        // Needed in each round: startup refuses while an instance exists, and the ASSERT at the
        // top of the next round would fail.
        gfxOptionsManager::shutdown();
    }
}

TEST_F(RenderObjects, ASecondStartKeepsTheFirstOptionsAndSoDoesASecondShadowColour)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
    gfxOptionsManager* first = gfxOptionsManager::instance();
    // 300 is neither the default 2048 nor the 1024 of the option below, so if the second startup
    // wrote anything into the options it would show.
    first->shadowWidth = 300.0f;
    {
        QvTest::Option option("shadowResolution", "1024");
        EXPECT_FALSE(gfxOptionsManager::startup(&mTable));
    }
    EXPECT_EQ(gfxOptionsManager::instance(), first);
    EXPECT_EQ(first->shadowWidth, 300.0f);

    // Nothing has been started yet, so there is nothing to take down and the answer is false.
    EXPECT_FALSE(ShadowManager::shutdown());
    ASSERT_TRUE(ShadowManager::startup());
    EXPECT_EQ(ShadowManager::m_instance->colour(), vector4(0, 0, 0, 1));
    // A colour other than the starting black, because a refused second startup that still reset
    // the colour could not be seen otherwise.
    ShadowManager::m_instance->setColour(vector4(0.5f, 0.25f, 0, 1));
    EXPECT_FALSE(ShadowManager::startup());
    EXPECT_EQ(ShadowManager::m_instance->colour(), vector4(0.5f, 0.25f, 0, 1));
    EXPECT_TRUE(ShadowManager::shutdown());
    EXPECT_EQ(ShadowManager::m_instance, nullptr);
}

TEST_F(RenderObjects, ShadowsNeedPbuffersShadowBuffersAndThreeUnitsExceptNone)
{
    // The rows hold the threshold from both sides: three units are enough for a shadow, two are
    // not. Asking for three gives one, so the count is cut to 1 and the answer is still true.
    // Asking for none succeeds even where shadows are impossible.
    struct Case {
        const char* what;
        std::vector<uint32_t> missing;
        unsigned units;
        unsigned asked;
        bool result;
        uint32_t shadows;
    } cases[] = {
        {"three asked of capable hardware", {}, 4, 3, true, 1},
        {"one asked of three units", {}, 3, 1, true, 1},
        {"none without pbuffers", {60}, 4, 0, true, 0},
        {"one without pbuffers", {60}, 4, 1, false, 0},
        {"one without shadow buffers", {68}, 4, 1, false, 0},
        {"one on two units", {}, 2, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // setNumShadows checks these two answers, so each row sets both instead of relying on what
        // the row before left.
        RglKit::MissingCaps() = c.missing;
        RglKit::TextureUnits() = c.units;
        ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
        gfxOptionsManager& o = *gfxOptionsManager::instance();
        // Starts from 1 so that the rows expecting 0 prove that a refusal, or a request for none,
        // writes the 0. From the default of 0 they would pass without any write.
        o.numShadows = 1;
        EXPECT_EQ(o.setNumShadows(c.asked), c.result);
        EXPECT_EQ(o.numShadows, c.shadows);
        gfxOptionsManager::shutdown();
    }
    // A new instance for the checks outside the table, since each round above took its own down.
    ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
    Calls().clear();
    gfxOptionsManager::instance()->enableVSync(true);
    EXPECT_EQ(CallsOf("setVSync"), (std::vector<std::vector<double>>{{1}}));

    // A profile's levels: its shadows as setNumShadows keeps them, the simple hyperspace effect
    // only for a hyperspace quality of 0.
    RglKit::MissingCaps().clear();
    // The last row left two units, on which any shadow would be refused. The options are not
    // started again after this change, so the capabilities must be looked up at the time of the
    // call.
    RglKit::TextureUnits() = 4;
    gfxOptionsManager& o = *gfxOptionsManager::instance();
    for (const int32_t quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        // Level 2 asks for more shadows than the one that is kept, so the count stays 1 in all
        // three rounds while the hyperspace flag alone follows the quality: 1 for 0, and 0 for 1
        // and 2.
        o.applyProfileLevels(2, quality);
        EXPECT_EQ(o.numShadows, 1u);
        EXPECT_EQ(o.lowQualityHyperspace, quality == 0 ? 1 : 0);
    }
    o.applyProfileLevels(0, 1);
    EXPECT_EQ(o.numShadows, 0u);
    // Taken away while the options are running. The level of 1 that follows is refused by the same
    // check as a direct call to setNumShadows, and the count remains 0.
    RglKit::MissingCaps() = {68};
    o.applyProfileLevels(1, 1);
    EXPECT_EQ(o.numShadows, 0u) << "shadows the renderer cannot draw stay off";
    gfxOptionsManager::shutdown();
}

// ---- Core, factory, inventory, greebles -------------------------------------------------------------

// A core that notes its release.
class NotedCore : public Core {
public:
    // Keeps a reference to the caller's list and writes to it in the destructor, so the list must
    // outlive the object.
    NotedCore(std::vector<char>& order, char name) : m_order(order), m_name(name) {}
    ~NotedCore() override { m_order.push_back(m_name); }

private:
    std::vector<char>& m_order;
    char m_name;
};

TEST_F(RenderObjects, TheCoreKeepsItsTableAndDefaultsAndTheInventoryReleasesNewestFirst)
{
    RglKit::TextureUnits() = 3;
    // Set a second time because SetUp did it before the count was changed to 3, and the core takes
    // the count when it is given its table.
    Core::setTable(&mTable);
    EXPECT_EQ(Core::m_gl, &mTable);
    EXPECT_EQ(Core::m_numTextureUnits, 3u);
    // Values unlike the defaults are stored first, so the checks after startup show that it resets
    // them: 1541 and 1537 go back to 1538 and 1536, and the anisotropy goes from 4 to 0.
    Core::setDefaultTextureFilter(linearMipmapLinearFilter, linearFilter);
    Core::setDefaultAnisotropy(4);
    EXPECT_EQ(Core::getMinFilter(), TextureFilter(1541));
    EXPECT_EQ(Core::getMagFilter(), TextureFilter(1537));
    EXPECT_EQ(Core::getAnisotropy(), 4u);
    EXPECT_TRUE(Core::startup());
    EXPECT_EQ(Core::getMinFilter(), TextureFilter(1538));
    EXPECT_EQ(Core::getMagFilter(), TextureFilter(1536));
    EXPECT_EQ(Core::getAnisotropy(), 0u);

    // Declared outside the inner block, because the inventory's destructor still releases a core
    // that writes to it.
    std::vector<char> order;
    {
        CoreInventory inventory;
        for (char name : {'A', 'B', 'C'})
            inventory.add(new NotedCore(order, name));
        // A null entry is counted, hence 4, but adds no letter to the order and must be passed
        // over at the release.
        inventory.add(nullptr);
        EXPECT_EQ(inventory.count(), 4u);
        inventory.shutdown();
        EXPECT_EQ(order, (std::vector<char>{'C', 'B', 'A'}));
        EXPECT_EQ(inventory.count(), 0u);
        // The inventory can be used again after its shutdown. This core is left in it on purpose,
        // so the D further down proves that the destructor releases what is still held.
        inventory.add(new NotedCore(order, 'D'));
    }
    EXPECT_EQ(order, (std::vector<char>{'C', 'B', 'A', 'D'}));

    // Nothing starts the factory explicitly here. Creating objects is enough, and the check below
    // finds its instance in place.
    Material* material = Material::create();
    VertexArray* array = VertexArray::create();
    EXPECT_NE(Constructor::getInstance(), nullptr);
    EXPECT_TRUE(material->release());
    EXPECT_TRUE(array->release());

    // Shut-down takes the 2D drawing object and both modifier lists down.
    Draw::getInstance();
    // A null pointer is enough in both lists, as just their being emptied is checked.
    Material::addModifier(nullptr);
    Geometry::Geometry_mods.push_back(nullptr);
    EXPECT_TRUE(Core::shutdown());
    EXPECT_TRUE(Material::Material_mods.empty());
    EXPECT_TRUE(Geometry::Geometry_mods.empty());

    // Each call answers with the setting it replaces: on at first, then off from the first call,
    // then on from the second. The sequence ends with greebles on again, which matters because the
    // setting outlives the case.
    EXPECT_TRUE(objectToggleGreebles(false));
    EXPECT_FALSE(objectToggleGreebles(true));
    EXPECT_TRUE(objectToggleGreebles(true));
    objectGreebleTol(0.25f);
    EXPECT_EQ(g_greebleTol, 0.25f);
}

// ---- Materials --------------------------------------------------------------------------------------

class NotedLayer : public Layer {
public:
    // Counts destructor runs in an integer of the test, which therefore has to outlive the
    // material that owns the layer.
    explicit NotedLayer(int& releases) : m_releases(releases) {}
    ~NotedLayer() override { ++m_releases; }

private:
    int& m_releases;
};

TEST_F(RenderObjects, AMaterialStartsAtItsDefaultsAppliesNothingAndReleasesEachLayerOnce)
{
    Material* m = Material::create();
    EXPECT_TRUE(m->gouraud());
    EXPECT_EQ(m->cullMode(), 2561u);
    // The four colours share one default, opaque black, and are checked through their addresses so
    // that a single loop covers them.
    for (const vector4* colour : {&m->ambient(), &m->diffuse(), &m->specular(), &m->emission()})
        EXPECT_EQ(*colour, vector4(0, 0, 0, 1));
    EXPECT_EQ(m->shininess(), 0.0f);
    EXPECT_EQ(m->srcBlend(), 778u);
    EXPECT_EQ(m->destBlend(), 778u);
    // Drops what creating the material may have called, so the empty list below speaks for apply
    // alone: with no layers it succeeds without touching the renderer.
    Calls().clear();
    EXPECT_TRUE(m->apply());
    EXPECT_TRUE(Calls().empty());

    int releases = 0;
    // The same pointer is added twice, around another layer, so the two entries are not
    // neighbours. Deleting entry by entry would free this layer twice, so the clear has to
    // recognise a repeated pointer wherever it stands.
    Layer* twice = new NotedLayer(releases);
    m->addLayer(twice);
    m->addLayer(new NotedLayer(releases));
    m->addLayer(twice);
    // Diffuse and gouraud are moved off their defaults so that the checks after clear can tell a
    // reset from a value never changed.
    m->setDiffuse(vector4(1, 1, 1, 1));
    m->setGouraud(false);
    m->clear();
    // Three entries but two objects, hence two releases.
    EXPECT_EQ(releases, 2);
    EXPECT_TRUE(m->layers().empty());
    EXPECT_TRUE(m->gouraud());
    EXPECT_EQ(m->diffuse(), vector4(0, 0, 0, 1));
    // A layer added after the clear is released with the material itself, which brings the count
    // from 2 to 3. The material must not be used after its release.
    m->addLayer(new NotedLayer(releases));
    m->release();
    EXPECT_EQ(releases, 3);
}

TEST_F(RenderObjects, RemovingAModifierTakesItsFirstEntryAndAnAbsentOneIsRefused)
{
    // Made-up addresses that point at no object. They work because the lists just store and
    // compare the pointers in these calls. Anything that called through a modifier here would
    // crash.
    auto* a = reinterpret_cast<Modifier*>(0x10);
    auto* b = reinterpret_cast<Modifier*>(0x20);
    EXPECT_FALSE(Material::remModifier(a));
    EXPECT_TRUE(Material::addModifier(a));
    EXPECT_TRUE(Material::addModifier(b));
    EXPECT_TRUE(Material::addModifier(a));
    // The list is a, b, a at this point. Taking the first entry leaves b, a, while removing the
    // last entry would leave a, b and removing every match would leave b alone.
    EXPECT_TRUE(Material::remModifier(a));
    EXPECT_EQ(Material::Material_mods, (std::vector<Modifier*>{b, a}));
    EXPECT_TRUE(Material::remModifier(a));
    // Both entries of a are gone by now, so a third removal finds nothing, answers false and
    // leaves b where it is.
    EXPECT_FALSE(Material::remModifier(a));
    EXPECT_EQ(Material::Material_mods, (std::vector<Modifier*>{b}));
    EXPECT_TRUE(Material::clearModifiers());
    EXPECT_TRUE(Material::Material_mods.empty());
    Material::setStats(7);
    EXPECT_EQ(Material::nSwitches, 7);

    // The geometry list is separate from the material list but follows the same add and remove
    // rules.
    EXPECT_TRUE(Geometry::addModifier(a));
    EXPECT_TRUE(Geometry::remModifier(a));
    EXPECT_TRUE(Geometry::Geometry_mods.empty());
    Geometry::setStats(120, 40);
    int vertices = 0, polygons = 0;
    // Either pointer may be null, for a caller that wants one of the two numbers. Each call here
    // fills just the one it was given.
    Geometry::getStats(&vertices, nullptr);
    Geometry::getStats(nullptr, &polygons);
    EXPECT_EQ(vertices, 120);
    EXPECT_EQ(polygons, 40);
}

// ---- Maths ------------------------------------------------------------------------------------------

TEST(RenderObjectsMaths, ClampingLimitsToTheMaximumThenTheMinimumAndTheDeterminantExpandsTheFirstRow)
{
    // The second row has its limits crossed, which shows the order of the two steps: with minimum
    // 2 and maximum 1, the value -1 stays -1 under the maximum and is then raised to 2. The
    // minimum wins, so every component ends as 2.
    struct Case {
        vector4 in;
        float min, max;
        vector4 out;
    } cases[] = {
        {vector4(-1, 0.5f, 2, 1), 0, 1, vector4(0, 0.5f, 1, 1)},
        {vector4(-1, 0.5f, 2, 1), 2, 1, vector4(2, 2, 2, 2)},
        {vector4(3, -3, 0, 0.25f), -1, 1, vector4(1, -1, 0, 0.25f)},
    };
    for (const Case& c : cases) {
        vector4 v = c.in;
        EXPECT_EQ(v.ClampComponents(c.min, c.max), c.out);
    }
    EXPECT_EQ(matrix3::ident.determinant(), 1.0f);
    // Along the first row: 2 * (3*2 - 2*1) - 0 + 1 * (1*1 - 3*1) = 8 - 2 = 6. The entries are
    // small whole numbers that a float holds exactly, so these checks can ask for equality.
    EXPECT_EQ(matrix3(2, 0, 1, 1, 3, 2, 1, 1, 2).determinant(), 6.0f);
    // Just the middle term is left, and it enters with a minus sign: -2 * (3*1 - 0*0) = -6. A
    // missing sign in the expansion would show here.
    EXPECT_EQ(matrix3(0, 2, 0, 3, 0, 0, 0, 0, 1).determinant(), -6.0f);
    // The rows depend on each other, so the terms cancel: -3 + 12 - 9 = 0.
    EXPECT_EQ(matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9).determinant(), 0.0f);
    EXPECT_EQ(matrix3(0, 1, 0, 1, 0, 0, 0, 0, 1).determinant(), -1.0f);
}

// ---- Vertex arrays ----------------------------------------------------------------------------------

// A buffer object's store as the test keeps it: made by setDataVBO, written by setSubDataVBO and
// through the address mapVBO gives; the renderer's own layout functions fill the descriptors.
struct Store {
    std::vector<uint8_t> bytes;
    int maps = 0, fills = 0;
};
// Static because the table's functions below are lambdas without captures and can reach nothing
// that belongs to the fixture.
Store& TheStore()
{
    static Store store;
    return store;
}

// Gives every component of every vertex its own number, so a value copied to the wrong place is
// noticed. Component 4 of vertex 3 is 3 + 4/32 = 3.125. Steps of 1/32 are exact in a float, and
// 25/32 stays below 1, so neighbouring vertices never share a value and can be compared for
// equality.
FatVertex Numbered(int i)
{
    FatVertex v{};
    for (int k = 0; k < 26; ++k)
        v.values[k] = float(i) + float(k) / 32.0f;
    // The colour is replaced by values from 0 to 1, since it is stored as bytes and anything above
    // 1 would be cut to 255. The alpha alternates between 0 and 1 with the vertex number.
    v.values[kFatColour] = 0.5f;
    v.values[kFatColour + 1] = 1.0f;
    v.values[kFatColour + 2] = 0.0f;
    v.values[kFatColour + 3] = float(i % 2);
    return v;
}

class RenderObjectsArrays : public RenderObjects {
protected:
    void SetUp() override
    {
        // Before the slots are replaced, because it builds a new table and would overwrite them.
        RenderObjects::SetUp();
        // The store is static and still holds the bytes and the counts of the previous case.
        TheStore() = Store{};
        mTable.fillVertexBufferDescriptor = [](unsigned int mask, int count, int& stride, int& size,
                                               VertexBufferDescriptor& d) {
            ++TheStore().fills;
            return rglFillVertexBufferDescriptor(mask, count, stride, size, d);
        };
        mTable.setVertexBufferDescriptorBase = rglSetVertexBufferDescriptorBase;
        // A fixed name, which the cases look for again in the bindVBO and deleteVBO calls.
        mTable.createVBO = []() -> unsigned int { return 7; };
        mTable.setDataVBO = [](uint32_t size, void const*, VertexBufferObjectUsage usage) {
            // Fills the new store with 0xEE and ignores the data pointer. Whatever a case later
            // finds in it must have come through setSubDataVBO or the mapped address.
            TheStore().bytes.assign(size, 0xEE);
            Calls().push_back(RglKit::Call{"setDataVBO", {double(size), double(usage)}});
        };
        mTable.setSubDataVBO = [](uint32_t offset, uint32_t size, void const* data) {
            // Stops a write past the end before the copy is made, so a wrong offset fails the case
            // instead of damaging memory. ASSERT needs a function returning void, which this one
            // is.
            ASSERT_LE(size_t(offset) + size, TheStore().bytes.size());
            std::memcpy(TheStore().bytes.data() + offset, data, size);
            Calls().push_back(RglKit::Call{"setSubDataVBO", {double(offset), double(size)}});
        };
        mTable.mapVBO = [](VertexBufferObjectAccess access) -> void* {
            ++TheStore().maps;
            Calls().push_back(RglKit::Call{"mapVBO", {double(access)}});
            // An empty store gives null, as there is nothing to map.
            return TheStore().bytes.empty() ? nullptr : TheStore().bytes.data();
        };
        mTable.unMapVBO = []() -> bool { return true; };
        mTable.applyVBO = [](unsigned int mask, VertexBufferDescriptor const&, int first, int count, bool on) -> bool {
            Calls().push_back(RglKit::Call{"applyVBO", {double(mask), double(first), double(count), double(on)}});
            return true;
        };
        // After the slots are filled. With nothing missing and no option given, useVBO comes out
        // on, so the arrays these cases create use buffer objects.
        ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
    }
    // The position, colour and first texture set of vertex i as the store holds them.
    static std::vector<float> StoredPosition(int i) { return Floats(size_t(i) * 16, 3); }
    // Copies the bytes out instead of reading them through a float pointer, so neither alignment
    // nor aliasing rules matter.
    static std::vector<float> Floats(size_t at, int n)
    {
        std::vector<float> out(static_cast<size_t>(n));
        std::memcpy(out.data(), TheStore().bytes.data() + at, size_t(n) * sizeof(float));
        return out;
    }
    static std::vector<float> PositionOf(const FatVertex& v)
    {
        return {v.values[kFatPosition], v.values[kFatPosition + 1], v.values[kFatPosition + 2]};
    }
};

TEST_F(RenderObjectsArrays, BlocksLieOneAfterAnotherWithTheirStridesAndColoursAreRoundedBytes)
{
    // All seven kinds of data at once, so that every block offset depends on the sizes of the
    // blocks before it.
    const unsigned mask = 0x1 | 0x2 | 0x4 | 0x2000 | 0x4000 | 0x8 | 0x10;
    int stride = 0, size = 0;
    VertexBufferDescriptor d{};
    ASSERT_TRUE(mTable.fillVertexBufferDescriptor(mask, 10, stride, size, d));
    // In the order in which the blocks lie: position, normal, colour, attributes 6 and 7, then two
    // texture sets. That is 76 bytes for a vertex and 760 for ten.
    EXPECT_EQ(stride, 16 + 16 + 4 + 12 + 12 + 8 + 8);
    EXPECT_EQ(size, 10 * stride);
    // A block starts where the one before it ends, after ten elements: the positions take 160
    // bytes, the normals run to 320, the colours to 360, the two attributes to 480 and 600, and
    // the first texture set to 680.
    EXPECT_EQ(d.normalOffset, 160u);
    EXPECT_EQ(d.colourOffset, 320u);
    EXPECT_EQ(d.attribute6Offset, 360u);
    EXPECT_EQ(d.attribute7Offset, 480u);
    EXPECT_EQ(d.uvOffset[0], 600u);
    EXPECT_EQ(d.uvOffset[1], 680u);

    // Each component is limited to 0..1, multiplied by 255 and rounded to the nearest: 0.5 gives
    // 127.5 and becomes 128, 0.998 gives 254.49 and becomes 254, -0.5 becomes 0 and 1.5 becomes
    // 255. Cutting off the fraction would give 127 in the first case.
    struct Case {
        float rgba[4];
        uint8_t bytes[4];
    } cases[] = {
        {{0.5f, 1.0f, 0.0f, 0.25f}, {128, 255, 0, 64}},
        {{0.2f, 0.998f, 0.001f, 1.0f}, {51, 254, 0, 255}},
        {{-0.5f, 1.5f, 0.75f, 0.1f}, {0, 255, 191, 26}},
    };
    for (const Case& c : cases) {
        const uint32_t packed = VertexArrayPackColour(c.rgba);
        uint8_t bytes[4];
        // The bytes are compared as they lie in memory, red first, since that is how the store
        // holds them. Comparing the integer would tie the test to the byte order of the machine.
        std::memcpy(bytes, &packed, 4);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4));
    }

    // Every component of one vertex where the descriptor puts it.
    std::vector<uint8_t> memory(size_t(size), 0);
    // Up to here the descriptor holds offsets. The base gives it real addresses inside this
    // vector, which therefore must not be resized before the copy.
    mTable.setVertexBufferDescriptorBase(d, memory.data());
    const FatVertex v = Numbered(3);
    // One record written as vertex 2. Every check below thus expects its data at the start of the
    // block plus twice the size of the element.
    VertexArrayCopyRecords(d, mask, 2, 1, &v);
    auto at = [&](size_t offset, int n) {
        std::vector<float> out(static_cast<size_t>(n));
        std::memcpy(out.data(), memory.data() + offset, size_t(n) * sizeof(float));
        return out;
    };
    EXPECT_EQ(at(2 * 16, 3), (std::vector<float>{v.values[0], v.values[1], v.values[2]}));
    // A normal takes four floats in its block, and the fourth, which has no source component,
    // reads 0.
    EXPECT_EQ(at(160 + 2 * 16, 4), (std::vector<float>{v.values[4], v.values[5], v.values[6], 0.0f}));
    // Vertex 2 of the colour block, 4 bytes each, so 320 + 8. The alpha byte is 255 because
    // Numbered gives the odd vertex 3 an alpha of 1.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 320 + 8, memory.begin() + 320 + 12), (std::vector<uint8_t>{128, 255, 0, 255}));
    EXPECT_EQ(at(360 + 2 * 12, 3), (std::vector<float>{v.values[20], v.values[21], v.values[22]}));
    EXPECT_EQ(at(480 + 2 * 12, 3), (std::vector<float>{v.values[23], v.values[24], v.values[25]}));
    EXPECT_EQ(at(600 + 2 * 8, 2), (std::vector<float>{v.values[12], v.values[13]}));
    EXPECT_EQ(at(680 + 2 * 8, 2), (std::vector<float>{v.values[14], v.values[15]}));
}

TEST_F(RenderObjectsArrays, PartsBelowTwentyVerticesGoThroughSubDataLargerOnesThroughTheMappedStore)
{
    std::vector<FatVertex> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(Numbered(i));
    VertexArray* array = VertexArray::create();
    ASSERT_TRUE(array->isVBO());
    // Position and colour alone: 16 + 4 = 20 bytes for a vertex, 2000 for the array, with the
    // colour block starting at byte 1600.
    array->set(100, all.data(), 0x1 | 0x4);
    Calls().clear();
    ASSERT_TRUE(array->optimize(false));
    // The whole array makes the store anew (static draw) and writes it mapped, read and write.
    EXPECT_EQ(CallsOf("setDataVBO"), (std::vector<std::vector<double>>{{100 * 20, 35044}}));
    EXPECT_EQ(CallsOf("mapVBO"), (std::vector<std::vector<double>>{{35002}}));
    EXPECT_EQ(StoredPosition(99), PositionOf(all[99]));

    // The limit lies between 19 and 20 vertices. Below it the expected count is 2, one sub-data
    // call for each block of the mask; from 20 on there is one mapping and no such call. The last
    // row ends exactly at vertex 100 and must still be accepted. The ranges do not overlap, so
    // each row changes vertices that no earlier row wrote.
    struct Case {
        int first, n;
        size_t subData;
        int maps;
    } cases[] = {{40, 19, 2, 0}, {10, 20, 0, 1}, {0, 1, 2, 0}, {81, 19, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.first));
        std::vector<FatVertex> part;
        // Starting at 1000 keeps the new values apart from the 0 to 99 already stored, so a vertex
        // that was not written cannot pass by chance.
        for (int i = 0; i < c.n; ++i)
            part.push_back(Numbered(1000 + c.first + i));
        // A copy of the whole store, since the vertices outside the range are compared with what
        // the earlier rows left there and not with the original data.
        const std::vector<uint8_t> before = TheStore().bytes;
        Calls().clear();
        // The count runs on through the case and already includes the mapping made by optimize, so
        // the difference is what matters.
        const int mapsBefore = TheStore().maps;
        ASSERT_TRUE(array->writeVertexRange(c.first, c.n, part.data()));
        EXPECT_TRUE(CallsOf("setDataVBO").empty()) << "the store is kept";
        EXPECT_EQ(TheStore().maps - mapsBefore, c.maps);
        const auto sub = CallsOf("setSubDataVBO");
        ASSERT_EQ(sub.size(), c.subData);
        if (c.subData == 2) {
            // Position, then colour, each block from the vertex at first.
            EXPECT_EQ(sub[0], (std::vector<double>{double(c.first * 16), double(c.n * 16)}));
            // The colours come after the positions of all 100 vertices, not just of the part
            // written. For 19 vertices at 40 that is offset 1600 + 160 = 1760 and 76 bytes, after
            // a position write at 640 of 304 bytes.
            EXPECT_EQ(sub[1], (std::vector<double>{double(100 * 16 + c.first * 4), double(c.n * 4)}));
        }
        for (int i = 0; i < 100; ++i) {
            const bool written = i >= c.first && i < c.first + c.n;
            if (written) {
                EXPECT_EQ(StoredPosition(i), PositionOf(part[size_t(i - c.first)])) << i;
            } else {
                // Compares the three position floats, 12 of the 16 bytes, and leaves the fourth
                // out.
                EXPECT_EQ(0, std::memcmp(&TheStore().bytes[size_t(i) * 16], &before[size_t(i) * 16], 12)) << i;
                EXPECT_EQ(0, std::memcmp(&TheStore().bytes[1600 + size_t(i) * 4], &before[1600 + size_t(i) * 4], 4))
                    << i;
            }
        }
    }
    // 90 + 11 is 101, one vertex too many. A range that does not fit is refused as a whole, as is
    // one that starts below 0.
    EXPECT_FALSE(array->writeVertexRange(90, 11, all.data())) << "past the end";
    EXPECT_FALSE(array->writeVertexRange(-1, 2, all.data()));
    array->release();
}

TEST_F(RenderObjectsArrays, AnOptimizedCopyIsGoneAndApplyingTwiceOrClearingWhileAppliedIsCaught)
{
    std::vector<FatVertex> all(8, Numbered(1));
    VertexArray* array = VertexArray::create();
    array->setUsage(VertexArray::DynamicDraw);
    // Not a known usage, so it must leave DynamicDraw in place. The store is then made with 35048
    // and not with the 35044 of a static array.
    array->setUsage(VertexArray::Usage(5));
    array->set(8, all.data(), 0x1 | 0x2);
    Calls().clear();
    // True gives up the array's own copy of the vertices once they are in the store. There is then
    // nothing left to upload, which is why the second call below is refused.
    ASSERT_TRUE(array->optimize(true));
    EXPECT_EQ(CallsOf("setDataVBO")[0][1], 35048.0);
    EXPECT_EQ(array->vertices(), nullptr);
    EXPECT_FALSE(array->optimize(true));

    Calls().clear();
    array->setRange(2, 4);
    // The array has 0x1 and 0x2 while the caller asks for 0x2 and 0x4. What both have in common,
    // 0x2, reaches the renderer, so data the array does not hold is not enabled.
    EXPECT_TRUE(array->apply(0x2 | 0x4));
    // Refused while the array is applied, and without a renderer call: the lists below hold one
    // applyVBO and one bindVBO.
    EXPECT_FALSE(array->apply());
    EXPECT_EQ(CallsOf("applyVBO"), (std::vector<std::vector<double>>{{0x2, 2, 4, 1}}));
    EXPECT_EQ(CallsOf("bindVBO"), (std::vector<std::vector<double>>{{7}}));
    EXPECT_TRUE(array->unapply());
    EXPECT_FALSE(array->unapply());
    EXPECT_EQ(CallsOf("bindVBO").back(), (std::vector<double>{0})) << "client arrays drawn next read memory";

    array->setRange(-1, -1);
    ASSERT_TRUE(array->apply());
    Calls().clear();
    {
        // Clearing an applied array raises a report. It is expected inside this block alone, so
        // one raised anywhere else in the case is not covered.
        QvTest::FatalReportsExpected expected;
        array->clear();
    }
    EXPECT_TRUE(ObjectReported("VertexArray::clear() ... shouldn't be applied"));
    EXPECT_FALSE(array->applied());
    EXPECT_EQ(array->count(), 0u);
    // Unapplied before the buffer goes.
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls().front().slot, "applyVBO");
    // The mask is the array's full 0x1 | 0x2 because the last apply named none, and the final 0
    // switches it off. Had the buffer been deleted first, the renderer would still be reading from
    // a store that is gone.
    EXPECT_EQ(Calls().front().args, (std::vector<double>{0x3, 0, 0, 0}));
    EXPECT_EQ(Calls().back(), (RglKit::Call{"deleteVBO", {7}}));
    array->release();
}

TEST_F(RenderObjectsArrays, WithoutBufferObjectsAnArrayIsARendererVertexBuffer)
{
    // Before create, because the array takes its kind when it is made.
    gfxOptionsManager::instance()->useVBO = 0;
    VertexArray* array = VertexArray::create();
    EXPECT_FALSE(array->isVBO());
    mTable.createVertexBuffer = [](unsigned int mask, int count) -> unsigned int {
        Calls().push_back(RglKit::Call{"createVertexBuffer", {double(mask), double(count)}});
        return 3;
    };
    // Five vertices of 20 bytes, standing in for the memory of the renderer's vertex buffer.
    std::vector<uint8_t> memory(5 * 20, 0);
    // Static because the lambda below hands out its address and may not capture a local.
    static VertexBufferDescriptor d;
    static std::vector<uint8_t>* memoryOf = nullptr;
    // Assigned apart from the declaration, since a static is initialised just once and a repeated
    // run would otherwise keep the address of an earlier vector.
    memoryOf = &memory;
    // Answers with a descriptor whose addresses already point into the memory, not with the memory
    // itself. The array then writes through the same block layout as for a buffer object.
    mTable.lockVertexBuffer = [](unsigned int handle, int first, int count) -> void* {
        Calls().push_back(RglKit::Call{"lockVertexBuffer", {double(handle), double(first), double(count)}});
        int stride = 0, size = 0;
        rglFillVertexBufferDescriptor(0x1 | 0x4, 5, stride, size, d);
        rglSetVertexBufferDescriptorBase(d, memoryOf->data());
        return &d;
    };
    mTable.applyVertexBufferWithMask = [](unsigned int handle, unsigned int mask, int first, int count) -> bool {
        Calls().push_back(RglKit::Call{"applyVertexBufferWithMask", {double(handle), double(mask), double(first),
                                                                       double(count)}});
        return true;
    };
    std::vector<FatVertex> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(Numbered(i));
    array->set(5, all.data(), 0x1 | 0x4);
    Calls().clear();
    ASSERT_TRUE(array->optimize(true));
    ASSERT_TRUE(array->apply());
    ASSERT_TRUE(array->unapply());
    array->clear();
    std::vector<std::string> slots;
    for (const RglKit::Call& call : Calls())
        slots.push_back(call.slot);
    // The whole order matters: the buffer is unlocked before it is applied, since it may not be
    // drawn from while it is being written, and it is released last, by clear.
    EXPECT_EQ(slots, (std::vector<std::string>{"createVertexBuffer", "lockVertexBuffer", "unlockVertexBuffer",
                                               "applyVertexBufferWithMask", "unapplyVertexBuffer",
                                               "releaseVertexBuffer"}));
    EXPECT_EQ(CallsOf("lockVertexBuffer")[0], (std::vector<double>{3, 0, 5}));
    // Handle 3, mask 0x1 | 0x4 = 5, and all five vertices from 0, as no range was set.
    EXPECT_EQ(CallsOf("applyVertexBufferWithMask")[0], (std::vector<double>{3, 5, 0, 5}));
    float position[3];
    std::memcpy(position, memory.data() + 4 * 16, sizeof position);
    EXPECT_EQ(std::vector<float>(position, position + 3), PositionOf(all[4]));
    // The colour block starts after five positions, at 5 * 16 = 80. Vertex 4 lies 16 bytes further
    // on, and its red of 0.5 is stored as 128.
    EXPECT_EQ(memory[80 + 4 * 4], 128);
    array->release();
}

// ---- 2D drawing -------------------------------------------------------------------------------------

matrix4& HeldProjection()
{
    // Held outside the fixture so that the capture-free getMatrix can read it and a case can
    // change what the renderer answers.
    static matrix4 m;
    return m;
}
// Keeps a copy of the vertices, because the pointer given to renderPrimitive need not be valid
// once the drawing call has returned.
std::vector<FatVertex>& DrawnVertices()
{
    static std::vector<FatVertex> v;
    return v;
}

class RenderObjectsDraw : public RenderObjects {
protected:
    void SetUp() override
    {
        RenderObjects::SetUp();
        // Not the identity, so a projection that was merely reset at the end can be told from one
        // that was put back.
        HeldProjection() = matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
        mTable.getMatrix = [](matrix4& out) {
            out = HeldProjection();
            Calls().push_back(RglKit::Call{"getMatrix", {}});
        };
        mTable.setMatrixMode = [](MatrixMode mode) -> MatrixMode {
            Calls().push_back(RglKit::Call{"setMatrixMode", {double(mode)}});
            // Claims that the texture matrix was the current mode. The 258 that closes both
            // begin2D and end2D in the expected lists is this answer being restored.
            return textureMatrix;
        };
        // Depth test and lighting were on, culling off.
        mTable.setCap = [](unsigned int cap, bool on) -> bool {
            Calls().push_back(RglKit::Call{"setCap", {double(cap), double(on)}});
            // The answer is the state before the call. end2D must use it and not switch everything
            // on: capabilities 1 and 4 go back on, 3 stays off.
            return cap != 3;
        };
        mTable.getLineWidth = []() -> float { return 1.5f; };
        mTable.renderPrimitive = [](PrimitiveType type, int count, FatVertex const* v, unsigned int mask) {
            Calls().push_back(RglKit::Call{"renderPrimitive", {double(type), double(count), double(mask)}});
            DrawnVertices().assign(v, v + count);
        };
    }
};

TEST_F(RenderObjectsDraw, BeginningTwiceKeepsTheFirstProjectionAndTheEndPutsEverythingBack)
{
    Draw* draw = Draw::getInstance();
    EXPECT_FALSE(draw->end2D());
    // The drawing object keeps the address of the rectangle, not a copy, so it has to live until
    // end2D.
    vector4 area(0, 640, 0, 480);
    Calls().clear();
    ASSERT_TRUE(draw->begin2D(&area));
    const std::vector<RglKit::Call> begin = Calls();
    // The order counts: the projection is read before it is replaced, and the current matrix is
    // pushed before it becomes the identity. Swapped, the state to be restored would be lost.
    const std::vector<RglKit::Call> expected = {
        {"setMatrixMode", {257}}, {"getMatrix", {}}, {"setIdentity", {}}, {"multOrthographic2D", {0, 640, 0, 480}},
        {"setMatrixMode", {256}}, {"pushMatrix", {}}, {"setIdentity", {}}, {"setMatrixMode", {258}},
        {"setCap", {1, 0}}, {"setCap", {3, 0}}, {"setCap", {4, 0}},
    };
    EXPECT_EQ(begin, expected);
    EXPECT_EQ(draw->rect(), &area);

    // The renderer now answers with another projection. If the refused second begin read it, end2D
    // would restore the identity instead of the first matrix.
    HeldProjection() = matrix4::ident;
    Calls().clear();
    EXPECT_FALSE(draw->begin2D(nullptr));
    EXPECT_TRUE(Calls().empty());

    ASSERT_TRUE(draw->end2D());
    // The matrix from SetUp, as it was when the first begin2D read it.
    std::vector<double> saved = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    const std::vector<RglKit::Call> end = {
        {"setMatrixMode", {257}}, {"setMatrix", saved}, {"setMatrixMode", {256}}, {"popMatrix", {}},
        {"setMatrixMode", {258}}, {"setCap", {1, 1}}, {"setCap", {3, 0}}, {"setCap", {4, 1}},
    };
    EXPECT_EQ(std::vector<RglKit::Call>(Calls().begin(), Calls().end()), end);
    EXPECT_EQ(draw->rect(), nullptr);
    EXPECT_FALSE(draw->end2D());

    // Without a rectangle the projection is the unit square.
    Calls().clear();
    // Also shows that the object can begin again after a proper end.
    ASSERT_TRUE(draw->begin2D(nullptr));
    EXPECT_EQ(CallsOf("multOrthographic2D"), (std::vector<std::vector<double>>{{0, 1, 0, 1}}));
    EXPECT_TRUE(draw->end2D());
}

TEST_F(RenderObjectsDraw, AnOutlineIsALineLoopOfFourCornersInItsWidth)
{
    // A type local to the test will do, because rectOutline accepts any type with these four
    // members.
    struct Rect {
        float x, y, width, height;
    } r{0.25f, 0.5f, 0.5f, 0.125f};
    Calls().clear();
    Draw::getInstance()->rectOutline(r, vector4(1, 0.5f, 0, 1), 3.0f);
    // The second call puts back the 1.5 that getLineWidth reported, so the width does not leak
    // into later drawing.
    EXPECT_EQ(CallsOf("setLineWidth"), (std::vector<std::vector<double>>{{3.0}, {1.5}}));
    EXPECT_EQ(CallsOf("renderPrimitive"), (std::vector<std::vector<double>>{{515, 4, 0x1004}}));
    ASSERT_EQ(DrawnVertices().size(), 4u);
    // Corner plus size, walked round the rectangle: 0.25 + 0.5 = 0.75 across and 0.5 + 0.125 =
    // 0.625 up. The order matters in a line loop, as swapping two corners would draw crossing
    // lines.
    const float corners[4][2] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.625f}, {0.25f, 0.625f}};
    for (int i = 0; i < 4; ++i) {
        const FatVertex& v = DrawnVertices()[size_t(i)];
        EXPECT_EQ(v.values[kFatPosition], corners[i][0]);
        EXPECT_EQ(v.values[kFatPosition + 1], corners[i][1]);
        EXPECT_EQ((std::vector<float>(v.values + kFatColour, v.values + kFatColour + 4)),
                  (std::vector<float>{1, 0.5f, 0, 1}));
    }
}

// ---- Render textures --------------------------------------------------------------------------------

std::vector<PBuffer*>& MadeBuffers()
{
    static std::vector<PBuffer*> made;
    return made;
}
// The sizes the renderer gives (0: refuses), per kind.
int& GivenSize(int kind)
{
    // Indexed directly by the buffer kind, of which 1 (colour) and 2 (depth) are used. Above 0 it
    // is the size given, 0 is a refusal, and below 0 the size asked for is granted.
    static int sizes[3] = {0, 0, 0};
    return sizes[kind];
}

class RenderObjectsTextures : public RenderObjects {
protected:
    void SetUp() override
    {
        RenderObjects::SetUp();
        MadeBuffers().clear();
        // The static would otherwise keep the sizes of an earlier case, or its initial 0, which
        // refuses.
        GivenSize(1) = GivenSize(2) = -1;
        mTable.createPbuffer = [](unsigned int w, unsigned int h, PBufferTexture kind, unsigned int depth,
                                  unsigned int stencil) -> PBuffer* {
            Calls().push_back(RglKit::Call{"createPbuffer", {double(w), double(h), double(kind), double(depth),
                                                             double(stencil)}});
            const int given = GivenSize(int(kind));
            if (given == 0)
                return nullptr;
            auto* buffer = new PBuffer;
            buffer->width = given > 0 ? given : int(w);
            buffer->height = given > 0 ? given : int(h);
            MadeBuffers().push_back(buffer);
            return buffer;
        };
        mTable.destroyPbuffer = [](PBuffer* buffer) {
            Calls().push_back(RglKit::Call{"destroyPbuffer", {}});
            delete buffer;
        };
        mTable.setCanUse = [](BooleanCap cap, bool on) -> bool {
            Calls().push_back(RglKit::Call{"setCanUse", {double(cap), double(on)}});
            if (!on)
                RglKit::MissingCaps().push_back(cap);
            // Switching a capability off adds it to the missing ones, so later questions to the
            // renderer see it as absent.
            return on;
        };
    }
};

TEST_F(RenderObjectsTextures, TheManagerMakesWhatTheRendererAllowsAndKeepsTheSizesItGot)
{
    // The entries in asked are width, height, kind, depth and stencil. When the colour buffer is
    // refused, capability 60 is switched off and no depth buffer is asked for, since shadows need
    // it too. When the depth buffer is refused, just 68 goes and the colour buffer stays. A
    // refused size leaves the options as they were.
    struct Case {
        const char* what;
        std::vector<uint32_t> missing;
        unsigned units;
        int colourGiven, depthGiven;
        const char* option;
        std::vector<std::vector<double>> asked;
        bool colour, depth;
        std::vector<std::vector<double>> switchedOff;
        float hyperspace, shadow;
    } cases[] = {
        {"both", {}, 4, -1, -1, nullptr, {{512, 512, 1, 0, 1}, {2048, 2048, 2, 16, 0}}, true, true, {}, 512, 2048},
        {"smaller buffers than asked", {}, 3, 500, 1000, nullptr, {{512, 512, 1, 0, 1}, {2048, 2048, 2, 16, 0}},
         true, true, {}, 500, 1000},
        {"a shadow resolution", {}, 4, -1, -1, "1024", {{512, 512, 1, 0, 1}, {1024, 1024, 2, 16, 0}}, true, true, {},
         512, 1024},
        {"two units", {}, 2, -1, -1, nullptr, {{512, 512, 1, 0, 1}}, true, false, {}, 512, 2048},
        {"no shadow buffers", {68}, 4, -1, -1, nullptr, {{512, 512, 1, 0, 1}}, true, false, {}, 512, 2048},
        {"no pbuffers", {60}, 4, -1, -1, nullptr, {}, false, false, {}, 512, 2048},
        {"a colour buffer refused", {}, 4, 0, -1, nullptr, {{512, 512, 1, 0, 1}}, false, false, {{60, 0}}, 512, 2048},
        {"a depth buffer refused", {}, 4, -1, 0, nullptr, {{512, 512, 1, 0, 1}, {2048, 2048, 2, 16, 0}}, true, false,
         {{68, 0}}, 512, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also takes away whatever setCanUse added in the previous row.
        RglKit::MissingCaps() = c.missing;
        RglKit::TextureUnits() = c.units;
        GivenSize(1) = c.colourGiven;
        GivenSize(2) = c.depthGiven;
        std::unique_ptr<QvTest::Option> option;
        if (c.option != nullptr)
            option = std::make_unique<QvTest::Option>("shadowResolution", c.option);
        // Before the manager is initialised, because the sizes it asks for come from the options.
        ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
        ASSERT_TRUE(RenderTextureManager::startup());
        EXPECT_FALSE(RenderTextureManager::startup());
        Calls().clear();
        ASSERT_TRUE(RenderTextureManager::initialize(&mTable));
        EXPECT_EQ(CallsOf("createPbuffer"), c.asked);
        EXPECT_EQ(CallsOf("setCanUse"), c.switchedOff);
        const RenderTextureManager& m = *RenderTextureManager::m_instance;
        EXPECT_EQ(m.get(RenderTextureManager::HyperspacePosition) != nullptr, c.colour);
        EXPECT_EQ(m.get(RenderTextureManager::ShadowPosition) != nullptr, c.depth);
        const gfxOptionsManager& o = *gfxOptionsManager::instance();
        // The options take over the size of the buffer actually made: in the second row 500
        // replaces 512 and 1000 replaces 2048.
        EXPECT_EQ(o.hyperspaceWidth, c.hyperspace);
        EXPECT_EQ(o.hyperspaceHeight, c.hyperspace);
        EXPECT_EQ(o.shadowWidth, c.shadow);
        EXPECT_EQ(o.shadowHeight, c.shadow);
        Calls().clear();
        EXPECT_TRUE(RenderTextureManager::shutdown());
        // One destroy call for each buffer made, so nothing is leaked and a buffer that was
        // refused is not destroyed.
        EXPECT_EQ(CallsOf("destroyPbuffer").size(), size_t(c.colour) + size_t(c.depth));
        EXPECT_FALSE(RenderTextureManager::shutdown());
        gfxOptionsManager::shutdown();
    }
}

TEST_F(RenderObjectsTextures, TheShadowProjectsTheDepthThroughTheTextureMatrixAndItsEndPutsTheUnitBack)
{
    ASSERT_TRUE(gfxOptionsManager::startup(&mTable));
    ASSERT_TRUE(RenderTextureManager::startup());
    ASSERT_TRUE(RenderTextureManager::initialize(&mTable));
    RenderTexture* shadow = RenderTextureManager::m_instance->get(RenderTextureManager::ShadowPosition);
    ASSERT_NE(shadow, nullptr);
    const matrix4 light(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // A unit other than the 2 asked for, so the switch has to be made.
    RglKit::CurrentUnit() = 1;
    Calls().clear();
    shadow->StartShadow(light, 45.0f, 1.5f, 2.0f, 90.0f, 2);
    std::vector<RglKit::Call> expected = {{"setTextureUnit", {2}}};
    // Each coordinate is generated from a plane that is its own row of the identity, so coordinate
    // 1 gets 0, 1, 0, 0. The position passes through unchanged and the texture matrix does all the
    // projecting.
    for (int coord = 0; coord < 4; ++coord) {
        std::vector<double> plane = {double(coord), 1, 0, 0, 0, 0};
        plane[size_t(2 + coord)] = 1;
        expected.push_back({"setTexgenMode", {double(coord), 3075}});
        expected.push_back({"setTexgenPlane", plane});
    }
    expected.push_back({"setMatrixMode", {258}});
    // Half the size and then half a unit along turns the range -1..1 after projection into the
    // 0..1 of a texture: -1 becomes 0 and 1 becomes 1. These calls multiply onto the matrix
    // already there, with no identity set first, so the unit's texture matrix must be the identity
    // beforehand.
    expected.push_back({"multTranslate", {0.5, 0.5, 0.5}});
    expected.push_back({"multScale", {0.5, 0.5, 0.5}});
    expected.push_back({"multPerspective", {45, 1.5, 2, 90}});
    expected.push_back({"multMatrix", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
    expected.push_back({"setMatrixMode", {256}});
    expected.push_back({"bindAsTexture", {2, 0}});
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(shadow->shadowUnit(), 2);
    EXPECT_EQ(RglKit::CurrentUnit(), 2u);

    // Another unit has become current in the meantime. EndShadow must go to unit 2, which it
    // remembers from the start, and return to 0 afterwards.
    RglKit::CurrentUnit() = 0;
    Calls().clear();
    shadow->EndShadow();
    expected = {{"setTextureUnit", {2}}};
    for (int coord = 0; coord < 4; ++coord)
        expected.push_back({"setTexgenMode", {double(coord), 3072}});
    expected.push_back({"unbindAsTexture", {2}});
    expected.push_back({"setMatrixMode", {258}});
    // Leaves the identity for the next StartShadow, which would otherwise multiply its projection
    // onto this one.
    expected.push_back({"setIdentity", {}});
    expected.push_back({"setMatrixMode", {256}});
    expected.push_back({"setTextureUnit", {0}});
    EXPECT_EQ(Calls(), expected);
    // -1 marks that no shadow pass is running, which makes the second EndShadow below do nothing.
    EXPECT_EQ(shadow->shadowUnit(), -1);
    Calls().clear();
    shadow->EndShadow();
    EXPECT_TRUE(Calls().empty()) << "no shadow pass to end";

    RenderTexture* colour = RenderTextureManager::m_instance->get(RenderTextureManager::HyperspacePosition);
    ASSERT_NE(colour, nullptr);
    Calls().clear();
    // Apply and Unapply are counted and Bind and Unbind are not, which gives 2 and 1. The single
    // bindAsTexture call shows that Apply does not bind the texture either.
    colour->Apply();
    colour->Unapply();
    colour->Apply();
    colour->Bind(pbufferColour);
    colour->Unbind(pbufferColour);
    EXPECT_EQ(RenderTextureManager::m_instance->appliedCount(), 2u);
    EXPECT_EQ(RenderTextureManager::m_instance->unappliedCount(), 1u);
    EXPECT_EQ(CallsOf("bindAsTexture"), (std::vector<std::vector<double>>{{1, 1}}));
    EXPECT_EQ(CallsOf("unbindAsTexture"), (std::vector<std::vector<double>>{{1}}));
}

// ---- Lights -----------------------------------------------------------------------------------------

TEST_F(RenderObjects, TheLightPoolNamesAndRemovesLightsAndTheCountIsTheLastSetUpsOwn)
{
    ASSERT_TRUE(LightManager::startup());
    EXPECT_FALSE(LightManager::startup());
    LightManager& m = *LightManager::i();
    const uint32_t a = m.createPointLight("engineGlow");
    const uint32_t b = m.createPointLight("navLight");
    EXPECT_NE(a, b);
    EXPECT_EQ(m.numLights(), 2u);
    // Two numbers that do not depend on each other: the lights in the pool, and the count stored
    // by setLightCount. Creating lights leaves the second at 0.
    EXPECT_EQ(m.lightCount(), 0u) << "no light set-up yet";
    LightHandle found;
    // The name asked for has a digit that the stored one lacks, and the light is still found, so
    // the lookup does not need an exact match.
    ASSERT_TRUE(m.findNamedLight("navLight7", found));
    EXPECT_EQ(found.id(), b);
    Light* light = found.getLightPtrForModification();
    ASSERT_NE(light, nullptr);
    light->setAttenConst(10.0f);
    EXPECT_TRUE(light->attenuated);
    EXPECT_FLOAT_EQ(light->atten[2], 1.0f);
    m.setLightCount(3);
    EXPECT_EQ(m.lightCount(), 3u);
    EXPECT_TRUE(m.removeLight(a));
    EXPECT_FALSE(m.removeLight(a));
    // A handle holds the id and looks the light up, so one to a removed light gives null instead
    // of a stale pointer.
    EXPECT_EQ(LightHandle(a).getLightPtr(), nullptr);
    EXPECT_EQ(m.numLights(), 1u);
    // Still 3 after a removal, since nothing but setLightCount has changed it.
    EXPECT_EQ(m.lightCount(), 3u);
    EXPECT_TRUE(LightManager::shutdown());
    EXPECT_FALSE(LightManager::shutdown());
}

}  // namespace
