// Light effects without a device: their point lights in the light manager, rationed by priority,
// moved, coloured, ranged and flickered by the effect's update, and removed with the effect.
#include <gtest/gtest.h>

#include <cmath>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/FXLight.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/LightManager.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

class EffectLights : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx = FxTest::FreshManager();
        ownsLights = LightManager::startup();
        LightManager::i()->resetLights();
        fx->SetMaxLightPriority(1);
    }
    void TearDown() override
    {
        FxTest::Finish();
        if (ownsLights)
            LightManager::shutdown();
    }

    FXLight::Type* Light(const char* name)
    {
        auto* type = new FXLight::Type(name);
        fx->TypeAdd(type);
        return type;
    }
    FXLight::Obj* Obj(const FXManager::Handle& h)
    {
        return const_cast<FXLight::Obj*>(dynamic_cast<const FXLight::Obj*>(fx->ObjectGet(h)));
    }
    static const ::Light* LightOf(const FXLight::Obj* obj) { return LightHandle(obj->light).getLightPtr(); }

    FXManager* fx = nullptr;
    bool ownsLights = false;
};

TEST_F(EffectLights, ALightIsMadeOnlyWithinTheMaximumPriority)
{
    struct Case {
        int maximum, priority;
        bool object, light;
    };
    const Case cases[] = {
        {0, 1, true, false}, {1, 1, true, true}, {0, 0, true, true}, {-1, 0, false, false}};
    for (const Case& c : cases) {
        fx->reset();
        LightManager::i()->resetLights();
        fx->SetMaxLightPriority(c.maximum);
        Light("lamp")->priority = c.priority;
        const FXManager::Handle h = fx->ObjectCreate("lamp", nullptr, 2);
        const std::string which = "maximum " + std::to_string(c.maximum) + ", priority " + std::to_string(c.priority);
        ASSERT_EQ(h.isValid(), c.object) << which;
        EXPECT_EQ(LightManager::i()->lightCount(), c.light ? 1u : 0u) << which;
        if (!c.object)
            continue;
        EXPECT_EQ(Obj(h)->light != LightManager::InvalidHandle, c.light) << which;
        // Without a light the effect still ages and ends.
        EXPECT_FALSE(Obj(h)->Update(1.0f)) << which;
        EXPECT_TRUE(Obj(h)->Update(4.0f)) << which << ": Duration 5";
        fx->ObjectDestroy(h);
        EXPECT_EQ(LightManager::i()->lightCount(), 0u) << which << ": the light goes with its effect";
    }
}

TEST_F(EffectLights, ANewLightStartsDarkWithPlainQuadraticAttenuation)
{
    Light("lamp");
    const FXLight::Obj* obj = Obj(fx->ObjectCreate("lamp", nullptr, 2));
    const ::Light* light = LightOf(obj);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->name, "FXLight");
    EXPECT_EQ(light->diffuse.x + light->diffuse.y + light->diffuse.z, 0.0f);
    EXPECT_EQ(light->diffuse.w, 1.0f);
    EXPECT_TRUE(light->attenuated);
    EXPECT_EQ(light->range, 0.0f);
    EXPECT_EQ(light->atten[0], 0.0f);
    EXPECT_EQ(light->atten[1], 0.0f);
    EXPECT_EQ(light->atten[2], 1.0f);
}

// The triangle wave against its worked values: 2 - Range at whole cycles, Range at half cycles.
TEST_F(EffectLights, TheFlickerIsATriangleWaveAndRangeOneKeepsItOff)
{
    struct Case {
        float clock, hz, range, factor;
    };
    const Case cases[] = {{0.0f, 1.0f, 0.5f, 1.5f},  {0.5f, 1.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.5f, 1.5f},
                          {0.25f, 1.0f, 0.5f, 1.0f}, {0.1f, 5.0f, 0.0f, 0.0f}, {0.3f, 25000.0f, 1.0f, 1.0f},
                          {0.37f, 3.0f, 1.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(FXLight::Obj::IntensityFactor(c.clock, c.hz, c.range), c.factor, 1e-5f)
            << "clock " << c.clock << ", Hz " << c.hz << ", Range " << c.range;
    EXPECT_EQ(FXLight::Obj::IntensityFactor(0.37f, 3.0f, 1.0f), 1.0f) << "exactly 1";

    // Through the light: Range 0.5 at 1 Hz, read after each update.
    FXLight::Type* type = Light("flicker");
    type->range = 0.5f;
    type->hz = 1.0f;
    FXLight::Obj* obj = Obj(fx->ObjectCreate("flicker", nullptr, 2));
    ASSERT_FALSE(obj->Update(0.5f));
    EXPECT_NEAR(LightOf(obj)->diffuse.w, 0.5f, 1e-5f);
    ASSERT_FALSE(obj->Update(0.5f));
    EXPECT_NEAR(LightOf(obj)->diffuse.w, 1.5f, 1e-5f);
}

TEST_F(EffectLights, TheLightFollowsTheEffectWithItsColourRangeAndOffset)
{
    FXLight::Type* type = Light("lamp");
    type->radius = {{0.0f, 10.0f}, {1.0f, 30.0f}};
    type->colour = {{0.0f, vector4(1.0f, 0.0f, 0.0f, 0.25f)}, {1.0f, vector4(0.0f, 1.0f, 0.0f, 0.25f)}};
    type->offset = {{0.0f, vector3(0.0f, 0.0f, 2.0f)}, {1.0f, vector3(0.0f, 0.0f, 2.0f)}};
    const FXManager::Handle h = fx->ObjectCreate("lamp", nullptr, 2);
    // Turned a quarter about Y (its Z axis along +X), at (100, 0, 0), stretched: the length does not
    // move the offset.
    matrix4 m = matrix4::ident;
    m(0, 0) = 0.0f;
    m(0, 2) = -1.0f;
    m(2, 0) = 1.0f;
    m(2, 2) = 0.0f;
    m(3, 0) = 100.0f;
    fx->ObjectSetTransform(h, m);
    fx->ObjectSetLength(h, 7.0f);
    fx->ObjectSetScale(h, 2.0f);
    FXLight::Obj* obj = Obj(h);
    ASSERT_FALSE(obj->Update(2.5f));  // halfway through Duration 5
    const ::Light* light = LightOf(obj);
    EXPECT_NEAR((light->position - vector3(102.0f, 0.0f, 0.0f)).length(), 0.0f, 1e-4f);
    EXPECT_NEAR(light->diffuse.x, 0.5f, 1e-5f);
    EXPECT_NEAR(light->diffuse.y, 0.5f, 1e-5f);
    EXPECT_EQ(light->diffuse.w, 1.0f) << "the colour's alpha is not used";
    // Scale 2 doubles the range (20 at half life becomes 40) and counts twice in the culling radius.
    EXPECT_NEAR(light->range, 40.0f, 1e-4f);
    EXPECT_NEAR(obj->GetCullingRadius(), 80.0f, 1e-4f);
    EXPECT_EQ(light->atten[0], 1.0f);
    EXPECT_EQ(light->atten[1], 0.0f);
    EXPECT_NEAR(light->atten[2], 100.0f / (40.0f * 40.0f), 1e-7f);
    // Hidden, it shines on and still follows.
    fx->ObjectSetVisible(h, false);
    m(3, 0) = 200.0f;
    fx->ObjectSetTransform(h, m);
    ASSERT_FALSE(obj->Update(0.5f));
    EXPECT_NEAR(LightOf(obj)->position.x, 202.0f, 1e-4f);
}

TEST_F(EffectLights, AStopEndsALoopingLightAtOnceAndANonLoopingOneAtItsEnd)
{
    struct Case {
        bool loop;
        float first, second;
        bool endsAfterFirst, endsAfterSecond;
    };
    // Duration 5: a stopped non-looping light plays on to its end; a stopped looping one ends at
    // the next update; a looping one not stopped wraps.
    const Case cases[] = {{false, 1.0f, 4.5f, false, true}, {true, 1.0f, 0.1f, true, true}};
    for (const Case& c : cases) {
        fx->reset();
        LightManager::i()->resetLights();
        Light("lamp")->loop = c.loop;
        FXLight::Obj* obj = Obj(fx->ObjectCreate("lamp", nullptr, 2));
        obj->SetStop();
        EXPECT_EQ(obj->Update(c.first), c.endsAfterFirst) << "loop " << c.loop;
        if (!c.endsAfterFirst) {
            EXPECT_EQ(obj->Update(c.second), c.endsAfterSecond) << "loop " << c.loop;
        }
    }
    fx->reset();
    Light("lamp")->loop = true;
    FXLight::Obj* looping = Obj(fx->ObjectCreate("lamp", nullptr, 2));
    EXPECT_FALSE(looping->Update(12.0f));
    EXPECT_NEAR(looping->age, 2.0f, 1e-5f);
    EXPECT_NEAR(looping->flickerClock, 12.0f, 1e-5f) << "the flicker's clock never wraps";
}

}  // namespace
