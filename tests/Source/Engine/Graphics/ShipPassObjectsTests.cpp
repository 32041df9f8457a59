// Missiles, asteroids and salvage drawn, without a device: each decides whether its mesh is drawn
// this frame (culling, the mesh and dot ranges), leaving a dot in its own colour in dot range (a
// missile the interface's missile colour, a resource its dot colour faded toward the depleted
// colour as it empties), and the ship pass hands over exactly the meshes so decided.
#include <gtest/gtest.h>

#include <vector>

#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::World;

namespace {

// Drawn as a mesh up to 1000 units and as a dot up to 5000, a hard one (in exactly the colour
// and size asked).
EntStatic* Ranged(EntStatic* type)
{
    type->meshRenderLimit = 1000.0f;
    type->dotRenderLimit = 5000.0f;
    type->SMRepresentation = 3;
    return type;
}

Missile* PlaceMissile(World& world, const vector3& at)
{
    return static_cast<Missile*>(SimKit::file(new SimKit::KitMissile("kit_drawn_missile", world.u().getPlayer(0), 0), at));
}

Asteroid* PlaceRock(const vector3& at, int32_t percent)
{
    return SpawnAsteroid("kit_drawn_rock", at, vector3::zero, matrix3::ident, vector3::zero, percent, true, false);
}

// Where an object stands this frame: its camera distance and whether it is culled.
void Frame(EntWithMesh* object, float distance, bool culled)
{
    object->setDistanceToCamera(distance);
    object->setLocalFlag(Ent::LF_OutOfView, culled);
    object->setViewMask(culled ? 0u : 1u);
}

struct Case {
    float distance;
    bool culled;
    bool mesh;
    bool dot;
};

// In the mesh range: the mesh and no dot; between the ranges: a dot alone; beyond both, or
// culled: nothing.
const Case kCases[] = {
    {400.0f, false, true, false},
    {3000.0f, false, false, true},
    {6000.0f, false, false, false},
    {400.0f, true, false, false},
};

// Each case's answer and whether it drew a dot.
template <class Object>
void ExpectDecisions(Object* object)
{
    for (const Case& c : kCases) {
        Frame(object, c.distance, c.culled);
        const uint32_t dots = DotManager::i()->m_count;
        EXPECT_EQ(object->renderThisFrame(), c.mesh) << c.distance << " culled " << c.culled;
        EXPECT_EQ(DotManager::i()->m_count != dots, c.dot) << c.distance << " culled " << c.culled;
    }
}

}  // namespace

TEST(MissileDrawing, TheMeshInRangeAndADotInTheMissileColourBeyondIt)
{
    World world;
    Ranged(SimKit::plainRecord(EntType::Missile, "kit_drawn_missile", 10.0f, vector3(1, 1, 3)));
    Missile* missile = PlaceMissile(world, vector3(10, 20, 30));
    ASSERT_NE(missile, nullptr);
    world.tick(1);
    ExpectDecisions(missile);
    Frame(missile, 3000.0f, false);
    EXPECT_FALSE(missile->renderThisFrame());
    EXPECT_EQ(DotManager::i()->m_lastColour, SensorsManager::DotInfo::missilePixelColour);
    EXPECT_EQ(DotManager::i()->m_lastSize, SensorsManager::DotInfo::missilePixelSize);
}

TEST(ResourceDrawing, TheMeshInRangeAndADotThatFadesTowardTheDepletedColourAsItEmpties)
{
    World world;
    auto* type = static_cast<ResourceStatic*>(Ranged(SimKit::plainRecord(EntType::Asteroid, "kit_drawn_rock", 500.0f)));
    type->resourceValue = 1000;
    type->latchPoints.assign(1, LatchManager::LatchPoint());
    const float depleted[4] = {0.2f, 0.3f, 0.4f, 1.0f};
    std::copy(depleted, depleted + 4, type->pixelColourDepleted);
    Asteroid* rock = PlaceRock(vector3(10, 20, 30), 100);
    ASSERT_NE(rock, nullptr);
    world.tick(1);
    ExpectDecisions(rock);
    // In dot range, full it shows the dot colour; emptied to a quarter of 0.9 of its ceiling, a
    // quarter of the way from the depleted colour to it.
    const vector4& colour = SensorsManager::DotInfo::miscPixelColour;
    Frame(rock, 3000.0f, false);
    EXPECT_FALSE(rock->renderThisFrame());
    EXPECT_EQ(DotManager::i()->m_lastColour, colour);
    EXPECT_EQ(DotManager::i()->m_lastSize, type->pixelSize);
    const auto quarter = static_cast<int32_t>(rock->getResCeiling() * 0.9f * 0.25f);
    rock->adjustResourceValue(QV2_Fixed<10>(quarter - rock->getResourceValue().Whole()));
    const float q = rock->displayFraction();
    ASSERT_GT(q, 0.2f);
    ASSERT_LT(q, 0.3f);
    EXPECT_FALSE(rock->renderThisFrame());
    EXPECT_FLOAT_EQ(DotManager::i()->m_lastColour.x, depleted[0] * (1.0f - q) + colour.x * q);
    EXPECT_FLOAT_EQ(DotManager::i()->m_lastColour.y, depleted[1] * (1.0f - q) + colour.y * q);
    EXPECT_FLOAT_EQ(DotManager::i()->m_lastColour.z, depleted[2] * (1.0f - q) + colour.z * q);
}

TEST(ShipPass, MissilesAsteroidsAndSalvageAreDrawnOnlyWhenTheirMeshIsInView)
{
    World world;
    Ranged(SimKit::plainRecord(EntType::Missile, "kit_drawn_missile", 10.0f, vector3(1, 1, 3)));
    auto* rockType = static_cast<ResourceStatic*>(Ranged(SimKit::plainRecord(EntType::Asteroid, "kit_drawn_rock", 500.0f)));
    rockType->resourceValue = 1000;
    rockType->latchPoints.assign(1, LatchManager::LatchPoint());
    auto* scrapType = static_cast<ResourceStatic*>(Ranged(SimKit::plainRecord(EntType::Salvage, "kit_drawn_scrap", 200.0f)));
    scrapType->resourceValue = 100;
    scrapType->latchPoints.assign(1, LatchManager::LatchPoint());
    Viewer* previous = g_pViewer;
    Viewer viewer;
    g_pViewer = &viewer;
    std::vector<EntWithMesh*> objects;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const vector3 at(static_cast<float>(i) * 50.0f, 0, 0);
        objects.push_back(PlaceMissile(world, at));
        objects.push_back(PlaceRock(at, 100));
        objects.push_back(SpawnSalvage("kit_drawn_scrap", at, vector3::zero, matrix3::ident, vector3::zero, 100, true, false));
    }
    world.tick(1);
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_NE(objects[i], nullptr) << i;
        const Case& c = kCases[i / 3];
        Frame(objects[i], c.distance, c.culled);
        objects[i]->setLastRenderedFrame(0xFFFFFFFFu);
        viewer.getRenderListType(objects[i]->getEntType()).push_back(objects[i]);
    }
    renderShips();
    EXPECT_EQ(renderShipsStats().others, 3);
    for (size_t i = 0; i < objects.size(); ++i) {
        const Case& c = kCases[i / 3];
        EXPECT_EQ(objects[i]->getLastRenderedFrame() == renderShipsProxy().frameCounter, c.mesh)
            << static_cast<int>(objects[i]->getEntType()) << " at " << c.distance << " culled " << c.culled;
    }
    for (EntType type : {EntType::Missile, EntType::Asteroid, EntType::Salvage})
        viewer.getRenderListType(type).clear();
    g_pViewer = previous;
}
