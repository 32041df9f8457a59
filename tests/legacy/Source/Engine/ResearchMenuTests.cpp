// The legacy research menu loaded from its shipped screen file over a world of two players with
// ship types of three display families and a scripted research list: the facility buttons and
// their order, which entries the list shows and in which order, the upgrade buttons of an entry
// (of one display priority only the first offered), the family icons of the current race, the
// fillers, the queue of the research started, the research and pause orders decoded from the
// orders sent, the information popup, and a killed or departed player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_research_menu {
namespace {

using UI::NewResearchMenu;

// An order as the session hook saw it: its kind, player and research id (0 for a pause).
struct Sent {
    OrderType kind;
    uint32_t player;
    uint32_t research;
    bool operator==(const Sent& o) const { return kind == o.kind && player == o.player && research == o.research; }
};
void PrintTo(const Sent& s, std::ostream* out) { *out << "{" << static_cast<int>(s.kind) << "," << s.player << "," << s.research << "}"; }
std::vector<Sent> s_sent;

void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType(), order->getPlayer(), 0};
    if (const auto* research = dynamic_cast<const ResearchOrderBase*>(order.get()))
        sent.research = research->researchItem;
    s_sent.push_back(sent);
}

std::wstring Text(UI::InterfaceElement* within, const char* name)
{
    auto* label = within != nullptr ? dynamic_cast<UI::NewTextLabel*>(within->FindNamedElement(name)) : nullptr;
    return label != nullptr ? label->Text().GetText() : L"?";
}

// The names of the upgrade buttons an entry shows, in order.
std::vector<std::string> Upgrades(UI::InterfaceElement* entry)
{
    std::vector<std::string> names;
    UI::InterfaceElement* frame = entry != nullptr ? entry->FindNamedElement("upgradesFrame") : nullptr;
    if (frame != nullptr)
        for (UI::InterfaceElement* button : frame->GetChildren())
            names.push_back(button->GetName());
    return names;
}

// The queue's rows, the head row first: each row's name and its one job.
std::vector<std::pair<std::wstring, uint32_t>> QueueRows(UI::CollapsableQueue* queue)
{
    std::vector<std::pair<std::wstring, uint32_t>> rows;
    std::vector<UI::QueueListBoxItem*> items;
    if (queue->HeaderEntry() != nullptr)
        items.push_back(queue->HeaderEntry());
    if (queue->List() != nullptr)
        for (UI::ListBoxItem* item : queue->List()->Items())
            if (auto* row = dynamic_cast<UI::QueueListBoxItem*>(item))
                items.push_back(row);
    for (UI::QueueListBoxItem* row : items) {
        EXPECT_EQ(row->m_itemType, UI::QLBIT_Research);
        rows.emplace_back(row->m_name, row->m_jobIds.size() == 1 ? row->m_jobIds.front() : 0u);
    }
    return rows;
}

// Ship types of three display families (their names upper-cased by the definitions): the skiff and the cutter fighters (the cutter first in
// build order), the warden frigate, the hauler corvette (no build data). The research list: two
// skiff upgrades of one priority and one of a lower one, the cutter's fins and a cutter upgrade
// already done, the fighters' drive (a family upgrade, an ability), a hull for a ship type that
// does not exist, the warden's plating (needs the drive) and the hauler's bay.
class LegacyResearchMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        FamilyList& display = FamilyListMgr::instance()->displayFamily;
        const auto family = [&display](const char* name, int32_t number, const wchar_t* text) {
            if (!display.DoesExist(name)) {
                Family& made = display.AddFamily(name);
                made.numParam = number;
                made.stringParam = text;
            }
            return display.GetFamilyIndex(name);
        };
        // Listed out of their order: the buttons follow `numParam`.
        m_frigate = family("Frigate", 3, L"Frigates");
        m_fighter = family("Fighter", 1, L"Fighters");
        m_corvette = family("Corvette", 2, L"Corvettes");
        for (const char* name : {"Skiff", "Cutter", "Warden", "Hauler"})
            m_definitions.ship(name, "s.maxhealth = 100\n");
        for (auto [name, shown] : {std::pair{"Skiff", m_fighter}, std::pair{"Cutter", m_fighter}, std::pair{"Warden", m_frigate},
                                   std::pair{"Hauler", m_corvette}}) {
            ShipStatic* type = Type(name);
            type->DisplayFamily = shown;
            type->displayedName = std::wstring(L"The ") + std::wstring(name, name + std::char_traits<char>::length(name));
        }
        Race::SetRaces({"Neutral", "Kesh", "Vannar"});
        Owner()->m_raceID = 1;
        Build("Skiff", 20);
        Build("Cutter", 10);
        Build("Warden", 5);
        Research("SkiffGuns", 5, 2, "Skiff");
        Research("SkiffGunsToo", 5, 2, "Skiff");
        Research("SkiffArmour", 3, 2, "Skiff");
        Research("CutterFins", 1, 2, "Cutter");
        Research("CutterDone", 2, 2, "Cutter");
        Research("FighterDrive", 1, 1, "Fighter", 1);
        Research("GhostHull", 1, 2, "NoSuchShip");
        Research("WardenPlating", 1, 2, "Warden", 0, "FighterDrive");
        Research("HaulerBay", 0, 0, "Hauler", 2);
        ASSERT_TRUE(Owner()->m_ResearchManager.GrantResearch(Rid("CutterDone")));
        ASSERT_TRUE(GameSettings::Started());
        m_savedSlot = GameSettings::Instance()->slot(0);
        m_savedMaxPlayers = GameSettings::Instance()->getMaxPlayers();
        GameSettings::Instance()->setMaxPlayers(2);
        GameSettings::Instance()->slot(0).type = GameSettings::PST_Human;
        GameSettings::Instance()->slot(0).hostId = 0;
        ASSERT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), 0);
        s_sent.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
    }
    void TearDown() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        if (GameSettings::Started()) {
            GameSettings::Instance()->slot(0) = m_savedSlot;
            GameSettings::Instance()->setMaxPlayers(m_savedMaxPlayers);
        }
        UI::NewUIScreenManager::Destroy();
        m_menu = nullptr;
        regShutdown();
        Race::Clear();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }
    static uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }
    static uint32_t Rid(const char* name) { return Qv2Identify::GetResearchId(name); }
    Player* Owner(int index = 0) { return m_world.u().getPlayer(index); }

    template <class Make>
    static void FromTable(const std::string& table, Make make)
    {
        LuaConfig config("");
        ASSERT_TRUE(config.RunString(("item = " + table).c_str(), false)) << table;
        config.PushTable("item");
        make(config);
        config.PopTable();
    }
    void Build(const char* thing, int priority)
    {
        FromTable(std::string("{ Type = 0, ThingToBuild = \"") + thing + "\", DisplayedName = \"" + thing +
                      "\", DisplayPriority = " + std::to_string(priority) + " }",
                  [&](LuaConfig& config) { BuildData::CreateBuildData(config, Owner()); });
    }
    void Research(const char* name, int priority, int targetType, const char* target, int upgradeType = 0,
                  const char* required = "")
    {
        FromTable(std::string("{ Name = \"") + name + "\", DisplayedName = \"" + name + " long\", ShortDisplayedName = \"" + name +
                      "\", Description = \"About " + name + "\", Cost = 400, Time = 40, DisplayPriority = " +
                      std::to_string(priority) + ", RequiredResearch = \"" + required + "\", UpgradeType = " +
                      std::to_string(upgradeType) + ", TargetType = " + std::to_string(targetType) + ", TargetName = \"" +
                      target + "\" }",
                  [&](LuaConfig& config) { ResearchData::CreateResearchData(config, Owner()); });
    }
    void Load()
    {
        m_menu = new NewResearchMenu("NewResearchMenu");
        bool read = false;
        {
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            read = m_menu->Load("data:UI\\NewUI\\researchmenu.lua", "NewResearchMenu", true);
        }
        ASSERT_TRUE(read);
        UI::NewUIScreenManager::i()->LoadScreen(m_menu);
        ASSERT_NE(m_menu->ResearchList(), nullptr);
    }
    UI::ResearchInfoPopup* LoadPopup()
    {
        auto* popup = new UI::ResearchInfoPopup("ResearchInfo");
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        EXPECT_TRUE(popup->Load("data:UI\\NewUI\\researchmenu.lua", "ResearchInfo", true));
        UI::NewUIScreenManager::i()->LoadScreen(popup);
        return popup;
    }
    // The list's entries in order: ship entries by their type's name, family entries as "family N".
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (UI::ListBoxItem* entry : m_menu->ShownEntries())
            names.push_back(entry->m_customData3 == 1 ? "family " + std::to_string(entry->m_customData2) : entry->GetName());
        return names;
    }
    std::string Fam(int32_t family) const { return "family " + std::to_string(family); }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    int32_t m_fighter = -1, m_frigate = -1, m_corvette = -1;
    NewResearchMenu* m_menu = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    GameSettings::PlayerSlot m_savedSlot;
    uint32_t m_savedMaxPlayers = 0;
};

// The facility buttons sit in their group by the families' `numParam`, the group's other children
// gone; a family whose research is all unavailable, restricted or done has its button disabled, and
// the first enabled one is chosen when the current one is disabled.
TEST_F(LegacyResearchMenu, FacilityButtonsFollowTheFamiliesOrderAndOnlyFamiliesWithResearchAreEnabled)
{
    Load();
    std::vector<std::string> names;
    std::vector<bool> enabled;
    for (UI::NewButton* button : m_menu->FacilityButtons()) {
        names.push_back(button->GetName());
        enabled.push_back(button->GetEnabled());
        EXPECT_EQ(button->m_customData2, static_cast<uint32_t>(FamilyListMgr::instance()->displayFamily.GetFamily(
                                             static_cast<int32_t>(button->m_customData))->numParam));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Fighter", "Corvette", "Frigate"})) << "no button of a family the list lacks";
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false})) << "the warden's plating needs the drive";
    // The frigates' family comes first in the family list, but its button is disabled: the menu
    // chose the first enabled one.
    EXPECT_EQ(m_menu->CurrentFamily(), static_cast<uint32_t>(m_fighter));
    EXPECT_EQ(Text(m_menu->Root(), "lblCurrentFacility"), L"Fighter research");
}

// Which entries each view lists and in which order: family entries first, then ship entries in build
// display order (the default display priority without build data); an entry whose research is all
// done, restricted or unavailable is left out; a target naming no ship type makes a button but no
// entry.
TEST_F(LegacyResearchMenu, EntriesFamilyFirstThenShipsInBuildOrderOnlyWithResearchOffered)
{
    Load();
    struct Case {
        const char* what;
        bool showAll;
        int32_t family;
        std::vector<std::string> listed;
    } cases[] = {
        {"fighters", false, m_fighter, {Fam(m_fighter), "CUTTER", "SKIFF"}},
        {"corvettes", false, m_corvette, {"HAULER"}},
        // The hauler has no build data: the default priority (1000) sorts it before the fighters'
        // build order (their family's 10000 and more).
        {"everything", true, 0, {Fam(m_fighter), "HAULER", "CUTTER", "SKIFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.showAll)
            m_menu->SelectShowAll();
        else
            m_menu->SelectFacility(static_cast<uint32_t>(c.family));
        EXPECT_EQ(m_menu->ShowingAll(), c.showAll);
        EXPECT_EQ(Listed(), c.listed);
    }
    EXPECT_EQ(m_menu->ShipEntry(static_cast<uint32_t>(m_corvette), Id("Hauler"))->m_customData, m_menu->DefaultDisplayPriority());
    EXPECT_EQ(m_menu->DefaultDisplayPriority(), 1000u);
    ASSERT_NE(m_menu->UpgradeButton(Rid("GhostHull")), nullptr) << "its button is made";
    EXPECT_EQ(m_menu->ShipEntry(static_cast<uint32_t>(m_fighter), Id("NoSuchShip")), nullptr);
    ASSERT_NE(m_menu->ShipEntry(static_cast<uint32_t>(m_frigate), Id("Warden")), nullptr) << "made, but not listed";

    // The skiff's research all done or restricted: its entry goes.
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    ASSERT_TRUE(Owner()->m_ResearchManager.GrantResearch(Rid("SkiffArmour")));
    ASSERT_TRUE(Owner()->m_ResearchManager.RestrictResearch(Rid("SkiffGuns")));
    ASSERT_TRUE(Owner()->m_ResearchManager.RestrictResearch(Rid("SkiffGunsToo")));
    m_menu->Refresh();
    EXPECT_EQ(Listed(), (std::vector<std::string>{Fam(m_fighter), "CUTTER"}));

    // The show-all view stays when the remembered family's button is disabled by a refresh: the
    // corvettes' one research restricted while everything is shown.
    m_menu->SelectFacility(static_cast<uint32_t>(m_corvette));
    m_menu->SelectShowAll();
    ASSERT_TRUE(Owner()->m_ResearchManager.RestrictResearch(Rid("HaulerBay")));
    m_menu->Refresh();
    EXPECT_TRUE(m_menu->ShowingAll());
    EXPECT_EQ(Listed(), (std::vector<std::string>{Fam(m_fighter), "CUTTER"}));
}

// An entry's buttons by display priority; of two with one priority only the first offered shows,
// and the second once the first is restricted. The buttons come from the template of their upgrade
// type and show the short name and the cost through the cost format.
TEST_F(LegacyResearchMenu, AnEntryShowsOneUpgradePerDisplayPriorityTheFirstOffered)
{
    Load();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::ListBoxItem* skiff = m_menu->ShipEntry(static_cast<uint32_t>(m_fighter), Id("Skiff"));
    ASSERT_NE(skiff, nullptr);
    EXPECT_EQ(Upgrades(skiff), (std::vector<std::string>{"SkiffArmour", "SkiffGuns"}));
    ASSERT_TRUE(Owner()->m_ResearchManager.RestrictResearch(Rid("SkiffGuns")));
    m_menu->Refresh();
    EXPECT_EQ(Upgrades(skiff), (std::vector<std::string>{"SkiffArmour", "SkiffGunsToo"}));
    EXPECT_EQ(Text(skiff, "lblShipName"), L"The Skiff");
    EXPECT_EQ(skiff->m_customData2, Id("Skiff"));
    EXPECT_EQ(skiff->m_customData3, 2);
    UI::ListBoxItem* family = m_menu->FamilyEntry(static_cast<uint32_t>(m_fighter));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(Text(family, "lblShipName"), L"Fighters");
    EXPECT_EQ(family->m_customData, 0u);
    EXPECT_EQ(family->GetName(), "");

    UI::NewButton* guns = m_menu->UpgradeButton(Rid("SkiffGunsToo"));
    UI::NewButton* drive = m_menu->UpgradeButton(Rid("FighterDrive"));
    UI::NewButton* bay = m_menu->UpgradeButton(Rid("HaulerBay"));
    ASSERT_NE(guns, nullptr);
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(Text(guns, "lblUpgrade"), L"SkiffGunsToo");
    EXPECT_EQ(Text(guns, "lblCost"), L"400 RU");
    EXPECT_EQ(guns->m_customData, 5u);
    EXPECT_EQ(guns->m_customData2, Rid("SkiffGunsToo"));
    EXPECT_EQ(guns->m_customData3, 2);
    EXPECT_EQ(guns->FindNamedElement("btnMoreInfo")->m_customData2, Rid("SkiffGunsToo"));
    // Modifier, ability and no upgrade: the first, third and second template's colours.
    EXPECT_EQ(guns->m_backgroundColor, (Color_4b{40, 62, 104, 255}));
    EXPECT_EQ(drive->m_backgroundColor, (Color_4b{40, 84, 64, 255}));
    EXPECT_EQ(bay->m_backgroundColor, (Color_4b{56, 56, 80, 255}));
}

// The family icons are the rows of the current race, by its exact name; another race's rows, a
// row of the name in other case and entries that are no tables give none.
TEST_F(LegacyResearchMenu, FamilyIconsAreTheRowsOfTheCurrentRacesExactName)
{
    struct Case {
        const char* what;
        uint32_t race;
        const char* table;
        std::map<uint32_t, std::string> icons;
    } cases[] = {
        {"Kesh's rows", 1, "{ { 'Kesh', 'Fighter', 'KF' }, { 'Vannar', 'Frigate', 'VF' }, { 'Kesh', 'Corvette', 'KC' } }",
         {{static_cast<uint32_t>(m_fighter), "KF"}, {static_cast<uint32_t>(m_corvette), "KC"}}},
        {"the name in other case", 1, "{ { 'kesh', 'Fighter', 'KF' }, { 'KESH', 'Frigate', 'KR' } }", {}},
        {"no row of the race", 2, "{ { 'Kesh', 'Fighter', 'KF' } }", {}},
        {"an unknown family and no tables", 1, "{ { 'Kesh', 'Nothing', 'KN' }, 'Kesh', 4, { 'Kesh', 'Frigate', 'KR' } }",
         {{static_cast<uint32_t>(m_frigate), "KR"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner()->m_raceID = c.race;
        NewResearchMenu menu("probe");
        LuaConfig config("");
        ASSERT_TRUE(config.RunString((std::string("probe = { FamilyIcons = ") + c.table + " }").c_str(), false));
        config.PushTable("probe");
        menu.OnLoad(config);
        config.PopTable();
        EXPECT_EQ(menu.FamilyIcons(), c.icons);
    }
    // The shipped file has no row for the neutral race: its family entries have no icon.
    Owner()->m_raceID = 0;
    Load();
    EXPECT_TRUE(m_menu->FamilyIcons().empty());
    EXPECT_EQ(m_menu->FamilyEntry(static_cast<uint32_t>(m_fighter))->FindNamedElement("researchIconFrame")->m_backgroundGraphic,
              nullptr);
}

// A short list is filled with empty items until it is full and its scroll bar disabled; the pool
// holds one item more than the list's height takes.
TEST_F(LegacyResearchMenu, AShortListIsFilledUpWithEmptyItemsAndItsScrollBarDisabled)
{
    Load();
    UI::NewListBox* list = m_menu->ResearchList();
    ASSERT_NE(list->ScrollBar(), nullptr);
    m_menu->SelectFacility(static_cast<uint32_t>(m_corvette));
    EXPECT_EQ(Listed().size(), 1u);
    EXPECT_GE(m_menu->FillersShown(), 1u);
    EXPECT_GE(list->GetContentsSize().height, list->m_size.height) << "filled to the list's height";
    EXPECT_FALSE(list->ScrollBar()->GetEnabled());
    EXPECT_EQ(list->ScrollBar()->GetScrollPosition(), 0.0f);
    UI::InterfaceElement* empty = m_menu->FindNamedElement("emptyShipUpgradeItemToClone");
    ASSERT_NE(empty, nullptr);
    // The list as loaded (246 pixels) takes three empty items: the pool holds one more.
    EXPECT_EQ(m_menu->FillerPoolSize(), static_cast<size_t>(246 / empty->m_size.height + 1));
}

// The queue lists the research started, in order, with its short name and its upgrade button's icon.
TEST_F(LegacyResearchMenu, TheQueueListsTheResearchStartedInOrderWithShortNamesAndIcons)
{
    Load();
    ASSERT_NE(m_menu->Queue(), nullptr);
    EXPECT_TRUE(QueueRows(m_menu->Queue()).empty());
    Owner()->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1 << 24));
    ASSERT_TRUE(Owner()->m_ResearchManager.StartResearch(Rid("HaulerBay"), 0.0f, true));
    ASSERT_TRUE(Owner()->m_ResearchManager.StartResearch(Rid("SkiffGuns"), 0.0f, true));
    m_menu->Update(16);
    using Row = std::pair<std::wstring, uint32_t>;
    EXPECT_EQ(QueueRows(m_menu->Queue()), (std::vector<Row>{{L"HaulerBay", Rid("HaulerBay")}, {L"SkiffGuns", Rid("SkiffGuns")}}));
    // The rows show their upgrade button's icon.
    UI::InterfaceElement* icon = m_menu->UpgradeButton(Rid("HaulerBay"))->FindNamedElement("frmIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(m_menu->Queue()->HeaderEntry(), nullptr);
    ASSERT_NE(icon->m_backgroundGraphic, nullptr);
    ASSERT_NE(m_menu->Queue()->HeaderEntry()->m_researchIcon, nullptr);
    EXPECT_EQ(m_menu->Queue()->HeaderEntry()->m_researchIcon->m_backgroundGraphic, icon->m_backgroundGraphic);
}

// A click on an upgrade sends the research order of the local player; an upgrade whose research
// the player lacks is warned about and sends nothing; the queue's pause sends the pause order.
TEST_F(LegacyResearchMenu, ClickingAnUpgradeSendsItsResearchOrderOfTheLocalPlayer)
{
    Load();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::NewButton* drive = m_menu->UpgradeButton(Rid("FighterDrive"));
    ASSERT_NE(drive, nullptr);
    drive->OnMouseClicked(Vector_2i{0, 0}, UI::MouseButton{});
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::Research, 0, Rid("FighterDrive")}));

    ElementKit::Reports().clear();
    dbOutputHandlerAdd(ElementKit::KeepReport);
    drive->m_customData2 = 4242u;
    drive->OnMouseClicked(Vector_2i{0, 0}, UI::MouseButton{});
    drive->m_customData2 = Rid("FighterDrive");
    dbOutputHandlerRmv(ElementKit::KeepReport);
    EXPECT_EQ(ElementKit::CountReports("Cannot get research data from upgrade with id 4242"), 1);
    EXPECT_EQ(s_sent.size(), 1u);

    UI::NewButton* pause = m_menu->Queue()->PauseButton();
    ASSERT_NE(pause, nullptr);
    pause->OnMouseClicked(Vector_2i{0, 0}, UI::MouseButton{});
    ASSERT_EQ(s_sent.size(), 2u);
    EXPECT_EQ(s_sent[1], (Sent{OrderType::PauseResearch, 0, 0}));
}

// Pointing at an upgrade's info button shows the popup with its right edge at the left of the
// button's grandparent (the entry's upgrades frame) and its top at the info button, with the
// research's name and description, keeping its own height; leaving hides it. A research id
// without research data is warned about and shows nothing.
TEST_F(LegacyResearchMenu, ThePopupShowsLeftOfTheInfoButtonsGrandparentAndAnUnknownIdShowsNothing)
{
    Load();
    UI::ResearchInfoPopup* popup = LoadPopup();
    ASSERT_EQ(UI::ResearchInfoPopup::ms_screen, popup);
    m_menu->Move(500, 40);
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    UI::NewButton* armour = m_menu->UpgradeButton(Rid("SkiffArmour"));
    ASSERT_NE(armour, nullptr);
    UI::InterfaceElement* info = armour->FindNamedElement("btnMoreInfo");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetParent(), nullptr);
    ASSERT_NE(info->GetParent()->GetParent(), nullptr);
    const int left = info->GetParent()->GetParent()->GetAbsolutePosition().x;
    EXPECT_NE(left, info->GetAbsolutePosition().x);
    const UI::Size size = popup->Root()->m_size;

    UI::EventInfo at;
    info->HandleEvent(UI::EV_MouseEnter, at);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->GetPosition().x, left - size.width);
    EXPECT_EQ(popup->GetPosition().y, info->GetAbsolutePosition().y);
    EXPECT_EQ(popup->Root()->m_size.height, size.height) << "the menu's call keeps the popup's height";
    EXPECT_EQ(Text(popup->Root(), "lblName"), L"SkiffArmour long");
    EXPECT_EQ(Text(popup->Root(), "lblDescription"), L"About SkiffArmour");
    info->HandleEvent(UI::EV_MouseExit, at);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(popup->IsActive());

    ElementKit::Reports().clear();
    dbOutputHandlerAdd(ElementKit::KeepReport);
    EXPECT_FALSE(UI::ResearchInfoPopup::Popup(600, 80, 0, 4242u));
    dbOutputHandlerRmv(ElementKit::KeepReport);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_EQ(ElementKit::CountReports("ResearchInfoPopup could not find research data for id 4242"), 1);
    EXPECT_FALSE(popup->IsActive());
}

// A killed player's menu closes itself at its next update.
TEST_F(LegacyResearchMenu, AKilledPlayersMenuClosesItself)
{
    Load();
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    m_menu->Update(16);
    ASSERT_TRUE(m_menu->IsActive());
    Owner()->setAlive(false);
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(m_menu->IsActive());
    Owner()->setAlive(true);
}

// The menu reads the research list only of the player it was copied from: once another player is
// the current one (a game ended, another begun) it lists nothing and sends nothing from the old
// list, rather than reading items that are no longer there.
TEST_F(LegacyResearchMenu, AMenuOfAPlayerNoLongerCurrentReadsNothingOfItsList)
{
    Load();
    m_menu->SelectShowAll();
    ASSERT_FALSE(Listed().empty());
    m_world.u().setCurrentPlayerIndex(1);
    m_menu->Update(16);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(QueueRows(m_menu->Queue()).empty());
    m_world.u().setCurrentPlayerIndex(0);
    m_menu->Update(16);
    EXPECT_FALSE(Listed().empty()) << "its own player current again";
}

// The menu drawn by the screen manager on the drawing kit's window, compared with references/.
class LegacyResearchMenuDraw : public LegacyResearchMenu {
protected:
    void SetUp() override
    {
        LegacyResearchMenu::SetUp();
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
        LegacyResearchMenu::TearDown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        m_window.Stop();
    }

    UIWindowKit::KeptWindow m_window;
};

// The fighters' view with the skiff armour a quarter researched and the hauler's bay queued after
// it: the family entry, the cutter and the skiff with their upgrade buttons, the queue's head row
// with its bar a quarter filled and the second row below.
TEST_F(LegacyResearchMenuDraw, TheFightersViewWithARunningResearch)
{
    Load();
    Owner()->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1 << 24));
    ASSERT_TRUE(Owner()->m_ResearchManager.StartResearch(Rid("SkiffArmour"), 0.0f, true));
    ASSERT_TRUE(Owner()->m_ResearchManager.StartResearch(Rid("HaulerBay"), 0.0f, true));
    Owner()->m_ResearchManager.GetResearchData(Rid("SkiffArmour"))->m_nMoneySpent = QV2_Fixed<10>::FromRaw(100 << 10);
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    m_menu->SelectFacility(static_cast<uint32_t>(m_fighter));
    m_menu->Update(16);
    ASSERT_EQ(QueueRows(m_menu->Queue()).size(), 2u);
    EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
    EXPECT_EQ(UIWindowKit::DrawScreensAgainst(m_window, RESEARCH_MENU_REFERENCES, "legacy_research_menu"), "");
}

}  // namespace
}  // namespace legacy_research_menu
