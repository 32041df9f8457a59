// The picker's work of one frame over 2,000 drawn ships gathered in 100 resource groups, against a
// fixed camera (60 degrees of view from 20,000 units) and with the demo's mix (depth logarithm up
// to 12): the selection targets with the group targets, then the mouse-over candidates under the
// cursor and the choice among them (BM_UpdateSelTargs, under 0.5 ms), and a band box over the right
// half of the screen (BM_RectDrag, under 1 ms). Half the groups are far enough to be drawn as one
// icon (their type merges any group), the other half as their ships; the cursor rests on a ship of
// a group drawn as ships. Each benchmark checks once, before it is timed, that the frame picks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Source/Engine/CameraGameKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr float kCotHalfView = 1.7320508f;
constexpr float kDepth = 20000.0f;
constexpr int kColumns = 50, kRows = 40, kGroups = 100;

vector3 At(float x, float y, float depth)
{
    const CameraInfo& v = Camera::m_primaryCam;
    return v.eye + v.direction * depth + v.right * ((x - 0.5f) * 2.0f * depth / kCotHalfView) +
           v.up * ((y - 0.5f) * 2.0f * depth / kCotHalfView);
}

// The ships on a 50 x 40 grid across the screen, drawn this frame, each group five columns by
// four rows of them.
class Scene {
public:
    Scene()
    {
        CameraInfo view = CameraKit::RecordLookingAtOrigin(0.0f, kDepth);
        view.farClip = 200000.0f;
        CameraKit::UseAsFixedView(view);
        // The groups of this type are drawn as one icon however near; the others by their ships.
        SimKit::plainRecord(EntType::Ship, "PICK_ICON")->TOGroupMergeSize = 1.0f;
        SimKit::plainRecord(EntType::Ship, "PICK_SHIP");
        // The demo's selection-priorities file reaches e^12 units deep.
        m_mix.depthLogMax = 12.0f;
        Selection* groups[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            groups[g] = new Selection;
            ResourceGroupManager::i()->addGroup("group" + std::to_string(g), groups[g]);
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float x = (static_cast<float>(column) + 0.5f) / kColumns;
                const float y = (static_cast<float>(row) + 0.5f) / kRows;
                const vector3 position = At(x, y, kDepth);
                const int group = (row / 4) * (kColumns / 5) + column / 5;
                Ship* ship = SimKit::spawnShip((row + column) % 3 == 0 ? 1 : 0, position, vector3::zero, nullptr,
                                               group % 2 == 0 ? "PICK_ICON" : "PICK_SHIP");
                ship->getInterpolData().resetTransform(position, matrix3::ident);
                // The drawn frame's blend, which places the ship's centre where groups measure it.
                ship->getInterpolData().update(false, 0.0f);
                ship->setViewMask(0x00000001u);
                ship->setDistanceToCamera((position - Camera::m_primaryCam.eye).length());
                ship->computeSelTarg();
                ship->setInRenderList(true);
                m_drawn.push_back(ship);
                groups[group]->push_back(ship);
            }
        }
    }
    ~Scene()
    {
        m_selector.clearAll();
        m_selector.clearMetaSelTargs();
        ResourceGroupManager::release();
        Camera::m_primaryCam = CameraInfo();
        Camera::m_subviewInfos[0] = CameraInfo();
    }

    // The view first: the ships' screen targets are the view's.
    SimKit::WithView m_view;
    SimKit::World m_world{3};
    Selector m_selector;
    Selection m_drawn{1u << SF_Unwatched};
    Selector::PriorityModifiers m_rules;
    Selector::MixModifiers m_mix;
};

// The cursor on the ship of column 25, row 20 (group 55, drawn as ships), a little off its centre.
constexpr float kMouseX = 0.511f, kMouseY = 0.514f;

void Frame(Scene& scene)
{
    scene.m_selector.updateSelTargs(scene.m_drawn, nullptr, false);
    scene.m_selector.findMouseOverCandidates(scene.m_drawn, kMouseX, kMouseY);
    scene.m_selector.chooseBestMouseOver(scene.m_rules, scene.m_mix);
}

void BM_UpdateSelTargs(benchmark::State& state)
{
    Scene scene;
    Frame(scene);
    if (scene.m_selector.getNumMetaSelTarg() != kGroups / 2 || scene.m_selector.getCandidates().empty() ||
        scene.m_selector.getMouseOver().empty()) {
        state.SkipWithError("the scene's frame picks nothing: no group icons, candidates or choice");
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
BENCHMARK(BM_UpdateSelTargs)->Unit(benchmark::kMicrosecond);

void BM_RectDrag(benchmark::State& state)
{
    Scene scene;
    const PrimRectangle rightHalf{0.5f, 0.0f, 0.5f, 1.0f};
    // The icons stand for their groups' ships: the box takes the ships of the other groups.
    scene.m_selector.updateSelTargs(scene.m_drawn, nullptr, false);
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
BENCHMARK(BM_RectDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
