// The presentation side of mesh objects in a world: team colours (the creator's or the owner's),
// the shader values sent to the mesh surfaces once per change with the renderer's gamma applied,
// the object's own shader values, the highlight colour by the owner's relation, the selection
// targets chosen from the hierarchy and the type's distances, the primary target's update, the
// lights stored in the render workspace, the alphas of the visual, and a game whose draw hooks run
// 0..n times a tick keeping its digests. The renderer, the overlay and the squadron's rectangle are
// stand-ins that record what they receive; every expected value is worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ATI.h"
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

uint32_t Id(const char* name) { return GFX_identGenStr(name, false); }

// The surface the test ships' mesh surfaces are instances of: the values the objects send, as a
// ship's surface script declares them ("ENT_badge" a texture, "ENT_teamCol" and "ENT_stripeCol"
// four floats, the type's "glow" three), made in code (no device: it has no program) once per
// workspace and found by its name afterwards.
dynHandle ShipSurface()
{
    const char* const hull = "presentation_hull";
    if (gG3WS.surfaces.Find(GFX_identGenStr(hull, true)) == nullptr) {
        auto* surface = new surfRes;
        surface->setName(hull);
        surface->identifier = GFX_identGenStr(hull, true);
        auto value = [](const char* name, dataType type, int32_t size) {
            auto* v = new namedData;
            v->identifier = Id(name);
            v->type = type;
            v->size = size;
            v->data = new char[static_cast<size_t>(size)]();
            return v;
        };
        surface->params = {value("ENT_badge", DT_Texture, 16), value("ENT_teamCol", DT_Float, 16),
                           value("ENT_stripeCol", DT_Float, 16), value("glow", DT_Float, 12)};
        GFX_namedDataSetSort(&surface->params);
        gG3WS.surfaces.Add(surface);
    }
    return GFX_surfLoad(hull, false);
}

// A ship whose mesh instance has `surfaces` surface instances (the kit's models have no drawable
// mesh).
class SurfacedShip : public SimKit::KitShip {
public:
    SurfacedShip(const char* type, Player* owner, int surfaces) : SimKit::KitShip(type, owner)
    {
        meshInstance = MeshInstance::create();
        for (int i = 0; i < surfaces; ++i)
            meshInstance->addSurfaceInstance(ShipSurface());
    }
    std::vector<const surfInst*> surfaces() const
    {
        std::vector<const surfInst*> instances;
        for (const dynHandle handle : meshInstance->getSurfaceInstances())
            instances.push_back(GFX_surfInstanceGet(handle));
        return instances;
    }
};

// The floats an instance holds for a value.
std::vector<float> Floats(const surfInst* surface, const char* name)
{
    for (const namedData* value : surface->values)
        if (value->identifier == Id(name)) {
            std::vector<float> out(static_cast<size_t>(value->size) / 4);
            std::memcpy(out.data(), value->data, static_cast<size_t>(value->size));
            return out;
        }
    return {};
}

// A texture value: the texture's handle and the one it falls back on.
std::pair<dynHandle, dynHandle> Textures(const surfInst* surface, const char* name)
{
    dynHandle handles[2] = {{-7, 7, 0}, {-7, 7, 0}};
    for (const namedData* value : surface->values)
        if (value->identifier == Id(name) && value->size == static_cast<int32_t>(sizeof(handles)))
            std::memcpy(handles, value->data, sizeof(handles));
    return {handles[0], handles[1]};
}

// The rendering core's texture of that name (made without a device when missing).
dynHandle NamedTexture(const char* name)
{
    return texInst::fromDetails(name, 0, TEX_2D, TF_None, 8, 8, nullptr)->handle();
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 2e-6f) << what << " [" << i << "]";
}

TeamColour Colour(const vector4& base, const vector4& stripe, const char* badge)
{
    TeamColour colour;
    colour.setTeamColours(base, stripe);
    colour.setBadgeTexture(badge);
    return colour;
}

// Three players (0 and 1 allied, 2 not), a team colour registry with a colour per player.
class Presentation : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TeamColourRegistry::Startup());
        TeamColourRegistry* registry = TeamColourRegistry::Instance();
        red = registry->AddTeamColour(Colour(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), "badges/red.tga"));
        green = registry->AddTeamColour(Colour(vector4(0, 1, 0, 1), vector4(1, 1, 0, 1), ""));
        for (int32_t i = 0; i < 3; ++i)
            universe->getPlayer(i)->m_teamColourHandle = i == 0 ? red : green;
        EntWithMesh::UseOriginalTeamColour(false);
    }
    void TearDown() override
    {
        EntWithMesh::UseOriginalTeamColour(false);
        TeamColourRegistry::Shutdown();
        RemoveGamma();
    }

    template<class T>
    T* Spawn(T* ship, const vector3& position = vector3::zero)
    {
        T* filed = SimKit::file(ship, position);
        if (filed != nullptr)
            universe->addSquadron(new SimKit::KitSquadron(filed, "presented"));
        return filed;
    }

    // The renderer's gamma per channel, as its shader manifest declares it.
    void SetGamma(float r, float g, float b)
    {
        RemoveGamma();
        m_gammaValues[0] = r;
        m_gammaValues[1] = g;
        m_gammaValues[2] = b;
        m_gammaValues[3] = 1.0f;
        m_gamma.identifier = Id("gammaScale");
        m_gamma.size = 16;
        m_gamma.type = DT_Float;
        m_gamma.data = m_gammaValues;
        gG3WS.globals.push_back(&m_gamma);
    }
    void RemoveGamma()
    {
        std::vector<namedData*>& globals = gG3WS.globals;
        for (size_t i = 0; i < globals.size(); ++i) {
            if (globals[i] == &m_gamma) {
                globals.erase(globals.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }

    // The ships' surface and their instances go after the world and its ships.
    QvTest::WorkspaceGoesLast workspace;
    SimKit::World world{3};
    uint32_t red = 0, green = 0;
    namedData m_gamma;
    float m_gammaValues[4] = {1, 1, 1, 1};
};

TEST_F(Presentation, TheOriginalColourFollowsTheOwnerUnlessTheObjectHasAColourOfItsOwn)
{
    SimKit::plainRecord(EntType::Ship, "captured");
    // Built by player 0 (red), captured by player 2 (green): the original colour follows, so both
    // colour modes show the captor's.
    auto* ship = Spawn(new SimKit::KitShip("captured", universe->getPlayer(0)));
    ASSERT_NE(ship, nullptr);
    ship->setPlayerOwner(universe->getPlayer(2));
    // Built by player 0 while it showed green, then player 0 turned red: the ship keeps green as its
    // own colour, and a capture by player 1 (red too) does not take it.
    universe->getPlayer(0)->m_teamColourHandle = green;
    auto* repainted = Spawn(new SimKit::KitShip("captured", universe->getPlayer(0)));
    ASSERT_NE(repainted, nullptr);
    universe->getPlayer(0)->m_teamColourHandle = red;
    universe->getPlayer(1)->m_teamColourHandle = red;
    repainted->setPlayerOwner(universe->getPlayer(1));
    struct Case {
        const EntWithMesh* object;
        bool original;
        vector4 base;
    };
    const Case cases[] = {
        {ship, true, vector4(0, 1, 0, 1)},      {ship, false, vector4(0, 1, 0, 1)},
        {repainted, true, vector4(0, 1, 0, 1)}, {repainted, false, vector4(1, 0, 0, 1)},
        {repainted, true, vector4(0, 1, 0, 1)},
    };
    for (const Case& c : cases) {
        EntWithMesh::UseOriginalTeamColour(c.original);
        EXPECT_EQ(c.object->getTeamColour().getTeamBaseColour(), c.base)
            << (c.object == ship ? "captured" : "repainted") << ' ' << c.original;
    }
    // A handle the registry does not hold, or no registry, gives plain white.
    universe->getPlayer(2)->m_teamColourHandle = 7;
    EntWithMesh::UseOriginalTeamColour(false);
    EXPECT_EQ(ship->getTeamColour().getTeamBaseColour(), vector4(1, 1, 1, 1));
    TeamColourRegistry::Shutdown();
    EXPECT_EQ(ship->getTeamColour().getTeamStripeColour(), vector4(1, 1, 1, 1));
    ASSERT_TRUE(TeamColourRegistry::Startup());
}

TEST_F(Presentation, TheRegistryHoldsColoursByHandleAndTheirChecksumsTellChanges)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    EXPECT_FALSE(TeamColourRegistry::Startup()) << "exists";
    EXPECT_EQ(registry->count(), 2u);
    EXPECT_EQ(registry->GetTeamColour(red).getBadgeTextureName(), "badges/red.tga");
    const TeamColour a = Colour(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), "badges/red.tga");
    struct Case {
        TeamColour colour;
        bool same;
    };
    const Case cases[] = {
        {Colour(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), "badges/red.tga"), true},
        {Colour(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), "BADGES/Red.tga"), true},  // names fold case
        {Colour(vector4(1, 0, 0, 1), vector4(0, 0, 1, 1), ""), false},
        {Colour(vector4(1, 0, 0, 0.5f), vector4(0, 0, 1, 1), "badges/red.tga"), false},
        {Colour(vector4(1, 0, 0, 1), vector4(0, 0, 0.5f, 1), "badges/red.tga"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.getChecksum() == a.getChecksum(), c.same) << c.colour.getBadgeTextureName();
    EXPECT_EQ(registry->GetTeamColour(red).getChecksum(), a.getChecksum());
    // Handles the registry does not hold: white, no badge; nothing replaced.
    for (uint32_t handle : {2u, 100u, TeamColourRegistry::INVALID_HANDLE}) {
        EXPECT_EQ(registry->GetTeamColour(handle).getTeamBaseColour(), vector4(1, 1, 1, 1)) << handle;
        EXPECT_FALSE(registry->GetTeamColour(handle).hasBadgeTexture()) << handle;
        EXPECT_FALSE(registry->ModifyTeamColour(handle, a)) << handle;
    }
    EXPECT_TRUE(registry->ModifyTeamColour(green, a));
    EXPECT_EQ(registry->GetTeamColour(green).getTeamBaseColour(), vector4(1, 0, 0, 1));
    EXPECT_EQ(registry->AddTeamColour(a), 2u);
}

TEST_F(Presentation, ShadersAreSentOncePerChangeWithTheRenderersGamma)
{
    // Gamma 2, 2, 4: each channel c becomes c^(1/gamma).
    SetGamma(2.0f, 2.0f, 4.0f);
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    const uint32_t muted = registry->AddTeamColour(
        Colour(vector4(0.25f, 0.49f, 0.0625f, 0.5f), vector4(0.81f, 1.0f, 0.0016f, 1.0f), "badges/Muted.tga"));
    universe->getPlayer(1)->m_teamColourHandle = muted;
    SimKit::plainRecord(EntType::Ship, "tinted");
    auto* ship = Spawn(new SurfacedShip("tinted", universe->getPlayer(1), 2));
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->surfaces().size(), 2u);
    ASSERT_TRUE(ship->areShadersDirty()) << "a new object sends its colours";

    // The badge goes by the lower-cased name of its texture.
    const dynHandle mutedBadge = NamedTexture("badges/muted.tga");
    const dynHandle invisible = NamedTexture("default_invis");
    ship->refreshShaders();
    for (const surfInst* surface : ship->surfaces()) {
        EXPECT_EQ(surface->setsApplied, 1u) << "the team colour set; the type has no shader values";
        ExpectFloats(Floats(surface, "ENT_teamCol"), {0.5f, 0.7f, 0.5f, 0.5f}, "team colour");
        ExpectFloats(Floats(surface, "ENT_stripeCol"), {0.9f, 1.0f, 0.2f, 1.0f}, "stripe colour");
        EXPECT_EQ(Textures(surface, "ENT_badge"), std::make_pair(mutedBadge, mutedBadge));
    }
    EXPECT_EQ(ship->getTeamColourGeneration(), registry->GetTeamColour(muted).getChecksum());

    // Twice in a row: sent once.
    ship->refreshShaders();
    EXPECT_EQ(ship->surfaces()[0]->setsApplied, 1u);
    EXPECT_EQ(ship->surfaces()[1]->setsApplied, 1u);

    // A change of owner marks the shaders; the new owner's colour has no badge: the invisible one.
    ship->setPlayerOwner(universe->getPlayer(0));
    ship->markShadersDirty();
    SetGamma(1.0f, 1.0f, 1.0f);
    registry->ModifyTeamColour(red, Colour(vector4(0.25f, 0.5f, 0.75f, 1), vector4(0, 0, 0, 1), ""));
    ship->refreshShaders();
    EXPECT_EQ(ship->surfaces()[0]->setsApplied, 2u);
    ExpectFloats(Floats(ship->surfaces()[0], "ENT_teamCol"), {0.25f, 0.5f, 0.75f, 1.0f}, "gamma 1");
    EXPECT_EQ(Textures(ship->surfaces()[0], "ENT_badge"), std::make_pair(invisible, invisible));

    // Without a gamma of the renderer's the channels pass unchanged (default 1, 1, 1, 1): the
    // value read back last time stays, so set it to 1 first, then drop it.
    RemoveGamma();
    ship->markShadersDirty();
    ship->refreshShaders();
    ExpectFloats(Floats(ship->surfaces()[1], "ENT_teamCol"), {0.25f, 0.5f, 0.75f, 1.0f}, "no gamma global");
    // The textures made here go with the test (the surfaces keep only their handles).
    for (dynHandle texture : {mutedBadge, invisible})
        QvTest::DestroyNamedTexture(texture);
}

TEST_F(Presentation, TheObjectsShaderValuesAreItsOwnCopyOfTheTypes)
{
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "glowing");
    auto* type = dynamic_cast<EntWithMeshStatic*>(record);
    ASSERT_NE(type, nullptr);
    for (int i = 0; i < 32; ++i)
        type->shaderChannels[i] = static_cast<float>(i) * 0.5f;
    // One property over channels 4..6, as addShaderProp makes it.
    auto* prop = new namedData();
    prop->identifier = Id("glow");
    prop->size = 12;
    prop->type = DT_Float;
    prop->data = &type->shaderChannels[4];
    type->namedDataList = new std::vector<namedData*>{prop};

    auto* ship = Spawn(new SurfacedShip("glowing", universe->getPlayer(0), 1));
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->getShaderProps().size(), 32u);
    EXPECT_EQ(ship->getShaderProps()[31], 15.5f) << "the type's defaults copied";
    ASSERT_NE(ship->getShaderDataSet(), nullptr);
    ASSERT_EQ(ship->getShaderDataSet()->size(), 1u);
    const namedData* own = (*ship->getShaderDataSet())[0];
    EXPECT_EQ(own->data, &ship->getShaderProps()[4]) << "the object's value, not the type's";
    EXPECT_EQ(own->identifier, Id("glow"));

    ship->refreshShaders();
    const surfInst* surface = ship->surfaces()[0];
    EXPECT_EQ(surface->setsApplied, 2u) << "the object's set, then the team colour's";
    ExpectFloats(Floats(surface, "glow"), {2.0f, 2.5f, 3.0f}, "channels 4..6");

    // Restored objects keep their values: rebuilding without the defaults leaves them.
    type->shaderChannels[4] = 99.0f;
    ship->buildShaderMap(false);
    EXPECT_EQ(ship->getShaderProps()[4], 2.0f);
    ship->buildShaderMap(true);
    EXPECT_EQ(ship->getShaderProps()[4], 99.0f);

    // A type without properties: no set; nothing is sent for it.
    SimKit::plainRecord(EntType::Ship, "tinted_plain");
    auto* plain = Spawn(new SurfacedShip("tinted_plain", universe->getPlayer(0), 1));
    EXPECT_EQ(plain->getShaderDataSet(), nullptr);
}

TEST_F(Presentation, TheHighlightFollowsTheOwnersRelationToTheCurrentPlayer)
{
    LuaConfig config("highlight");
    ASSERT_EQ(lua_dostring(config.GetState(),
                           "friendly = { healthColourOK = {0, 1, 0, 1} }\n"
                           "allied = { healthColourOK = {0, 0, 1, 1} }\n"
                           "enemy = { healthColourOK = {1, 0, 0, 1} }\n"),
              0);
    ATITemplateEnts friendly(config, "friendly"), allied(config, "allied"), enemy(config, "enemy");
    SimKit::plainRecord(EntType::Ship, "lit");
    auto* ship = Spawn(new SimKit::KitShip("lit", universe->getPlayer(0)));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getHighlightColour(), vector4(1, 1, 1, 1)) << "no overlay loaded";
    ATIFriendly = &friendly;
    ATIAllied = &allied;
    ATIEnemy = &enemy;
    struct Case {
        int32_t local;
        vector4 colour;
    };
    const Case cases[] = {{0, vector4(0, 1, 0, 1)}, {1, vector4(0, 0, 1, 1)}, {2, vector4(1, 0, 0, 1)}};
    for (const Case& c : cases) {
        GameSettings::Instance()->setLocalPlayerIndex(c.local);
        EXPECT_EQ(ship->getHighlightColour(), c.colour) << c.local;
    }
    ATIFriendly = ATIAllied = ATIEnemy = nullptr;
    GameSettings::Instance()->setLocalPlayerIndex(0);
}

TEST_F(Presentation, SelectionTargetsFollowTheHierarchyAndTheTypesDistances)
{
    struct Case {
        const char* type;
        bool meshes;
        float limit;
        std::vector<float> lods;
        int kind;  // 2 precise, 1 box
        float meshDistance, boxDistance;
    };
    const Case cases[] = {
        {"pick_a", true, 50.0f, {}, 2, 50.0f, 400.0f},
        {"pick_b", true, 0.0f, {}, 2, 1000.0f, 8000.0f},
        {"pick_c", true, 0.0f, {3000.0f}, 2, 0.0f, 3000.0f},
        {"pick_d", true, 0.0f, {2000.0f, 6000.0f, 9000.0f}, 2, 2000.0f, 6000.0f},
        {"pick_e", false, 50.0f, {3000.0f}, 1, 0.0f, 50.0f},
        {"pick_f", false, 0.0f, {}, 1, 0.0f, 8000.0f},
        {"pick_g", false, 0.0f, {3000.0f, 5000.0f}, 1, 0.0f, 3000.0f},
    };
    for (const Case& c : cases) {
        EntStatic* record = SimKit::plainRecord(EntType::Ship, c.type);
        record->preciseSelectionLimit = c.limit;
        record->upLOD = c.lods;
        if (c.meshes)
            record->model->hierarchy->getRoot()->attachRenderableIndex(0);
        auto* ship = Spawn(new SimKit::KitShip(c.type, universe->getPlayer(0)));
        ASSERT_NE(ship, nullptr) << c.type;
        for (int index = 0; index < 2; ++index) {
            SelTarg* target = ship->getSelTarg(index);
            ASSERT_NE(target, nullptr) << c.type;
            auto* box = dynamic_cast<OBBSelTarg*>(target);
            auto* precise = dynamic_cast<PreciseSelTarg*>(target);
            ASSERT_NE(box, nullptr) << c.type;
            EXPECT_EQ(precise != nullptr, c.kind == 2) << c.type;
            EXPECT_EQ(box->getOBBDistance(), c.boxDistance) << c.type;
            EXPECT_EQ(box->getHierarchy(), ship->getHierarchy()) << c.type;
            if (precise != nullptr) {
                EXPECT_EQ(precise->getMeshDistance(), c.meshDistance) << c.type;
            }
        }
        EXPECT_NE(ship->getSelTarg(0), ship->getSelTarg(1)) << "two targets";
        EXPECT_EQ(ship->getSelTarg(2), nullptr);
        EXPECT_EQ(ship->getSelTarg(-1), nullptr);
    }
    // A new hierarchy gets new targets over it.
    auto* ship = Spawn(new SimKit::KitShip("pick_a", universe->getPlayer(0)));
    auto* fresh = new HierarchyDynamic;
    fresh->mirrorStatic(ship->getStatic()->model->hierarchy);
    ship->setHierarchy(fresh);
    EXPECT_EQ(dynamic_cast<OBBSelTarg*>(ship->getSelTarg(0))->getHierarchy(), fresh);
    // Without joints the built-in targets serve.
    ship->setHierarchy(new HierarchyDynamic);
    EXPECT_EQ(dynamic_cast<OBBSelTarg*>(ship->getSelTarg(0)), nullptr);
    ASSERT_NE(ship->getSelTarg(1), nullptr);
}

TEST_F(Presentation, ThePrimaryTargetTakesThePoseTheScaleAndTheNearestCamera)
{
    // Model centre (0, 0, 10) (a box from z 0 to 20), turned a quarter about z: the built-in
    // target is centred at the position plus the turned centre; the others at the position.
    EntStatic* record = SimKit::plainRecord(EntType::Ship, "framed");
    record->boundingSphere.Center = vector3(5, 0, 10);
    const matrix3 quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);  // x → y
    SimKit::KitSquadron* squadron = nullptr;
    auto* ship = SimKit::spawnShip(0, vector3(100, 0, 0), vector3::zero, &squadron, "framed");
    ASSERT_NE(ship, nullptr);
    ship->getInterpolData().resetTransform(vector3(100, 0, 0), quarter);
    ship->setCurrentDscl(0.5f);
    ship->setViewMask(0x02000001u);
    ship->setMetaSelTarg(0, ship->getSelTarg(1));
    // The interface tells the squadron where on screen the ship is.
    static std::vector<uint32_t> framed;
    framed.clear();
    SimHooks::interface().shipScreenRect = [](const Ship* s, float rect[4]) {
        framed.push_back(s->getID());
        rect[0] = 10.0f;
        rect[1] = 20.0f;
        rect[2] = 30.0f;
        rect[3] = 40.0f;
        return true;
    };
    squadron->clearRectangle();
    ship->computeSelTarg();
    SimHooks::interface().shipScreenRect = nullptr;
    const SelTarg* box = ship->getSelTarg(0);
    EXPECT_EQ(box->m_centre, vector3(100, 0, 0)) << "a box target: the position";
    EXPECT_FLOAT_EQ(box->m_worldSize, 1.5f * ship->getBoundingSphere().Radius);
    EXPECT_EQ(box->m_subview, 2) << "the nearest camera: the view mask's top byte";
    EXPECT_EQ(dynamic_cast<const OBBSelTarg*>(box)->getOrientation(), &ship->getInterpolData().getInterpolCoordSys());
    EXPECT_EQ(ship->getMetaSelTarg(0), nullptr) << "meta target 0 cleared";
    EXPECT_EQ(framed, std::vector<uint32_t>{ship->getID()});
    EXPECT_EQ(std::vector<float>(squadron->m_rectangle, squadron->m_rectangle + 4),
              (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f}))
        << "the squadron's rectangle takes the ship's";

    ship->setHierarchy(new HierarchyDynamic);  // the built-in targets
    ship->computeSelTarg();
    EXPECT_EQ(ship->getSelTarg(0)->m_centre, vector3(100, 5, 10)) << "(5, 0, 10) turned: (0, 5, 10)";
}

TEST_F(Presentation, LightsAreStoredWithIntensityAndAttenuation)
{
    ASSERT_TRUE(LightManager::startup());
    LightManager* lights = LightManager::i();
    // An ambient light; a point light in reach (attenuated, range 50); one out of reach; a
    // directional light with a black specular colour (its colour serves).
    auto* ambient = new Light;
    ambient->type = Light::Ambient;
    ambient->diffuse = vector4(0.2f, 0.2f, 0.2f, 1.0f);
    lights->addLight(ambient);
    LightHandle near(lights->createPointLight("near"));
    Light* point = near.getLightPtrForModification();
    point->position = vector3(0, 40, 0);
    point->diffuse = vector4(1.0f, 0.5f, 0.25f, 2.0f);
    point->specular = vector4(0.5f, 0.5f, 0.5f, 4.0f);
    point->setAttenConst(50.0f);
    LightHandle far(lights->createPointLight("far"));
    far.getLightPtrForModification()->position = vector3(0, 1000, 0);
    far.getLightPtrForModification()->setAttenConst(50.0f);
    auto* sun = new Light;
    sun->type = Light::Directional;
    sun->position = vector3(0, 0, 1);
    sun->diffuse = vector4(1.0f, 1.0f, 0.5f, 0.5f);
    lights->addLight(sun);

    SimKit::plainRecord(EntType::Ship, "lit_ship");
    auto* ship = Spawn(new SimKit::KitShip("lit_ship", universe->getPlayer(0)));
    ASSERT_NE(ship, nullptr);
    MeshRenderWorkspace& ws = ship->getRenderWorkspace();
    ws.beamCount = 5;  // last frame's
    ship->renderUpdateWS_Lights(nullptr, 0);
    // Ranked: ambient (100), directional (10), the point light in reach (1).
    ASSERT_EQ(ws.lightCount, 3);
    EXPECT_EQ(ws.beamCount, 0) << "emptied";
    struct Row {
        float values[12];
    };
    const Row expected[3] = {
        // flag 1 takes the second active light first: the sun, unattenuated (1, 0, 0).
        {{0, 0, 1, 1, 0.5f, 0.5f, 0.25f, 0, 0.5f, 0.5f, 0.25f, 0}},
        // then the third (the point light): attenuation 1, 0, 100 / 50² = 0.04.
        {{0, 40, 0, 1, 2.0f, 1.0f, 0.5f, 0, 2.0f, 2.0f, 2.0f, 0.04f}},
        // then the first (the ambient light).
        {{0, 0, 0, 1, 0.2f, 0.2f, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0}},
    };
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 12; ++k)
            EXPECT_FLOAT_EQ(ws.entries[row][k], expected[row].values[k]) << "light " << row << " value " << k;

    // With beams: those that reach the object follow the lights.
    // Beam light records: start and length, direction and inverse width, colour and curve, end
    // and width.
    vector4 beams[8] = {vector4(-100, 0, 0, 200),   vector4(1, 0, 0, 1),   vector4(1, 1, 1, 2.5f),
                        vector4(100, 0, 0, 1),      vector4(-100, 500, 0, 200), vector4(1, 0, 0, 1),
                        vector4(1, 1, 1, 2.5f),     vector4(100, 500, 0, 1)};
    ship->renderUpdateWS_Lights(beams, 2);
    EXPECT_EQ(ws.lightCount, 3);
    EXPECT_EQ(ws.beamCount, 1);
    EXPECT_EQ(ws.entries[3][0], -100.0f);
    // A removed light's handle stores nothing.
    LightHandle handles[2] = {near, far};
    lights->removeLight(near.id());
    ws.StoreLights(handles, 2);
    EXPECT_EQ(ws.lightCount, 1);
    EXPECT_EQ(ws.entries[0][1], 1000.0f);
    ASSERT_TRUE(LightManager::shutdown());
    // Without a light manager nothing is stored.
    ship->renderUpdateWS_Lights(nullptr, 0);
    EXPECT_EQ(ws.lightCount, 0);
}

TEST_F(Presentation, TheWorkspaceAlphasComeFromTheVisual)
{
    SimKit::plainRecord(EntType::Ship, "faded");
    auto* ship = Spawn(new SimKit::KitShip("faded", universe->getPlayer(0)));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getRenderWorkspace().alpha, 0.0f) << "nothing drawn before the first update";
    MeshRenderProxy proxy;
    ship->EntWithMesh::renderUpdateWS(0.016f, proxy, 0);
    EXPECT_EQ(ship->getRenderWorkspace().alpha, 1.0f);

    auto* visual = dynamic_cast<RenderModelVis*>(ship->getEntVis());
    ASSERT_NE(visual, nullptr);
    float separation = -1.0f;
    EXPECT_EQ(ship->getSepAlphas(separation), 1.0f);
    EXPECT_EQ(separation, 1.0f);
    visual->setBaseAlpha(0.25f);
    EXPECT_EQ(ship->getMeshAlpha(), 0.25f);
    EXPECT_EQ(ship->getSepAlphas(separation), 0.25f);
    EXPECT_EQ(separation, 1.0f) << "the separate alpha is the death fade's";
}

}  // namespace
