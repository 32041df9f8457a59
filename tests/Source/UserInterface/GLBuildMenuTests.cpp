// The production menus on a real device, from the demo's screen files over a kit world: the build
// menu (a yard of the current player that builds two frigate types, the frigates' facility chosen,
// one job queued), the research menu (the frigates' facility with two upgrades of a frigate type)
// and the launch menu (a carrier holding a batch of five fighters and a lone one); each drawn by the
// screen manager over a cleared frame, read back as the screenshots read the frame and compared with
// its reference image (each channel within 8, at most 0.5 % of the pixels beyond). Any GL error
// fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/ListBox.h"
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

// Reads a file below the repository's data directory, three levels above QV_TEST_SOURCE_DIR, and
// returns its bytes. A file that cannot be opened raises no error here: the result is just empty,
// so callers must check for that.
std::string RepositoryData(const char* relative)
{
    std::string path = QV_TEST_SOURCE_DIR;
    path.append("/../../../data/").append(relative);
    // Binary mode matters because the same function fetches the .tga pictures as well as the Lua
    // text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the screen on the heap and loads it. A failed load deletes it and returns null, and a
// successful one passes the raw pointer to the caller. Menu must be constructible from the section
// name.
template <class Menu>
UI::NewUIScreen* MakeMenu(const char* file, const char* section, bool callPostLoad)
{
    auto* menu = new Menu(section);
    if (!menu->Load(file, section, callPostLoad)) {
        delete menu;
        return nullptr;
    }
    return menu;
}

// Screens as the menu factory makes them: the production menus as their classes, the others plain.
UI::NewUIScreen* MakeScreen(const char* file, const char* section, const char* type, bool callPostLoad)
{
    // A null type is replaced before the string is built, because constructing std::string from a
    // null pointer is undefined.
    const std::string kind = type != nullptr ? type : "";
    if (kind == "FinalBuildMenu")
        return MakeMenu<UI::FinalBuildMenu>(file, section, callPostLoad);
    if (kind == "NewResearchMenu")
        return MakeMenu<UI::NewResearchMenu>(file, section, callPostLoad);
    if (kind == "NewLaunchMenu")
        return MakeMenu<UI::NewLaunchMenu>(file, section, callPostLoad);
    // The original pointer goes on here, not the string, so the plain factory still sees a null
    // type as null.
    return UI::CreatePlainScreen(file, section, type, callPostLoad);
}

// Scope guard that takes the interface singletons down in its destructor, so an early return from
// a failed assertion cleans up like the normal end of the block and the next test starts without
// them.
struct InterfaceGone {
    ~InterfaceGone()
    {
        // Resets the hooks to their defaults, which drops the pointer to MakeScreen that
        // DrawAndCompare put there.
        UI::g_screenHooks = UI::ScreenHooks{};
        UI::NewUIScreenManager::Destroy();
        UI::StyleSheet::Destroy();
        FontSystem::Shutdown();
        TextureRegistry::release();
    }
};

class GLBuildMenu : public FrameKit::ShaderFixture {
protected:
    // Puts everything the menus read into the fixture's data before a test body runs: a font, the
    // screen and style scripts, and the button pictures. A fatal assertion here keeps GoogleTest
    // from running the body at all.
    void SetUp() override
    {
        FrameKit::ShaderFixture::SetUp();
        DevConfig("#def CFG_Anti_Alias 0\n#def CFG_UI_FX 0\n#def CFG_Flip 0\n#defprog CFG_Flip\n");
        TGFWrite::Font font;
        std::string error;
        // The typeface comes from a fixed system path. A face without pages counts as a failure
        // and stops the set-up with the rasteriser's message, so a machine lacking that font does
        // not get as far as comparing pictures.
        font.faces.push_back(TGFWrite::Rasterise("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Normal_480", 12,
                                                 TGFWrite::Latin1Codes(), 256, &error));
        ASSERT_FALSE(font.faces.back().pages.empty()) << error;
        const std::vector<uint8_t> bytes = TGFWrite::Write(font);
        Write("UI/Font/default.tgf", std::string(bytes.begin(), bytes.end()));
        // Both font names lead to the one file, so text styled as title uses the same face as
        // default text.
        m_map = {{"default", "data:UI/Font/default.tgf"}, {"title", "data:UI/Font/default.tgf"}};
        for (const char* file : {"ui/newui/NewBuildMenu.lua", "ui/newui/NewResearchMenu.lua", "ui/newui/NewLaunchMenu.lua",
                                 "ui/newui/DemoStyles.lua", "ui/newui/UISettings.lua"}) {
            const std::string text = RepositoryData(file);
            ASSERT_FALSE(text.empty()) << file;
            Write(file, text);
        }
        // The pictures of the menus' own command buttons.
        for (const char* sign : {"previous", "next", "launch", "pause", "hide", "show", "retire"}) {
            // The relative path serves for reading and for writing, so the pictures keep the
            // repository's layout in the test data.
            const std::string file = std::string("ui/newui/art/taskbar/") + sign + ".tga";
            const std::string bytes = RepositoryData(file.c_str());
            ASSERT_FALSE(bytes.empty()) << file;
            Write(file.c_str(), bytes);
        }
    }
    // Loads `section` of the demo's screen file as `type`, shows it, lets `prepare` set it up and
    // compares the frame drawn with the reference `reference`.
    template <class Menu>
    void DrawAndCompare(const char* file, const char* section, const char* type, const std::function<void(Menu&)>& prepare,
                        const char* reference)
    {
        // The window and the Lua state are declared outside the inner block, so both still exist
        // while the interface is torn down at its end.
        GLWindow window(800, 600);
        ASSERT_TRUE(window.ok());
        LuaConfig lua("productionmenu");
        lua.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        UI::SetGlobalLuaState(&lua);
        {
            // Declared first in the block and therefore destroyed last. The error check below ends
            // before it, so the GL calls of the teardown fall outside that check's lifetime.
            InterfaceGone gone;
            GLErrorCheck errors;
            // The scripts were written with forward slashes and are opened with backslashes, so
            // the test relies on data paths treating the two alike.
            UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua");
            FontSystem* fonts = FontSystem::instance();
            fonts->setResolution(window.width(), window.height());
            fonts->setFontNameMap(&m_map);
            // The hook has to be in place before LoadScreen, which gets its screen object through
            // it.
            UI::g_screenHooks.factory = &MakeScreen;
            UI::NewUIScreenManager::Create();
            UI::NewUIScreenManager* manager = UI::NewUIScreenManager::i();
            manager->UpdateFunction(0.0f);
            // The cast ties the type string to the template argument: if the name and Menu do not
            // match, or the load fails, the result is null and the assertion ends the run.
            auto* menu = dynamic_cast<Menu*>(manager->LoadScreen(file, section, type, true));
            ASSERT_NE(menu, nullptr) << section;
            manager->Flush();
            manager->ActivateScreen(menu, UI::ST_Add);
            manager->Flush();
            manager->UpdateFunction(0.016f);
            // The menu is already active and has had one update when prepare sees it. The second
            // update below lets the changes made by prepare take effect before the frame is drawn.
            prepare(*menu);
            // An ASSERT inside the prepare lambda returns only from the lambda, so the failure has
            // to be looked up here to keep a half-prepared menu from being drawn.
            if (::testing::Test::HasFatalFailure())
                return;
            manager->UpdateFunction(0.016f);
            Frame frame;
            // The clear colour shows wherever the menu leaves the frame uncovered, so it is part
            // of the reference image: changing it means making the references anew.
            frame.clear = vector4(0.05f, 0.05f, 0.08f, 1.0f);
            frame.ui = [&] { manager->DrawFunction(); };
            frame.Run();
            // The comparison answers with a description of the difference, and an empty one means
            // a match.
            const std::string differs = QvTest::CompareWithReference(window.ReadPixels(), window.width(), window.height(),
                                                                     FrameKit::Reference(reference), 8, 255);
            EXPECT_TRUE(differs.empty()) << differs;
        }
        UI::SetGlobalLuaState(nullptr);
    }
    // The font system is given the address of this map, so it is a member of the fixture and not a
    // local of SetUp.
    FontSystem::FontNameMap m_map;
};

TEST_F(GLBuildMenu, TheFrigatesFacilityWithAQueuedJob)
{
    // The world is a local of the test body and outlives DrawAndCompare, so the menu is gone
    // before the ships it points at.
    SimKit::World world{2};
    // A yard that builds the frigates' facility: two frigate types.
    ShipStatic* yard = SquadronKit::AbleType("GB_YARD");
    // Two kinds of family are in play. The build family links the yard to what it can build, while
    // the display family is the facility the menu shows it under. Yard and products must agree on
    // both.
    const int32_t family = ProductionTestKit::buildFamily("GBWORK");
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    // The family list belongs to a singleton and may already hold these names, so only absent ones
    // are added. The index is looked up afterwards, when Frigate is sure to exist.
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
        // Cost and time sit on the ship type, but the shown name, display family and priority sit
        // on the player's build data, which can be fetched only after buildItem has registered it.
        BuildData* data = owner->m_BuildManager.GetBuildData(ProductionTestKit::thing(name));
        data->m_DisplayedName = shown;
        data->m_displayFamilyIndex = frigates;
        data->m_nDisplayPriority = priority;
    }
    // The yard is spawned once its type has its build data and race, since the queue is used
    // straight away without a null check.
    Ship* builder = SimKit::spawnSquadronShip("GB_YARD", 0, vector3(0, 0, 0));
    builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
    UIBuildJob* job = nullptr;
    ASSERT_TRUE(builder->getBuildQueue()->addJobToBuildQueue(ProductionTestKit::thing("GB_PIKE"), false, false, &job, false));

    DrawAndCompare<UI::FinalBuildMenu>(
        "data:ui\\newui\\NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu",
        [&](UI::FinalBuildMenu& menu) {
            ASSERT_TRUE(menu.IsComplete());
            // Nothing hands the builder to the menu, so this checks that the menu found the yard
            // by itself.
            ASSERT_EQ(menu.GetCurrentBuildShipPtr(), builder);
            menu.SelectFacility(static_cast<uint32_t>(frigates));
            // Lance and Pike make two rows; the queued Pike keeps its one row and adds none.
            ASSERT_EQ(menu.ShownRows().size(), 2u);
        },
        "build_menu_frigates.png");
}

TEST_F(GLBuildMenu, TheResearchMenuOnTheFrigatesFacility)
{
    SimKit::World world{2};
    FamilyList& display = FamilyListMgr::instance()->displayFamily;
    const std::pair<const char*, int32_t> orders[] = {{"Frigate", 2}, {"Utility", 1}, {"Fighter", 3}};
    for (const auto& [name, order] : orders) {
        if (!display.DoesExist(name, false))
            display.AddFamily(name);
        // The list hands out const families, hence the cast. The order number is written for
        // families that already existed too, so it does not depend on what was there before.
        const_cast<Family*>(display.GetFamily(name))->numParam = order;
    }
    const int32_t frigates = display.GetFamilyIndex("Frigate", false, true);
    const int32_t family = ProductionTestKit::buildFamily("GRWORK");
    Player* owner = universe->getPlayer(0);
    auto* lance = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "GR_LANCE", 100.0f));
    lance->buildCost = 400;
    lance->displayedName = L"Lance";
    ProductionTestKit::buildItem(owner, "GR_LANCE", BuildData::BuildShip, family);
    BuildData* data = owner->m_BuildManager.GetBuildData(ProductionTestKit::thing("GR_LANCE"));
    data->m_DisplayedName = L"Lance";
    data->m_displayFamilyIndex = frigates;
    // The display family is set on the ship type as well as on its build data, so both give the
    // same facility.
    const_cast<EntStatic*>(data->m_static)->DisplayFamily = frigates;
    struct Item {
        const char* name;
        const wchar_t* shown;
        int32_t cost, priority;
    } items[] = {{"GrHull1", L"Hull", 500, 10}, {"GrHull2", L"Hull II", 600, 10}, {"GrEngine", L"Engine", 300, 5}};
    for (const Item& item : items) {
        auto* research = new ResearchData;
        research->m_Name = item.name;
        // The id is derived from the name by study, and StartResearch below finds the engine by
        // deriving it the same way.
        research->m_researchId = static_cast<int32_t>(ProductionTestKit::study(item.name));
        research->m_nCost = item.cost;
        research->m_nTime = 10000;
        research->m_nDisplayPriority = item.priority;
        research->m_TargetType = 2;
        research->m_Target = "GR_LANCE";
        // The target is stored by name and by id; both must come from the same ship name.
        research->m_targetId = static_cast<int32_t>(ProductionTestKit::thing("GR_LANCE"));
        research->m_ShortDisplayedName = item.shown;
        research->m_DisplayedName = item.shown;
        research->m_pPlayer = owner;
        research->SetDependencies("", "", "");
        owner->m_ResearchManager.AddResearchItem(research);
    }
    // Started before the menu is loaded, so the picture has one upgrade under way beside two that
    // are not.
    ASSERT_TRUE(owner->m_ResearchManager.StartResearch(ProductionTestKit::study("GrEngine"), 0.0f, false));
    DrawAndCompare<UI::NewResearchMenu>(
        "data:ui\\newui\\NewResearchMenu.lua", "NewResearchMenu", "NewResearchMenu",
        [&](UI::NewResearchMenu& menu) {
            ASSERT_TRUE(menu.IsComplete());
            menu.SelectFacility(static_cast<uint32_t>(frigates));
            // The rows count ships, not upgrades: all three items target the Lance, so they share
            // one row.
            ASSERT_EQ(menu.ShownRows().size(), 1u) << "the Lance's row";
        },
        "research_menu_frigates.png");
}

TEST_F(GLBuildMenu, TheLaunchMenuWithABatchAndALoneFighterDocked)
{
    SimKit::World world{2};
    ShipStatic* carrierType = SquadronKit::AbleType("GL_CARRIER");
    // The hold data is attached before the carrier is spawned, because the loop below uses the
    // carrier's hold unchecked.
    auto* holdStatic = new ShipHoldStatic();
    holdStatic->m_parkingCapacity = 10.0f;
    carrierType->setShipHoldStatic(holdStatic);
    carrierType->displayedName = L"Carrier";
    ShipStatic* fighterType = SquadronKit::AbleType("GL_FIGHTER");
    // Six fighters at half a slot add up to 3, well under the capacity of 10.
    fighterType->holdSlots = 0.5f;
    fighterType->displayedName = L"Fighter";
    Ship* carrier = SimKit::spawnSquadronShip("GL_CARRIER", 0, vector3(0, 0, 0));
    ShipBatch* batch = nullptr;
    for (int i = 0; i < 6; ++i) {
        Squadron* squadron = SimKit::spawnSquadronShip("GL_FIGHTER", 0, vector3(50.0f * static_cast<float>(i), 0, 400))->getSquadron();
        // Rounds 0 to 4 go into the batch and round 5 stays alone. Round 0 creates the batch
        // around its own lead ship and passes false to assignBatch; rounds 1 to 4 find the batch
        // there and pass true.
        if (i < 5) {
            const bool first = batch == nullptr;
            if (first) {
                batch = ShipBatch::createBatch(6, squadron->getLeadShip());
                batch->m_token = 7;
            }
            squadron->assignBatch(batch, !first);
        }
        // Each squadron is docked first and then entered in the hold, the lone one in the same way
        // as the batch.
        squadron->instantDockWith(carrier->getEntID(), true, false, false, true);
        carrier->getShipHold()->addToHold(squadron);
    }
    DrawAndCompare<UI::NewLaunchMenu>(
        "data:ui\\newui\\NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu",
        [&](UI::NewLaunchMenu& menu) {
            menu.SetLaunchShip(carrier->getEntID());
            ASSERT_EQ(menu.GetLaunchShip(), carrier);
            // Filled by a direct call so that the rows are there to be counted at once, without
            // waiting for the next update.
            menu.FillDockedShipList();
            size_t shown = 0;
            // Hidden rows stay in the list box, so its item count would not do; only visible ones
            // are added up.
            for (UI::ListBoxItem* row : menu.m_dockedShipList->Items())
                shown += row->GetVisible() ? 1u : 0u;
            // Six docked squadrons give two rows, five of them folded into the batch's. A wrong
            // count is not fatal, so the picture is still drawn and compared.
            EXPECT_EQ(shown, 2u) << "the batch's row and the lone fighter's";
        },
        "launch_menu_docked.png");
}

}  // namespace
