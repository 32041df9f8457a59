// Where the parts of the demo's in-game screens lie: the resource display, the unit counter, the
// build, research and launch menus over a kit world, and the order menu with its first cascade
// open, from the demo's screen files, styles, family list and fonts, drawn at each window size the
// program runs at. Every shown part lies inside the content area of each frame it is in, every text
// inside its element; a text carrying colour markup hands the glyphs no tag and takes the tag's
// colour; the menus that open beside the resource display and the unit counter leave both in view
// and stay above the taskbar, and no screens shown together lie over each other. An upgrade
// button's name and price are drawn apart, and a production menu's queues lie after a window
// resize as in a menu opened at the new size.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Cursor.h"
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
#include "src/Shared/Cross/Localizer/Localizer.h"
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
        m_pointer = Cursor::getFramePos();
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua", "UIStringTable.lua", "ResourceMenu.lua",
                                                  "UnitsMenu.lua", "NewBuildMenu.lua", "NewResearchMenu.lua", "NewLaunchMenu.lua",
                                                  "RightClickMenu.lua", "CommandUIDefines.lua", "NewTaskbar.lua"}));
        // The demo's families: the facilities' and the unit counter's names.
        const std::string families = FrontEndKit::DemoData("scripts/FamilyList.lua");
        ASSERT_FALSE(families.empty());
        Write("scripts/FamilyList.lua", families);
        FamilyListMgr::release();
        // The order menu's and the ship commands' texts as the game shows them: an id left standing
        // in a row is far shorter than its text.
        const std::string orders = FrontEndKit::DemoData("Locale/English/orders.dat");
        ASSERT_FALSE(orders.empty());
        Write("Locale/orders.dat", orders);
        Localizer::Initialize();
        m_localizer = true;
        ASSERT_TRUE(Localizer::TxtLoad("data:Locale\\orders.dat"));
        StartScreens();
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
        ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
        m_world = std::make_unique<SimKit::World>(2);
        ASSERT_NO_FATAL_FAILURE(BuildTheFleet());
    }
    void TearDown() override
    {
        Cursor::setFramePos(m_pointer);
        m_world.reset();
        FamilyListMgr::release();
        MainUI::release();
        if (m_localizer)
            Localizer::Shutdown();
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
    vector2 m_pointer;
    bool m_localizer = false;
};

// A screen as the player sees it in a game: its file, name and class, what shows the state looked
// at, and whether that is done again at each window size (a menu opened there) or once, before the
// window changes size under it (a display that stays up).
struct ShownInGame {
    const char* what;
    const char* file;
    const char* screen;
    const char* kind;
    std::function<void(InGameScreensDrawn&, UI::NewUIScreen*)> show;
    bool again = true;
};

void ShowUnitCounter(InGameScreensDrawn&, UI::NewUIScreen* screen)
{
    auto* popup = dynamic_cast<UI::UnitCapInfoPopup*>(screen);
    ASSERT_NE(popup, nullptr);
    // A row per family of the demo's unit-cap list by its shown name, below, at and above its cap.
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    ASSERT_GT(families.size(), 0);
    popup->DisplayUnitCapInfo(99);
    const uint32_t counts[][2] = {{2, 6}, {7, 7}, {12, 10}};
    for (int32_t f = 0; f < families.size(); ++f) {
        const Family* family = families.GetFamily(f);
        EXPECT_FALSE(family->displayString.empty()) << family->name << " is named for the counter";
        const uint32_t* count = counts[static_cast<size_t>(f) % 3];
        popup->AddUnitCap(family->displayString.c_str(), count[0], count[1], static_cast<uint32_t>(family->indent));
    }
}

// The in-game screens the layout is looked at in, by their place in InGameScreens.
enum ShownScreen : size_t { kResources, kUnits, kBuildFrigates, kBuildAll, kResearch, kLaunch, kOrders, kTaskbar };

const std::vector<ShownInGame>& InGameScreens()
{
    static const std::vector<ShownInGame> screens = {
        {"the resource display", "ResourceMenu.lua", "ResourceMenu", "ResourceMenu",
         [](InGameScreensDrawn&, UI::NewUIScreen* screen) {
             auto* label = dynamic_cast<UI::NewTextLabel*>(screen->FindNamedElement("lblResourceUnits"));
             ASSERT_NE(label, nullptr);
             label->SetText(L"123456", true);
         },
         false},
        {"the unit counter", "UnitsMenu.lua", "UnitsMenu", "UnitCapInfoPopup", &ShowUnitCounter, false},
        {"the build menu on the frigates", "NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu",
         [](InGameScreensDrawn& test, UI::NewUIScreen* screen) {
             auto* menu = dynamic_cast<UI::FinalBuildMenu*>(screen);
             ASSERT_NE(menu, nullptr);
             menu->Update(16);
             ASSERT_EQ(menu->GetCurrentBuildShipPtr(), test.m_builder);
             menu->SelectFacility(static_cast<uint32_t>(test.m_frigates));
             ASSERT_EQ(menu->ShownRows().size(), 1u);
             // The queue opened: the queues take their place at the menu's foot.
             ASSERT_NE(menu->ShipQueue(), nullptr);
             menu->ShipQueue()->Expand(true);
         }},
        {"the build menu showing all", "NewBuildMenu.lua", "NewBuildMenu", "FinalBuildMenu",
         [](InGameScreensDrawn&, UI::NewUIScreen* screen) {
             auto* menu = dynamic_cast<UI::FinalBuildMenu*>(screen);
             ASSERT_NE(menu, nullptr);
             menu->SelectShowAll();
             ASSERT_FALSE(menu->ShownRows().empty());
             ASSERT_NE(menu->ShipQueue(), nullptr);
             menu->ShipQueue()->Expand(true);
         }},
        {"the research menu on the frigates", "NewResearchMenu.lua", "NewResearchMenu", "NewResearchMenu",
         [](InGameScreensDrawn& test, UI::NewUIScreen* screen) {
             auto* menu = dynamic_cast<UI::NewResearchMenu*>(screen);
             ASSERT_NE(menu, nullptr);
             menu->Update(16);
             menu->SelectFacility(static_cast<uint32_t>(test.m_frigates));
             ASSERT_EQ(menu->ShownRows().size(), 1u) << "the frigate's row";
             ASSERT_NE(menu->Queue(), nullptr);
             menu->Queue()->Expand(true);
         }},
        {"the launch menu", "NewLaunchMenu.lua", "NewLaunchMenu", "NewLaunchMenu",
         [](InGameScreensDrawn& test, UI::NewUIScreen* screen) {
             auto* menu = dynamic_cast<UI::NewLaunchMenu*>(screen);
             ASSERT_NE(menu, nullptr);
             menu->SetLaunchShip(test.m_builder->getEntID());
             ASSERT_EQ(menu->GetLaunchShip(), test.m_builder);
             menu->FillDockedShipList();
         }},
        {"the order menu with its orders open", "RightClickMenu.lua", "RightClickMenu", "RightClickMenu",
         [](InGameScreensDrawn& test, UI::NewUIScreen* screen) {
             auto* menu = dynamic_cast<UI::RightClickMenu*>(screen);
             ASSERT_NE(menu, nullptr);
             MainUI::release();
             MainUI::i();
             // Opened where the game's pictures open it: half way across, a fifth of the way down.
             Cursor::setFramePos(vector2(0.5f, 0.8f));
             test.m->DeactivateScreen(menu);
             test.m->Flush();
             test.m->ActivateScreen(menu, UI::ST_Add);
             test.m->Flush();
             // The pointer enters a row that has been drawn: the cascade opens beside the row
             // where the menu stands, not where its rows were before it was placed.
             ASSERT_TRUE(FrontEndKit::DrawScreen(menu));
             ASSERT_NE(menu->m_menu, nullptr);
             ASSERT_FALSE(menu->m_menu->GetChildren().empty());
             UI::RightClickMenu::OnOpenSubMenu(menu->m_menu->GetChildren().front(), 0, 0, 0);
         }},
        {"the taskbar", "NewTaskbar.lua", "NewTaskbar", "NewTaskbar", [](InGameScreensDrawn&, UI::NewUIScreen*) {}, false},
    };
    return screens;
}

TEST_F(InGameScreensDrawn, EveryShownPartOfTheInGameScreensIsDrawnWhole)
{
    for (const ShownInGame& entry : InGameScreens()) {
        SCOPED_TRACE(entry.what);
        UI::NewUIScreen* screen = Screen(entry.file, entry.screen, entry.kind);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->Root(), nullptr);
        if (!entry.again) {
            entry.show(*this, screen);
            m->Flush();
        }
        AtEachWindowSize([&] {
            if (entry.again)
                entry.show(*this, screen);
            m->Flush();
            FrontEndKit::ExpectDrawnWhole(screen, 1);
        });
        if (HasFatalFailure())
            return;
    }
}


// The parts of a screen that stand on the screen on their own, as last laid out: its root's shown
// children with an area (a menu's frame, a display's box, the order menu's list and the cascade it
// opened).
std::vector<UI::InterfaceElement*> Panels(UI::NewUIScreen* screen)
{
    std::vector<UI::InterfaceElement*> panels;
    for (UI::InterfaceElement* part : screen->Root()->GetChildren()) {
        const Rect_i rect = FrontEndKit::ScreenRect(part);
        if (part->GetVisible() && rect.width > 0 && rect.height > 0)
            panels.push_back(part);
    }
    return panels;
}

// Screens the player has in front of him at once.
struct ShownTogether {
    const char* what;
    std::vector<ShownScreen> screens;
};

// No panel of the screens shown together lies over another, at any window size: a menu that opens
// beside the resource display and the unit counter leaves both whole in view and stays above the
// taskbar, and the order menu's cascade opens beside its list, not over it.
TEST_F(InGameScreensDrawn, TheInGameScreensShownTogetherLieClearOfEachOther)
{
    const std::vector<ShownInGame>& screens = InGameScreens();
    ASSERT_EQ(screens.size(), kTaskbar + 1u);
    const ShownTogether groups[] = {
        {"the build menu on the frigates", {kTaskbar, kResources, kUnits, kBuildFrigates}},
        {"the build menu showing all", {kTaskbar, kResources, kUnits, kBuildAll}},
        {"the research menu", {kTaskbar, kResources, kUnits, kResearch}},
        {"the launch menu", {kTaskbar, kResources, kUnits, kLaunch}},
        {"the order menu with its orders open", {kOrders}},
    };
    for (const ShownInGame& entry : screens)
        if (!entry.again) {
            SCOPED_TRACE(entry.what);
            UI::NewUIScreen* screen = Screen(entry.file, entry.screen, entry.kind);
            ASSERT_NE(screen, nullptr);
            entry.show(*this, screen);
            m->Flush();
        }
    AtEachWindowSize([&] {
        for (const ShownTogether& group : groups) {
            SCOPED_TRACE(group.what);
            std::vector<std::pair<const ShownInGame*, UI::InterfaceElement*>> panels;
            for (ShownScreen shown : group.screens) {
                const ShownInGame& entry = screens[shown];
                UI::NewUIScreen* screen = Screen(entry.file, entry.screen, entry.kind);
                ASSERT_NE(screen, nullptr);
                if (entry.again)
                    entry.show(*this, screen);
                if (HasFatalFailure())
                    return;
                m->Flush();
                ASSERT_TRUE(FrontEndKit::DrawScreen(screen));
                const std::vector<UI::InterfaceElement*> own = Panels(screen);
                EXPECT_FALSE(own.empty()) << entry.what << " shows a panel";
                for (UI::InterfaceElement* panel : own)
                    panels.emplace_back(&entry, panel);
            }
            for (size_t a = 0; a < panels.size(); ++a)
                for (size_t b = a + 1; b < panels.size(); ++b) {
                    const Rect_i first = FrontEndKit::ScreenRect(panels[a].second);
                    const Rect_i second = FrontEndKit::ScreenRect(panels[b].second);
                    EXPECT_FALSE(FrontEndKit::Overlap(first, second))
                        << panels[a].first->what << "'s " << panels[a].second->GetName() << " " << FrontEndKit::Describe(first)
                        << " lies over " << panels[b].first->what << "'s " << panels[b].second->GetName() << " "
                        << FrontEndKit::Describe(second);
                }
        }
    });
}


// An upgrade's button as drawn at each window size: its name and its price each drawn inside the
// button, a line apart.
TEST_F(InGameScreensDrawn, TheResearchMenusUpgradeButtonsDrawTheirNamesApartFromTheirPrices)
{
    const ShownInGame& entry = InGameScreens()[kResearch];
    auto* menu = dynamic_cast<UI::NewResearchMenu*>(Screen(entry.file, entry.screen, entry.kind));
    ASSERT_NE(menu, nullptr);
    AtEachWindowSize([&] {
        entry.show(*this, menu);
        if (HasFatalFailure())
            return;
        m->Flush();
        ASSERT_TRUE(FrontEndKit::DrawScreen(menu));
        const std::vector<UI::ListBoxItem*> rows = menu->ShownRows();
        ASSERT_EQ(rows.size(), 1u);
        UI::InterfaceElement* upgrades = rows.front()->FindNamedElement("upgradesFrame");
        ASSERT_NE(upgrades, nullptr);
        size_t buttons = 0;
        for (UI::InterfaceElement* button : upgrades->GetChildren()) {
            if (!button->GetVisible())
                continue;
            ++buttons;
            UI::NewText* name = FrontEndKit::ShownText(button->FindNamedElement("lblUpgrade"));
            UI::NewText* price = FrontEndKit::ShownText(button->FindNamedElement("lblCost"));
            ASSERT_NE(name, nullptr) << button->GetName() << " shows its name";
            ASSERT_NE(price, nullptr) << button->GetName() << " shows its price";
            const Rect_i box = FrontEndKit::ScreenRect(button);
            const Rect_i nameDrawn = FrontEndKit::DrawnText(*name);
            const Rect_i priceDrawn = FrontEndKit::DrawnText(*price);
            const std::wstring& shown = name->GetWrappedText();
            SCOPED_TRACE(std::string(shown.begin(), shown.end()) + " in " + FrontEndKit::Describe(box));
            // At least a pixel's line between them: letters that touch read as one smudge.
            const Rect_i nameAndMargin{nameDrawn.x - 1, nameDrawn.y - 1, nameDrawn.width + 2, nameDrawn.height + 2};
            EXPECT_FALSE(FrontEndKit::Overlap(nameAndMargin, priceDrawn))
                << "the name " << FrontEndKit::Describe(nameDrawn) << " and the price " << FrontEndKit::Describe(priceDrawn);
            for (const Rect_i& drawn : {nameDrawn, priceDrawn}) {
                EXPECT_GT(drawn.width, 0);
                EXPECT_GE(drawn.x, box.x) << FrontEndKit::Describe(drawn);
                EXPECT_GE(drawn.y, box.y) << FrontEndKit::Describe(drawn);
                EXPECT_LE(drawn.x + drawn.width, box.x + box.width) << FrontEndKit::Describe(drawn);
                EXPECT_LE(drawn.y + drawn.height, box.y + box.height) << FrontEndKit::Describe(drawn);
            }
        }
        EXPECT_GT(buttons, 0u) << "the frigate's row shows an upgrade to start";
    });
}


// Where a production menu's queues and list lie in its frame, in pixels.
struct QueuesPlaced {
    Rect_i queues, list;
};

QueuesPlaced PlacedIn(UI::NewUIScreen* menu, const char* frame, const char* list)
{
    UI::InterfaceElement* root = menu->FindNamedElement(frame);
    UI::InterfaceElement* queues = menu->FindNamedElement("frameQueues");
    UI::InterfaceElement* shown = menu->FindNamedElement(list);
    if (root == nullptr || queues == nullptr || shown == nullptr)
        return {};
    const Rect_i at = FrontEndKit::ScreenRect(root);
    Rect_i q = FrontEndKit::ScreenRect(queues), l = FrontEndKit::ScreenRect(shown);
    q.x -= at.x, q.y -= at.y, l.x -= at.x, l.y -= at.y;
    return {q, l};
}

// A menu whose queue opened in one window and which is then shown in another lays its queues and
// list out as one opened in that window: the window's change takes no pixel off them.
TEST_F(InGameScreensDrawn, AProductionMenusQueuesLieAfterAWindowResizeAsWhenOpenedThere)
{
    struct Menu {
        ShownScreen screen;
        const char* frame;
        const char* list;
    };
    const Menu menus[] = {{kBuildFrigates, "frmBuild", "listBuild"}, {kResearch, "frmResearch", "m_listResearch"}};
    // From each window size the screens are drawn at to each other one.
    std::vector<std::array<FrontEndKit::WindowSize, 2>> moves;
    for (const FrontEndKit::WindowSize from : FrontEndKit::kWindowSizes)
        for (const FrontEndKit::WindowSize to : FrontEndKit::kWindowSizes)
            if (from.w != to.w || from.h != to.h)
                moves.push_back({from, to});
    for (const Menu& shownMenu : menus) {
        const ShownInGame& entry = InGameScreens()[shownMenu.screen];
        SCOPED_TRACE(entry.what);
        UI::NewUIScreen* menu = Screen(entry.file, entry.screen, entry.kind);
        ASSERT_NE(menu, nullptr);
        for (const auto& move : moves) {
            SCOPED_TRACE(std::to_string(move[0].w) + " x " + std::to_string(move[0].h) + " to " + std::to_string(move[1].w) +
                         " x " + std::to_string(move[1].h));
            ResizeWindow(move[1].w, move[1].h);
            entry.show(*this, menu);
            ASSERT_FALSE(HasFatalFailure());
            m->Flush();
            ASSERT_TRUE(FrontEndKit::DrawScreen(menu));
            const QueuesPlaced there = PlacedIn(menu, shownMenu.frame, shownMenu.list);
            ASSERT_GT(there.queues.height, 0);

            ResizeWindow(move[0].w, move[0].h);
            entry.show(*this, menu);
            ASSERT_FALSE(HasFatalFailure());
            m->Flush();
            ASSERT_TRUE(FrontEndKit::DrawScreen(menu));
            ResizeWindow(move[1].w, move[1].h);
            m->Flush();
            ASSERT_TRUE(FrontEndKit::DrawScreen(menu));
            const QueuesPlaced moved = PlacedIn(menu, shownMenu.frame, shownMenu.list);
            EXPECT_EQ(FrontEndKit::Describe(moved.queues), FrontEndKit::Describe(there.queues)) << "the queues";
            EXPECT_EQ(FrontEndKit::Describe(moved.list), FrontEndKit::Describe(there.list)) << "the list";
        }
    }
}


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
