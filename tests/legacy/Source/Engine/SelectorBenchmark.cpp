// The legacy picker's work of one frame over 2,000 drawn ships in 100 squadrons of 20, against a
// fixed camera looking down -z: the group targets built through the camera, then the mouse-over
// candidates under the cursor and the choice among them (BM_LegacyUpdateSelTargs, under 0.5 ms),
// and a band box over the right half of the screen (BM_LegacyRectDrag, under 1 ms). Half the
// squadrons are of a type that merges any group into one target, the other half of one that never
// does; each ship's screen target is placed on a grid across the screen. Each benchmark checks
// once, before it is timed, that the frame picks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Source/Engine/PickingCamera.h"

namespace {

constexpr int kColumns = 50, kRows = 40, kSquadrons = 100, kShips = 20;
constexpr float kDepth = 5000.0f;

using legacy_picking::FixedCamera;

bool Never() { return false; }
bool Always() { return true; }

// Each squadron five columns by four rows of the grid.
class Scene {
public:
    Scene()
    {
        Selector::s_pointerBlocked = Never;
        Selector::s_waypointsVisible = Always;
        const char* body = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 150\n"
                           "s.rotationMaxSpeed = 90\ns.mass = 20\ns.maxhealth = 400\n"
                           "s.aggressiveFormation = \"delta\"\ns.defensiveFormation = \"delta\"\n"
                           "s.passiveFormation = \"delta\"\n";
        m_definitions.file("scripts/tuning.lua", "-- the defaults\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_definitions.ship("PickIcon", body);
        m_definitions.ship("PickShip", body);
        m_started = m_definitions.ready() && m_services.start();
        if (!m_started)
            return;
        m_world = std::make_unique<SimKit::World>(3);
        for (const char* name : {"PickIcon", "PickShip"}) {
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            if (type == nullptr) {
                m_started = false;
                return;
            }
            type->SquadronSize = kShips;
            type->selectionPriority = 50.0f;
            type->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
            // The icon type's groups always merge; the other type's never do.
            type->TOGroupMergeSize = name[4] == 'I' ? 1.0f : 0.0f;
        }
        m_mix.depthLogMax = 12.0f;
        m_mix.priorityMin = 0.9f;
        for (int s = 0; s < kSquadrons; ++s) {
            Squadron* squadron = EntFactory::instance()->createSquadron(("pick" + std::to_string(s)).c_str(),
                                                                        s % 2 == 0 ? "PickIcon" : "PickShip",
                                                                        s % 3 == 0 ? 1 : 0, kShips);
            if (squadron == nullptr || squadron->m_Ships.count() != kShips) {
                m_started = false;
                return;
            }
            for (int i = 0; i < kShips; ++i) {
                const int column = (s % (kColumns / 5)) * 5 + i % 5;
                const int row = (s / (kColumns / 5)) * 4 + i / 5;
                const float x = (static_cast<float>(column) + 0.5f) / kColumns;
                const float y = (static_cast<float>(row) + 0.5f) / kRows;
                Ent* ship = squadron->m_Ships[static_cast<uint32_t>(i)];
                ship->setPosition(vector3((x - 0.5f) * kDepth, (y - 0.5f) * kDepth, -kDepth));
                ship->UpdateBoundingVolumes();
                ship->setInRenderList(true);
                ship->setDistanceToCamera(kDepth);
                SelTarg* target = ship->getSelTarg();
                if (target == nullptr) {
                    m_started = false;
                    return;
                }
                target->setScreenCentre(x, y);
                target->m_screenRadius = 0.008f;
                target->m_depth = kDepth;
                m_drawn.push_back(ship);
            }
        }
    }
    ~Scene()
    {
        m_selector.clearAll();
        m_selector.clearMetaSelTargs();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    DeterminismFixtureKit::Services m_services;
    std::unique_ptr<SimKit::World> m_world;
    bool m_started = false;
    FixedCamera m_camera;
    Selector m_selector;
    Selection m_drawn{1u << SF_Unwatched};
    Selector::PriorityModifiers m_rules;
    Selector::MixModifiers m_mix;
};

// The cursor on a ship of a squadron that keeps its ships as targets, a little off its centre.
constexpr float kMouseX = 0.111f, kMouseY = 0.014f;

void Frame(Scene& scene)
{
    scene.m_selector.updateSelTargs(&scene.m_camera, scene.m_drawn, nullptr, false);
    scene.m_selector.findMouseOverCandidates(scene.m_drawn, kMouseX, kMouseY);
    scene.m_selector.chooseBestMouseOver(scene.m_rules, scene.m_mix);
}

void BM_LegacyUpdateSelTargs(benchmark::State& state)
{
    Scene scene;
    if (!scene.m_started) {
        state.SkipWithError("the scene's world did not start");
        return;
    }
    Frame(scene);
    if (scene.m_selector.getNumMetaSelTarg() == 0 || scene.m_selector.getCandidates().empty() ||
        scene.m_selector.getMouseOver().empty()) {
        state.SkipWithError("the scene's frame picks nothing: no group targets, candidates or choice");
        return;
    }
    size_t hovered = 0, candidates = 0;
    for (auto _ : state) {
        Frame(scene);
        hovered = scene.m_selector.getMouseOver().size();
        candidates = scene.m_selector.getCandidates().size();
    }
    state.counters["groupTargets"] = static_cast<double>(scene.m_selector.getNumMetaSelTarg());
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["hovered"] = static_cast<double>(hovered);
}
BENCHMARK(BM_LegacyUpdateSelTargs)->Unit(benchmark::kMicrosecond);

void BM_LegacyRectDrag(benchmark::State& state)
{
    Scene scene;
    if (!scene.m_started) {
        state.SkipWithError("the scene's world did not start");
        return;
    }
    const PrimRectangle rightHalf{0.5f, 0.0f, 0.5f, 1.0f};
    scene.m_selector.updateSelTargs(&scene.m_camera, scene.m_drawn, nullptr, false);
    scene.m_selector.rectDrag(scene.m_drawn, rightHalf, 0x2, scene.m_rules, scene.m_mix);
    if (scene.m_selector.getSelecting().empty()) {
        state.SkipWithError("the band box takes nothing");
        return;
    }
    size_t boxed = 0;
    for (auto _ : state) {
        scene.m_selector.clearSelecting();
        scene.m_selector.rectDrag(scene.m_drawn, rightHalf, 0x2, scene.m_rules, scene.m_mix);
        boxed = scene.m_selector.getSelecting().size();
    }
    state.counters["boxed"] = static_cast<double>(boxed);
}
BENCHMARK(BM_LegacyRectDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
