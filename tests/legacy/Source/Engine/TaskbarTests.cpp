// The legacy taskbar over the selection kit's world: the groups of a scripted selection (one button
// per ship of one type, counts per type, a squadron by its first ship), the three rotating lists,
// paging over twenty groups, the ship-button clicks with Shift, Control and Alt, the unit panel's
// figures and the enemy colours, the order buttons by ability and during playback, the phases and
// the profile's phase restored once, the background alpha, and the shipped screen file: its keys,
// its elements and a region that leaves the world's clicks to the world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"

namespace legacy_taskbar_tests {

using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;
using UI::NewTaskbar;

namespace {

bool g_keys[3] = {};  // Shift, Control, Alt
bool HeldKeys(int32_t key) { return key >= 0x10 && key <= 0x12 && g_keys[key - 0x10]; }

int32_t g_storedPhase = -100, g_profilePhase = 2, g_stores = 0;

}  // namespace

class LegacyTaskbar : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        // Twenty more types for the paging cases, written before the kit's services start.
        for (int i = 1; i <= 20; ++i)
            m_definitions.ship(TypeName(i).c_str(), legacy_selection_kit::kBody);
        legacy_selection_kit::LegacySelectionWorld::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        MainUI::release();
        MainUI::i()->impl().attachCurrentPlayer(universe->getPlayer(kOwn));
        m_savedKeys = NewTaskbar::s_keyHeld;
        NewTaskbar::s_keyHeld = &HeldKeys;
        g_keys[0] = g_keys[1] = g_keys[2] = false;
        m_savedProfile = NewTaskbar::s_profile;
        NewTaskbar::s_profile.hasProfile = []() { return true; };
        NewTaskbar::s_profile.phase = []() { return g_profilePhase; };
        NewTaskbar::s_profile.store = [](int32_t phase) {
            g_storedPhase = phase;
            ++g_stores;
        };
        g_storedPhase = -100;
        g_stores = 0;
        m_taskbar = new NewTaskbar("NewTaskbar");
        BuildElements();
        UI::NewUIScreenManager::i()->LoadScreen(m_taskbar);
        m_taskbar->OnPostLoad();
        UI::NewUIScreenManager::i()->ActivateScreen(m_taskbar, UI::ST_Add);
        UI::NewUIScreenManager::i()->Flush();
    }
    void TearDown() override
    {
        NewTaskbar::s_keyHeld = m_savedKeys;
        NewTaskbar::s_profile = m_savedProfile;
        Recorder::i()->setMode(Recorder::Mode_Off);
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        MainUI::release();
        legacy_selection_kit::LegacySelectionWorld::TearDown();
    }
    static std::string TypeName(int i) { return "Page" + std::to_string(i); }

    // The taskbar's elements as its screen file names them, without the file.
    void BuildElements()
    {
        UI::InterfaceElement* root = m_taskbar->Root();
        char name[32];
        for (int i = 1; i <= NewTaskbar::kShipButtons; ++i) {
            snprintf(name, sizeof name, "btnShip%02d", i);
            auto* button = new UI::NewButton(root, name, false);
            new UI::ProgressBar(button, "shipHealth");
            new UI::NewTextLabel(button, "shipName");
            new UI::NewTextLabel(button, "shipCount");
            new UI::InterfaceElement(button, "shipIcon");
        }
        for (int g = 1; g <= 20; ++g) {
            snprintf(name, sizeof name, "btnControlGroup%d", g);
            new UI::NewButton(root, name, false);
        }
        auto* stats = new UI::InterfaceElement(root, "unitStats");
        new UI::ProgressBar(stats, "unitProgress");
        for (const char* label : {"unitname", "unitrole", "unitattackdamage", "unitmaxspeed", "unitshields"})
            new UI::NewTextLabel(stats, label);
        for (const char* frame : {"unitIcon", "attackdamageframe", "maxspeedframe", "shieldsframe", "subsystems",
                                  "subsystemselected"})
            new UI::InterfaceElement(stats, frame);
        for (int s = 1; s <= NewTaskbar::kSubsystemButtons; ++s) {
            snprintf(name, sizeof name, "subsystem%d", s);
            new UI::NewButton(stats, name, false);
        }
        auto* commands = new UI::InterfaceElement(root, "commandButtonsFrame");
        new UI::InterfaceElement(root, "specialButtonsFrame");
        for (int b = 0; b < NewTaskbar::TB_Count; ++b)
            new UI::NewButton(b >= NewTaskbar::TB_Move && b <= NewTaskbar::TB_ScuttleCancel ? commands : root,
                              NewTaskbar::kMenuButtonNames[b], false);
        new UI::InterfaceElement(root, "blackBg");
    }

    Selector& selector() { return MainUI::i()->selector(); }
    void Select(const std::vector<Ship*>& ships)
    {
        selector().clearSelected();
        selector().clearSelectedUncontrollable();
        for (Ship* ship : ships)
            selector().addToSelected(ship, true);
    }
    void Frame() { m_taskbar->Update(16); }
    std::vector<size_t> Counts() const
    {
        std::vector<size_t> counts;
        for (const NewTaskbar::ShipUISelectionData& group : m_taskbar->currentGrouping())
            counts.push_back(group.m_ids.size());
        return counts;
    }
    std::wstring Text(UI::InterfaceElement* element) const
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(element);
        return label != nullptr ? label->Text().GetText() : L"?";
    }
    UI::InterfaceElement* Stat(const char* name) const { return m_taskbar->unitStats()->FindNamedElement(name); }
    bool Enabled(NewTaskbar::TaskbarButton b) const { return m_taskbar->menuButton(b)->GetEnabled(); }

    NewTaskbar* m_taskbar = nullptr;
    bool (*m_savedKeys)(int32_t) = nullptr;
    NewTaskbar::ProfileHooks m_savedProfile;
};

// Grouping: ships of one type make one button each; two types make one button per type with its
// count; only a squadron's first ship counts when several objects are selected.
TEST_F(LegacyTaskbar, GroupsOfTheSelectionByTypeAndSquadron)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, uint32_t>> squadrons;  // type, ships
        std::vector<size_t> counts;
    };
    const Case cases[] = {
        {"five ships of one type", {{"Lancer", 1}, {"Lancer", 1}, {"Lancer", 1}, {"Lancer", 1}, {"Lancer", 1}},
         {1, 1, 1, 1, 1}},
        {"three and two of two types", {{"Tender", 1}, {"Pilot", 1}, {"Tender", 1}, {"Pilot", 1}, {"Tender", 1}},
         {3, 2}},
        {"a squadron of three and one more ship", {{"Fighter", 3}, {"Never", 1}}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Ship*> ships;
        for (const auto& [type, count] : c.squadrons) {
            Squadron* squadron = MakeSquadron(type, kOwn, count);
            ASSERT_NE(squadron, nullptr);
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
                ships.push_back(static_cast<Ship*>(squadron->m_Ships[i]));
        }
        Select(ships);
        Frame();
        EXPECT_EQ(Counts(), c.counts);
        for (const NewTaskbar::ShipUISelectionData& group : m_taskbar->currentGrouping())
            EXPECT_TRUE(group.m_own);
    }
    // Two buttons with counts: the count label shows the number through the screen's format.
    EXPECT_FALSE(m_taskbar->unitStats()->GetVisible());
    EXPECT_TRUE(m_taskbar->shipButton(0)->GetEnabled());
    EXPECT_FALSE(m_taskbar->shipButton(2)->GetEnabled()) << "buttons without a group are disabled";
    EXPECT_FALSE(m_taskbar->shipButton(2)->FindNamedElement("shipIcon")->GetVisible()) << "and show no icon";
    EXPECT_TRUE(m_taskbar->shipButton(1)->FindNamedElement("shipIcon")->GetVisible());
}

// The lists rotate: an unchanged selection keeps the list shown; a change shows the new one and
// keeps the one before for the back button, which is enabled from the first change on.
TEST_F(LegacyTaskbar, TheShownListChangesOnlyWithTheGroupingAndBackRestoresThePrevious)
{
    Ship* a = MakeShip("Lancer", kOwn);
    Ship* b = MakeShip("Pilot", kOwn);
    Frame();
    EXPECT_TRUE(m_taskbar->currentGrouping().empty());
    EXPECT_FALSE(Enabled(NewTaskbar::TB_ShipBack)) << "at the start the shown and previous list are one";
    Select({a, b});
    Frame();
    const NewTaskbar::Grouping first = m_taskbar->currentGrouping();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(Enabled(NewTaskbar::TB_ShipBack));
    Frame();
    EXPECT_EQ(m_taskbar->currentGrouping(), first);
    EXPECT_TRUE(m_taskbar->previousGrouping().empty()) << "an unchanged grouping leaves the previous list alone";
    Select({a});
    Frame();
    EXPECT_EQ(m_taskbar->previousGrouping(), first);
    NewTaskbar::OnShipBack(nullptr);
    EXPECT_EQ(selector().getSelected().size(), 2u) << "back selects the previous list's ships";
}

// Paging over twenty groups: 14 shown, Next shows 15 to 20 then wraps, Prev from the first page
// shows the last, (count - 1) / 14 * 14.
TEST_F(LegacyTaskbar, TwentyGroupsPageByFourteenAndWrap)
{
    std::vector<Ship*> ships;
    for (int i = 1; i <= 20; ++i)
        ships.push_back(MakeShip(TypeName(i).c_str(), kOwn));
    Select(ships);
    Frame();
    ASSERT_EQ(m_taskbar->currentGrouping().size(), 20u);
    EXPECT_TRUE(Enabled(NewTaskbar::TB_ShipNext));
    auto enabledButtons = [this]() {
        int n = 0;
        for (int i = 0; i < NewTaskbar::kShipButtons; ++i)
            n += m_taskbar->shipButton(i)->GetEnabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(enabledButtons(), 14);
    struct Step {
        void (*click)(UI::InterfaceElement*);
        int32_t page;
        int buttons;
    };
    const Step steps[] = {{&NewTaskbar::OnShipNext, 14, 6}, {&NewTaskbar::OnShipNext, 0, 14},
                          {&NewTaskbar::OnShipPrev, 14, 6}, {&NewTaskbar::OnShipPrev, 0, 14}};
    for (const Step& step : steps) {
        step.click(nullptr);
        EXPECT_EQ(m_taskbar->pagingOffset(), step.page);
        Frame();
        EXPECT_EQ(enabledButtons(), step.buttons);
    }
    EXPECT_EQ(m_taskbar->shipButton(0)->m_customData, 0u);
    NewTaskbar::OnShipNext(nullptr);
    Frame();
    EXPECT_EQ(m_taskbar->shipButton(0)->m_customData, 14u) << "a button carries its group's position";
    // Fewer than 15 groups disable the pagers.
    Select({ships[0], ships[1]});
    Frame();
    EXPECT_FALSE(Enabled(NewTaskbar::TB_ShipNext));
    EXPECT_EQ(m_taskbar->pagingOffset(), 0) << "a page start beyond the groups goes back to 0";
}

// Clicks: plain selects the group; Control toggles highlights that become the selection when
// Control is released; Alt leaves the selection; Shift takes whole squadrons out.
TEST_F(LegacyTaskbar, ShipButtonClicksWithShiftControlAndAlt)
{
    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    Ship* pilot = MakeShip("Pilot", kOwn);
    Ship* tender = MakeShip("Tender", kOwn);
    ASSERT_NE(pair, nullptr);
    Select({static_cast<Ship*>(pair->m_Ships[0]), static_cast<Ship*>(pair->m_Ships[1]), pilot, tender});
    Frame();
    ASSERT_EQ(m_taskbar->currentGrouping().size(), 3u);

    // Control-click the second and third groups, release Control: exactly those are selected.
    g_keys[1] = true;
    NewTaskbar::OnShipBtnSelect(m_taskbar->shipButton(1));
    NewTaskbar::OnShipBtnSelect(m_taskbar->shipButton(2));
    Frame();
    EXPECT_EQ(m_taskbar->highlighted().size(), 2u);
    EXPECT_TRUE(m_taskbar->shipButton(1)->IsPressed());
    EXPECT_EQ(selector().getSelected().size(), 4u) << "nothing changes while Control is held";
    g_keys[1] = false;
    Frame();
    EXPECT_TRUE(m_taskbar->highlighted().empty());
    ASSERT_EQ(selector().getSelected().size(), 2u);
    EXPECT_EQ(selector().getSelected()[0], pilot);
    EXPECT_EQ(selector().getSelected()[1], tender);
    EXPECT_FALSE(m_taskbar->shipButton(1)->IsPressed());

    // Alt: the camera's business; the selection stays.
    Frame();
    g_keys[2] = true;
    NewTaskbar::OnShipBtnSelect(m_taskbar->shipButton(0));
    g_keys[2] = false;
    EXPECT_EQ(selector().getSelected().size(), 2u);

    // Shift on the squadron's group takes both its ships out.
    Select({static_cast<Ship*>(pair->m_Ships[0]), static_cast<Ship*>(pair->m_Ships[1]), pilot});
    Frame();
    ASSERT_EQ(m_taskbar->currentGrouping().size(), 2u);
    g_keys[0] = true;
    NewTaskbar::OnShipBtnSelect(m_taskbar->shipButton(0));
    g_keys[0] = false;
    ASSERT_EQ(selector().getSelected().size(), 1u);
    EXPECT_EQ(selector().getSelected()[0], pilot);

    // A plain click selects the group alone; a button past the groups does nothing.
    Frame();
    NewTaskbar::OnShipBtnSelect(m_taskbar->shipButton(5));
    EXPECT_EQ(selector().getSelected().size(), 1u);
}

// One ship: the panel shows its squadron's health and maximum, the attack and speed figures, and
// enables the orders it can give; an enemy ship shows enemy colours and disables both frames.
TEST_F(LegacyTaskbar, OneShipShowsTheUnitPanelAndItsOrders)
{
    Squadron* pair = MakeSquadron("Lancer", kOwn, 2);
    ASSERT_NE(pair, nullptr);
    Ship* lead = static_cast<Ship*>(pair->m_Ships[0]);
    lead->setCurrentHealth(lead->getMaxHealth() / 2.0f);
    std::vector<uint32_t> ids = {lead->getID(), 0xDEADu};
    UI::AddShipListToSelection(ids);
    ASSERT_EQ(selector().getSelected().size(), 2u) << "a ship of a squadron brings its squadron; a dead id is skipped";
    Frame();
    ASSERT_EQ(m_taskbar->currentGrouping().size(), 1u) << "the squadron counts by its first ship";
    EXPECT_TRUE(m_taskbar->unitStats()->GetVisible());
    EXPECT_FALSE(m_taskbar->shipButton(0)->GetVisible());
    const float total = pair->getTotalHealth(), maximum = pair->getTotalMaxHealth();
    EXPECT_FLOAT_EQ(UI::GetSquadHealth(lead), total / maximum);
    auto* bar = dynamic_cast<UI::ProgressBar*>(Stat("unitProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetProgress(), static_cast<int>(total / maximum * 100.0f));
    EXPECT_EQ(Text(Stat("unitshields")), std::to_wstring(static_cast<long>(maximum)));
    EXPECT_EQ(Text(Stat("unitattackdamage")), std::to_wstring(static_cast<long>(std::ceil(lead->getPerSecondDamageRating()))));
    EXPECT_TRUE(Stat("attackdamageframe")->GetVisible());
    EXPECT_TRUE(m_taskbar->FindNamedElement("commandButtonsFrame")->GetEnabled());
    struct Row {
        NewTaskbar::TaskbarButton button;
        bool enabled;
    };
    for (const Row& row : {Row{NewTaskbar::TB_Move, true}, Row{NewTaskbar::TB_CancelOrders, true},
                           Row{NewTaskbar::TB_Waypoint, true}, Row{NewTaskbar::TB_Attack, false},
                           Row{NewTaskbar::TB_AttackMove, false}, Row{NewTaskbar::TB_Hyperspace, false},
                           Row{NewTaskbar::TB_Rally, false}})
        EXPECT_EQ(Enabled(row.button), row.enabled) << NewTaskbar::kMenuButtonNames[row.button];

    // Playback: the orders stay disabled whatever is selected.
    Recorder::i()->setMode(Recorder::Mode_Playback);
    Frame();
    EXPECT_FALSE(m_taskbar->FindNamedElement("commandButtonsFrame")->GetEnabled());
    Recorder::i()->setMode(Recorder::Mode_Off);

    // One enemy ship: the look-only selection, enemy colours, both frames disabled.
    Ship* enemy = MakeShip("Pilot", kEnemy);
    Ship* unseen = MakeShip("Lancer", kEnemy);
    enemy->getVisibility().setLevel(kOwn, Visibility::kSeen);
    selector().clearSelected();
    selector().addToSelectedUncontrollable(enemy);
    selector().addToSelectedUncontrollable(unseen);
    Frame();
    ASSERT_EQ(m_taskbar->currentGrouping().size(), 1u);
    EXPECT_FALSE(m_taskbar->currentGrouping().front().m_own);
    EXPECT_EQ(selector().getSelectedUncontrollable().size(), 1u) << "the unseen ship leaves the look-only selection";
    EXPECT_FALSE(m_taskbar->FindNamedElement("commandButtonsFrame")->GetEnabled());
    EXPECT_FALSE(m_taskbar->FindNamedElement("specialButtonsFrame")->GetEnabled());
}

// Phases: above 3 is 0 and stored as 0; 1 moves to the minimised position; 3 hides the taskbar;
// the profile's phase is applied once, at the first frame without a pushed state.
TEST_F(LegacyTaskbar, PhasesAndTheProfilesPhaseRestoredOnce)
{
    UI::NewUIScreenManager& screens = *UI::NewUIScreenManager::i();
    m_taskbar->SetPhase(5, true);
    EXPECT_EQ(m_taskbar->GetPhase(), 0);
    EXPECT_EQ(g_storedPhase, 0);
    EXPECT_TRUE(m_taskbar->IsActive());
    EXPECT_TRUE(m_taskbar->menuButton(NewTaskbar::TB_Hide1)->GetVisible());
    EXPECT_FALSE(m_taskbar->menuButton(NewTaskbar::TB_Hide2)->GetVisible());
    m_taskbar->SetPhase(3, false);
    screens.Flush();
    EXPECT_FALSE(m_taskbar->IsActive());
    EXPECT_EQ(g_stores, 1) << "not stored when asked not to";
    m_taskbar->SetPhase(-2, false);
    EXPECT_EQ(m_taskbar->GetPhase(), -2) << "a negative phase is kept as it is";

    // The restore waits for a frame without a pushed state, then runs once.
    m_taskbar->SetIgnoreProfilePhase(false);
    screens.PushState();
    Frame();
    EXPECT_EQ(m_taskbar->GetPhase(), -2);
    screens.PopState();
    Frame();
    EXPECT_EQ(m_taskbar->GetPhase(), g_profilePhase);
    m_taskbar->SetPhase(0, false);
    Frame();
    EXPECT_EQ(m_taskbar->GetPhase(), 0) << "once only";
    EXPECT_EQ(g_stores, 1);
    // Ignoring the profile restores phase 0.
    m_taskbar->SetPhase(1, false);
    m_taskbar->SetIgnoreProfilePhase(true);
    Frame();
    EXPECT_EQ(m_taskbar->GetPhase(), 0);

    // The background alpha is truncated.
    m_taskbar->SetBlackBgAlpha(0.5f);
    EXPECT_EQ(m_taskbar->FindNamedElement("blackBg")->m_backgroundColor.a, 127);
}

// The count's format comes from the screen file: a good one prints the count, one that asks for a
// text it is not given is shown as it stands, never handed to a formatter with a wrong argument.
TEST_F(LegacyTaskbar, TheShipCountFormatIsCheckedBeforeItIsFilled)
{
    const struct {
        const char* format;
        const wchar_t* shown;
    } cases[] = {{"x%d", L"x3"}, {"%s ships", L"%s ships"}, {"%d of %d", L"%d of %d"}, {"%n", L"%n"}};
    std::vector<Ship*> ships;
    for (int i = 0; i < 3; ++i)
        ships.push_back(MakeShip("Lancer", kOwn));
    ships.push_back(MakeShip("Pilot", kOwn));
    Select(ships);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        LuaConfig config("taskbar format");
        ASSERT_TRUE(config.RunString(("fstringShipCount = \"" + std::string(c.format) + "\"").c_str(), false));
        m_taskbar->OnLoad(config);
        Frame();
        ASSERT_EQ(Counts(), (std::vector<size_t>{3, 1}));
        UI::InterfaceElement* count = m_taskbar->shipButton(0)->FindNamedElement("shipCount");
        EXPECT_TRUE(count->GetVisible());
        EXPECT_EQ(Text(count), c.shown);
        EXPECT_FALSE(m_taskbar->shipButton(1)->FindNamedElement("shipCount")->GetVisible()) << "one ship shows no count";
        // The next case's format is a change the buttons must show: another selection between.
        Select({ships[3]});
        Frame();
        Select(ships);
    }
}

// Control groups: seen while they have members; a change flashes the button once.
TEST_F(LegacyTaskbar, ControlGroupButtonsShowMembersAndFlashOnChange)
{
    Ship* ship = MakeShip("Lancer", kOwn);
    selector().addToHotKeyGroup(3, ship);
    Frame();
    EXPECT_EQ(m_taskbar->controlGroupButton(3)->m_backgroundGraphicColor.a, 255);
    EXPECT_EQ(m_taskbar->controlGroupButton(4)->m_backgroundGraphicColor.a, 0);
    EXPECT_EQ(m_taskbar->controlGroupButton(3)->m_flashCount, 1);
    EXPECT_FALSE(selector().hasHotKeyGroupChanged(3));
    // The hot-key-group event flashes its group's button once; a number outside 1 to 20 none.
    m_taskbar->OnEvent(GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>(nullptr, 7));
    m_taskbar->OnEvent(GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>(nullptr, 21));
    EXPECT_EQ(m_taskbar->controlGroupButton(7)->m_flashCount, 1);
    EXPECT_EQ(m_taskbar->controlGroupButton(8)->m_flashCount, 0);
}

// The rally, waypoint and EMP buttons: rally for a builder or a hold that keeps ships (parking
// places), waypoints only for a ship whose move record lets it leave its place, EMP only for the
// attack of that name (a table without one lights it for nobody).
TEST_F(LegacyTaskbar, TheRallyWaypointAndEmpButtonsFollowTheirRules)
{
    auto hold = [](const char* type, int32_t places) {
        auto* data = new ShipHoldStatic();
        data->m_parkingCapacity = places;
        ShipType(type)->setShipHoldStatic(data);
        ShipType(type)->shipHoldActive = true;
    };
    for (const char* type : {"Page1", "Page2", "Page3", "Page4", "Page5"}) {
        ShipType(type)->abilities[AB_Move] = true;
        ShipType(type)->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo(std::string(type) == "Page3"));
    }
    hold("Page1", 6);
    hold("Page2", 0);
    GiveSpecialAttack("Page4", 0);
    GiveSpecialAttack("Page5", 1);
    struct Case {
        const char* table;  // the attack table's names
        const char* type;
        bool rally, waypoint, emp;
    };
    const Case cases[] = {
        {"\"VolleyFire\", \"EMP\"", "Page1", true, true, false},
        {"\"VolleyFire\", \"EMP\"", "Page2", false, true, false},
        {"\"VolleyFire\", \"EMP\"", "Page3", false, false, false},
        {"\"VolleyFire\", \"EMP\"", "Page4", false, true, false},
        {"\"VolleyFire\", \"EMP\"", "Page5", false, true, true},
        {"\"VolleyFire\"", "Page4", false, true, false},
        {"\"EMP\", \"VolleyFire\"", "Page4", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " over " << c.table);
        std::string table = "Attacks = {\n";
        for (std::string rest = c.table; !rest.empty();) {
            const size_t comma = rest.find(", ");
            table += "  { " + rest.substr(0, comma) + ", \"$1\" },\n";
            rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
        }
        m_definitions.file("scripts/SpecialAttacks.lua", table + "}\n");
        SpecialAttackManager::shutdown();
        ASSERT_TRUE(SpecialAttackManager::startup());
        Ship* ship = MakeShip(c.type, kOwn);
        ASSERT_NE(ship, nullptr);
        Select({ship});
        Frame();
        EXPECT_TRUE(Enabled(NewTaskbar::TB_Move));
        EXPECT_EQ(Enabled(NewTaskbar::TB_Rally), c.rally);
        EXPECT_EQ(Enabled(NewTaskbar::TB_RallyObject), c.rally);
        EXPECT_EQ(Enabled(NewTaskbar::TB_Waypoint), c.waypoint);
        EXPECT_EQ(Enabled(NewTaskbar::TB_EMP), c.emp);
    }
    SpecialAttackManager::shutdown();
}

// The hot-key group's event comes under its own number, 37, as the interface publishes it when a
// group is chosen; the diplomacy button flashes only while alliance news waits for the local player.
TEST_F(LegacyTaskbar, TheHotKeyGroupsEventAndTheAllianceNewsFlashTheirButtons)
{
    EXPECT_EQ(GameEventKind::NDHotkeyGroupSelected, 37);
    ASSERT_TRUE(GameEventSys::Instance()->IsClientRegistered(m_taskbar)) << "registered when loaded";
    Ship* ship = MakeShip("Lancer", kOwn);
    selector().addToHotKeyGroup(5, ship);
    Frame();
    m_taskbar->controlGroupButton(5)->StopFlash();
    MainUI::i()->impl().publishHotkeyGroupEvent(5, *selector().getHotKeyGroup(5), 0);
    EXPECT_EQ(m_taskbar->controlGroupButton(5)->m_flashCount, 1) << "the event reached the taskbar";

    // The diplomacy button: looked at only with the diplomacy screen loaded; it flashes without end
    // while a request waits there or alliance news waits, never while a recorded game plays.
    UI::NewButton* button = m_taskbar->menuButton(NewTaskbar::TB_Diplomacy);
    Alliance::release();
    Frame();
    EXPECT_EQ(button->m_flashCount, 0);
    auto* diplomacy = new UI::DiplomacyScreen("DiplomacyScreen");
    UI::NewUIScreenManager::i()->LoadScreen(diplomacy);
    UI::NewUIScreenManager::i()->Flush();
    diplomacy->m_requested[2] = true;
    Frame();
    EXPECT_EQ(button->m_flashCount, -1) << "a request waits: flashing without end";
    Recorder::i()->setMode(Recorder::Mode_Playback);
    button->StopFlash();
    Frame();
    EXPECT_EQ(button->m_flashCount, 0) << "not while a recorded game plays";
    Recorder::i()->setMode(Recorder::Mode_Off);
    button->m_flashCount = -1;
    diplomacy->m_requested[2] = false;
    ASSERT_FALSE(Alliance::instance()->hasAllianceEvent());
    Frame();
    EXPECT_EQ(button->m_flashCount, 0) << "nothing waits: the flashing stops";
    Alliance::release();
}

// The shipped screen file: its keys, the elements the taskbar finds, and a region over the bar
// only, so that a click on the world above it is the world's.
TEST(LegacyTaskbarScreen, TheShippedScreenLoadsItsKeysAndElementsAndLeavesTheWorldItsClicks)
{
    ASSERT_TRUE(regStartup());
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
    auto* taskbar = new NewTaskbar("NewTaskbar");
    bool read = false;
    {
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        read = taskbar->Load("data:UI\\NewUI\\NewTaskbar.lua", "NewTaskbar", true);
    }
    ASSERT_TRUE(read);
    UI::NewUIScreenManager::i()->LoadScreen(taskbar);
    UI::NewUIScreenManager::i()->ActivateScreen(taskbar, UI::ST_Add);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(taskbar->shipCountFormat().empty());
    for (int i = 0; i < NewTaskbar::kShipButtons; ++i) {
        ASSERT_NE(taskbar->shipButton(i), nullptr) << i;
        // What a ship button shows inside it gives its clicks to the button.
        for (const UI::InterfaceElement* child : taskbar->shipButton(i)->GetChildren())
            EXPECT_TRUE(child->m_giveParentMouseInput) << i << " " << child->GetName();
    }
    for (int g = 1; g <= 20; ++g)
        EXPECT_NE(taskbar->controlGroupButton(g), nullptr) << g;
    for (NewTaskbar::TaskbarButton b : {NewTaskbar::TB_Move, NewTaskbar::TB_Attack, NewTaskbar::TB_ShipNext,
                                        NewTaskbar::TB_Hide1, NewTaskbar::TB_Hide2})
        EXPECT_NE(taskbar->menuButton(b), nullptr) << NewTaskbar::kMenuButtonNames[b];
    EXPECT_NE(taskbar->unitStats(), nullptr);
    EXPECT_TRUE(taskbar->RegionsContainPoint(Vector_2i{400, 560}));
    EXPECT_FALSE(taskbar->RegionsContainPoint(Vector_2i{400, 300})) << "the world keeps its clicks";
    UI::NewUIScreenManager::Destroy();
    regShutdown();
}

}  // namespace legacy_taskbar_tests
