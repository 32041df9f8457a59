// A profile's effect levels applied at start-up over the recording renderer table: the graphics
// options, battle scars, the lighting detail, greebles and the automatic level of detail, and the
// line the log gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppGameOptions.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Graphics/AutoLODOption.h"
#include "Source/Engine/NavLights.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "tests/Support/GL/RglKit.h"

namespace {

TEST(LegacyProfileGameOptions, EveryLevelTheProfileHoldsReachesItsSwitch)
{
    struct Case {
        const char* name;
        ProfileFXLevels levels;
        bool scars, pointLights, greebles, scaling;
        uint32_t shadows;
        uint8_t simpleHyperspace;
        double vsync;
        const char* line;
    };
    ProfileFXLevels off;
    off.shadows = 0, off.damageFX = 0, off.hyperspaceQuality = 0, off.lightLOD = 0, off.greebles = 0, off.autoLOD = 0;
    ProfileFXLevels middling = off;
    middling.shadows = 4, middling.damageFX = 2, middling.lightLOD = 2, middling.autoLOD = 7, middling.enableVsync = true;
    // The stored-only levels change nothing.
    ProfileFXLevels stored;
    stored.distanceFog = 0, stored.weaponFX = 0;
    const Case cases[] = {
        {"the default profile's", ProfileFXLevels(), true, true, true, true, 1, 0, 0,
         "shadows 1 asked, 1 drawn, full hyperspace, scars on, light detail 3, greebles on, automatic detail on, vsync off"},
        {"everything off", off, false, false, false, false, 0, 1, 0,
         "shadows 0 asked, 0 drawn, simple hyperspace, scars off, light detail 0, greebles off, automatic detail off, "
         "vsync off"},
        {"a middle light detail, more shadows than one", middling, true, false, false, true, 1, 1, 1,
         "shadows 4 asked, 1 drawn, simple hyperspace, scars on, light detail 2, greebles off, automatic detail on, "
         "vsync on"},
        {"fog and weapon effects off", stored, true, true, true, true, 1, 0, 0,
         "shadows 1 asked, 1 drawn, full hyperspace, scars on, light detail 3, greebles on, automatic detail on, vsync off"},
    };
    rndTable table = RglKit::MakeTable();
    RglKit::MissingCaps().clear();
    RglKit::TextureUnits() = 4;
    ASSERT_TRUE(gfxOptionsManager::startup(&table));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the opposite of what it asks.
        BattleScarOption::SetEnable(!c.scars);
        NavLights::EnablePointLight(!c.pointLights);
        AutoLODOption::SetGreebleEnable(!c.greebles);
        AutoLODOption::SetScalingEnable(!c.scaling);
        RglKit::Calls().clear();
        EXPECT_EQ(AppGameOptions::Apply(c.levels), c.line);
        EXPECT_EQ(BattleScarOption::GetEnable(), c.scars);
        EXPECT_EQ(NavLights::PointLightEnabled(), c.pointLights) << "the navigation lights cast light at level 3 only";
        EXPECT_EQ(AutoLODOption::GetGreebleEnable(), c.greebles);
        EXPECT_EQ(AutoLODOption::GetScalingEnable(), c.scaling);
        EXPECT_EQ(gfxOptionsManager::instance()->numShadows, c.shadows);
        EXPECT_EQ(gfxOptionsManager::instance()->lowQualityHyperspace, c.simpleHyperspace);
        EXPECT_EQ(RglKit::CallsOf("setVSync"), (std::vector<std::vector<double>>{{c.vsync}}));
    }
    // A renderer that cannot draw shadows keeps them off, and the line says so.
    RglKit::MissingCaps() = {68};
    EXPECT_EQ(AppGameOptions::Apply(ProfileFXLevels()).rfind("shadows 1 asked, 0 drawn, ", 0), 0u);
    EXPECT_EQ(gfxOptionsManager::instance()->numShadows, 0u);
    RglKit::MissingCaps().clear();
    gfxOptionsManager::shutdown();
    // Without the graphics options the switches are still set.
    BattleScarOption::SetEnable(true);
    EXPECT_EQ(AppGameOptions::Apply(off).rfind("shadows 0 asked, 0 drawn, full hyperspace, scars off", 0), 0u);
    EXPECT_FALSE(BattleScarOption::GetEnable());
    AppGameOptions::Apply(ProfileFXLevels());
}

}  // namespace
