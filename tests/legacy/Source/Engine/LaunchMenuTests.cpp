// The legacy launch menu loaded from its shipped screen file over a world of two players with
// carriers whose holds keep fighters: which ship becomes the launch ship, the docked list (a
// collector unloading left out, the choice kept over a refill, fillers one item beyond the height
// and no scroll bar, health bars), the count label through the checked formatter, the launch,
// launch-all and stay-docked orders decoded from the orders sent, the events that refill the lists,
// the buttons during playback and the observers taken off what they were registered with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScrollBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include <cwchar>
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"
#include "Source/UserInterface/StyleSheet.h"
#include "tests/Support/GL/RglKit.h"

namespace legacy_launch_menu {
namespace {

constexpr int32_t kFighters = 0;
constexpr int32_t kCarriers = 1;

// An order as the session hook saw it, decoded to what the menu chose.
struct Sent {
    OrderType kind;
    uint32_t player;
    uint32_t object;                // carrier
    std::vector<uint32_t> squadrons;  // in the order's order
    bool split = false;
    bool option = false;
    bool operator==(const Sent& o) const
    {
        return kind == o.kind && player == o.player && object == o.object && squadrons == o.squadrons && split == o.split &&
               option == o.option;
    }
};
void PrintTo(const Sent& s, std::ostream* out)
{
    *out << "{" << static_cast<int>(s.kind) << "," << s.player << "," << s.object << ",[";
    for (uint32_t id : s.squadrons)
        *out << id << " ";
    *out << "]," << s.split << "," << s.option << "}";
}
std::vector<Sent> s_sent;
std::vector<std::unique_ptr<Order>> s_orders;

void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType(), order->getPlayer(), 0, {}};
    if (const auto* launch = dynamic_cast<const LaunchOrder*>(order.get())) {
        sent.object = launch->target.getID();
        for (Squadron* squadron : launch->squadrons)
            sent.squadrons.push_back(squadron->getID());
        sent.split = launch->split;
        sent.option = launch->launchOption;
    } else if (const auto* toggle = dynamic_cast<const ToggleAutoLaunchOrder*>(order.get())) {
        sent.object = toggle->object.getID();
    }
    s_sent.push_back(sent);
    s_orders.push_back(std::move(order));
}

template <class T>
T* Part(UI::InterfaceElement* within, const char* name)
{
    return within != nullptr ? dynamic_cast<T*>(within->FindNamedElement(name)) : nullptr;
}

// A click as the screen's routing gives it: every clicked handler of the button.
void Click(UI::InterfaceElement* element)
{
    ASSERT_NE(element, nullptr);
    element->OnMouseClicked(Vector_2i{1, 1}, UI::MouseButton{});
}

// A world of two players: carriers (a hold that parks two fighters, dock and launch paths for
// fighters) and fighters of three ships.
class LegacyLaunchMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        m_definitions.ship("Fighter", "s.maxhealth = 100\n");
        m_definitions.ship("Carrier", "s.maxhealth = 5000\n");
        ShipStatic* fighter = Type("Fighter");
        ShipStatic* carrier = Type("Carrier");
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(carrier, nullptr);
        fighter->SquadronSize = 3;
        fighter->DockFamily = kFighters;
        fighter->displayedName = L"Fighter";
        carrier->DockFamily = kCarriers;
        carrier->displayedName = L"Carrier";
        for (int32_t ability : {AB_Move, AB_Dock})
            fighter->abilities[ability] = true;
        fighter->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        carrier->abilities[AB_AcceptDocking] = true;
        auto* hold = new ShipHoldStatic();
        hold->m_parkingCapacity = 2;
        hold->m_stayDockedFamilies = {kFighters};
        carrier->setShipHoldStatic(hold);
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(kFighters);
            for (float z : {100.0f, 50.0f})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f, 100.0f,
                                                           false, false));
            hold->addDockPath(path);
        }
        ASSERT_TRUE(GameSettings::Started());
        m_savedSlot = GameSettings::Instance()->slot(0);
        m_savedMaxPlayers = GameSettings::Instance()->getMaxPlayers();
        GameSettings::Instance()->setMaxPlayers(2);
        GameSettings::Instance()->slot(0).type = GameSettings::PST_Human;
        GameSettings::Instance()->slot(0).hostId = 0;
        ASSERT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), 0);
        s_sent.clear();
        s_orders.clear();
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
    }
    void TearDown() override
    {
        SimHooks::session().sendOrder = m_previousSend;
        s_orders.clear();
        if (GameSettings::Started()) {
            GameSettings::Instance()->slot(0) = m_savedSlot;
            GameSettings::Instance()->setMaxPlayers(m_savedMaxPlayers);
        }
        UI::NewUIScreenManager::Destroy();
        m_menu = nullptr;
        regShutdown();
        EntFactory::shutdown();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }
    Player* Owner(int index = 0) { return m_world.u().getPlayer(index); }

    Squadron* Make(const char* type, int32_t owner, uint32_t ships = 0)
    {
        return EntFactory::instance()->createSquadron(type, type, owner, ships);
    }
    Ship* MakeCarrier(int32_t owner = 0)
    {
        Squadron* squadron = Make("Carrier", owner, 1);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // Fighters docked at once inside the carrier, kept there.
    Squadron* Docked(Ship* carrier, uint32_t ships = 0)
    {
        Squadron* squadron = Make("Fighter", carrier->getPlayerOwner()->getPlayerIndex(), ships);
        carrier->getShipHold()->instantlyAndDestructivelyDockSquadron(squadron, true);
        return squadron;
    }
    void Load()
    {
        m_menu = new UI::NewLaunchMenu("NewLaunchMenu");
        bool read = false;
        {
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            read = m_menu->Load("data:UI\\NewUI\\NewLaunchMenu.lua", "NewLaunchMenu", true);
        }
        ASSERT_TRUE(read);
        UI::NewUIScreenManager::i()->LoadScreen(m_menu);
        ASSERT_NE(m_menu->DockedList(), nullptr);
    }
    // The docked items that stand for squadrons (the fillers aside), in the list's order.
    std::vector<UI::ListBoxItem*> Items() const
    {
        std::vector<UI::ListBoxItem*> items;
        for (UI::ListBoxItem* item : m_menu->DockedList()->Items())
            if (item->m_customData != 0)
                items.push_back(item);
        return items;
    }
    std::vector<uint32_t> ItemIds() const
    {
        std::vector<uint32_t> ids;
        for (const UI::ListBoxItem* item : Items())
            ids.push_back(static_cast<uint32_t>(item->m_customData));
        return ids;
    }
    std::vector<uint32_t> DropDownIds() const
    {
        std::vector<uint32_t> ids;
        for (const UI::ListBoxItem* item : m_menu->LaunchShipDropDown()->ListBox()->Items())
            ids.push_back(static_cast<uint32_t>(item->m_customData));
        return ids;
    }
    std::wstring CountText() const
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(m_menu->DockedCountLabel());
        return label != nullptr ? label->Text().GetText() : L"?";
    }
    UI::InterfaceElement* Element(const char* name) const { return m_menu->FindNamedElement(name); }

    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    UI::NewLaunchMenu* m_menu = nullptr;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    GameSettings::PlayerSlot m_savedSlot;
    uint32_t m_savedMaxPlayers = 0;
};

// The launch ship exists, has a hold that keeps ships inside, belongs to the current player and
// has health; the drop-down lists just such ships.
TEST_F(LegacyLaunchMenu, OnlyTheCurrentPlayersLivingShipsWithAHoldThatKeepsShipsCanLaunch)
{
    Ship* carrier = MakeCarrier(0);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->getShipHold(), nullptr);
    EXPECT_TRUE(UI::CanShipLaunch(carrier));
    EXPECT_FALSE(UI::CanShipLaunch(nullptr));
    struct Case {
        const char* what;
        void (*spoil)(Ship*);
    } cases[] = {
        {"no health", [](Ship* ship) { ship->setCurrentHealth(0.0f); }},
        {"dead", [](Ship* ship) { ship->makeDead(Ent::RD_Scuttle, 0); }},
    };
    for (const Case& c : cases) {
        Ship* spoilt = MakeCarrier(0);
        c.spoil(spoilt);
        EXPECT_FALSE(UI::CanShipLaunch(spoilt)) << c.what;
    }
    Ship* foreign = MakeCarrier(1);
    EXPECT_FALSE(UI::CanShipLaunch(foreign)) << "another player's";
    Ship* fighter = Make("Fighter", 0, 1)->getFirstShip();
    EXPECT_FALSE(UI::CanShipLaunch(fighter)) << "no hold";
    // A hold that parks nothing keeps no ships inside.
    Type("Carrier")->getShipHoldStatic()->m_parkingCapacity = 0;
    EXPECT_FALSE(UI::CanShipLaunch(carrier)) << "a hold that keeps nothing";
    Type("Carrier")->getShipHoldStatic()->m_parkingCapacity = 2;

    Load();
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetLaunchShip(), carrier) << "the first able ship of the local player";
    EXPECT_EQ(DropDownIds(), std::vector<uint32_t>{carrier->getEntID().getID()});
    UI::ListBoxItem* item = m_menu->LaunchShipDropDown()->ListBox()->Items().front();
    EXPECT_EQ(item->GetName(), Type("Carrier")->name) << "named after the type";
    EXPECT_EQ(m_menu->LaunchShipHealth()->GetProgress(), 5000);
    // Without any ship that can launch the menu closes itself.
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    carrier->setCurrentHealth(0.0f);
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(m_menu->IsActive());
    EXPECT_EQ(m_menu->GetLaunchShip(), nullptr);
}

// A one-ship selection of a carrier makes it the launch ship once: a launch ship chosen after
// that stays until the selection changes.
TEST_F(LegacyLaunchMenu, AOneShipSelectionPicksItsCarrierOnceUntilTheSelectionChanges)
{
    MainUI::release();
    ASSERT_NE(MainUI::i(), nullptr);
    Ship* first = MakeCarrier(0);
    Ship* second = MakeCarrier(0);
    const uint32_t watching = MainUI::i()->selector().getSelected().observerCount();
    Load();
    EXPECT_EQ(MainUI::i()->selector().getSelected().observerCount(), watching + 1);
    const auto select = [](Ship* ship) {
        Selection set(1u << SF_Unwatched);
        set.push_back(ship);
        MainUI::i()->selector().moveToSelected(set, set[0]);
    };
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetLaunchShip(), first) << "nothing changed the selection since the menu was made";
    select(second);
    EXPECT_FALSE(m_menu->PickedFromSelection());
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetLaunchShip(), second);
    EXPECT_TRUE(m_menu->PickedFromSelection());
    m_menu->SetLaunchShip(first->getEntID());
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetLaunchShip(), first) << "picked once";
    select(first);
    select(second);
    m_menu->Update(16);
    EXPECT_EQ(m_menu->GetLaunchShip(), second) << "the selection changed";
    // The menu leaves the selection it observed when it goes.
    UI::NewUIScreenManager::Destroy();
    m_menu = nullptr;
    EXPECT_EQ(MainUI::i()->selector().getSelected().observerCount(), watching);
    select(first);
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    MainUI::release();
}

// The docked list: one item per docked squadron in the hold's order, a collector unloading left
// out, health bars in the squadrons' colour and range, the choice kept over a refill, fillers one
// item beyond the list's height (disabled, not selectable) and then no scroll bar.
TEST_F(LegacyLaunchMenu, TheDockedListShowsEachDockedSquadronWithItsHealthAndKeepsTheChoice)
{
    Ship* carrier = MakeCarrier(0);
    Squadron* a = Docked(carrier);
    Squadron* b = Docked(carrier, 2);
    Squadron* c = Docked(carrier);
    Load();
    m_menu->Update(16);
    ASSERT_EQ(m_menu->GetLaunchShip(), carrier);
    EXPECT_EQ(ItemIds(), (std::vector<uint32_t>{a->getID(), b->getID(), c->getID()}));
    for (UI::ListBoxItem* item : Items()) {
        EXPECT_EQ(item->GetHelpTip(), L"Fighter");
        EXPECT_TRUE(item->GetVisible());
        EXPECT_TRUE(item->GetEnabled());
    }
    UI::ProgressBar* bar = m_menu->HealthBarOf(b->getID());
    ASSERT_NE(bar, nullptr);
    // The squadron's whole strength (a short squadron counts the ships it lacks) and its health.
    EXPECT_EQ(bar->m_max, static_cast<int>(b->getTotalMaxHealth()));
    const int whole = static_cast<int>(b->getTotalHealth());
    EXPECT_EQ(whole, 200) << "two ships of 100";
    EXPECT_EQ(bar->GetProgress(), whole);
    EXPECT_EQ(bar->m_progressColor.g, 220) << "the docked health colour";
    EXPECT_EQ(m_menu->HealthBarCount(), 3u);
    // Damage shows at the next frame without a refill.
    b->getFirstShip()->setCurrentHealth(40.0f);
    m_menu->Update(16);
    EXPECT_EQ(bar->GetProgress(), whole - 60);

    // Fillers: the list's contents reach one item beyond its height; none is selectable.
    UI::NewListBox* list = m_menu->DockedList();
    const int itemHeight = list->Items().front()->m_size.height;
    EXPECT_GE(list->GetContentsHeight(), list->m_size.height + itemHeight);
    EXPECT_LT(list->GetContentsHeight() - itemHeight, list->m_size.height + itemHeight) << "no more than needed";
    size_t fillers = 0;
    for (UI::ListBoxItem* item : list->Items())
        if (item->m_customData == 0) {
            ++fillers;
            EXPECT_FALSE(item->GetEnabled());
            EXPECT_FALSE(item->m_selectable);
            EXPECT_TRUE(item->GetVisible());
        }
    EXPECT_GT(fillers, 0u);
    EXPECT_FALSE(list->ScrollBar()->GetEnabled()) << "filled up, the list does not scroll";
    EXPECT_FALSE(list->ScrollBar()->GetVisible()) << "nor shows a bar";
    // Every item sits below the one before it: no row draws over another.
    for (size_t i = 1; i < list->Items().size(); ++i)
        EXPECT_GE(list->Items()[i]->m_position.y, list->Items()[i - 1]->m_position.y + itemHeight) << i;

    // The choice survives a refill; a collector unloading is not listed.
    list->SelectItem(Items()[0]->m_index);
    list->SelectItem(Items()[2]->m_index);
    GameEventSys::Instance()->PublishEvent(GameEventSys::Event(Owner(0), GameEventKind::ShipDocked));
    EXPECT_TRUE(m_menu->RefillPending());
    m_menu->Update(16);
    ASSERT_EQ(Items().size(), 3u);
    EXPECT_TRUE(Items()[0]->IsSelected());
    EXPECT_FALSE(Items()[1]->IsSelected());
    EXPECT_TRUE(Items()[2]->IsSelected()) << "selected before, selected again";
    Command unloading(LCOMMAND_Resource);
    Command* previous = c->m_pActiveCommand;
    c->m_pActiveCommand = &unloading;
    m_menu->FillDockedShipList();
    c->m_pActiveCommand = previous;
    EXPECT_EQ(ItemIds(), (std::vector<uint32_t>{a->getID(), b->getID()})) << "the unloading collector is left out";
    EXPECT_EQ(m_menu->HealthBarOf(c->getID()), nullptr);
    EXPECT_TRUE(Items()[0]->IsSelected());
}

// The count label: the docked squadrons and the hold's capacity through the checked formatter;
// a format that does not fit its two numbers is shown as it stands.
TEST_F(LegacyLaunchMenu, TheCountLabelShowsTheDockedSquadronsAndTheHoldsCapacity)
{
    Ship* carrier = MakeCarrier(0);
    Docked(carrier);
    Load();
    EXPECT_EQ(m_menu->DockedCountFormat(), VRK::Game::GetFixedWideFormat(L"%d/%d"));
    m_menu->Update(16);
    EXPECT_EQ(CountText(), L"1/2");
    Docked(carrier);
    m_menu->FillDockedShipList();
    EXPECT_EQ(CountText(), L"2/2");
    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {{L"%d of %d", L"2 of 2"}, {L"%s/%d", L"%s/%d"}, {L"%d %d %d", L"%d %d %d"}};
    for (const Case& c : cases) {
        LuaConfig config("");
        ASSERT_TRUE(config.RunString((std::string("t = { fstringDockedCount = \"") + std::string(c.format, c.format + wcslen(c.format)) +
                                      "\" }").c_str(), false));
        config.PushTable("t");
        m_menu->OnLoad(config);
        config.PopTable();
        m_menu->FillDockedShipList();
        EXPECT_EQ(CountText(), VRK::Game::GetFixedWideFormat(c.text)) << c.text;
    }
}

// Launch sends the chosen squadrons in the list's order, launch all the whole hold, both with the
// option and split flags; nothing is sent without a choice.
TEST_F(LegacyLaunchMenu, LaunchSendsTheChosenSquadronsInListOrderAndLaunchAllTheHold)
{
    Ship* carrier = MakeCarrier(0);
    Squadron* a = Docked(carrier);
    Squadron* b = Docked(carrier);
    Squadron* c = Docked(carrier);
    Load();
    m_menu->Update(16);
    ASSERT_EQ(Items().size(), 3u);
    Click(Element("launchButton"));
    EXPECT_TRUE(s_sent.empty()) << "nothing chosen";
    UI::NewListBox* list = m_menu->DockedList();
    // A person's click: the release chooses the item in this list of several choices.
    for (UI::ListBoxItem* item : {Items()[2], Items()[0]}) {
        item->OnMousePressed(Vector_2i{1, 1}, UI::MouseButton{});
        item->OnMouseReleased(Vector_2i{1, 1}, UI::MouseButton{});
        item->OnMouseClicked(Vector_2i{1, 1}, UI::MouseButton{});
    }
    EXPECT_TRUE(Items()[0]->IsSelected());
    EXPECT_FALSE(Items()[1]->IsSelected());
    EXPECT_TRUE(Items()[2]->IsSelected());
    Click(Element("launchButton"));
    const uint32_t id = carrier->getEntID().getID();
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::Launch, 0, id, {a->getID(), c->getID()}, true, true})) << "list order";
    EXPECT_TRUE(m_menu->RefillPending());
    m_menu->Update(16);
    EXPECT_EQ(ItemIds(), std::vector<uint32_t>{b->getID()}) << "the launched squadrons left the hold's list";

    s_sent.clear();
    Click(Element("launchAllButton"));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::Launch, 0, id, {a->getID(), b->getID(), c->getID()}, true, true}))
        << "every squadron in the hold";
    // The launch is carried out: the squadrons get their launch command.
    s_orders.back()->Execute();
    EXPECT_NE(b->tryToGetCommand(LCOMMAND_Launch), nullptr);

    // A squadron destroyed since the list was filled is left out of the order.
    s_sent.clear();
    Squadron* d = Docked(carrier);
    Squadron* e = Docked(carrier);
    m_menu->FillDockedShipList();
    for (UI::ListBoxItem* item : Items())
        if (item->m_customData == d->getID() || item->m_customData == e->getID())
            list->SelectItem(item->m_index);
    const uint32_t dead = d->getID();
    delete d;
    Click(Element("launchButton"));
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].squadrons, std::vector<uint32_t>{e->getID()}) << "not " << dead;
}

// A person's click as the screen manager routes it: a press and a release at the element's middle
// in the screen manager's layout, over every active screen.
void RoutedClick(UI::InterfaceElement* element)
{
    ASSERT_NE(element, nullptr);
    const Rect_i r = element->GetAbsoluteDimensions();
    UI::EventInfo info;
    info.x = r.x + r.width / 2;
    info.y = r.y + r.height / 2;
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    UI::EventInfo move = info;
    screens->HandleEvent(UI::EV_MouseEnter, move);
    UI::EventInfo press = info;
    press.buttons = 1;
    screens->HandleEvent(UI::EV_MousePressed, press);
    UI::EventInfo release = info;
    screens->HandleEvent(UI::EV_MouseReleased, release);
}

// In the running menu, clicks through the screen manager choose docked rows (again: unchoose) and
// the launch button then launches the chosen ones.
TEST_F(LegacyLaunchMenu, ARoutedClickOnADockedRowChoosesItForTheLaunchButton)
{
    Ship* carrier = MakeCarrier(0);
    Squadron* a = Docked(carrier);
    Docked(carrier);
    Squadron* c = Docked(carrier);
    {
        // The shipped styles: the list's own margins and scroll bar place its rows.
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
    }
    Load();
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->ActivateScreen(m_menu, UI::ePopup);
    screens->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    m_menu->Update(16);
    screens->Flush();
    ASSERT_EQ(Items().size(), 3u);
    RoutedClick(Items()[2]);
    m_menu->Update(16);
    RoutedClick(Items()[0]);
    m_menu->Update(16);
    EXPECT_TRUE(Items()[0]->IsSelected());
    EXPECT_FALSE(Items()[1]->IsSelected());
    EXPECT_TRUE(Items()[2]->IsSelected());
    EXPECT_EQ(UI::NewUIScreenManager::ms_topLevelElement, nullptr);
    RoutedClick(Element("launchButton"));
    UI::StyleSheet::Destroy();
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::Launch, 0, carrier->getEntID().getID(), {a->getID(), c->getID()}, true, true}));
}

// Stay docked: a click on the button that is not selected sends the toggle and shows the new
// setting at once, while the hold's own setting waits for the order; a click on the selected one
// sends nothing.
TEST_F(LegacyLaunchMenu, StayDockedSendsTheToggleAndShowsTheNewSettingAtOnce)
{
    Ship* carrier = MakeCarrier(0);
    Docked(carrier);
    Load();
    m_menu->Update(16);
    ShipHold* hold = carrier->getShipHold();
    ASSERT_EQ(hold->getAutoLaunch(), ShipHoldLaunch);
    auto* stay = Part<UI::RadioButton>(m_menu->Root(), "stayDockedButton");
    auto* launch = Part<UI::RadioButton>(m_menu->Root(), "autoLaunchButton");
    ASSERT_NE(stay, nullptr);
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->IsPressed());
    Click(launch);
    EXPECT_TRUE(s_sent.empty()) << "already selected";
    Click(stay);
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::ToggleAutoLaunch, 0, carrier->getEntID().getID(), {}}));
    EXPECT_TRUE(m_menu->ShownStayDocked()) << "shown at once";
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldLaunch) << "the menu never writes the hold";
    m_menu->Update(16);
    EXPECT_TRUE(stay->IsPressed());
    Click(stay);
    EXPECT_EQ(s_sent.size(), 1u) << "already shown selected";
    // The order carried out: the hold stays docked and the menu shows it.
    s_orders.back()->Execute();
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldStayDockedUpToLimit);
    EXPECT_TRUE(m_menu->ShownStayDocked());
    Click(launch);
    ASSERT_EQ(s_sent.size(), 2u);
    EXPECT_FALSE(m_menu->ShownStayDocked());
    s_orders.back()->Execute();
    EXPECT_EQ(hold->getAutoLaunch(), ShipHoldLaunch);
    EXPECT_FALSE(m_menu->ShownStayDocked());
}

// The current player's events of the eight kinds refill the lists; others, and other players'
// events, do not.
TEST_F(LegacyLaunchMenu, TheCurrentPlayersEventsOfEightKindsRefillTheLists)
{
    MakeCarrier(0);
    Load();
    m_menu->Update(16);
    ASSERT_FALSE(m_menu->RefillPending());
    struct Case {
        int32_t kind;
        int player;
        bool refills;
    } cases[] = {
        {GameEventKind::BuildUnitComplete, 0, true},        {GameEventKind::PlayerKilled, 0, true},
        {GameEventKind::ShipRemoved, 0, true},              {GameEventKind::AddSquadronToPlayer, 0, true},
        {GameEventKind::RemoveSquadronFromPlayer, 0, true}, {GameEventKind::ShipCaptured, 0, true},
        {GameEventKind::ShipDocked, 0, true},               {GameEventKind::ShipLaunched, 0, true},
        {GameEventKind::BuildSubSystemComplete, 0, false},  {GameEventKind::AddShipToSquadron, 0, false},
        {GameEventKind::ResourceCollection, 0, false},      {GameEventKind::CommandGiven, 0, false},
        {GameEventKind::BuildUnitComplete, 1, false},       {GameEventKind::ShipDocked, 1, false},
        {GameEventKind::ShipLaunched, 1, false},
        // The same kinds by the numbers a listener knows them by, and numbers of kinds it ignores
        // (a build started, cancelled, research, an alliance; the old place of the launch, 119).
        {2, 0, true}, {8, 0, true}, {9, 0, true}, {10, 0, true}, {11, 0, true}, {13, 0, true},
        {18, 0, true}, {19, 0, true}, {1, 0, false}, {4, 0, false}, {7, 0, false}, {17, 0, false},
        {119, 0, false},
    };
    for (const Case& c : cases) {
        GameEventSys::Instance()->PublishEvent(GameEventSys::Event(Owner(c.player), c.kind));
        EXPECT_EQ(m_menu->RefillPending(), c.refills) << c.kind << " of player " << c.player;
        m_menu->Update(16);
    }
}

// During the playback of a recorded game the four buttons are disabled.
TEST_F(LegacyLaunchMenu, DuringPlaybackTheFourButtonsAreDisabled)
{
    MakeCarrier(0);
    for (bool playback : {false, true}) {
        Recorder::i()->setMode(playback ? Recorder::Mode_Playback : Recorder::Mode_Off);
        Load();
        for (const char* name : {"stayDockedButton", "autoLaunchButton", "launchAllButton", "launchButton"})
            EXPECT_EQ(Element(name)->GetEnabled(), !playback) << name;
        EXPECT_TRUE(Element("btnNext")->GetEnabled());
        UI::NewUIScreenManager::Destroy();
        m_menu = nullptr;
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
    }
    Recorder::i()->setMode(Recorder::Mode_Off);
}

// The drawing kit's window kept beside the world.
struct Window : UIWindowKit::InterfaceWindowTest {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using InterfaceWindowTest::gl;
    using InterfaceWindowTest::mWindow;
};

// The menu drawn by the screen manager on the kit's window, compared with references/.
class LegacyLaunchMenuDraw : public LegacyLaunchMenu {
protected:
    void SetUp() override
    {
        // The world's types are read first: the window's data would answer for them.
        LegacyLaunchMenu::SetUp();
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
        LegacyLaunchMenu::TearDown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        m_window.Stop();
    }
    void Expect(const char* reference)
    {
        SCOPED_TRACE(reference);
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        UI::NewUIScreenManager::i()->Flush();
        rndTable& gl = m_window.gl;
        RglKit::BeginPixels(gl, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        UI::NewUIScreenManager::DrawFunction();
        const std::vector<uint8_t> image = m_window.mWindow.readFrame();
        EXPECT_EQ(m_window.mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        EXPECT_EQ(RglKit::CompareWithReference(image, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight,
                                               LAUNCH_MENU_REFERENCES, reference),
                  "");
    }

    Window m_window;
};

// A carrier with three docked squadrons, the second damaged and the first and third chosen, kept
// in the hold: the rows one below the other with their bars, the fillers, the count.
TEST_F(LegacyLaunchMenuDraw, ADockedListWithHealthBarsAndTwoChosenSquadrons)
{
    Ship* carrier = MakeCarrier(0);
    Docked(carrier);
    Squadron* damaged = Docked(carrier);
    Docked(carrier);
    damaged->getFirstShip()->setCurrentHealth(30.0f);
    Load();
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    m_menu->Update(16);
    ASSERT_EQ(Items().size(), 3u);
    m_menu->DockedList()->SelectItem(Items()[0]->m_index);
    m_menu->DockedList()->SelectItem(Items()[2]->m_index);
    EXPECT_EQ(CountText(), L"3/2");
    Expect("legacy_launch_menu");
}

}  // namespace
}  // namespace legacy_launch_menu
