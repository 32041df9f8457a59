// The legacy build menu loaded from the shipped screen file over a world of two players with a yard
// that builds a family of three ships and scripted build items, caps and queues: which ships may
// build, the family view's items with their order, states and fillers, the show-all view, the
// unit-cap label, the build clicks decoded from the orders sent, and the two queues with their rows,
// counts and buttons; the queue rows' fatal reports for a template without its parts.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/Support/GL/RglKit.h"

namespace legacy_build_menu {
namespace {

using UI::FinalBuildMenu;

// A build order as the session hook saw it.
struct SentBuild {
    uint32_t player;
    uint32_t builder;
    uint32_t item;
    bool operator==(const SentBuild& o) const { return player == o.player && builder == o.builder && item == o.item; }
};
void PrintTo(const SentBuild& s, std::ostream* out) { *out << "{" << s.player << "," << s.builder << "," << s.item << "}"; }
std::vector<SentBuild> s_builds;
std::vector<uint32_t> s_retired;
std::vector<OrderType> s_kinds;
// The queue kinds of the pause orders sent, and the jobs moved to the top.
std::vector<uint32_t> s_pausedKinds;
std::vector<uint32_t> s_movedJobs;

void RecordSend(std::unique_ptr<Order> order, bool)
{
    s_kinds.push_back(order->getType());
    if (const auto* build = dynamic_cast<const BuildOrder*>(order.get())) {
        s_builds.push_back({build->getPlayer(), build->object.getID(), build->item});
        s_retired.push_back(build->retireTarget.getID());
    }
    if (const auto* pause = dynamic_cast<const PauseQueueOrder*>(order.get()))
        s_pausedKinds.push_back(pause->buildType);
    if (const auto* moved = dynamic_cast<const MoveToTopOfBuildQueue*>(order.get()))
        s_movedJobs.push_back(moved->jobIndex);
}

template <class Make>
void FromTable(const std::string& table, Make make)
{
    LuaConfig config("");
    ASSERT_TRUE(config.RunString(("item = " + table).c_str(), false)) << table;
    config.PushTable("item");
    make(config);
    config.PopTable();
}

std::wstring Text(UI::InterfaceElement* element)
{
    auto* label = dynamic_cast<UI::NewTextLabel*>(element);
    return label != nullptr ? label->Text().GetText() : L"?";
}

bool Shown(UI::InterfaceElement* within, const char* name)
{
    UI::InterfaceElement* child = within != nullptr ? within->FindNamedElement(name) : nullptr;
    return child != nullptr && child->GetVisible();
}

// A yard builds the "Line" family: a skiff and a cutter (display family "Fighter") and a lancer
// (display family "Frigate"), each of its own unit-caps ship type within the frigate family.
class LegacyBuildMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        FamilyListMgr* families = FamilyListMgr::instance();
        const auto family = [](FamilyList& list, const char* name, int32_t number) {
            if (!list.DoesExist(name))
                list.AddFamily(name).numParam = number;
            return list.GetFamilyIndex(name);
        };
        m_line = family(families->buildFamily, "BMLINE", 0);
        m_other = family(families->buildFamily, "BMOTHER", 0);
        m_fighter = family(families->displayFamily, "Fighter", 1);
        m_frigate = family(families->displayFamily, "Frigate", 3);
        m_capsFrigate = family(families->unitcapsFamily, "Frigate", 300);
        m_definitions.ship("Yard", "s.maxhealth = 5000\n");
        for (const char* name : {"Skiff", "Cutter", "Lancer", "Barge"})
            m_definitions.ship(name, "s.maxhealth = 100\n");
        m_yard = Type("Yard");
        m_yard->abilities[AB_Builder] = true;
        m_yard->buildData = std::make_unique<BuildQueueStatic>();
        m_yard->buildData->m_buildableFamilies = {m_line};
        m_yard->buildData->m_displayFamilies = {m_fighter, m_frigate};
        int32_t shipType = 0;
        for (const char* name : {"Skiff", "Cutter", "Lancer", "Barge"}) {
            ShipStatic* type = Type(name);
            type->BuildFamily = std::string(name) == "Barge" ? m_other : m_line;
            type->DisplayFamily = std::string(name) == "Lancer" ? m_frigate : m_fighter;
            type->UnitCapsFamily = m_capsFrigate;
            type->UnitCapsShipType = shipType++;
            type->buildCost = 100 * shipType;
            type->buildTime = 40;
        }
        SetCaps(10, 10);
        // The items: priorities put the cutter before the skiff; the barge's family is not the
        // yard's.
        Item("Skiff", 20);
        Item("Cutter", 10);
        Item("Lancer", 5);
        Item("Barge", 1);
        m_ownYard = MakeShip("Yard", 0);
        m_ownYard->getBuildQueue()->UpdateWhatJobsCanBeDone();
        s_builds.clear();
        s_retired.clear();
        s_kinds.clear();
        s_pausedKinds.clear();
        s_movedJobs.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
    }
    void TearDown() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        if (m_menu != nullptr)
            UI::NewUIScreenManager::i()->DeactivateScreen(m_menu);
        UI::NewUIScreenManager::Destroy();
        m_menu = nullptr;
        regShutdown();
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }
    static uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }
    Player* Owner(int index = 0) { return m_world.u().getPlayer(index); }

    void SetCaps(uint32_t family, uint32_t perType)
    {
        UnitCaps& caps = m_world.u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
        for (int race = 0; race < 3; ++race) {
            caps.m_familyUnitCaps[race][m_capsFrigate] = family;
            for (int type = 0; type < 4; ++type)
                caps.m_shipTypeUnitCaps[race][type] = perType;
        }
    }
    BuildData* Item(const char* thing, int priority, int owner = 0)
    {
        BuildData* made = nullptr;
        FromTable(std::string("{ Type = 0, ThingToBuild = \"") + thing + "\", DisplayedName = \"" + thing + "\", DisplayPriority = " +
                      std::to_string(priority) + " }",
                  [&](LuaConfig& config) { made = BuildData::CreateBuildData(config, Owner(owner)); });
        return made;
    }
    Ship* MakeShip(const char* type, int owner)
    {
        auto* made = new Ship(type, Owner(owner));
        m_ships.push_back(made);
        Selection ships;
        ships.push_back(made);
        m_squadrons.push_back(new Squadron(ships, type));
        Owner(owner)->addSquadronShip(made);
        return made;
    }
    void Load()
    {
        m_menu = new FinalBuildMenu("NewBuildMenu");
        bool read = false;
        {
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            read = m_menu->Load("data:UI\\NewUI\\buildmenu.lua", "NewBuildMenu", true);
        }
        ASSERT_TRUE(read);
        UI::NewUIScreenManager::i()->LoadScreen(m_menu);
        ASSERT_NE(m_menu->BuildList(), nullptr);
        m_menu->SetBuildShip(m_ownYard->getEntID(), false);
    }
    // The build list's items in order, fillers as "-".
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (UI::ListBoxItem* item : m_menu->BuildList()->Items())
            names.push_back(item->GetName() == "emptyListBoxItem" ? "-" : item->GetName());
        return names;
    }
    UI::ListBoxItem* ItemOf(const char* thing, uint32_t family) { return m_menu->BuildItem(family, Id(thing)); }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    int32_t m_line = -1, m_other = -1, m_fighter = -1, m_frigate = -1, m_capsFrigate = -1;
    ShipStatic* m_yard = nullptr;
    Ship* m_ownYard = nullptr;
    FinalBuildMenu* m_menu = nullptr;
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
};

TEST_F(LegacyBuildMenu, OnlyTheCurrentPlayersLivingBuildersOfItsRaceBuild)
{
    Ship* enemyYard = MakeShip("Yard", 1);
    Ship* skiff = MakeShip("Skiff", 0);
    Ship* wreck = MakeShip("Yard", 0);
    wreck->setCurrentHealth(0.0f);
    ASSERT_NE(m_ownYard->getBuildQueue(), nullptr);
    ASSERT_EQ(skiff->getBuildQueue(), nullptr);
    const Race::Info* race = Race::GetRaceAt(Owner()->getRace());
    struct Case {
        const char* what;
        Ship* ship;
        bool builds;
    } cases[] = {
        {"own yard", m_ownYard, true}, {"another player's yard", enemyYard, false}, {"no build queue", skiff, false},
        {"no health", wreck, false},   {"nothing", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::CanShipBuild(c.ship), c.builds) << c.what;
    // A race hash of its own tells the yard apart; a race whose name gives no prefix passes.
    if (race != nullptr) {
        Race::Info& own = const_cast<Race::Info&>(*race);
        const int32_t saved = own.raceHash;
        own.raceHash = m_yard->raceHash + 1;
        EXPECT_FALSE(UI::CanShipBuild(m_ownYard)) << "another race's hash";
        own.raceHash = 0;
        EXPECT_TRUE(UI::CanShipBuild(m_ownYard)) << "a race without a prefix of its own";
        own.raceHash = saved;
    }
    // Without a current player any ship with a queue and health builds.
    m_world.u().setCurrentPlayerIndex(7);
    EXPECT_TRUE(UI::CanShipBuild(enemyYard));
    EXPECT_FALSE(UI::CanShipBuild(wreck));
    m_world.u().setCurrentPlayerIndex(0);
}

TEST_F(LegacyBuildMenu, TheUpdateMovesToAnAbleShipAndClosesTheMenuWithoutOne)
{
    Load();
    Ship* second = MakeShip("Yard", 0);
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    EXPECT_EQ(m_menu->GetCurrentBuildShipPtr(), m_ownYard);
    // Both yards are offered by the drop-down, each once.
    EXPECT_EQ(m_menu->BuildShipDropDown()->ListBox()->GetItemCount(), 2);
    // The build ship dies: the first able ship of the player takes its place.
    m_ownYard->setCurrentHealth(0.0f);
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(m_menu->IsActive());
    EXPECT_EQ(m_menu->GetCurrentBuildShipPtr(), second);
    // No ship can build: the menu closes itself.
    second->setCurrentHealth(0.0f);
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(m_menu->IsActive());
}

// A one-ship selection of a builder makes it the build ship once: a build ship chosen after that
// stays until the selection changes.
TEST_F(LegacyBuildMenu, AOneShipSelectionPicksItsBuilderOnceUntilTheSelectionChanges)
{
    MainUI::release();
    ASSERT_NE(MainUI::i(), nullptr);
    Load();
    Ship* second = MakeShip("Yard", 0);
    const auto select = [](Ship* ship) {
        Selection set(1u << SF_Unwatched);
        set.push_back(ship);
        MainUI::i()->selector().moveToSelected(set, set[0]);
    };
    select(second);
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetCurrentBuildShipPtr(), second);
    m_menu->SetBuildShip(m_ownYard->getEntID(), false);
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetCurrentBuildShipPtr(), m_ownYard) << "picked once";
    select(m_ownYard);
    select(second);
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetCurrentBuildShipPtr(), second) << "the selection changed";
    UI::NewUIScreenManager::i()->DeactivateScreen(m_menu);
    MainUI::release();
}

TEST_F(LegacyBuildMenu, TheFamilyViewListsByDisplayOrderWithStatesAndFillers)
{
    Load();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    // The cutter's priority puts it first; the barge's family is not the yard's; fillers follow.
    const std::vector<std::string> listed = Listed();
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[0], "btnItemCutter");
    EXPECT_EQ(listed[1], "btnItemSkiff");
    for (size_t i = 2; i < listed.size(); ++i)
        EXPECT_EQ(listed[i], "-") << i;
    EXPECT_FALSE(m_menu->BuildList()->ScrollBar()->GetEnabled());
    EXPECT_EQ(m_menu->BuildList()->ScrollBar()->GetScrollPosition(), 0.0f);
    UI::ListBoxItem* skiff = ItemOf("Skiff", m_fighter);
    ASSERT_NE(skiff, nullptr);
    EXPECT_EQ(skiff->m_customData3, FinalBuildMenu::BIS_Buildable);
    EXPECT_TRUE(Shown(skiff, "lblShipPrice"));
    EXPECT_EQ(Text(skiff->FindNamedElement("lblShipPrice")), L"100 RU");

    // Used-up caps: state 1, still usable, no price, the second graphic in the caps colour.
    SetCaps(0, 10);
    m_menu->FillBuildList(m_fighter);
    EXPECT_EQ(skiff->m_customData3, FinalBuildMenu::BIS_UnitCapsReached);
    EXPECT_TRUE(skiff->GetEnabled());
    EXPECT_FALSE(Shown(skiff, "lblShipPrice"));
    UI::InterfaceElement* button = skiff->FindNamedElement("m_btnItemButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->m_backgroundGraphicVisible);
    EXPECT_TRUE(button->m_backgroundGraphic2Visible);
    EXPECT_EQ(button->m_backgroundColor, (Color_4b{150, 50, 40, 255}));

    // A restricted type is left out.
    ASSERT_TRUE(Owner()->m_BuildManager.Restrict(Id("Cutter")));
    m_menu->FillBuildList(m_fighter);
    EXPECT_EQ(Listed()[0], "btnItemSkiff");
    ASSERT_TRUE(Owner()->m_BuildManager.Unrestrict(Id("Cutter")));

    // Two items of one key: the later in type-id order replaces the earlier.
    UI::ListBoxItem* cutter = ItemOf("Cutter", m_fighter);
    ASSERT_NE(cutter, nullptr);
    const uint32_t savedKey = cutter->m_customData2;
    cutter->m_customData2 = skiff->m_customData2;
    m_menu->FillBuildList(m_fighter);
    const char* later = Id("Cutter") > Id("Skiff") ? "btnItemCutter" : "btnItemSkiff";
    EXPECT_EQ(Listed()[0], later);
    EXPECT_EQ(Listed()[1], "-");
    cutter->m_customData2 = savedKey;
}

std::vector<std::wstring>& Asked()
{
    static std::vector<std::wstring> asked;
    return asked;
}
UI::NewUIScreen* Ask(const wchar_t* text, void (*)(UI::InterfaceElement*), void (*)(UI::InterfaceElement*))
{
    Asked().push_back(text);
    return nullptr;
}

// The shipped dialog, shown as the menus show their questions: the text in its message, the yes
// answer the caller's alone.
UI::UIDialog*& ShippedDialog()
{
    static UI::UIDialog* dialog = nullptr;
    return dialog;
}
UI::NewUIScreen* AskThroughTheShippedDialog(const wchar_t* text, void (*yes)(UI::InterfaceElement*), void (*no)(UI::InterfaceElement*))
{
    UI::UIDialog* dialog = ShippedDialog();
    auto* message = dialog != nullptr ? dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage")) : nullptr;
    if (message == nullptr)
        return nullptr;
    message->SetText(text, true);
    dialog->m_acceptCallbacks.clear();
    dialog->m_cancelCallbacks.clear();
    if (yes != nullptr)
        dialog->m_acceptCallbacks.push_back(yes);
    if (no != nullptr)
        dialog->m_cancelCallbacks.push_back(no);
    UI::NewUIScreenManager::i()->ActivateScreen(dialog, UI::ST_Add);
    return dialog;
}

// A dock with one production hard point that takes a sensor or a scanner, holding a sensor: the
// sensor shows "already built", the scanner can only be refitted (state 4, the replace price), and a
// click on it asks the "RefitSubsystem" question, which the string table lacks here: no order.
TEST_F(LegacyBuildMenu, SubsystemsFittedOrOnlyRefittableShowTheirStates)
{
    SubSystemModelKit::SubSystemType(m_definitions, "Sensor", "s.type = \"System\"");
    SubSystemModelKit::SubSystemType(m_definitions, "Scanner", "s.type = \"System\"");
    for (const char* name : {"Sensor", "Scanner"}) {
        auto* type = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, name, false));
        ASSERT_NE(type, nullptr) << name;
        type->BuildFamily = m_line;
        type->displayedName = std::wstring(name, name + std::strlen(name));
        type->costToBuild = 300;
        type->timeToBuild = 10;
    }
    m_definitions.ship("Dock", "s.maxhealth = 5000\n");
    ShipStatic* dock = Type("Dock");
    ASSERT_NE(dock, nullptr);
    dock->abilities[AB_Builder] = true;
    dock->buildData = std::make_unique<BuildQueueStatic>();
    dock->buildData->m_buildableFamilies = {m_line};
    dock->buildData->m_displayFamilies = {m_fighter, m_frigate};
    auto bay = std::make_unique<HardPointStatic>();
    bay->m_name = "Bay";
    bay->m_type = SST_System;
    bay->m_family = SSF_Production;
    bay->addFittingSubSystem(Id("Sensor"));
    bay->addFittingSubSystem(Id("Scanner"));
    dock->hardPoints.push_back(std::move(bay));
    for (const char* name : {"Sensor", "Scanner"}) {
        BuildData* made = nullptr;
        FromTable(std::string("{ Type = 1, ThingToBuild = \"") + name + "\", DisplayedName = \"" + name + "\", DisplayPriority = 30 }",
                  [&](LuaConfig& config) { made = BuildData::CreateBuildData(config, Owner()); });
        ASSERT_NE(made, nullptr) << name;
        made->m_displayFamilyIndex = m_frigate;
    }
    Ship* built = MakeShip("Dock", 0);
    ASSERT_TRUE(built->instantlyBuildSubSystem(Id("Sensor")));
    built->getBuildQueue()->UpdateWhatJobsCanBeDone();
    Load();
    m_menu->SetBuildShip(built->getEntID(), false);
    m_menu->SelectFacility(static_cast<uint32_t>(m_frigate));
    UI::ListBoxItem* sensor = ItemOf("Sensor", m_frigate);
    UI::ListBoxItem* scanner = ItemOf("Scanner", m_frigate);
    ASSERT_TRUE(sensor != nullptr && scanner != nullptr);
    EXPECT_EQ(sensor->m_customData3, FinalBuildMenu::BIS_AlreadyBuilt);
    EXPECT_TRUE(Shown(sensor, "lblAlreadyBuilt"));
    EXPECT_EQ(scanner->m_customData3, FinalBuildMenu::BIS_Refit);
    EXPECT_TRUE(Shown(scanner, "lblShipPriceReplace"));
    EXPECT_EQ(Text(scanner->FindNamedElement("lblShipPriceReplace")), L"300 RU (replace)");
    s_builds.clear();
    std::vector<std::wstring>& asked = Asked();
    asked.clear();
    FinalBuildMenu::s_showYesNoDialog = &Ask;
    FinalBuildMenu::OnShipListItemClicked(scanner, 0, 0, 0);
    EXPECT_TRUE(s_builds.empty()) << "no question text, no dialog and no order";
    EXPECT_TRUE(asked.empty());
    // With the text: the question names the subsystem replaced, and only the yes sends the order,
    // retiring the sensor.
    ASSERT_NE(UI::StringTable::i(), nullptr);
    UI::StringTable::i()->AddString("RefitSubsystem", L"Replace the %s?");
    FinalBuildMenu::OnShipListItemClicked(scanner, 0, 0, 0);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Replace the Sensor?"}));
    EXPECT_TRUE(s_builds.empty()) << "nothing before the answer";
    UI::NewButton yes(nullptr, "m_btnAccept", false);
    yes.m_customData = Id("Scanner");
    FinalBuildMenu::OnAcceptReplaceSubSystem(&yes);
    EXPECT_EQ(s_builds, (std::vector<SentBuild>{{0, built->getEntID().getID(), Id("Scanner")}}));
    ASSERT_EQ(s_retired.size(), 1u);
    EXPECT_EQ(s_retired[0], built->getSubSystems().front()->getEntID().getID());

    // Through the shipped yes/no dialog: the question in its message, the type id on its yes
    // button, nothing sent before the answer; the dialog answers yes with its root element, and the
    // order still names the scanner.
    auto* dialog = new UI::UIDialog("YesNoDialog");
    {
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(dialog->Load("data:UI\\NewUI\\YesNoDialog.lua", "YesNoDialog", true));
    }
    UI::NewUIScreenManager::i()->LoadScreen(dialog);
    ShippedDialog() = dialog;
    FinalBuildMenu::s_showYesNoDialog = &AskThroughTheShippedDialog;
    s_builds.clear();
    s_retired.clear();
    FinalBuildMenu::OnShipListItemClicked(scanner, 0, 0, 0);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(Text(dialog->FindNamedElement("m_lblMessage")), L"Replace the Sensor?");
    ASSERT_NE(dialog->FindNamedElement("m_btnAccept"), nullptr);
    EXPECT_EQ(dialog->FindNamedElement("m_btnAccept")->m_customData, Id("Scanner"));
    EXPECT_TRUE(s_builds.empty()) << "nothing before the answer";
    dialog->Accept();
    EXPECT_EQ(s_builds, (std::vector<SentBuild>{{0, built->getEntID().getID(), Id("Scanner")}}));
    ASSERT_EQ(s_retired.size(), 1u);
    EXPECT_EQ(s_retired[0], built->getSubSystems().front()->getEntID().getID());
    FinalBuildMenu::s_showYesNoDialog = nullptr;
    ShippedDialog() = nullptr;
}

// A list longer than its height has no fillers and keeps its scroll position across refills.
TEST_F(LegacyBuildMenu, ALongListKeepsItsScrollPositionAcrossRefills)
{
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Extra" + std::to_string(i);
        m_definitions.ship(name, "s.maxhealth = 100\n");
        ShipStatic* type = Type(name.c_str());
        ASSERT_NE(type, nullptr);
        type->BuildFamily = m_line;
        type->DisplayFamily = m_fighter;
        Item(name.c_str(), 40 + i);
    }
    Load();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    for (const std::string& name : Listed())
        EXPECT_NE(name, "-");
    UI::NewScrollBar* bar = m_menu->BuildList()->ScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(m_menu->BuildList()->GetContentsSize().height, m_menu->BuildList()->m_size.height);
    bar->SetScrollPosition(40.0f);
    const float position = bar->GetScrollPosition();
    ASSERT_GT(position, 0.0f);
    m_menu->FillBuildList(m_fighter);
    EXPECT_EQ(bar->GetScrollPosition(), position);
}

TEST_F(LegacyBuildMenu, ItemStatesShowTheirLabelsAndGreyTheUnavailable)
{
    Load();
    UI::ListBoxItem* item = ItemOf("Skiff", m_fighter);
    ASSERT_NE(item, nullptr);
    struct Case {
        FinalBuildMenu::BuildItemState state;
        const char* shown;
        bool enabled;
        bool greyIcon;
    } cases[] = {
        {FinalBuildMenu::BIS_Buildable, "lblShipPrice", true, false},
        {FinalBuildMenu::BIS_UnitCapsReached, nullptr, true, false},
        {FinalBuildMenu::BIS_NotAvailable, "lblNotAvailable", false, true},
        {FinalBuildMenu::BIS_AlreadyBuilt, "lblAlreadyBuilt", true, false},
        {FinalBuildMenu::BIS_Refit, "lblShipPriceReplace", true, false},
    };
    for (const Case& c : cases) {
        m_menu->SetBuildItemState(item, c.state);
        EXPECT_EQ(item->m_customData3, c.state);
        for (const char* label : {"lblShipPrice", "lblNotAvailable", "lblAlreadyBuilt", "lblShipPriceReplace"})
            EXPECT_EQ(Shown(item, label), c.shown != nullptr && std::string(label) == c.shown) << c.state << " " << label;
        EXPECT_EQ(item->GetEnabled(), c.enabled) << c.state;
        EXPECT_EQ(item->FindNamedElement("frameIcon")->m_greyscale, c.greyIcon) << c.state;
        const bool usable = c.state == FinalBuildMenu::BIS_Buildable || c.state == FinalBuildMenu::BIS_UnitCapsReached;
        const Color_4b name = dynamic_cast<UI::NewTextLabel*>(item->FindNamedElement("lblShipName"))->Text().color;
        EXPECT_EQ(name, usable ? (Color_4b{235, 235, 240, 255}) : (Color_4b{130, 130, 130, 255})) << c.state;
    }
}

TEST_F(LegacyBuildMenu, ClicksSendBuildOrdersOfTheLocalPlayerForTheBuildShip)
{
    Load();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::ListBoxItem* skiff = ItemOf("Skiff", m_fighter);
    ASSERT_NE(skiff, nullptr);
    for (auto& callback : skiff->m_mouseClickedCallbacks)
        callback(skiff, 0, 0, 0);
    for (auto& callback : skiff->m_mouseDoubleClickedCallbacks)
        callback(skiff, 0, 0, 0);
    const SentBuild expected{0, m_ownYard->getEntID().getID(), Id("Skiff")};
    EXPECT_EQ(s_builds, (std::vector<SentBuild>{expected, expected}));
    // A used-up item still orders; a small show-all button orders alike.
    SetCaps(0, 10);
    m_menu->FillBuildList(m_fighter);
    FinalBuildMenu::OnShipListItemClicked(skiff, 0, 0, 0);
    UI::NewButton* small = m_menu->ShowAllButton(m_fighter, Id("Skiff"));
    ASSERT_NE(small, nullptr);
    for (auto& callback : small->m_mouseClickedCallbacks)
        callback(small, 0, 0, 0);
    EXPECT_EQ(s_builds.size(), 4u);
    EXPECT_EQ(s_builds.back(), expected);
    // The refit question is a subsystem's: a ship item in the refit state orders at once.
    m_menu->SetBuildItemState(skiff, FinalBuildMenu::BIS_Refit);
    s_builds.clear();
    FinalBuildMenu::OnShipListItemClicked(skiff, 0, 0, 0);
    EXPECT_EQ(s_builds, (std::vector<SentBuild>{expected}));
    // Without a build ship a click does nothing.
    m_menu->SetBuildShip(EntID(), false);
    FinalBuildMenu::OnShipListItemClicked(skiff, 0, 0, 0);
    EXPECT_EQ(s_builds.size(), 1u);
}

// With the shipped styles the short list's bar is disabled and stands at the list's right edge:
// a press routed through the screen manager near a row's right end still reaches the row.
TEST_F(LegacyBuildMenu, ARoutedClickOnTheRightOfARowOfAShortListOrders)
{
    {
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
    }
    Load();
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->ActivateScreen(m_menu, UI::ePopup);
    screens->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    screens->Flush();
    UI::NewListBox* list = m_menu->BuildList();
    UI::NewScrollBar* bar = list->ScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->GetEnabled()) << "a short list's bar is disabled";
    UI::ListBoxItem* skiff = ItemOf("Skiff", m_fighter);
    ASSERT_NE(skiff, nullptr);
    const Rect_i listArea = list->GetAbsoluteDimensions();
    const Rect_i barArea = bar->GetAbsoluteDimensions();
    const Rect_i row = skiff->GetAbsoluteDimensions();
    // The bar is as wide as its step buttons and ends at the list's right edge, less its margins.
    EXPECT_EQ(barArea.width, bar->GetScrollButtonWidth());
    EXPECT_EQ(barArea.x + barArea.width, listArea.x + listArea.width - list->m_marginWidth);
    EXPECT_LE(row.x + row.width, barArea.x) << "no row lies under the bar";
    UI::EventInfo info;
    info.x = row.x + row.width - 4;
    info.y = row.y + row.height / 2;
    UI::EventInfo move = info;
    screens->HandleEvent(UI::EV_MouseEnter, move);
    UI::EventInfo press = info;
    press.buttons = 1;
    screens->HandleEvent(UI::EV_MousePressed, press);
    UI::EventInfo release = info;
    screens->HandleEvent(UI::EV_MouseReleased, release);
    UI::StyleSheet::Destroy();
    EXPECT_EQ(s_builds, (std::vector<SentBuild>{{0, m_ownYard->getEntID().getID(), Id("Skiff")}}));
}

TEST_F(LegacyBuildMenu, TheUnitCapLabelShowsUsedAndCapInTheColourOfTheCaps)
{
    Load();
    auto* label = dynamic_cast<UI::NewTextLabel*>(m_menu->FindNamedElement("lblFacilityUnitCaps"));
    ASSERT_NE(label, nullptr);
    MakeShip("Skiff", 0);
    MakeShip("Skiff", 0);
    SetCaps(5, 10);
    const Color_4b own = label->Text().color;
    m_menu->UpdateUnitCapsLabel(static_cast<unsigned>(m_frigate), label);
    const uint32_t used = 5 - Owner()->getUnitCapsLeftForShip(m_capsFrigate, -1);
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"<c=%06x>%u/5</c>", (uint32_t{own.r} << 16) | (uint32_t{own.g} << 8) | own.b, used);
    EXPECT_EQ(Text(label), text);
    EXPECT_TRUE(label->GetVisible());
    SetCaps(used, 10);
    m_menu->UpdateUnitCapsLabel(static_cast<unsigned>(m_frigate), label);
    std::swprintf(text, 64, L"<c=e64632>%u/%u</c>", used, used);
    EXPECT_EQ(Text(label), text);
    // The fighter family has a button but no caps family of its name: hidden. A family without
    // button: empty.
    m_menu->UpdateUnitCapsLabel(static_cast<unsigned>(m_fighter), label);
    EXPECT_FALSE(label->GetVisible());
    m_menu->UpdateUnitCapsLabel(999u, label);
    EXPECT_EQ(Text(label), L"");
}

TEST_F(LegacyBuildMenu, TheShowAllViewListsEachFamilyUnderItsHeader)
{
    Load();
    auto* showAll = dynamic_cast<UI::NewButton*>(m_menu->FindNamedElement("btnShowAll"));
    ASSERT_NE(showAll, nullptr);
    m_menu->SelectShowAll();
    ASSERT_TRUE(m_menu->ShowingAll());
    EXPECT_TRUE(showAll->IsPressed());
    const std::vector<std::string> listed = Listed();
    ASSERT_GE(listed.size(), 2u);
    UI::ListBoxItem* fighters = m_menu->FamilyHeader(m_fighter);
    UI::ListBoxItem* frigates = m_menu->FamilyHeader(m_frigate);
    ASSERT_TRUE(fighters != nullptr && frigates != nullptr);
    EXPECT_EQ(listed[0], fighters->GetName());
    EXPECT_EQ(listed[1], frigates->GetName());
    std::vector<std::string> small;
    for (UI::InterfaceElement* button : fighters->FindNamedElement("frmSmallShipItems")->GetChildren())
        small.push_back(button->GetName());
    EXPECT_EQ(small, (std::vector<std::string>{"btnShowAllItemCutter", "btnShowAllItemSkiff"}));
    // Caps used up: the "reached" name in place of the name.
    SetCaps(0, 10);
    m_menu->FillBuildList(0);
    UI::NewButton* skiff = m_menu->ShowAllButton(m_fighter, Id("Skiff"));
    EXPECT_TRUE(Shown(skiff, "lblShipNameUnitsReached"));
    EXPECT_FALSE(Shown(skiff, "lblShipName"));
    // A click on the pressed button keeps it pressed and the view as it is.
    showAll->OnMouseClicked(Vector_2i{0, 0}, UI::MouseButton{});
    EXPECT_TRUE(showAll->IsPressed());
    EXPECT_TRUE(m_menu->ShowingAll());
    // A facility button leaves the view and releases the show-all button.
    m_menu->SelectFacility(static_cast<uint32_t>(m_frigate));
    EXPECT_FALSE(m_menu->ShowingAll());
    EXPECT_FALSE(showAll->IsPressed());
    EXPECT_EQ(Listed()[0], "btnItemLancer");
}

TEST_F(LegacyBuildMenu, TheQueuesShowTheBuildShipsJobsWithCountsAndButtons)
{
    Load();
    UI::CollapsableQueue* ships = m_menu->ShipQueue();
    UI::CollapsableQueue* subsystems = m_menu->SubsystemQueue();
    ASSERT_TRUE(ships != nullptr && subsystems != nullptr);
    // Empty: the title, the "empty" pair by state, no count.
    m_menu->FillQueues();
    EXPECT_TRUE(ships->NoTasksLabel()->GetVisible());
    EXPECT_EQ(Text(ships->NoTasksLabel()), L"No ships queued");
    EXPECT_EQ(Text(ships->ItemCountLabel()), L"");
    EXPECT_TRUE(ships->IsExpanded());
    EXPECT_FALSE(subsystems->IsExpanded());
    EXPECT_TRUE(ships->CollapseEmptyButton()->GetVisible());
    EXPECT_FALSE(ships->CollapseButton()->GetVisible());
    EXPECT_TRUE(subsystems->ExpandEmptyButton()->GetVisible());

    // One job: in the header, no border, no move-to-top, count "1".
    BuildQueue* queue = m_ownYard->getBuildQueue();
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Skiff"), false, false, false));
    m_menu->FillQueues();
    UI::QueueListBoxItem* head = ships->HeaderEntry();
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(ships->NoTasksLabel()->GetVisible());
    EXPECT_EQ(Text(ships->ItemCountLabel()), L"1");
    EXPECT_EQ(head->m_borderWidth, 0);
    EXPECT_FALSE(head->m_moveToTopButton->GetVisible());
    EXPECT_EQ(Text(head->m_nameLabel), L"Skiff (1)");
    EXPECT_TRUE(ships->CollapseEmptyButton()->GetVisible());

    // Two skiffs make one row; a cutter after them a second, in the list with its border and
    // move-to-top button; the count is 2 and the normal pair shows.
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Skiff"), false, false, false));
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Cutter"), false, false, false));
    m_menu->FillQueues();
    head = ships->HeaderEntry();
    EXPECT_EQ(head->m_jobIds.size(), 2u);
    EXPECT_EQ(Text(head->m_nameLabel), L"Skiff (2)");
    ASSERT_EQ(ships->List()->GetItemCount(), 1);
    auto* second = dynamic_cast<UI::QueueListBoxItem*>(ships->List()->GetListBoxItem(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_borderWidth, 1);
    EXPECT_TRUE(second->m_moveToTopButton->GetVisible());
    EXPECT_EQ(Text(ships->ItemCountLabel()), L"2");
    EXPECT_TRUE(ships->CollapseButton()->GetVisible());
    EXPECT_FALSE(ships->CollapseEmptyButton()->GetVisible());

    // Expanding one partner collapses the other, and the menu's handler places the queues.
    UI::InterfaceElement* frame = m_menu->FindNamedElement("frameQueues");
    subsystems->Expand(true);
    EXPECT_FALSE(ships->IsExpanded());
    EXPECT_TRUE(ships->ExpandButton()->GetVisible());
    EXPECT_EQ(frame->GetPosition().y + frame->m_size.height, 452);
    EXPECT_EQ(m_menu->BuildList()->GetPosition().y + m_menu->BuildList()->m_size.height,
              frame->GetPosition().y - static_cast<int>(frame->m_customData));

    // During playback a new row's buttons are not usable.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    m_menu->FillQueues();
    auto* played = dynamic_cast<UI::QueueListBoxItem*>(ships->List()->GetListBoxItem(0));
    ASSERT_NE(played, nullptr);
    EXPECT_FALSE(played->FindNamedElement("btnCancelBuildQueueItem")->GetEnabled());
    EXPECT_FALSE(played->m_moveToTopButton->GetEnabled());
    Recorder::i()->setMode(Recorder::Mode_Off);
    m_menu->FillQueues();
    second = dynamic_cast<UI::QueueListBoxItem*>(ships->List()->GetListBoxItem(0));
    ASSERT_NE(second, nullptr);

    // The cancel button of the second row cancels its last job.
    s_kinds.clear();
    UI::InterfaceElement* cancel = second->FindNamedElement("btnCancelBuildQueueItem");
    for (auto& callback : cancel->m_mouseReleasedCallbacks)
        callback(cancel, 0, 0, 0);
    EXPECT_EQ(s_kinds, (std::vector<OrderType>{OrderType::Build}));
}

TEST_F(LegacyBuildMenu, QueueRowsDrawTheirFirstJobsShareDone)
{
    Load();
    BuildQueue* queue = m_ownYard->getBuildQueue();
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Skiff"), false, false, false));
    m_menu->FillQueues();
    UI::QueueListBoxItem* head = m_menu->ShipQueue()->HeaderEntry();
    ASSERT_NE(head, nullptr);
    BuildJob* job = queue->getBuildJob(head->m_jobIds.front());
    const BuildJobType* type = queue->getBuildableItemByName(Id("Skiff"));
    ASSERT_TRUE(job != nullptr && type != nullptr);
    struct Case {
        int32_t remaining;
        int32_t cost;
        int progress;
    } cases[] = {{100, 100, 0}, {50, 100, 50}, {0, 100, 100}, {0, 0, 100}};
    for (const Case& c : cases) {
        job->m_costLeft = QV2_Fixed<10>::FromRaw(c.remaining << 10);
        const_cast<BuildJobType*>(type)->originalCost = c.cost;
        head->Draw2(Vector_2i{0, 0}, Rect_i{0, 0, 800, 600});
        EXPECT_EQ(head->m_progressBar->GetProgress(), c.progress) << c.remaining << "/" << c.cost;
    }

    // A research row: the current player's study paid so far over its cost, its name in the
    // research name label; a study the player lacks draws nothing (the bar stays as it was).
    ResearchData* study = nullptr;
    FromTable("{ Name = \"Plating\", Cost = 100, Time = 10, UpgradeType = 0, UpgradeName = \"MaxHealth\", UpgradeValue = 1.5 }",
              [&](LuaConfig& config) { study = ResearchData::CreateResearchData(config, Owner()); });
    ASSERT_NE(study, nullptr);
    UI::QueueListBoxItem research(m_menu->ShipQueue()->EntryTemplate(), UI::QLBIT_Research);
    ASSERT_TRUE(research.IsUsable());
    research.AddBuildJob(Qv2Identify::GetResearchId("Plating"));
    research.SetShipNameText(L"Plating");
    const Case studies[] = {{0, 100, 0}, {50, 100, 50}, {100, 100, 100}, {0, 0, 100}};
    for (const Case& c : studies) {
        study->m_nMoneySpent = QV2_Fixed<10>::FromRaw(c.remaining << 10);
        study->m_nCost = c.cost;
        research.Draw2(Vector_2i{0, 0}, Rect_i{0, 0, 800, 600});
        EXPECT_EQ(research.m_progressBar->GetProgress(), c.progress) << "research " << c.remaining << "/" << c.cost;
    }
    EXPECT_EQ(Text(research.FindNamedElement("lblResearchName")), L"Plating");
    EXPECT_TRUE(research.FindNamedElement("frmResearchIcon")->GetVisible());
    UI::QueueListBoxItem unknown(m_menu->ShipQueue()->EntryTemplate(), UI::QLBIT_Research);
    unknown.AddBuildJob(Qv2Identify::GetResearchId("Plating") + 977u);
    unknown.m_progressBar->SetProgress(30);
    unknown.Draw2(Vector_2i{0, 0}, Rect_i{0, 0, 800, 600});
    EXPECT_EQ(unknown.m_progressBar->GetProgress(), 30) << "no study, nothing drawn";
}

// The pause button flashes while its queue's kind is paused, from its first phase, and stops once
// resumed; a click on an expand button stops that button's flashing and opens the queue.
TEST_F(LegacyBuildMenu, PauseButtonsFlashWhilePausedAndAnExpandClickStopsAFlash)
{
    Load();
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    UI::CollapsableQueue* ships = m_menu->ShipQueue();
    UI::CollapsableQueue* subsystems = m_menu->SubsystemQueue();
    ASSERT_TRUE(ships != nullptr && subsystems != nullptr);
    UI::NewButton* pause = ships->PauseButton();
    ASSERT_NE(pause, nullptr);
    BuildQueue* queue = m_ownYard->getBuildQueue();
    // The queue numbers its kinds from 1: ships, then subsystems.
    queue->toggleUIQueuePause(1);
    ASSERT_TRUE(queue->isUIQueuePaused(1));
    m_menu->Update(16);
    EXPECT_GT(pause->m_flashCount, 0) << "the ship queue's pause button flashes";
    EXPECT_EQ(subsystems->PauseButton()->m_flashCount, 0) << "the subsystem kind is not paused";
    // Already flashing: asked again, it keeps its phase.
    pause->m_flashTimer = 7;
    pause->m_flashLit = true;
    ships->FlashPauseButton(true);
    EXPECT_EQ(pause->m_flashTimer, 7);
    EXPECT_TRUE(pause->m_flashLit);
    // Resumed: the flashing stops, unlit; paused again it starts from its first phase.
    queue->toggleUIQueuePause(1);
    m_menu->Update(16);
    EXPECT_EQ(pause->m_flashCount, 0);
    EXPECT_FALSE(pause->m_flashLit);
    pause->m_flashTimer = 7;
    pause->m_flashLit = true;
    ships->FlashPauseButton(true);
    EXPECT_GT(pause->m_flashCount, 0);
    EXPECT_EQ(pause->m_flashTimer, 0);
    EXPECT_FALSE(pause->m_flashLit);
    ships->FlashPauseButton(false);

    // The pause buttons pause their own kinds; the ship queue paused, a list row moved to the top
    // resumes the kind first.
    for (UI::CollapsableQueue* kind : {ships, subsystems})
        for (auto& callback : kind->PauseButton()->m_buttonClickedCallbacks)
            callback(kind->PauseButton());
    EXPECT_EQ(s_pausedKinds, (std::vector<uint32_t>{1u, 2u}));
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Skiff"), false, false, false));
    ASSERT_TRUE(queue->addJobToBuildQueue(Id("Cutter"), false, false, false));
    m_menu->FillQueues();
    auto* second = dynamic_cast<UI::QueueListBoxItem*>(ships->List()->GetListBoxItem(0));
    ASSERT_NE(second, nullptr);
    const uint32_t moved = second->m_jobIds.front();
    ASSERT_TRUE(queue->isUIQueuePaused(1));
    s_pausedKinds.clear();
    second->MoveToTopOfQueue();
    EXPECT_EQ(s_pausedKinds, (std::vector<uint32_t>{1u}));
    EXPECT_EQ(s_movedJobs, (std::vector<uint32_t>{moved}));

    // The ship queue collapsed by its partner, its expand button flashing: a click opens it,
    // collapses the partner and stops the flash.
    subsystems->Expand(true);
    ASSERT_FALSE(ships->IsExpanded());
    UI::NewButton* expand = ships->ExpandButton();
    ASSERT_NE(expand, nullptr);
    expand->m_flashCount = 5;
    expand->m_flashLit = true;
    expand->OnMouseClicked(Vector_2i{0, 0}, UI::MouseButton{});
    EXPECT_EQ(expand->m_flashCount, 0);
    EXPECT_FALSE(expand->m_flashLit);
    EXPECT_TRUE(ships->IsExpanded());
    EXPECT_FALSE(subsystems->IsExpanded());
    // A click on a button outside a queue changes nothing.
    UI::NewButton loose(nullptr, "btnExpandQueue", false);
    loose.m_flashCount = 5;
    UI::CollapsableQueue::OnExpandedClicked(&loose);
    EXPECT_EQ(loose.m_flashCount, 5);
    EXPECT_TRUE(ships->IsExpanded());
}

// The information popup of an item under the mouse: its right edge at the menu's left edge, its top
// at the item's "buildInfo" element, the item's name through the popup's own format and its
// description; hidden again when the mouse leaves. A type without build data is reported and shows
// nothing; without a build ship nothing shows either.
TEST_F(LegacyBuildMenu, TheItemInfoPopupShowsLeftOfTheMenuWithTheItemsNameAndDescription)
{
    Load();
    auto* popup = new UI::BuildInfoPopup("BuildInfo");
    {
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(popup->Load("data:UI\\NewUI\\buildmenu.lua", "BuildInfo", true));
    }
    UI::NewUIScreenManager::i()->LoadScreen(popup);
    ASSERT_EQ(UI::BuildInfoPopup::ms_screen, popup);
    BuildData* skiffData = Owner()->m_BuildManager.GetBuildData(Id("Skiff"));
    ASSERT_NE(skiffData, nullptr);
    skiffData->m_Description = L"A light hull for scouting.";
    m_menu->Move(500, 40);
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::ListBoxItem* skiff = ItemOf("Skiff", m_fighter);
    ASSERT_NE(skiff, nullptr);
    UI::InterfaceElement* info = skiff->FindNamedElement("buildInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_customData, Id("Skiff"));
    const UI::Size size = popup->Root()->m_size;

    UI::EventInfo at;
    info->HandleEvent(UI::EV_MouseEnter, at);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->GetPosition().x, 500 - size.width) << "its right edge at the menu's left edge";
    EXPECT_EQ(popup->GetPosition().y, info->GetAbsolutePosition().y);
    EXPECT_EQ(popup->Root()->m_size.height, size.height) << "the items' call keeps the popup's height";
    EXPECT_EQ(Text(popup->FindNamedElement("lblName")), L"Skiff");
    EXPECT_EQ(Text(popup->FindNamedElement("lblDescription")), L"A light hull for scouting.");
    info->HandleEvent(UI::EV_MouseExit, at);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(popup->IsActive());

    ElementKit::Reports().clear();
    dbOutputHandlerAdd(ElementKit::KeepReport);
    UI::BuildInfoPopup::Popup(600, 80, 0, 4242u);
    dbOutputHandlerRmv(ElementKit::KeepReport);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_EQ(ElementKit::CountReports("BuildInfoPopup could not find build data for type id 4242"), 1);
    EXPECT_FALSE(popup->IsActive());

    m_menu->SetBuildShip(EntID(), false);
    FinalBuildMenu::OnShowShipItemInfo(info, 0, 0, 0);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(popup->IsActive()) << "no build ship, no popup";
}

std::vector<std::string>& FatalTexts()
{
    static std::vector<std::string> texts;
    return texts;
}
void KeepFatal(const char** pieces, uint32_t count, uint32_t)
{
    if (dbIsFatalReport(pieces, count) && pieces[0] != nullptr)
        FatalTexts().push_back(pieces[0]);
}

TEST_F(LegacyBuildMenu, QueueRowsWithoutTheirPartsAreReportedAndInert)
{
    const QvTest::FatalReportsExpected expected;
    FatalTexts().clear();
    dbOutputHandlerAdd(KeepFatal);
    {
        UI::ListBoxItem bare("bareRow");
        UI::QueueListBoxItem row(&bare, UI::QLBIT_Build);
        EXPECT_FALSE(row.IsUsable());
        EXPECT_FALSE(row.GetVisible());
        // A cancel button outside a row is reported and sends nothing.
        UI::NewButton loose(nullptr, "btnCancelBuildQueueItem", false);
        UI::QueueListBoxItem::OnCancelButtonClicked(&loose, 0, 0, 0);
        UI::QueueListBoxItem::OnToTopButtonClicked(&loose, 0, 0, 0);
    }
    dbOutputHandlerRmv(KeepFatal);
    const char* const reports[] = {"Cannot find the progress bar element: progressYella",
                                   "Cannot find the text label element: lblName",
                                   "Cannot find the text label element: lblResearchName",
                                   "Cannot find the element: frmResearchIcon",
                                   "Cannot find the button element: btnCancelBuildQueueItem",
                                   "Cannot find the button element: btnMoveBuildQueueItemToTop",
                                   "cannot track queue list box item from cancelButton. check buildmenu.lua",
                                   "cannot track queue list box item from toTopButton. check buildmenu.lua"};
    ASSERT_EQ(FatalTexts().size(), std::size(reports));
    for (size_t i = 0; i < std::size(reports); ++i)
        EXPECT_NE(FatalTexts()[i].find(reports[i]), std::string::npos) << FatalTexts()[i];
    EXPECT_TRUE(s_kinds.empty());
}


// The drawing kit's window kept beside the world.
struct Window : UIWindowKit::InterfaceWindowTest {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using InterfaceWindowTest::gl;
    using InterfaceWindowTest::mWindow;
};

// The menu drawn by the screen manager on the kit's window, each frame compared with references/.
class LegacyBuildMenuDraw : public LegacyBuildMenu {
protected:
    void SetUp() override
    {
        // The world's types are read first: the window's data would answer for them.
        LegacyBuildMenu::SetUp();
        if (HasFatalFailure())
            return;
        m_window.Start();
        if (HasFatalFailure())
            return;
        ElementKit::Reports().clear();
        dbOutputHandlerAdd(ElementKit::KeepReport);
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
    }
    void TearDown() override
    {
        LegacyBuildMenu::TearDown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        m_window.Stop();
    }
    std::vector<uint8_t> Draw()
    {
        UI::NewUIScreenManager::i()->Flush();
        rndTable& gl = m_window.gl;
        RglKit::BeginPixels(gl, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        UI::NewUIScreenManager::DrawFunction();
        std::vector<uint8_t> image = m_window.mWindow.readFrame();
        EXPECT_EQ(m_window.mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        return image;
    }
    void Expect(const char* reference)
    {
        SCOPED_TRACE(reference);
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        const std::vector<uint8_t> image = Draw();
        EXPECT_EQ(RglKit::CompareWithReference(image, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, BUILD_MENU_REFERENCES,
                                               reference),
                  "");
    }

    Window m_window;
};

// The fighters' view with two queued skiffs (the first half done) and a queued cutter; the
// show-all view; the two queues with the subsystem queue expanded and then the ship queue's
// half-done job, its name black over the filled half of the bar.
TEST_F(LegacyBuildMenuDraw, TheFamilyAndShowAllViewsAndTheQueuesWithAHalfDoneJob)
{
    Load();
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    BuildQueue* queue = m_ownYard->getBuildQueue();
    for (const char* thing : {"Skiff", "Skiff", "Cutter"})
        ASSERT_TRUE(queue->addJobToBuildQueue(Id(thing), false, false, false));
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::QueueListBoxItem* head = m_menu->ShipQueue()->HeaderEntry();
    ASSERT_NE(head, nullptr);
    BuildJob* job = queue->getBuildJob(head->m_jobIds.front());
    ASSERT_NE(job, nullptr);
    job->m_costLeft = QV2_Fixed<10>::FromRaw(50 << 10);
    Expect("legacy_build_menu_family");
    m_menu->SelectShowAll();
    Expect("legacy_build_menu_show_all");
    m_menu->SubsystemQueue()->Expand(true);
    m_menu->ShipQueue()->Expand(true);
    // The show-all view refilled the queues: the head row is a new one.
    head = m_menu->ShipQueue()->HeaderEntry();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_progressBar->GetProgress(), 50);
    Expect("legacy_build_menu_queues");
}

// The menu leaves the lists of the player it registered with, not the current player of the
// moment it goes, and the selection it observed.
TEST_F(LegacyBuildMenu, TheMenuLeavesTheListsOfThePlayerItRegisteredWith)
{
    MainUI::release();
    ASSERT_NE(MainUI::i(), nullptr);
    const Selection& selected = MainUI::i()->selector().getSelected();
    const uint32_t owned[2] = {Owner(0)->m_ownedSquadrons.observerCount(), Owner(1)->m_ownedSquadrons.observerCount()};
    const uint32_t sleeping[2] = {Owner(0)->m_sleepingSquadrons.observerCount(), Owner(1)->m_sleepingSquadrons.observerCount()};
    const uint32_t watching = selected.observerCount();
    Load();
    EXPECT_EQ(Owner(0)->m_ownedSquadrons.observerCount(), owned[0] + 1);
    EXPECT_EQ(Owner(0)->m_sleepingSquadrons.observerCount(), sleeping[0] + 1);
    EXPECT_EQ(selected.observerCount(), watching + 1);
    m_world.u().setCurrentPlayerIndex(1);
    UI::NewUIScreenManager::Destroy();
    m_menu = nullptr;
    m_world.u().setCurrentPlayerIndex(0);
    EXPECT_EQ(Owner(0)->m_ownedSquadrons.observerCount(), owned[0]);
    EXPECT_EQ(Owner(0)->m_sleepingSquadrons.observerCount(), sleeping[0]);
    EXPECT_EQ(Owner(1)->m_ownedSquadrons.observerCount(), owned[1]) << "never registered there";
    EXPECT_EQ(Owner(1)->m_sleepingSquadrons.observerCount(), sleeping[1]);
    EXPECT_EQ(selected.observerCount(), watching);
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    MainUI::release();
}

}  // namespace
}  // namespace legacy_build_menu
