// The legacy build queue panel loaded from its shipped screen file over a world of two players
// with yards of two build priorities, scripted build items, queues and research: the rows (one per
// living production ship of the local player by build priority, the research row last), the slot
// texts with counts, bars and buttons, the cancel and pause orders decoded from the orders sent,
// the rows made again only when a production squadron joins or leaves, and ships that died since
// the last frame left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacyResearchKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"
#include "tests/legacy/Source/UserInterface/UIWindowKit.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"

namespace legacy_build_queue_menu {
namespace {

// An order as the session hook saw it, decoded to what the panel chose.
struct Sent {
    // The kind tells how to read value: a Build order with a job's id in it is a cancel, a
    // PauseBuild order holds the number of the paused queue kind.
    OrderType kind;
    uint32_t player;
    uint32_t object;  // builder, 0 for research orders
    uint32_t value;   // job id, build type or research id
    // Comparing all four fields lets a test check a whole order in one EXPECT_EQ.
    bool operator==(const Sent& o) const
    {
        return kind == o.kind && player == o.player && object == o.object && value == o.value;
    }
};
// GoogleTest finds this by the argument's namespace, so it has to stay in the namespace of Sent;
// without it a failed comparison prints raw bytes.
void PrintTo(const Sent& s, std::ostream* out)
{
    *out << "{" << static_cast<int>(s.kind) << "," << s.player << "," << s.object << "," << s.value << "}";
}
// Global because the session hook is a plain function pointer and can hold no state. Tests clear
// it just before the clicks they check.
std::vector<Sent> s_sent;

// Stands in for the session's send. It owns the order, which is destroyed on return, so what the
// tests need is copied out here and no order is carried out.
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent{order->getType(), order->getPlayer(), 0, 0};
    // The order's class decides which fields are read. An order of another class keeps object and
    // value at 0, and a research order keeps object at 0.
    if (const auto* build = dynamic_cast<const BuildOrder*>(order.get())) {
        sent.object = build->object.getID();
        sent.value = build->item;
    } else if (const auto* pause = dynamic_cast<const PauseQueueOrder*>(order.get())) {
        sent.object = pause->object.getID();
        sent.value = pause->buildType;
    } else if (const auto* research = dynamic_cast<const ResearchOrderBase*>(order.get())) {
        sent.value = research->researchItem;
    }
    s_sent.push_back(sent);
}

// Runs the text as a script that sets the global "item", then calls make with that table pushed.
// The ASSERT returns from this helper alone: on a bad script make is not called, but the caller
// goes on with the failure recorded.
template <class Make>
void FromTable(const std::string& table, Make make)
{
    LuaConfig config("");
    ASSERT_TRUE(config.RunString(("item = " + table).c_str(), false)) << table;
    config.PushTable("item");
    make(config);
    config.PopTable();
}

// Gives null for a null row, a child that is not there and a child of another class alike, so the
// helpers built on it can report all three in one way.
template <class T>
T* Part(UI::InterfaceElement* row, const char* name)
{
    return row != nullptr ? dynamic_cast<T*>(row->FindNamedElement(name)) : nullptr;
}

std::wstring Text(UI::InterfaceElement* row, const char* name)
{
    auto* label = Part<UI::NewTextLabel>(row, name);
    // The "?" keeps a missing label apart from an empty one; otherwise a test that expects no text
    // would pass on a row without the label.
    return label != nullptr ? label->Text().GetText() : L"?";
}

bool Enabled(UI::InterfaceElement* row, const char* name)
{
    UI::InterfaceElement* child = row != nullptr ? row->FindNamedElement(name) : nullptr;
    // A null row or a missing child reads as disabled.
    return child != nullptr && child->GetEnabled();
}

int Progress(UI::InterfaceElement* row, const char* name)
{
    auto* bar = Part<UI::ProgressBar>(row, name);
    // -1 lies outside the 0 to 100 of a bar, so a missing bar cannot be taken for an empty one.
    return bar != nullptr ? bar->GetProgress() : -1;
}

// Releases the mouse over a row's child: its handlers run as the screen's routing would call them.
void Release(UI::InterfaceElement* row, const char* name)
{
    UI::InterfaceElement* child = row->FindNamedElement(name);
    ASSERT_NE(child, nullptr) << name;
    // The callbacks are called without a look at the enabled state. A click on a disabled button
    // thus reaches its handler, which lets tests check that the handler itself sends nothing.
    for (auto callback : child->m_mouseReleasedCallbacks)
        callback(child, 0, 0, 1);
}

// Two yard types build "Fighter" (display priority order: the dock first) the skiff and the cutter
// of one build family; a skiff builds nothing.
class LegacyBuildQueueMenu : public ::testing::Test {
protected:
    // The order matters: the engine parts come up first, then the ship types are defined, and only
    // then can Type look them up to fill them in. GoogleTest calls TearDown even when an ASSERT
    // here has failed.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        ASSERT_TRUE(regStartup());
        ASSERT_TRUE(UI::NewUIScreenManager::Create());
        FamilyListMgr* families = FamilyListMgr::instance();
        // The number is used only when the family is new; a family already in the list keeps the
        // one it has.
        const auto family = [](FamilyList& list, const char* name, int32_t number) {
            if (!list.DoesExist(name))
                list.AddFamily(name).numParam = number;
            return list.GetFamilyIndex(name);
        };
        const int32_t line = family(families->buildFamily, "BQLINE", 0);
        const int32_t fighter = family(families->displayFamily, "Fighter", 1);
        const int32_t caps = family(families->unitcapsFamily, "Fighter", 300);
        m_definitions.ship("Yard", "s.maxhealth = 5000\n");
        m_definitions.ship("Dock", "s.maxhealth = 5000\n");
        for (const char* name : {"Skiff", "Cutter"})
            m_definitions.ship(name, "s.maxhealth = 100\n");
        // The smaller number comes first among the rows, so the dock (3) stands above the yard (7)
        // whichever was made first.
        for (auto [name, priority] : {std::pair{"Yard", 7u}, std::pair{"Dock", 3u}}) {
            ShipStatic* yard = Type(name);
            yard->abilities[AB_Builder] = true;
            yard->buildPriorityOrder = priority;
            // Widens the name one char at a time, which is enough for plain ASCII names like
            // these.
            yard->displayedName = std::wstring(name, name + std::char_traits<char>::length(name));
            yard->buildData = std::make_unique<BuildQueueStatic>();
            yard->buildData->m_buildableFamilies = {line};
            yard->buildData->m_displayFamilies = {fighter};
        }
        int32_t shipType = 0;
        for (const char* name : {"Skiff", "Cutter"}) {
            ShipStatic* type = Type(name);
            type->BuildFamily = line;
            type->DisplayFamily = fighter;
            type->UnitCapsFamily = caps;
            type->UnitCapsShipType = shipType++;
            // shipType was already raised on the line above, so the Skiff has cap type 0 and cost
            // 100, the Cutter cap type 1 and cost 200. The paid shares in the tests below rest on
            // these costs.
            type->buildCost = 100 * shipType;
            type->buildTime = 40;
        }
        UnitCaps& unitCaps = m_world.u().getUnitCaps();
        unitCaps.m_familyUnitCaps.assign(3, {});
        unitCaps.m_shipTypeUnitCaps.assign(3, {});
        for (int race = 0; race < 3; ++race) {
            // 50 of the family and 50 of either type, far more than a test here queues.
            unitCaps.m_familyUnitCaps[race][caps] = 50;
            for (int type = 0; type < 2; ++type)
                unitCaps.m_shipTypeUnitCaps[race][type] = 50;
        }
        // Build items belong to a player, so both owners get their own pair.
        for (int owner = 0; owner < 2; ++owner) {
            Item("Skiff", 20, owner);
            Item("Cutter", 10, owner);
        }
        // The local player is player 0: its slot is the human one of this peer.
        ASSERT_TRUE(GameSettings::Started());
        // The settings are shared by the process and outlive the fixture, so the slot and the
        // player count are kept here for TearDown to put back.
        m_savedSlot = GameSettings::Instance()->slot(0);
        m_savedMaxPlayers = GameSettings::Instance()->getMaxPlayers();
        GameSettings::Instance()->setMaxPlayers(2);
        GameSettings::Instance()->slot(0).type = GameSettings::PST_Human;
        GameSettings::Instance()->slot(0).hostId = 0;
        ASSERT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), 0);
        s_sent.clear();
        // From here until TearDown orders end in s_sent; the former hook is kept because the
        // session is shared with other tests.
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
        // The manager takes the loaded panel with it, hence the null pointer after it. It goes
        // before the squadrons and ships, as the panel watches the player's squadron list and its
        // rows refer to the ships.
        UI::NewUIScreenManager::Destroy();
        m_menu = nullptr;
        regShutdown();
        for (Squadron* squadron : m_squadrons)
            delete squadron;
        // Last made, first deleted, and after the squadrons that hold them.
        for (auto it = m_ships.rbegin(); it != m_ships.rend(); ++it)
            delete *it;
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }
    static uint32_t Id(const char* name) { return Qv2Identify::GetEntStaticId(name); }
    Player* Owner(int index = 0) { return m_world.u().getPlayer(index); }

    // For the first item the table reads { Type = 0, ThingToBuild = "Skiff", DisplayedName =
    // "Skiff", DisplayPriority = 20 }.
    void Item(const char* thing, int priority, int owner)
    {
        FromTable(std::string("{ Type = 0, ThingToBuild = \"") + thing + "\", DisplayedName = \"" + thing +
                      "\", DisplayPriority = " + std::to_string(priority) + " }",
                  [&](LuaConfig& config) { BuildData::CreateBuildData(config, Owner(owner)); });
    }
    // A ship in a squadron of its own, owned by the player (its squadron joins the player's lists).
    Ship* MakeShip(const char* type, int owner)
    {
        auto* made = new Ship(type, Owner(owner));
        m_ships.push_back(made);
        Selection ships;
        ships.push_back(made);
        m_squadrons.push_back(new Squadron(ships, type));
        // For a ship with a build queue this also marks the rows of a loaded panel to be made
        // again, so a ship made after Load gets its row at the next Update.
        Owner(owner)->addSquadron(m_squadrons.back());
        Owner(owner)->addSquadronShip(made);
        // A skiff has no build queue, so the pointer can be null here.
        if (made->getBuildQueue() != nullptr)
            made->getBuildQueue()->UpdateWhatJobsCanBeDone();
        return made;
    }
    void Load()
    {
        m_menu = new UI::BuildQueueMenu("BuildQueueMenu");
        // Declared outside the block so that the alias is gone again before the result is checked.
        bool read = false;
        {
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            read = m_menu->Load("data:UI\\NewUI\\BuildQueueMenu.lua", "BuildQueueMenu", true);
        }
        ASSERT_TRUE(read);
        UI::NewUIScreenManager::i()->LoadScreen(m_menu);
        // Rows() uses the frame unchecked, so a screen without one has to be reported here.
        ASSERT_NE(m_menu->m_buildQueueFrame, nullptr);
    }
    // The rows made, in the frame's order (the templates aside).
    std::vector<UI::InterfaceElement*> Rows() const
    {
        std::vector<UI::InterfaceElement*> rows;
        // The three templates are children of the same frame as the rows made from them, so they
        // are told apart by pointer.
        for (UI::InterfaceElement* child : m_menu->m_buildQueueFrame->GetChildren())
            if (child != m_menu->m_buildQueueItem && child != m_menu->m_researchQueueItem &&
                child != m_menu->m_subsystemQueueItem)
                rows.push_back(child);
        return rows;
    }
    UI::InterfaceElement* RowOf(const Ship* ship) const
    {
        for (UI::InterfaceElement* row : Rows())
            if (row->m_customData == ship->getEntID().getID())
                return row;
        return nullptr;
    }
    std::vector<uint32_t> Queue(Ship* ship, std::initializer_list<const char*> things)
    {
        std::vector<uint32_t> ids;
        for (const char* thing : things) {
            EXPECT_TRUE(ship->getBuildQueue()->addJobToBuildQueue(Id(thing), false, false, false)) << thing;
            // The id is read right after the add, while the new job is the last in the list, so
            // ids[i] belongs to the i-th name given.
            ids.push_back(ship->getBuildQueue()->getUIJobs().back()->m_id);
        }
        return ids;
    }

    // Declared first and so destroyed last, after the definitions and the other members.
    SimKit::World m_world{2};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    UI::BuildQueueMenu* m_menu = nullptr;
    std::vector<Ship*> m_ships;
    std::vector<Squadron*> m_squadrons;
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    GameSettings::PlayerSlot m_savedSlot;
    uint32_t m_savedMaxPlayers = 0;
};

TEST_F(LegacyBuildQueueMenu, OneRowPerLivingProductionShipOfTheLocalPlayerByPriorityResearchLast)
{
    // The yard is made before the dock, so a list in the order of making would fail the checks on
    // rows[0] and rows[1].
    Ship* yard = MakeShip("Yard", 0);
    Ship* dock = MakeShip("Dock", 0);
    Ship* wreck = MakeShip("Yard", 0);
    // Killed before the panel loads, so this ship never had a row, unlike the one that dies later
    // in RowsAreMadeAgainOnlyWhenAProductionSquadronJoinsOrLeaves.
    wreck->makeDead(Ent::RD_Scuttle, 0);
    MakeShip("Yard", 1);
    MakeShip("Skiff", 0);
    Load();
    m_menu->Update(16);
    const std::vector<UI::InterfaceElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u) << "the dock, the yard and research; not the wreck, the other player's yard nor the skiff";
    EXPECT_EQ(rows[0]->m_customData, dock->getEntID().getID());
    EXPECT_EQ(rows[0]->m_customData2, 3u);
    EXPECT_EQ(rows[1]->m_customData, yard->getEntID().getID());
    EXPECT_EQ(rows[1]->m_customData2, 7u);
    // No ship stands behind the research row, so all bits set mark it in place of an id. As a
    // priority the same value is the largest there is, in keeping with its place at the end.
    EXPECT_EQ(rows[2]->m_customData, 0xFFFFFFFFu);
    EXPECT_EQ(rows[2]->m_customData2, 0xFFFFFFFFu);
    for (UI::InterfaceElement* row : rows)
        EXPECT_TRUE(row->GetVisible());
    EXPECT_EQ(Text(rows[0], "shipName"), L"Dock");
    EXPECT_EQ(Text(rows[1], "shipName"), L"Yard");
    // The buttons carry the ship's id themselves, so a handler can tell its ship from the button
    // it is given.
    EXPECT_EQ(Part<UI::InterfaceElement>(rows[1], "btnOpenBuildMgr")->m_customData, yard->getEntID().getID());
    EXPECT_FALSE(m_menu->m_buildQueueItem->GetVisible()) << "the templates never show";
}

// The slot of a build type shows the first job of that type with the run of like jobs after it;
// cancelling takes the job right after the first when it is of the same job type.
TEST_F(LegacyBuildQueueMenu, SlotsShowTheFirstJobWithItsRunAndCancelSparesTheJobUnderWay)
{
    struct Case {
        const char* what;
        std::initializer_list<const char*> jobs;
        const wchar_t* text;
        int cancelled;  // index of the job the cancel names, -1 for none sent
    } cases[] = {
        {"nothing queued", {}, L"", -1},
        {"one skiff", {"Skiff"}, L"Skiff", 0},
        {"three skiffs then a cutter", {"Skiff", "Skiff", "Skiff", "Cutter"}, L"Skiff x3", 1},
        {"a skiff, a cutter, a skiff", {"Skiff", "Cutter", "Skiff"}, L"Skiff", 0},
        {"a cutter then two skiffs", {"Cutter", "Skiff", "Skiff"}, L"Cutter", 0},
    };
    // Loaded before any yard exists. Every round then adds a yard and the earlier ones stay, so
    // the row is looked up by its ship and not by its place.
    Load();
    for (const Case& c : cases) {
        Ship* yard = MakeShip("Yard", 0);
        const std::vector<uint32_t> ids = Queue(yard, c.jobs);
        m_menu->Update(16);
        UI::InterfaceElement* row = RowOf(yard);
        ASSERT_NE(row, nullptr) << c.what;
        // The same flag stands for a non-empty queue: in these cases a cancel is sent exactly when
        // there are jobs.
        const bool any = c.cancelled >= 0;
        EXPECT_EQ(Text(row, "buildText"), c.text) << c.what;
        EXPECT_EQ(Enabled(row, "pauseButton"), any) << c.what;
        EXPECT_EQ(Enabled(row, "cancelButton"), any) << c.what;
        EXPECT_EQ(Part<UI::InterfaceElement>(row, "cancelButton")->m_customData, yard->getEntID().getID()) << c.what;
        // No subsystem jobs: an empty text, an empty bar, disabled buttons.
        EXPECT_EQ(Text(row, "subsystemBuildText"), L"") << c.what;
        EXPECT_EQ(Progress(row, "subsystemBuildProgress"), 0) << c.what;
        EXPECT_FALSE(Enabled(row, "subsystemPauseButton")) << c.what;
        EXPECT_FALSE(Enabled(row, "subsystemCancelButton")) << c.what;
        s_sent.clear();
        Release(row, "cancelButton");
        // The subsystem button is clicked as well, so a count of one order below also shows that
        // it sent none.
        Release(row, "subsystemCancelButton");
        if (any) {
            ASSERT_EQ(s_sent.size(), 1u) << c.what;
            EXPECT_EQ(s_sent[0], (Sent{OrderType::Build, 0, yard->getEntID().getID(), ids[static_cast<size_t>(c.cancelled)]}))
                << c.what;
        } else {
            EXPECT_TRUE(s_sent.empty()) << c.what;
        }
    }
}

// A count format that does not fit the name and the count is shown as it stands, never filled
// with values of the wrong kind.
TEST_F(LegacyBuildQueueMenu, ACountFormatThatDoesNotFitItsValuesIsShownAsItStands)
{
    Ship* yard = MakeShip("Yard", 0);
    Queue(yard, {"Skiff", "Skiff"});
    Load();
    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {{L"%s x%d", L"Skiff x2"}, {L"%d of %s", L"%d of %s"}, {L"%s %s %s", L"%s %s %s"}};
    for (const Case& c : cases) {
        // As the screen file's text is made ready for this run-time.
        m_menu->m_buildFormat = VRK::Game::GetFixedWideFormat(c.format);
        m_menu->Update(16);
        // A format that does not fit is shown in its prepared form, so the expected text has to go
        // through the same preparation to compare equal.
        EXPECT_EQ(Text(RowOf(yard), "buildText"), VRK::Game::GetFixedWideFormat(c.text)) << c.format;
    }
}

TEST_F(LegacyBuildQueueMenu, TheBarShowsThePaidShareAndThePauseButtonFlashesWhilePaused)
{
    Ship* yard = MakeShip("Yard", 0);
    Queue(yard, {"Cutter"});
    BuildJob* job = yard->getBuildQueue()->getJobs().front();
    const int32_t cost = yard->getBuildQueue()->getUIJobs().front()->m_type->originalCost;
    ASSERT_GT(cost, 0);
    // The amount has ten fraction bits, hence the shift. Of a cost of 200, 50 is left and 150 is
    // paid, so the bar reads 75.
    job->m_costLeft = QV2_Fixed<10>::FromRaw((cost / 4) << 10);
    Load();
    m_menu->Update(16);
    UI::InterfaceElement* row = RowOf(yard);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Progress(row, "buildProgress"), 75);
    auto* pause = Part<UI::NewButton>(row, "pauseButton");
    EXPECT_EQ(pause->m_flashCount, 0);
    s_sent.clear();
    Release(row, "pauseButton");
    ASSERT_EQ(s_sent.size(), 1u);
    // The queue numbers its kinds from 1: the ships' button pauses the ships, not the subsystems.
    EXPECT_EQ(s_sent[0], (Sent{OrderType::PauseBuild, 0, yard->getEntID().getID(), 1}));
    // The recording hook carries no order out, so the queue was paused by the click itself and not
    // by the order's arrival.
    EXPECT_TRUE(yard->getBuildQueue()->isUIQueuePaused(1));
    m_menu->Update(16);
    // The flashing follows the queue's state at the next Update, which is why one runs between the
    // click and this check.
    EXPECT_GT(pause->m_flashCount, 0) << "the ship kind is paused";
    EXPECT_EQ(Part<UI::NewButton>(row, "subsystemPauseButton")->m_flashCount, 0);
    s_sent.clear();
    // No subsystem job is queued, yet this kind can be paused: the click sends its order and
    // changes the second flag alone.
    Release(row, "subsystemPauseButton");
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::PauseBuild, 0, yard->getEntID().getID(), 2}));
    EXPECT_TRUE(yard->getBuildQueue()->isUIQueuePaused(2));
    EXPECT_TRUE(yard->getBuildQueue()->isUIQueuePaused(1)) << "the ships stay paused";
    // Changed on the queue and not through the button, to show that the panel reads the pause from
    // the queue each time.
    yard->getBuildQueue()->toggleUIQueuePause(1);
    m_menu->Update(16);
    EXPECT_EQ(pause->m_flashCount, 0);
}

TEST_F(LegacyBuildQueueMenu, TheResearchRowShowsTheResearchUnderWayOrOnlyDisabledButtons)
{
    MakeShip("Yard", 0);
    Load();
    m_menu->Update(16);
    // The research row is there with no research queued. No production squadron joins or leaves in
    // this test, so the pointer holds for all the cases below.
    UI::InterfaceElement* row = Rows().back();
    ASSERT_EQ(row->m_customData, 0xFFFFFFFFu);
    EXPECT_EQ(Text(row, "researchText"), L"");
    EXPECT_EQ(Progress(row, "researchProgress"), 0);
    EXPECT_FALSE(Enabled(row, "pauseButton"));
    EXPECT_FALSE(Enabled(row, "cancelButton"));
    s_sent.clear();
    // Unlike the ships' pause button, this one sends nothing while its queue is empty.
    Release(row, "pauseButton");
    Release(row, "cancelButton");
    EXPECT_TRUE(s_sent.empty()) << "nothing to pause or cancel";

    struct Case {
        const char* what;
        int32_t cost;
        int32_t paid;
        int progress;
    } cases[] = {{"a quarter paid", 400, 100, 25}, {"nothing paid", 400, 0, 0}, {"of no cost", 0, 0, 100}};
    int32_t id = 40;
    for (const Case& c : cases) {
        Player* player = Owner();
        // Emptied in each round so that the item added below is the one under way.
        player->m_ResearchManager.m_ResearchQueue.clear();
        // The id is raised first, so the cases use 41, 42 and 43, and a cancel that named an
        // earlier item would not match.
        ResearchData* research = LegacyResearchKit::Item(player, ++id);
        research->m_nCost = c.cost;
        research->m_nMoneySpent = QV2_Fixed<10>::FromRaw(c.paid << 10);
        research->m_DisplayedName = L"Drive";
        player->m_ResearchManager.m_ResearchQueue.push_back(research);
        m_menu->Update(16);
        EXPECT_EQ(Text(row, "researchText"), L"Drive") << c.what;
        EXPECT_EQ(Progress(row, "researchProgress"), c.progress) << c.what;
        EXPECT_TRUE(Enabled(row, "pauseButton")) << c.what;
        EXPECT_TRUE(Enabled(row, "cancelButton")) << c.what;
        s_sent.clear();
        Release(row, "cancelButton");
        ASSERT_EQ(s_sent.size(), 1u) << c.what;
        EXPECT_EQ(s_sent[0], (Sent{OrderType::CancelResearch, 0, 0, static_cast<uint32_t>(id)})) << c.what;
    }
    s_sent.clear();
    // The last case's research is still queued, so this time the pause has something to act on.
    Release(row, "pauseButton");
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].kind, OrderType::PauseResearch);
    m_menu->Update(16);
    EXPECT_GT(Part<UI::NewButton>(row, "pauseButton")->m_flashCount, 0) << "research paused";
    Owner()->m_ResearchManager.m_ResearchQueue.clear();
}

// The rows are made again only when a production squadron joins or leaves the current player;
// a ship that died since then keeps its row untouched and its buttons send nothing.
TEST_F(LegacyBuildQueueMenu, RowsAreMadeAgainOnlyWhenAProductionSquadronJoinsOrLeaves)
{
    Ship* yard = MakeShip("Yard", 0);
    Queue(yard, {"Skiff", "Skiff"});
    Load();
    m_menu->Update(16);
    // Kept to compare pointers: the same element after a later Update means the rows were not made
    // again.
    UI::InterfaceElement* first = RowOf(yard);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first, "buildText"), L"Skiff x2");
    MakeShip("Skiff", 0);
    m_menu->Update(16);
    EXPECT_EQ(RowOf(yard), first) << "a squadron without a build queue changes no row";
    EXPECT_FALSE(m_menu->m_rebuildRows);

    // Dying does not take the squadron out of the player's list, so nothing asks for new rows. The
    // update meets a row whose ship is dead and has to pass over it.
    yard->makeDead(Ent::RD_Scuttle, 0);
    m_menu->Update(16);
    ASSERT_EQ(RowOf(yard), first) << "no production squadron joined or left";
    EXPECT_EQ(Text(first, "buildText"), L"Skiff x2") << "the dead ship's row is left as it was";
    s_sent.clear();
    // The button still carries the dead ship's id, so the handler is what holds the order back.
    Release(first, "cancelButton");
    Release(first, "pauseButton");
    EXPECT_TRUE(s_sent.empty()) << "a dead ship gets no orders";

    Ship* dock = MakeShip("Dock", 0);
    // The flag goes up as the squadron joins, but the rows change only in the next Update. After
    // that the pointer in first is no longer used, since its row has been replaced.
    EXPECT_TRUE(m_menu->m_rebuildRows);
    m_menu->Update(16);
    const std::vector<UI::InterfaceElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_customData, dock->getEntID().getID());
    EXPECT_EQ(RowOf(yard), nullptr) << "the dead ship's row went with the rebuild";

    // The last squadron made is the dock's. It leaves the player's list but stays in m_squadrons,
    // so TearDown still deletes it. With the yard dead, the research row alone is left.
    Owner()->removeSquadron(m_squadrons.back());
    EXPECT_TRUE(m_menu->m_rebuildRows) << "a production squadron left";
    m_menu->Update(16);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(LegacyBuildQueueMenu, TheOpenButtonMakesTheShipTheBuildShipAndAKilledPlayerClosesThePanel)
{
    Ship* yard = MakeShip("Yard", 0);
    Load();
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    // Activating and closing a screen are requests to the manager; the test flushes after either
    // one before it reads IsActive.
    UI::NewUIScreenManager::i()->Flush();
    m_menu->Update(16);
    ASSERT_TRUE(m_menu->IsActive());
    // Without a build menu loaded the click opens nothing and breaks nothing.
    Release(RowOf(yard), "btnOpenBuildMgr");
    Owner()->setAlive(false);
    m_menu->Update(16);
    UI::NewUIScreenManager::i()->Flush();
    EXPECT_FALSE(m_menu->IsActive());
    // The yard's row and the research row: closing the panel does not cut the update short.
    EXPECT_EQ(Rows().size(), 2u) << "the update goes on";
    Owner()->setAlive(true);
}

// The drawing kit's window kept beside the world.
struct Window : UIWindowKit::InterfaceWindowTest {
    // The base is a GoogleTest class with a pure virtual TestBody; an empty one lets it be made as
    // a plain member and never run as a test.
    void TestBody() override {}
    // SetUp and TearDown are protected in the base, so these two open them to the fixture that
    // holds the window.
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using InterfaceWindowTest::gl;
    using InterfaceWindowTest::mWindow;
};

// The panel drawn by the screen manager on the kit's window, compared with references/.
class LegacyBuildQueueMenuDraw : public LegacyBuildQueueMenu {
protected:
    void SetUp() override
    {
        // The world's types are read first: the window's data would answer for them.
        LegacyBuildQueueMenu::SetUp();
        // An ASSERT that fails inside the called SetUp returns from that function only, so the
        // failure has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        m_window.Start();
        if (HasFatalFailure())
            return;
        // Cleared before the handler is added, so the count in Expect covers the messages of this
        // test alone, from the style sheet's load on.
        ElementKit::Reports().clear();
        dbOutputHandlerAdd(ElementKit::KeepReport);
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        ASSERT_TRUE(UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet"));
    }
    void TearDown() override
    {
        // The panel goes first, then the style sheet it was drawn with. The report handler stays
        // on until both are gone, and the window closes last.
        LegacyBuildQueueMenu::TearDown();
        UI::StyleSheet::Destroy();
        dbOutputHandlerRmv(ElementKit::KeepReport);
        m_window.Stop();
    }
    void Expect(const char* reference)
    {
        SCOPED_TRACE(reference);
        // The reports run from SetUp on, so a style missed while the panel was loading counts here
        // too.
        EXPECT_EQ(ElementKit::CountReports("could not be found in the stylesheet"), 0) << "every style found";
        UI::NewUIScreenManager::i()->Flush();
        rndTable& gl = m_window.gl;
        RglKit::BeginPixels(gl, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, vector4(0.08f, 0.1f, 0.18f, 1.0f));
        gl.setMatrixMode(projectionMatrix);
        gl.setIdentity();
        // Maps the frame to 0 to 1 on both axes. The matrix mode is then set back to modelview, so
        // what the draw function does next does not change the projection.
        gl.multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        UI::NewUIScreenManager::DrawFunction();
        // The pixels are read before the frame is ended.
        const std::vector<uint8_t> image = m_window.mWindow.readFrame();
        EXPECT_EQ(m_window.mWindow.error(), 0u) << "no OpenGL error";
        gl.endFrame();
        // An empty text means the images match; otherwise the text returned shows up in the
        // failure.
        EXPECT_EQ(RglKit::CompareWithReference(image, UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight,
                                               BUILD_QUEUE_MENU_REFERENCES, reference),
                  "");
    }

    Window m_window;
};

// Two yards: the dock with three skiffs (the first a quarter paid) and a cutter, the yard with a
// cutter half paid; the research row with a research a quarter paid.
TEST_F(LegacyBuildQueueMenuDraw, RowsWithRunningJobsAndARunningResearch)
{
    Ship* yard = MakeShip("Yard", 0);
    Ship* dock = MakeShip("Dock", 0);
    Queue(dock, {"Skiff", "Skiff", "Skiff", "Cutter"});
    Queue(yard, {"Cutter"});
    // 75 of the Skiff's 100 is left, so 25 is paid; below, 100 of the Cutter's 200 is left, so 50
    // percent is paid.
    dock->getBuildQueue()->getJobs().front()->m_costLeft = QV2_Fixed<10>::FromRaw(75 << 10);
    yard->getBuildQueue()->getJobs().front()->m_costLeft = QV2_Fixed<10>::FromRaw(100 << 10);
    ResearchData* research = LegacyResearchKit::Item(Owner(), 9);
    research->m_nMoneySpent = QV2_Fixed<10>::FromRaw(100 << 10);
    research->m_DisplayedName = L"Drive";
    Owner()->m_ResearchManager.m_ResearchQueue.push_back(research);
    Load();
    // The panel has to be an active screen for the manager to draw it; most tests above only load
    // it and call Update themselves.
    UI::NewUIScreenManager::i()->ActivateScreen(m_menu, UI::ePopup);
    UI::NewUIScreenManager::i()->Flush();
    ASSERT_TRUE(m_menu->IsActive());
    m_menu->Update(16);
    ASSERT_EQ(Rows().size(), 3u);
    // The dock was made second but has the smaller priority, so it is row 0. Checking the bars
    // first lets a wrong share fail with its number before the images are compared.
    EXPECT_EQ(Progress(Rows()[0], "buildProgress"), 25);
    EXPECT_EQ(Progress(Rows()[1], "buildProgress"), 50);
    Expect("legacy_build_queue_menu");
    Owner()->m_ResearchManager.m_ResearchQueue.clear();
}

// The panel leaves the production list of the player it registered with, not the current player
// of the moment it goes.
TEST_F(LegacyBuildQueueMenu, ThePanelLeavesTheListOfThePlayerItRegisteredWith)
{
    // Counted before the panel loads, so the checks hold whatever else already watches these
    // lists.
    const uint32_t before[2] = {Owner(0)->m_buildQueueSquadrons.observerCount(), Owner(1)->m_buildQueueSquadrons.observerCount()};
    Load();
    EXPECT_EQ(Owner(0)->m_buildQueueSquadrons.observerCount(), before[0] + 1);
    // A panel that asked for the current player on its way out would now turn to player 1 and stay
    // in player 0's list.
    m_world.u().setCurrentPlayerIndex(1);
    UI::NewUIScreenManager::Destroy();
    m_menu = nullptr;
    m_world.u().setCurrentPlayerIndex(0);
    EXPECT_EQ(Owner(0)->m_buildQueueSquadrons.observerCount(), before[0]);
    EXPECT_EQ(Owner(1)->m_buildQueueSquadrons.observerCount(), before[1]) << "never registered there";
    // The manager was destroyed above, so a new one is made for TearDown to destroy.
    ASSERT_TRUE(UI::NewUIScreenManager::Create());
}

// A process without a slot of its own (no human slot holds its session: the local index is -1)
// plays the first player, as the build and launch menus do: its rows are shown and its orders name
// player 0, never player 0xFFFFFFFF.
TEST_F(LegacyBuildQueueMenu, WithoutASlotOfItsOwnThePanelShowsAndOrdersForTheFirstPlayer)
{
    // No human slot has this peer's host id any more, which gives the index -1. Done before Load
    // so the panel starts out in that state; TearDown puts the slot back.
    GameSettings::Instance()->slot(0).hostId = 99;
    ASSERT_EQ(GameSettings::Instance()->GetLocalPlayerIndex(), -1);
    Ship* yard = MakeShip("Yard", 0);
    const std::vector<uint32_t> ids = Queue(yard, {"Skiff"});
    Load();
    m_menu->Update(16);
    const std::vector<UI::InterfaceElement*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "the yard's row and the research row";
    EXPECT_EQ(rows[0]->m_customData, yard->getEntID().getID());
    s_sent.clear();
    Release(rows[0], "cancelButton");
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::Build, 0, yard->getEntID().getID(), ids[0]}));

    Player* player = Owner();
    player->m_ResearchManager.m_ResearchQueue.clear();
    ResearchData* research = LegacyResearchKit::Item(player, 61);
    player->m_ResearchManager.m_ResearchQueue.push_back(research);
    m_menu->Update(16);
    s_sent.clear();
    // rows was read before the research was queued, but queueing research does not make the rows
    // again, so rows[1] is still the research row.
    Release(rows[1], "cancelButton");
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0], (Sent{OrderType::CancelResearch, 0, 0, 61u}));
    player->m_ResearchManager.m_ResearchQueue.clear();
}

}  // namespace
}  // namespace legacy_build_queue_menu
