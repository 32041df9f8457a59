// The demo's in-game screens over a kit world, from the demo's screen files, styles, family list
// and fonts: a counter carrying colour markup hands the glyphs no tag, takes the tag's colour and
// lies inside its label at the size of the game's pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCapInfoPopup.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/Engine/ProductionTestKit.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Support/Sim/SimKit.h"

namespace in_game_layout {

using ProductionTestKit::study;
using ProductionTestKit::thing;

// The colours of a compiled text's glyphs, one a glyph, in the order they were laid out.
std::vector<Color_4b> GlyphColours(const UI::NewText& text)
{
    std::vector<Color_4b> colours;
    FontSystem::Label* label = FontSystem::instance()->label(text.Label());
    if (label == nullptr)
        return colours;
    const auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    for (const auto& [face, pages] : label->text.faces())
        for (const auto& [page, vao] : pages)
            for (size_t v = 0; v < vao->vertices.size(); v += 4 * TextVAO::kFloats)
                colours.push_back(Color_4b{byte(vao->vertices[v + 4]), byte(vao->vertices[v + 5]), byte(vao->vertices[v + 6]),
                                           byte(vao->vertices[v + 7])});
    return colours;
}

// The number of glyphs the font draws for a text without markup (a space draws none).
size_t PlainGlyphs(const std::wstring& text)
{
    size_t glyphs = 0;
    for (wchar_t c : text)
        glyphs += c != L' ' ? 1u : 0u;
    return glyphs;
}

// The demo's names, as its ships and upgrades show them.
constexpr const wchar_t* kBuilderName = L"Warden";
constexpr const wchar_t* kFrigateName = L"Kestrel";

class InGameScreensDrawn : public FrontEndKit::Fixture {
public:
    using FrontEndKit::Fixture::m;

protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua", "UIStringTable.lua", "ResourceMenu.lua",
                                                  "UnitsMenu.lua", "NewBuildMenu.lua", "NewResearchMenu.lua", "NewLaunchMenu.lua",
                                                  "RightClickMenu.lua", "CommandUIDefines.lua", "NewTaskbar.lua"}));
        // The demo's families: the facilities' and the unit counter's names.
        const std::string families = FrontEndKit::DemoData("scripts/FamilyList.lua");
        ASSERT_FALSE(families.empty());
        Write("scripts/FamilyList.lua", families);
        FamilyListMgr::release();
        StartScreens();
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
        ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
        m_world = std::make_unique<SimKit::World>(2);
        ASSERT_NO_FATAL_FAILURE(BuildTheFleet());
    }
    void TearDown() override
    {
        m_world.reset();
        FamilyListMgr::release();
        MainUI::release();
        FrontEndKit::Fixture::TearDown();
    }

    // A carrier that builds frigates (one of them queued), a research under way and one to start,
    // a batch of fighters in its hold; the unit caps of the demo's first race.
    void BuildTheFleet()
    {
        FamilyListMgr* lists = FamilyListMgr::instance();
        m_frigates = lists->displayFamily.GetFamilyIndex("Frigate", false, true);
        ASSERT_GE(m_frigates, 0) << "the demo's display families";
        const int32_t family = ProductionTestKit::buildFamily("Frigate");
        Player* owner = universe->getPlayer(0);
        ShipStatic* yard = SquadronKit::AbleType("IG_WARDEN");
        yard->buildData = std::make_unique<BuildQueueStatic>();
        yard->buildData->m_buildableFamilies.push_back(family);
        yard->buildData->m_displayFamilies.push_back(m_frigates);
        yard->displayedName = kBuilderName;
        yard->concurrentBuildLimits[0] = 1;
        yard->raceHash = static_cast<int32_t>(Race::GetRaceHash(static_cast<int>(owner->m_raceID)));
        auto* hold = new ShipHoldStatic();
        hold->m_parkingCapacity = 10.0f;
        yard->setShipHoldStatic(hold);
        auto* frigate = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "IG_KESTREL", 100.0f));
        frigate->buildCost = 300;
        frigate->buildTime = 40;
        frigate->displayedName = kFrigateName;
        ProductionTestKit::buildItem(owner, "IG_KESTREL", BuildData::BuildShip, family);
        BuildData* data = owner->m_BuildManager.GetBuildData(thing("IG_KESTREL"));
        data->m_DisplayedName = kFrigateName;
        data->m_displayFamilyIndex = m_frigates;
        const_cast<EntStatic*>(data->m_static)->DisplayFamily = m_frigates;
        struct Upgrade {
            const char* name;
            const wchar_t* shown;
            int32_t cost;
        } upgrades[] = {{"IgHull", L"Hull", 400}, {"IgEngines", L"Engines", 250}, {"IgArmour", L"Armour", 900}};
        for (const Upgrade& upgrade : upgrades) {
            auto* research = new ResearchData;
            research->m_Name = upgrade.name;
            research->m_researchId = static_cast<int32_t>(study(upgrade.name));
            research->m_nCost = upgrade.cost;
            research->m_nTime = 10000;
            research->m_nDisplayPriority = 10;
            research->m_TargetType = 2;
            research->m_Target = "IG_KESTREL";
            research->m_targetId = static_cast<int32_t>(thing("IG_KESTREL"));
            research->m_ShortDisplayedName = upgrade.shown;
            research->m_DisplayedName = upgrade.shown;
            research->m_pPlayer = owner;
            research->SetDependencies("", "", "");
            owner->m_ResearchManager.AddResearchItem(research);
        }
        ASSERT_TRUE(owner->m_ResearchManager.StartResearch(study("IgArmour"), 0.0f, false));

        m_builder = SimKit::spawnSquadronShip("IG_WARDEN", 0, vector3(0, 0, 0));
        m_builder->getBuildQueue()->UpdateWhatJobsCanBeDone();
        UIBuildJob* job = nullptr;
        ASSERT_TRUE(m_builder->getBuildQueue()->addJobToBuildQueue(thing("IG_KESTREL"), false, false, &job, false));

        ShipStatic* fighter = SquadronKit::AbleType("IG_DART");
        fighter->holdSlots = 1.0f;
        fighter->displayedName = L"Dart";
        ShipBatch* batch = nullptr;
        for (int i = 0; i < 3; ++i) {
            Squadron* squadron = SimKit::spawnSquadronShip("IG_DART", 0, vector3(50.0f * static_cast<float>(i), 0, 400))->getSquadron();
            const bool first = batch == nullptr;
            if (first) {
                batch = ShipBatch::createBatch(3, squadron->getLeadShip());
                batch->m_token = 5;
            }
            squadron->assignBatch(batch, !first);
            squadron->instantDockWith(m_builder->getEntID(), true, false, false, true);
            m_builder->getShipHold()->addToHold(squadron);
        }

        UnitCaps& caps = universe->getUnitCaps();
        caps.LoadUnitCap("Normal.lua");
        // The demo's second race's limits, given to both players.
        caps.SetPlayerSupplies(2, {{6.0f, 7.0f, 1.0f}, {6.0f, 7.0f, 1.0f}});
    }

public:
    UI::NewUIScreen* Screen(const char* file, const char* name, const char* kind)
    {
        UI::NewUIScreen* screen = m->FindScreen(name, false);
        if (screen == nullptr) {
            screen = m->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, kind, true);
            m->Flush();
        }
        return screen;
    }

    Ship* m_builder = nullptr;
    int32_t m_frigates = -1;

protected:
    std::unique_ptr<SimKit::World> m_world;
};

// A counter as drawn at the size of the game's pictures: what reaches the glyphs is the text
// without its tags (as many glyphs as the bare text has letters), each glyph in the colour its tag
// gives or the label's own, and the text lies inside its label.
struct CountShown {
    const char* what;
    std::function<UI::NewTextLabel*(InGameScreensDrawn&)> show;
    // The bare text, and how many of its first glyphs take the tag's colour (the rest the label's).
    std::wstring bare;
    size_t tagged;
    Color_4b tagColour;
};

UI::NewTextLabel* BuildMenuCounter(InGameScreensDrawn& test, float supply)
{
    universe->getUnitCaps().SetPlayerSupplies(2, {{supply, 7.0f, 1.0f}, {supply, 7.0f, 1.0f}});
    auto* menu = dynamic_cast<UI::FinalBuildMenu*>(test.Screen("NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu"));
    if (menu == nullptr)
        return nullptr;
    menu->Update(16);
    menu->SelectFacility(static_cast<uint32_t>(test.m_frigates));
    return dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("lblFacilityUnitCaps"));
}

UI::NewTextLabel* UnitCounterRow(InGameScreensDrawn& test, uint32_t count, uint32_t cap)
{
    auto* popup = dynamic_cast<UI::UnitCapInfoPopup*>(test.Screen("UnitsMenu.lua", "UnitsMenu", "UnitCapInfoPopup"));
    if (popup == nullptr || popup->m_items == nullptr)
        return nullptr;
    popup->DisplayUnitCapInfo(99);
    popup->AddUnitCap(L"Frigates", count, cap, 0);
    const auto& rows = popup->m_items->GetChildren();
    return rows.empty() ? nullptr : dynamic_cast<UI::NewTextLabel*>(rows.back()->FindNamedElement("lblUnitCap"));
}

TEST_F(InGameScreensDrawn, CountersDrawTheirColourTagsAsColoursAndFitTheirLabels)
{
    const CountShown counts[] = {
        {"the build menu's count below the cap", [](InGameScreensDrawn& t) { return BuildMenuCounter(t, 6.0f); }, L"0/6", 1,
         Color_4b{236, 236, 226, 255}},
        {"the build menu's count at the cap", [](InGameScreensDrawn& t) { return BuildMenuCounter(t, 0.0f); }, L"0/0", 1,
         Color_4b{255, 80, 80, 255}},
        {"the unit counter below the cap", [](InGameScreensDrawn& t) { return UnitCounterRow(t, 2, 6); }, L"2/6", 3,
         Color_4b{200, 220, 240, 255}},
        {"the unit counter above the cap", [](InGameScreensDrawn& t) { return UnitCounterRow(t, 12, 10); }, L"12/10", 5,
         Color_4b{230, 80, 60, 255}},
    };
    ResizeWindow(1024, 768);
    for (const CountShown& c : counts) {
        SCOPED_TRACE(c.what);
        UI::NewTextLabel* label = c.show(*this);
        ASSERT_NE(label, nullptr);
        m->Flush();
        ASSERT_TRUE(FrontEndKit::DrawScreen(label->GetScreen()));
        const std::wstring& text = label->Text().GetText();
        EXPECT_NE(text.find(L"<c="), std::wstring::npos) << "the format puts the colour into a tag";
        EXPECT_TRUE(label->Text().fancy) << "the label reads its tags";
        wchar_t bare[128] = {};
        FontSystem::makeNotFancy(bare, 128, text.c_str());
        EXPECT_EQ(std::wstring(bare), c.bare);
        const std::vector<Color_4b> colours = GlyphColours(label->Text());
        ASSERT_EQ(colours.size(), PlainGlyphs(c.bare)) << "no tag's letters among the glyphs";
        for (size_t g = 0; g < colours.size(); ++g)
            EXPECT_EQ(colours[g], g < c.tagged ? c.tagColour : label->Text().color) << "glyph " << g;
        EXPECT_EQ(FrontEndKit::TextCut(label), "");
    }
}

}  // namespace in_game_layout
