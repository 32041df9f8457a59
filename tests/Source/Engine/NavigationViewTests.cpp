// The jumps' gates are the view's alone: the navigation fixture played with the view installed
// (its jumps opening real hyperspace gates that age and are drawn each tick) and without any view
// gives the same digest at every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Source/Engine/Universe.h"
#include "Source/Render/FxGL/FXHyperspace.h"
#include "Source/Render/FxGL/FXManager.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/NavigationFixture.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

constexpr int kTicks = 300;

// The gates of the tick drawn as a frame draws them (no device: the renderer collects them).
void DrawGates(const FXManager::Type* gate)
{
    FXManager* fx = FXManager::Instance();
    gate->RenderBegin();
    for (const FXManager::FXCache& entry : fx->Table())
        if (const FXManager::Object* object = fx->ObjectGet(entry.handle); object != nullptr && object->GetType() == gate)
            const_cast<FXManager::Object*>(object)->Display(1.0f);
    gate->RenderEnd();
}

std::vector<uint64_t> Play(bool drawn)
{
    SimKit::FixturePerturbation perturbation;
    perturbation.hookSeed = drawn ? 31337u : 0u;
    SimKit::NavigationFixture fixture(perturbation);
    EXPECT_TRUE(fixture.started());
    const FXManager::Type* gate = drawn ? FXManager::Instance()->TypeGet("hyperspace_gate", false) : nullptr;
    std::vector<uint64_t> digests;
    for (int tick = 0; tick < kTicks; ++tick) {
        digests.push_back(fixture.step(tick));
        if (gate != nullptr) {
            FXManager::Instance()->advance(0.1f);
            DrawGates(gate);
        }
    }
    return digests;
}

TEST(NavigationViewTest, DrawnAndUndrawnJumpsPlayAlike)
{
    FXManager* fx = FXManager::Instance();
    ASSERT_NE(fx, nullptr);
    fx->reset();
    const std::vector<uint64_t> undrawn = Play(false);
    EXPECT_EQ(fx->CreatedCount("hyperspace_gate"), 0u) << "no view, no gate";
    auto* gate = new FXHyperspace::Type("hyperspace_gate");
    gate->texture.clear();
    fx->TypeAdd(gate);
    const std::vector<uint64_t> drawn = Play(true);
    EXPECT_GT(fx->CreatedCount("hyperspace_gate"), 0u) << "the drawn run's jumps opened gates";
    fx->reset();
    ASSERT_EQ(undrawn.size(), drawn.size());
    for (size_t i = 0; i < undrawn.size(); ++i)
        ASSERT_EQ(undrawn[i], drawn[i]) << "first difference at tick " << i;
}

}  // namespace
