// The legacy lighting hooks and shader-variable keys: the inverse view rotation of placed views,
// the lighting modifier on the material list between lightBegin and lightEnd, and the 45 keys
// before start-up, from the state block manager, and without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/Graphics/Lighting.h"
#include "Source/Engine/Graphics/ShaderVariables.h"
#include "Source/Render/Objects/Material.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

namespace {

TEST(LegacyLighting, ViewTransformKeepsTheInverseRotation)
{
    struct Case {
        float orbit, declination, roll;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {135.0f, 30.0f, 0.0f}, {290.0f, -75.0f, 20.0f}};
    for (const Case& c : cases) {
        CameraOrbitTarget camera;
        camera.setTarget(vector3(400.0f, -30.0f, 1200.0f));
        camera.setDistance(900.0f);
        camera.setOrbit(c.orbit);
        camera.setDeclination(c.declination);
        camera.setRoll(c.roll);
        camera.update();
        const matrix4& view = camera.getViewMatrix();
        lightSetViewTransform(view);
        const matrix4& inverse = lightInverseViewRotation();
        EXPECT_EQ(inverse.m[12], 0.0f);
        EXPECT_EQ(inverse.m[13], 0.0f);
        EXPECT_EQ(inverse.m[14], 0.0f);
        // A direction taken into the camera and back is itself.
        const vector3 directions[] = {vector3(1.0f, 0.0f, 0.0f), vector3(0.3f, -0.5f, 0.81f)};
        for (const vector3& d : directions) {
            const vector3 back = RotateVector(RotateVector(d, view), inverse);
            EXPECT_NEAR(back.x, d.x, 1e-5f) << c.orbit;
            EXPECT_NEAR(back.y, d.y, 1e-5f) << c.orbit;
            EXPECT_NEAR(back.z, d.z, 1e-5f) << c.orbit;
        }
    }
}

TEST(LegacyLighting, BeginAndEndAnnounceTheModifier)
{
    Material::clearModifiers();
    EXPECT_TRUE(lightBegin());
    ASSERT_EQ(Material::Material_mods.size(), 1u);
    Modifier* announced = Material::Material_mods[0];
    EXPECT_NE(announced, nullptr);
    EXPECT_TRUE(lightEnd());
    EXPECT_TRUE(Material::Material_mods.empty());
    // The same modifier every frame; an end without a begin leaves the list alone.
    lightBegin();
    ASSERT_EQ(Material::Material_mods.size(), 1u);
    EXPECT_EQ(Material::Material_mods[0], announced);
    lightEnd();
    EXPECT_TRUE(lightEnd());
    EXPECT_TRUE(Material::Material_mods.empty());
}

TEST(LegacyShaderVariables, KeysAreZeroBeforeStartUpAndWithoutAManager)
{
    const ShaderVariable* table = shaderVariables();
    // Before any start-up every key is 0: checked when this case is the first of its process, as
    // ctest runs it (a whole shuffled run may have started the manager before).
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (run.successful_test_count() + run.failed_test_count() + run.skipped_test_count() == 0) {
        for (int i = 0; i < SV_Count; ++i)
            EXPECT_EQ(table[i].key, 0u) << table[i].name << " before start-up";
    }
    for (int i = 0; i < SV_Count; ++i)
        EXPECT_EQ(table[i].id, i) << table[i].name;
    EXPECT_EQ(shaderVariableKey(-1), 0u);
    EXPECT_EQ(shaderVariableKey(SV_Count), 0u);
    // No state block manager runs here: the start-up still succeeds (a start-up list must not
    // stop on it) and every key is 0, whatever an earlier manager gave.
    EXPECT_TRUE(ShaderVariablesStartup()) << "no state block manager runs here";
    for (int i = 0; i < SV_Count; ++i)
        EXPECT_EQ(shaderVariableKey(i), 0u) << table[i].name;
}

class LegacyShaderVariablesStarted : public StateBlockKit::StateBlockTest {};

TEST_F(LegacyShaderVariablesStarted, KeysComeFromTheManagerInTableOrder)
{
    ASSERT_TRUE(ShaderVariablesStartup());
    const ShaderVariable* table = shaderVariables();
    ASSERT_EQ(SV_Count, 45);
    struct Named {
        int32_t id;
        const char* name;
    };
    // The ends and a few between, as the shaders name them.
    const Named named[] = {{SV_EngineShader, "engineshader"}, {SV_DiffuseOn, "$diffuseon"},
                           {SV_BadgeVar, "$badge"},         {SV_PassThough3d, "$passThough3d"},
                           {SV_Fade, "$fade"},              {SV_Ship, "ship"},
                           {SV_ResourceNM, "resourceNM"},   {SV_Normals, "$normals"}};
    for (const Named& n : named)
        EXPECT_STREQ(table[n.id].name, n.name);
    std::set<uint32_t> keys;
    for (int i = 0; i < SV_Count; ++i) {
        EXPECT_NE(table[i].key, 0u) << table[i].name;
        // The manager's keys ignore case: the shaders' own spelling finds the same key.
        std::string upper = table[i].name;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        EXPECT_EQ(table[i].key, StateBlockManager::i()->getVariableKey(upper.c_str())) << table[i].name;
        EXPECT_EQ(shaderVariableKey(i), table[i].key);
        keys.insert(table[i].key);
    }
    EXPECT_EQ(keys.size(), 45u) << "45 names, 45 keys";

    // Once the manager has gone, a start-up drops the keys it gave.
    MiscTextureManager::shutdown();
    StateBlockManager::shutdown();
    ASSERT_EQ(StateBlockManager::i(), nullptr);
    EXPECT_TRUE(ShaderVariablesStartup());
    for (int i = 0; i < SV_Count; ++i)
        EXPECT_EQ(shaderVariableKey(i), 0u) << table[i].name << " after the manager's shutdown";
}

}  // namespace
