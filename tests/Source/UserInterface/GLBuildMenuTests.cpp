// The build menu on a real device, from the demo's screen file over a kit world: a yard of the
// current player that builds two frigate types, the frigates' facility chosen, one job queued;
// drawn by the screen manager over a cleared frame, read back as the screenshots read the frame and
// compared with the reference image (each channel within 8, at most 0.5 % of the pixels beyond).
// Any GL error fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Render/GL/GLFrameKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace {

using FrameKit::Frame;
using QvTest::GLErrorCheck;
using QvTest::GLWindow;

std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Screens as the menu factory makes them: the build menu as its class, the others plain.
UI::NewUIScreen* MakeScreen(const char* file, const char* section, const char* type, bool callPostLoad)
{
    if (std::string(type != nullptr ? type : "") != "FinalBuildMenu")
        return UI::CreatePlainScreen(file, section, type, callPostLoad);
    auto* menu = new UI::FinalBuildMenu(section);
    if (!menu->Load(file, section, callPostLoad)) {
        delete menu;
        return nullptr;
    }
    return menu;
}

struct InterfaceGone {
    ~InterfaceGone()
    {
        UI::g_screenHooks = UI::ScreenHooks{};
        UI::NewUIScreenManager::Destroy();
        UI::StyleSheet::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLBuildMenu : public FrameKit::ShaderFixture {
protected:
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 12,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        m_map = {{"default", "data:UI/Font/default.tgf"}, {"title", "data:UI/Font/default.tgf"}};
        for (const char* file : {"ui/newui/NewBuildMenu.lua", "ui/newui/DemoStyles.lua", "ui/newui/UISettings.lua"}) {
            const std::string text = RepositoryData(file);
            ASSERT_FALSE(text.empty()) << file;
            Write(file, text);
        }
    }
    FontSystem::FontNameMap m_map;
};

TEST_F(GLBuildMenu, TheFrigatesFacilityWithAQueuedJob)
{
    SimKit::World world{2};
    // A yard that builds the frigates' facility: two frigate types.
    ShipStatic* yard = SquadronKit::AbleType("GB_YARD");
    const int32_t family = ProductionTestKit::buildFamily("GBWORK");
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    for (const char* name : {"Frigate", "Utility", "Fighter"})
        if (!display.DoesExist(name, false))
            display.AddFamily(name);
    const int32_t frigates = display.GetFamilyIndex("Frigate", false, true);
    yard->buildData = std::make_unique<BuildQueueStatic>();
    yard->buildData->m_buildableFamilies.push_back(family);
    yard->buildData->m_displayFamilies.push_back(frigates);
    yard->displayedName = L"Yard";
    yard->concurrentBuildLimits[0] = 1;
    Player* owner = universe->getPlayer(0);
    // A builder is of its player's race.
    yard->raceHash = static_cast<int32_t>(Race::GetRaceHash(static_cast<int>(owner->m_raceID)));
    const std::tuple<const char*, const wchar_t*, int32_t> products[] = {{"GB_LANCE", L"Lance", 1}, {"GB_PIKE", L"Pike", 2}};
    for (const auto& [name, shown, priority] : products) {
        auto* product = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 100.0f));
        product->buildCost = 400;
        product->buildTime = 40;
        ProductionTestKit::buildItem(owner, name, BuildData::BuildShip, family);
        BuildData* data = owner->m_BuildManager.GetBuildData(ProductionTestKit::thing(name));
        data->m_DisplayedName = shown;
        data->m_displayFamilyIndex = frigates;
        data->m_nDisplayPriority = priority;
    }
    Ship* builder = SimKit::spawnSquadronShip("GB_YARD", 0, vector3(0, 0, 0));
    builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
    UIBuildJob* job = nullptr;
    ASSERT_TRUE(builder->getBuildQueue()->addJobToBuildQueue(ProductionTestKit::thing("GB_PIKE"), false, false, &job, false));

    GLWindow window(800, 600);
    ASSERT_TRUE(window.ok());
    LuaConfig lua("buildmenu");
    lua.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
    UI::SetGlobalLuaState(&lua);
    {
        InterfaceGone gone;
        GLErrorCheck errors;
        UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(window.width(), window.height());
        fonts->setFontNameMap(&m_map);
        UI::g_screenHooks.factory = &MakeScreen;
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
        manager->UpdateFunction(0.0f);
        auto* menu = dynamic_cast<UI::FinalBuildMenu*>(
            manager->LoadScreen("data:ui\\newui\\NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu", true));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsComplete());
        manager->Flush();
        manager->ActivateScreen(menu, UI::ST_Add);
        manager->Flush();
        manager->UpdateFunction(0.016f);
        ASSERT_EQ(menu->GetCurrentBuildShipPtr(), builder);
        menu->SelectFacility(static_cast<uint32_t>(frigates));
        ASSERT_EQ(menu->ShownRows().size(), 2u);
        manager->UpdateFunction(0.016f);
        Frame frame;
        frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
        frame.ui = [&] { manager->DrawFunction(); };
        frame.Run();
        const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                 FrameKit::Reference("build_menu_frigates.png"), 8, 255);
        EXPECT_TRUE(differs.empty()) << differs;
    }
    UI::SetGlobalLuaState(nullptr);
}

}  // namespace
