// The legacy driver's production menus fixture (DeterminismProductionMenusFixture.h).
#include "tests/legacy/Source/Engine/DeterminismProductionMenusFixture.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/TickScript.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/QuietRenderTable.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"

namespace ProductionMenusFixture {
namespace {

// Plays a scripted run of two players' yards, research and a carrier, with clicks handed to the
// shipped menus or orders injected past them. The constructor makes types, world, research and
// carrier, and loads the menus only when the script clicks something. On each tick step() lets the
// network execute, plays the script events that are due, updates the menus and moves the world on.
// Orders from a click or an injection go through the session's sendOrder hook to Send(), which
// records them in gSent before the network gets them. dump() then writes those records and the
// state of the queues, squadrons, research and hold. The globals below link the free function
// Send() to the run, so one run at a time can own them.
std::string gScriptFile;
// Borrowed from the run's m_network: the constructor sets it and the destructor clears it before
// the network goes. While it is null, Send() records an order and lets it die.
INetwork* gNetwork = nullptr;
// Filled by Send(), written out and emptied by dump(), so it holds the orders sent since the last
// dump.
std::vector<std::string> gSent;
// Set at the start of step(), before anything can send, so each recorded order bears the tick in
// which it was sent.
int gTick = 0;

// Each order sent goes on the lines with its encoding, then to the network.
void Send(std::unique_ptr<Order> order, bool)
{
    // The bytes are taken before the order is moved to the network, since afterwards this function
    // no longer owns it.
    std::ostringstream bytes;
    order->Serialize(bytes);
    std::string line = std::to_string(gTick) + " " + std::to_string(static_cast<int>(order->type)) + " " +
                       std::to_string(order->player) + " ";
    static const char kDigits[] = "0123456789abcdef";
    for (const char c : bytes.str()) {
        // A plain char may be signed: a byte such as 0xA7 would then shift to a negative index
        // into kDigits. As unsigned it gives 10 and 7, written "a7".
        const auto byte = static_cast<unsigned char>(c);
        line.push_back(kDigits[byte >> 4]);
        line.push_back(kDigits[byte & 0xFu]);
    }
    gSent.push_back(line);
    if (gNetwork != nullptr)
        gNetwork->SendOrder(std::move(order));
}

// MakeTypes() finds the build and display families by these names, and the type definitions name
// their caps families from here, so a name changed here has to change there too. The ship types of
// the caps carry the names in kBuilt.
const char* const kFamilies = "buildFamily = { { name = \"Line\" }, { name = \"Works\" } }\n"
                              "displayFamily = { { name = \"Fighter\", numParam = 1 }, { name = \"Frigate\", numParam = 3 } }\n"
                              "unitcapsFamily = { { name = \"Line\" } }\n"
                              "unitcapsShipType = { { name = \"Skiff\" }, { name = \"Cutter\" }, { name = \"Lancer\" } }\n";

// Lua lines common to the types. The text ends in a newline so that a type can add its own lines,
// and a later line for the same field overrides the one here.
const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 200\ns.thrusterMaxSpeed = 60\n"
                              "s.rotationMaxSpeed = 2\ns.maxhealth = 400\n";

// What the yards build: the type, its display family, cost and seconds, its display priority.
struct Built {
    const char* name;
    const char* display;
    int cost;
    int seconds;
    int priority;
};
// Read twice: MakeTypes() defines a ship type from each row and MakeWorld() gives both players a
// build item for it. A new row also needs its name in unitcapsShipType of kFamilies, and
// MakeWorld()'s loop over three ship types has to grow with it.
const Built kBuilt[] = {
    {"Skiff", "Fighter", 200, 2, 20},
    {"Cutter", "Fighter", 300, 3, 10},
    {"Lancer", "Frigate", 500, 5, 5},
};

struct Yard {
    const char* name;
    int32_t owner;
    vector3 position;
};
// The name is given to the squadron and is how the script and the dump find the yard again. Each
// yard has a different owner, which MakeWorld() relies on when it hands out purses and build
// items.
const Yard kYards[] = {
    {"yardA", 0, vector3(0.0f, 0.0f, 0.0f)},
    {"yardB", 1, vector3(6000.0f, 0.0f, 0.0f)},
};

// A tick of the game is a tenth of a second of the interface.
constexpr unsigned kMillisecondsPerTick = 100;

// Hands the events straight to the element, in the order of a real click, without a cursor
// position on the screen deciding who gets them. A double click is the whole single click followed
// by the second press, the double click event, the second release and the second click.
void ClickElement(UI::InterfaceElement* element, bool twice)
{
    UI::EventInfo info;
    info.x = info.y = 1;
    info.buttons = 1;
    element->HandleEvent(UI::EV_MousePressed, info);
    element->HandleEvent(UI::EV_MouseReleased, info);
    element->HandleEvent(UI::EV_MouseClicked, info);
    if (twice) {
        element->HandleEvent(UI::EV_MousePressedSecond, info);
        element->HandleEvent(UI::EV_MouseDoubleClicked, info);
        element->HandleEvent(UI::EV_MouseReleasedSecond, info);
        element->HandleEvent(UI::EV_MouseClickedSecond, info);
    }
}

// Only the release, with no press or click around it. The small buttons inside queue rows are
// played this way by ReleaseOnRowButton() and QueueCancel().
void ReleaseOn(UI::InterfaceElement* element)
{
    UI::EventInfo info;
    info.x = info.y = 1;
    info.buttons = 1;
    element->HandleEvent(UI::EV_MouseReleased, info);
}

class Run;
// A click of the script: its verb, the words it needs at least, and what it does (false when it
// cannot be played).
struct Click {
    // The word count is a minimum that ReadScript() passes to the script reader, so a handler may
    // index that many words unchecked but has to test for optional ones, as Build() does for
    // "double".
    const char* verb;
    size_t words;
    bool (Run::*play)(const TickEvent&);
};

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    // A failure leaves m_started false and a reason in m_refusal instead of throwing. The steps
    // are chained with &&, so each runs only when those before it succeeded, and the destructor
    // copes with a run that stopped at any of them.
    Run(const DriverProtocol::Perturbation& perturbation, bool drawn) : FixtureRun(perturbation, 2), m_drawn(drawn)
    {
        // The menus are player 0's, whichever player the process is local to.
        universe->setCurrentPlayerIndex(0);
        // The folder's slashes are turned to backslashes for FilePathHD, so "a/b/data" becomes
        // "a\\b\\data" with single backslashes in the path itself.
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_started = m_definitions.ready();
        // Both files are put in place before the services start and the types are made, as
        // MakeTypes() looks its families up by the names in the second.
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/FamilyList.lua", kFamilies);
        m_started = m_started && m_services.start() && MakeTypes() && MakeCarrierTypes() && ReadScript();
        if (!m_started) {
            // ReadScript() leaves a reason of its own, which is kept; the general one covers the
            // steps that leave none.
            if (m_refusal.empty())
                m_refusal = "the production menus fixture's services did not start";
            m_definitions.dropAlias();
            return;
        }
        // The session's hooks are copied before sendOrder is replaced, and m_hooked tells the
        // destructor that there is a copy to put back. A run refused above this point never
        // touched them.
        m_savedHooks = SimHooks::session();
        m_hooked = true;
        SimHooks::session().sendOrder = &Send;
        gSent.clear();
        m_network = std::make_unique<DummyNetwork>();
        gNetwork = m_network.get();
        m_started = MakeWorld() && MakeResearch() && MakeCarrier();
        // A script of nothing but injected orders runs without an interface: m_menu stays null, so
        // step() draws no frame and dump() writes no "X" line.
        if (m_started && m_clicking) {
            // The shipped data is reachable under "data" only while the menus load, and the alias
            // is removed whether or not they did. The world and its types are made before this,
            // from the fixture's own definitions.
            m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
            m_started = m_aliased && StartInterface() && StartResearchMenu() && StartLaunchMenus();
            if (m_aliased)
                FilePath::RemoveAlias("data", "fixture game data");
        }
        m_definitions.dropAlias();
        // Seeded only once the world and the menus stand; a seed of zero leaves the display
        // streams as they are.
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    // Takes things down from the outside in: the menus while the world they show still exists,
    // then the hook into Send(), then the network, the world, the factory, the types and the
    // services. The count of frames goes to stderr, so it is no part of the dumped lines.
    ~Run() override
    {
        if (m_clicking && m_started)
            std::fprintf(stderr, "%d menu frames drawn\n", m_frames);
        StopInterface();
        gNetwork = nullptr;
        if (m_hooked)
            SimHooks::session() = m_savedHooks;
        m_network.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        gTick = tick;
        // Execute() comes before Play(), so the orders of this tick's clicks are sent after the
        // network's turn for this step is over. Its answer decides only whether the world moves:
        // the script and the menus go on even on a step where the world waits.
        const bool ran = m_network->Execute();
        Play(tick);
        // After the clicks, so that the menus take them in during the same step, and before the
        // world's period.
        if (m_menu != nullptr)
            Frame();
        if (ran)
            m_world->period();
        m_heapNoise.tick(tick);
        // The digest is taken of the universe alone; what the menus show is seen only in the "X"
        // line of dump().
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        // Each line already starts with the tick of its sending, which may be earlier than the
        // tick of this dump.
        for (const std::string& line : gSent)
            std::fprintf(out, "I %s\n", line.c_str());
        gSent.clear();
        for (int32_t p = 0; p < 2; ++p)
            if (const Player* player = universe->getPlayer(p))
                std::fprintf(out, "P %d %d %d\n", tick, p, player->getNumResourceUnitsFixedPoint().Raw());
        for (const Yard& yard : kYards) {
            const BuildQueue* queue = QueueOf(yard.name);
            if (queue == nullptr) {
                std::fprintf(out, "J %d %s gone\n", tick, yard.name);
                continue;
            }
            // Each job is written as " id:cost left" with the raw cost, so an empty queue at tick
            // 7 gives "J 7 yardA paused 0 0". The ids are the numbers that "inject cancel" and
            // "inject totop" take.
            std::string jobs;
            for (const BuildJob* job : queue->getJobs())
                jobs += " " + std::to_string(job->m_id) + ":" + std::to_string(job->m_costLeft.Raw());
            std::fprintf(out, "J %d %s%s paused %d %d\n", tick, yard.name, jobs.c_str(), queue->isQueuePaused(0) ? 1 : 0,
                         queue->isQueuePaused(1) ? 1 : 0);
        }
        // The build menu's side of the same queues: whether it is open, its rows, the jobs in the
        // ship queue's header entry, the items in the list, and whether the builder's interface
        // counts kind 1 as paused. The "J" line asks isQueuePaused() and this one
        // isUIQueuePaused(), so the two may be compared.
        if (m_menu != nullptr) {
            const UI::CollapsableQueue* ships = m_menu->ShipQueue();
            const Ship* builder = m_menu->GetCurrentBuildShipPtr();
            const BuildQueue* queue = builder != nullptr ? builder->getBuildQueue() : nullptr;
            std::fprintf(out, "X %d %d %zu %zu %d %d\n", tick, m_menu->IsActive() ? 1 : 0, Rows().size(),
                         ships != nullptr && ships->HeaderEntry() != nullptr ? ships->HeaderEntry()->m_jobIds.size() : 0u,
                         ships != nullptr && ships->List() != nullptr ? ships->List()->GetItemCount() : 0,
                         queue != nullptr && queue->isUIQueuePaused(1) ? 1 : 0);
        }
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            // An owner of -1 stands for a squadron with no player.
            std::fprintf(out, "Q %d %s %u %d\n", tick, squadron->getName().c_str(), squadron->m_Ships.count(),
                         squadron->getPlayerOwner() != nullptr ? squadron->getPlayerOwner()->getPlayerIndex() : -1);
        }
        DumpResearch(out, tick);
        DumpHold(out, tick);
    }

    // ---- the clicks ----

    bool Select(const TickEvent& event)
    {
        // The first ship of the named squadron stands for it, as in QueueOf() and YardOf().
        Ship* ship = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), event.words[0].c_str()), 0);
        if (ship == nullptr)
            return false;
        Selection set(1u << SF_Unwatched);
        set.push_back(ship);
        MainUI::i()->selector().moveToSelected(set, set[0]);
        return true;
    }
    bool Open(const TickEvent& event)
    {
        if (event.words[0] != "build")
            return false;
        // This toggles without asking whether the menu is open, unlike the research and launch
        // verbs, so a script has to know the state it is in.
        UI::FinalBuildMenu::Toggle();
        return true;
    }
    bool Facility(const TickEvent& event)
    {
        const FamilyList& display = FamilyListMgr::instance()->displayFamily;
        // The name is checked before its index is asked for, so a mistyped family is reported by
        // Play() as not playable. m_menu needs no check in these handlers, as Play() calls them
        // only while it is set.
        if (!display.DoesExist(event.words[0].c_str()))
            return false;
        UI::NewButton* button = m_menu->FacilityButton(static_cast<uint32_t>(display.GetFamilyIndex(event.words[0].c_str())));
        if (button == nullptr)
            return false;
        ClickElement(button, false);
        return true;
    }
    bool ShowAll(const TickEvent&)
    {
        UI::InterfaceElement* button = m_menu->FindNamedElement("btnShowAll");
        if (button == nullptr)
            return false;
        ClickElement(button, false);
        return true;
    }
    bool Build(const TickEvent& event)
    {
        const std::vector<UI::ListBoxItem*> rows = Rows();
        // The index counts the rows of Rows(), fillers aside, starting at 0. A negative number
        // becomes a huge size_t and fails the range check below; a word that is no number reads as
        // 0, the first row.
        const size_t index = static_cast<size_t>(std::atoi(event.words[0].c_str()));
        if (index >= rows.size())
            return false;
        ClickElement(rows[index], event.words.size() > 1 && event.words[1] == "double");
        return true;
    }
    bool Pause(const TickEvent& event)
    {
        // Any word but "ships" means the subsystem queue.
        UI::CollapsableQueue* queue = event.words[0] == "ships" ? m_menu->ShipQueue() : m_menu->SubsystemQueue();
        if (queue == nullptr || queue->PauseButton() == nullptr)
            return false;
        ClickElement(queue->PauseButton(), false);
        return true;
    }
    bool Cancel(const TickEvent& event) { return ReleaseOnRowButton(event.words[0], "btnCancelBuildQueueItem"); }
    bool ToTop(const TickEvent& event) { return ReleaseOnRowButton(event.words[0], "btnMoveBuildQueueItemToTop"); }

private:
    // The one table of click verbs: ReadScript() takes the accepted words from it and Play() the
    // handler, so a new verb is added here alone. "inject" is left out on purpose of both uses, as
    // it needs no menu and must not start the interface.
    static const std::vector<Click>& Clicks()
    {
        static const std::vector<Click> clicks = {
            {"select", 1, &Run::Select}, {"open", 1, &Run::Open},   {"facility", 1, &Run::Facility},
            {"showall", 0, &Run::ShowAll}, {"build", 1, &Run::Build}, {"pause", 1, &Run::Pause},
            {"cancel", 1, &Run::Cancel}, {"totop", 1, &Run::ToTop},
            {"research", 1, &Run::ResearchClick},
            {"launchmenu", 0, &Run::OpenLaunchMenu}, {"docked", 1, &Run::DockedClick},
            {"launch", 0, &Run::LaunchClick}, {"queues", 0, &Run::OpenQueues},
            {"queuecancel", 1, &Run::QueueCancel},
        };
        return clicks;
    }

    bool ReadScript()
    {
        // "inject" has at least two words, its kind and the yard, carrier or research, which is
        // why the inject handlers may read w[1] at once.
        std::map<std::string, size_t> arguments = {{"inject", 2}};
        for (const Click& click : Clicks())
            arguments[click.verb] = click.words;
        if (!ReadTickScript(gScriptFile.c_str(), arguments, "menus script", m_events)) {
            m_refusal = gScriptFile + ": the menus script does not read";
            return false;
        }
        // One event that is not an injection is enough to bring up the interface for the whole
        // run.
        for (const TickEvent& event : m_events)
            m_clicking = m_clicking || event.verb != "inject";
        return true;
    }

    // Null when the name is unknown or the type found is not a ship's, since dynamic_cast passes a
    // null through.
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // The types anew each run: a yard that builds the "Line" family and shows both display
    // families; what it builds, each of its own unit-caps ship type.
    bool MakeTypes()
    {
        // The yard is itself of the "Works" family, while its buildable list below holds only
        // "Line", so yards do not build yards.
        m_definitions.ship("Yard", std::string(kShipBody) + "s.BuildFamily = \"Works\"\n");
        // For the first row this adds, among others, s.DisplayFamily = "Fighter",
        // s.UnitCapsShipType = "Skiff", s.buildCost = 200 and s.buildTime = 2 to the common body.
        for (const Built& built : kBuilt)
            m_definitions.ship(built.name, std::string(kShipBody) + "s.BuildFamily = \"Line\"\ns.DisplayFamily = \"" +
                                               built.display + "\"\ns.UnitCapsFamily = \"Line\"\ns.UnitCapsShipType = \"" +
                                               built.name + "\"\ns.buildCost = " + std::to_string(built.cost) +
                                               "\ns.buildTime = " + std::to_string(built.seconds) + "\n");
        ShipStatic* yard = Type("Yard");
        if (yard == nullptr)
            return false;
        for (const Built& built : kBuilt)
            if (Type(built.name) == nullptr)
                return false;
        FamilyListMgr* families = FamilyListMgr::instance();
        // These are set on the type and not on a ship, so they have to be in place before
        // MakeWorld() creates the first yard from it.
        yard->abilities[AB_Builder] = true;
        yard->buildData = std::make_unique<BuildQueueStatic>();
        yard->buildData->m_buildableFamilies = {families->buildFamily.GetFamilyIndex("Line")};
        yard->buildData->m_displayFamilies = {families->displayFamily.GetFamilyIndex("Fighter"),
                                              families->displayFamily.GetFamilyIndex("Frigate")};
        // What it builds comes out of its hold.
        yard->setShipHoldStatic(new ShipHoldStatic());
        return true;
    }

    bool MakeWorld()
    {
        // Every race gets the same caps: 12 for family 0, the only one in unitcapsFamily, and 6
        // for each of the three ship types. Six Skiffs and six Cutters already come to the
        // family's 12, so the script can reach either cap.
        UnitCaps& caps = m_world->u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
        for (size_t race = 0; race < 3; ++race) {
            caps.m_familyUnitCaps[race][0] = 12;
            for (size_t type = 0; type < 3; ++type)
                caps.m_shipTypeUnitCaps[race][type] = 6;
        }
        // The yards are of the menu's player's race.
        if (const Race::Info* race = Race::GetRaceAt(universe->getPlayer(0)->getRace()))
            Type("Yard")->raceHash = race->raceHash;
        for (const Yard& yard : kYards) {
            Squadron* squadron = EntFactory::instance()->createSquadron(yard.name, "Yard", yard.owner, 1);
            // A squadron without ships is refused as well, as its first ship is used right after.
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the production menus fixture's ") + yard.name + " was not made";
                return false;
            }
            squadron->m_Ships[0]->setPosition(yard.position);
            squadron->rouse();
            Player* owner = universe->getPlayer(yard.owner);
            // One of each built type costs 200 + 300 + 500 = 1000, so the purse pays for three
            // such sets, less what research takes.
            owner->setNumResourceUnits(QV2_Fixed<10>(3000));
            // The items belong to the player and not to the yard. This works inside the loop over
            // yards because no two of them share an owner; a second yard for the same player would
            // add the items again.
            for (const Built& built : kBuilt) {
                LuaConfig config("");
                const std::string table = std::string("item = { Type = 0, ThingToBuild = \"") + built.name +
                                          "\", DisplayedName = \"" + built.name +
                                          "\", DisplayPriority = " + std::to_string(built.priority) + " }";
                if (!config.RunString(table.c_str(), false)) {
                    m_refusal = "the production menus fixture's build items were not made";
                    return false;
                }
                // PushTable() and PopTable() enclose the one read of the table and have to stay
                // paired.
                config.PushTable("item");
                BuildData::CreateBuildData(config, owner);
                config.PopTable();
            }
            // The queue came with the ship, before the player's build items existed, so it is told
            // to work out its jobs again now that they do.
            if (Ship* ship = DeterminismFixtureKit::ShipOf(squadron, 0); ship != nullptr && ship->getBuildQueue() != nullptr)
                ship->getBuildQueue()->UpdateWhatJobsCanBeDone();
        }
        return true;
    }

    // The interface's screens and the shipped build menu loaded into them, read while the data is
    // there.
    bool StartInterface()
    {
        // Regions first, then the screens on top of them. Both flags record how far this got, so
        // StopInterface() undoes just that much.
        m_regions = regStartup();
        if (!m_regions || !UI::NewUIScreenManager::Create()) {
            m_refusal = "the production menus fixture's screens did not start";
            return false;
        }
        m_screens = true;
        auto* menu = new UI::FinalBuildMenu("NewBuildMenu");
        if (!menu->Load("data:UI\\NewUI\\buildmenu.lua", "NewBuildMenu", true) || menu->BuildList() == nullptr) {
            delete menu;
            m_refusal = "the shipped build menu did not load";
            return false;
        }
        // Until this call a menu that fails is deleted here. From here on the screen manager holds
        // it, and m_menu only points at it until StopInterface() destroys the screens.
        UI::NewUIScreenManager::i()->LoadScreen(menu);
        m_menu = menu;
        return true;
    }

    // Called by the destructor whatever was started. The screens go before the regions, and the
    // menu pointers are cleared with the screens because they pointed into them.
    void StopInterface()
    {
        if (m_screens)
            UI::NewUIScreenManager::Destroy();
        m_screens = false;
        m_menu = nullptr;
        m_researchMenu = nullptr;
        m_launchMenu = nullptr;
        m_queuePanel = nullptr;
        if (MainUI::isCreated())
            MainUI::release();
        if (m_regions)
            regShutdown();
        m_regions = false;
    }

    // The interface's frame: the screens follow the selection and the game; drawn when asked.
    void Frame()
    {
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        screens->Flush();
        // The loop runs over a copy of the active list, as an Update() may open or close screens
        // and so change the list under it. The Flush() before and after lets pending changes of
        // screens take effect around the updates.
        for (UI::NewUIScreen* screen : std::vector<UI::NewUIScreen*>(screens->GetActiveScreenList()))
            screen->Update(kMillisecondsPerTick);
        screens->Flush();
        // Updates happen in both kinds of run and only the drawing differs, so a drawn and an
        // undrawn run can be held against each other. The quiet table is filled once, when it is
        // still empty, and Core::m_gl is put back right after drawing.
        if (m_drawn) {
            if (gl.getCap == nullptr)
                QuietRender::QuietTable(gl);
            rndTable* saved = Core::m_gl;
            Core::m_gl = &gl;
            UI::NewUIScreenManager::DrawFunction();
            Core::m_gl = saved;
        }
        ++m_frames;
    }

    // The build list's rows in order, fillers left out.
    std::vector<UI::ListBoxItem*> Rows() const
    {
        std::vector<UI::ListBoxItem*> rows;
        if (m_menu == nullptr || m_menu->BuildList() == nullptr)
            return rows;
        for (UI::ListBoxItem* row : m_menu->BuildList()->Items())
            if (row != nullptr && row->GetName() != "emptyListBoxItem")
                rows.push_back(row);
        return rows;
    }

    // "head" or the index of a row of the ship queue's list.
    bool ReleaseOnRowButton(const std::string& which, const char* button)
    {
        UI::CollapsableQueue* ships = m_menu->ShipQueue();
        if (ships == nullptr)
            return false;
        // An index counts the items of the list, so "0" is the list's first item and not the
        // header entry, which only "head" reaches.
        UI::ListBoxItem* row = which == "head" ? ships->HeaderEntry()
                                               : (ships->List() != nullptr ? ships->List()->GetListBoxItem(std::atoi(which.c_str())) : nullptr);
        UI::InterfaceElement* element = row != nullptr ? row->FindNamedElement(button) : nullptr;
        if (element == nullptr)
            return false;
        ReleaseOn(element);
        return true;
    }

    // Sends an order without the menus, as in "inject build yardA Skiff", "inject cancel yardA 3",
    // "inject pause yardA 1" or "inject totop yardA 3". It goes through the same hook as the
    // orders of the menus, so it is recorded and sent like theirs.
    bool Inject(const TickEvent& event)
    {
        const std::vector<std::string>& w = event.words;
        // Research and launch are taken first because their second word is not a yard.
        if (w[0] == "research")
            return InjectResearch(event);
        if (w[0] == "launch")
            return InjectLaunch(event);
        const EntID yard = YardOf(w[1].c_str());
        std::unique_ptr<Order> order;
        const auto number = [&](size_t i) { return static_cast<uint32_t>(std::strtoul(w[i].c_str(), nullptr, 10)); };
        // The script reader promises two words only, so each kind checks for its third. Both build
        // and cancel are a BuildOrder: the flag after the number tells them apart, and the number
        // is a type's id when true and a job's id when false.
        if (w[0] == "build" && w.size() > 2)
            order = std::make_unique<BuildOrder>(0u, yard, Qv2Identify::GetEntStaticId(w[2].c_str()), true, EntID());
        else if (w[0] == "cancel" && w.size() > 2)
            order = std::make_unique<BuildOrder>(0u, yard, number(2), false, EntID());
        else if (w[0] == "pause" && w.size() > 2)
            order = std::make_unique<PauseQueueOrder>(0u, yard, number(2));
        else if (w[0] == "totop" && w.size() > 2)
            order = std::make_unique<MoveToTopOfBuildQueue>(0u, yard, number(2));
        // An unknown kind, a missing word or a yard that is gone ends here, and the order made so
        // far is dropped unsent.
        if (order == nullptr || yard.getShipPtr() == nullptr)
            return false;
        SimHooks::session().sendOrder(std::move(order), false);
        return true;
    }

    // Plays the events due by this tick, each once. The events are walked in the order of
    // m_events, so one with an earlier tick placed after a later one waits for the later one. An
    // event that cannot be played is reported on stderr and passed over; it is not tried again and
    // the run goes on.
    void Play(int tick)
    {
        for (; m_next < m_events.size() && m_events[m_next].tick <= tick; ++m_next) {
            const TickEvent& event = m_events[m_next];
            bool done = false;
            if (event.verb == "inject") {
                done = Inject(event);
            } else if (m_menu != nullptr) {
                for (const Click& click : Clicks())
                    if (event.verb == click.verb)
                        done = (this->*click.play)(event);
            }
            if (!done)
                std::fprintf(stderr, "%s:%d: \"%s\" could not be played at tick %d\n", gScriptFile.c_str(), event.line,
                             event.verb.c_str(), tick);
        }
    }

    BuildQueue* QueueOf(const char* name) const
    {
        const Ship* ship = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), name), 0);
        return ship != nullptr ? ship->getBuildQueue() : nullptr;
    }
    // Not for yards alone: InjectLaunch() finds the carrier with it and QueueCancel() any named
    // ship. A missing ship gives a default EntID, which the callers have to test for.
    EntID YardOf(const char* name) const
    {
        const Ship* ship = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), name), 0);
        return ship != nullptr ? ship->getEntID() : EntID();
    }

    // Before the world: the caps of the races come back with the universe.
    SimKit::KitRaces m_races;
    const bool m_drawn;
    // Set by ReadScript() when the script holds a verb other than "inject"; decides whether the
    // interface is started.
    bool m_clicking = false;
    std::vector<TickEvent> m_events;
    // The first event not yet played; it only moves forward.
    size_t m_next = 0;
    std::unique_ptr<DummyNetwork> m_network;
    // The session's hooks as they were before this run, valid only while m_hooked is true.
    SimHooks::Session m_savedHooks;
    bool m_hooked = false;
    bool m_aliased = false;
    bool m_regions = false;
    bool m_screens = false;
    // Not owned, and null in a run without clicks; step(), dump() and Play() take that as the sign
    // that there is no interface.
    UI::FinalBuildMenu* m_menu = nullptr;
    // Counts the calls of Frame(), whether or not the run draws.
    int m_frames = 0;

    // ---- the research menu's part of the run ----

    // The research both players can buy: the fighters' drive, a family upgrade of no effect on the
    // ships, cheap and quick enough to be done within the run.
    bool MakeResearch()
    {
        for (int32_t p = 0; p < 2; ++p) {
            // A configuration of its own for each player, so the "item" read for one is not left
            // over from the other. The name "Drive" is what the script's research verbs look up.
            LuaConfig config("");
            if (!config.RunString("item = { Name = \"Drive\", DisplayedName = \"Drive\", ShortDisplayedName = \"Drive\", "
                                  "Cost = 100, Time = 5, DisplayPriority = 1, RequiredResearch = \"\", UpgradeType = 2, "
                                  "TargetType = 1, TargetName = \"Fighter\" }",
                                  false)) {
                m_refusal = "the production menus fixture's research was not made";
                return false;
            }
            config.PushTable("item");
            ResearchData::CreateResearchData(config, universe->getPlayer(p));
            config.PopTable();
        }
        return true;
    }

    // The shipped research menu, loaded beside the build menu.
    bool StartResearchMenu()
    {
        auto* menu = new UI::NewResearchMenu("NewResearchMenu");
        if (!menu->Load("data:UI\\NewUI\\researchmenu.lua", "NewResearchMenu", true) || menu->ResearchList() == nullptr) {
            delete menu;
            m_refusal = "the shipped research menu did not load";
            return false;
        }
        // As with the build menu, the screen manager holds the menu from here on.
        UI::NewUIScreenManager::i()->LoadScreen(menu);
        m_researchMenu = menu;
        return true;
    }

    // The research menu opened (when closed) and the upgrade of the research named clicked.
    bool ResearchClick(const TickEvent& event)
    {
        if (m_researchMenu == nullptr)
            return false;
        // Opened only when closed, as toggling an open menu would shut it. The Flush() below lets
        // the opening take effect before the button is looked for.
        if (!m_researchMenu->IsActive())
            UI::NewResearchMenu::Toggle();
        UI::NewUIScreenManager::i()->Flush();
        UI::NewButton* upgrade = m_researchMenu->UpgradeButton(Qv2Identify::GetResearchId(event.words[0]));
        // A button that hangs in no parent is not on the menu, so it counts as not playable.
        if (upgrade == nullptr || upgrade->GetParent() == nullptr)
            return false;
        ClickElement(upgrade, false);
        return true;
    }

    bool InjectResearch(const TickEvent& event)
    {
        if (event.words.size() < 2)
            return false;
        // Takes no yard, only the research by name: "inject research Drive".
        SimHooks::session().sendOrder(std::make_unique<ResearchOrder>(0u, Qv2Identify::GetResearchId(event.words[1])), false);
        return true;
    }

    // Each player's research: its state and what is paid of it.
    void DumpResearch(std::FILE* out, int tick) const
    {
        // One line for each research of each player, with the state as its number and the money
        // spent in raw form.
        for (int32_t p = 0; p < 2; ++p)
            if (const Player* player = universe->getPlayer(p))
                for (const ResearchData* research : player->m_ResearchManager.getMasterResearchList())
                    std::fprintf(out, "R %d %d %s %d %d\n", tick, p, research->m_Name.c_str(), research->m_State,
                                 research->m_nMoneySpent.Raw());
    }

    // Not owned; cleared by StopInterface() with the other menus.
    UI::NewResearchMenu* m_researchMenu = nullptr;

    // ---- the launch menu's and the build queue panel's part of the run ----

    // A carrier whose hold keeps three wings of fighters, and the wings: docked and launched along
    // short straight paths.
    bool MakeCarrierTypes()
    {
        // The common body has already set maxhealth to 400; the later line wins, so the carrier
        // has 5000 and a wing's ship 100.
        m_definitions.ship("Carrier", std::string(kShipBody) + "s.maxhealth = 5000\n");
        m_definitions.ship("Wing", std::string(kShipBody) + "s.maxhealth = 100\n");
        ShipStatic* carrier = Type("Carrier");
        ShipStatic* wing = Type("Wing");
        if (carrier == nullptr || wing == nullptr)
            return false;
        // These family numbers are the fixture's own and are not looked up by name. The wing's
        // number has to be the same in its type, in the hold's list and on both paths for them to
        // belong together.
        constexpr int32_t kWings = 0;
        constexpr int32_t kCarriers = 1;
        // MakeCarrier() creates its wings with the same two ships.
        wing->SquadronSize = 2;
        wing->DockFamily = kWings;
        carrier->DockFamily = kCarriers;
        for (int32_t ability : {AB_Move, AB_Dock})
            wing->abilities[ability] = true;
        wing->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        wing->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        wing->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        carrier->abilities[AB_AcceptDocking] = true;
        auto* hold = new ShipHoldStatic();
        // Room for exactly the three squadrons in kWingNames; a fourth wing needs a larger hold.
        hold->m_parkingCapacity = 3;
        hold->m_stayDockedFamilies = {kWings};
        carrier->setShipHoldStatic(hold);
        // A dock path and a launch path, each open to the wings' family and each with the same two
        // points, at 100 and then 50 along z.
        for (PathType type : {PathType_Dock, PathType_Launch}) {
            DockPathStatic* path = DockPathStatic::create(type, false, "", false, nullptr);
            path->m_families.push_back(kWings);
            for (float z : {100.0f, 50.0f})
                path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f, 100.0f,
                                                           false, false));
            hold->addDockPath(path);
        }
        return true;
    }

    // Player 0's carrier beside its yard, its three wings docked inside from the start.
    bool MakeCarrier()
    {
        Squadron* carrier = EntFactory::instance()->createSquadron("carrierA", "Carrier", 0, 1);
        Ship* ship = DeterminismFixtureKit::ShipOf(carrier, 0);
        // ShipOf() is given the squadron unchecked, so this test also stands for a carrier that
        // was not created, and only after it are the ship and the squadron used.
        if (ship == nullptr || ship->getShipHold() == nullptr) {
            m_refusal = "the production menus fixture's carrierA was not made";
            return false;
        }
        ship->setPosition(vector3(0.0f, 0.0f, 1500.0f));
        carrier->rouse();
        for (const char* name : kWingNames) {
            Squadron* wing = EntFactory::instance()->createSquadron(name, "Wing", 0, 2);
            if (wing == nullptr || wing->m_Ships.count() == 0) {
                m_refusal = std::string("the production menus fixture's ") + name + " was not made";
                return false;
            }
            // The wings are created outside and put into the hold at once, with no dock order, so
            // nothing of this appears among the "I" lines.
            ship->getShipHold()->instantlyAndDestructivelyDockSquadron(wing, true);
        }
        return true;
    }

    // The shipped launch menu and build queue panel, loaded beside the other menus, closed.
    bool StartLaunchMenus()
    {
        // If the panel fails after the launch menu was loaded, the launch menu stays with the
        // screen manager and goes when StopInterface() destroys the screens; only the menu that
        // failed is deleted here.
        auto* launch = new UI::NewLaunchMenu("NewLaunchMenu");
        if (!launch->Load("data:UI\\NewUI\\NewLaunchMenu.lua", "NewLaunchMenu", true) || launch->DockedList() == nullptr) {
            delete launch;
            m_refusal = "the shipped launch menu did not load";
            return false;
        }
        UI::NewUIScreenManager::i()->LoadScreen(launch);
        m_launchMenu = launch;
        auto* panel = new UI::BuildQueueMenu("BuildQueueMenu");
        // The frame is required along with the load because QueueCancel() looks for its rows
        // there.
        if (!panel->Load("data:UI\\NewUI\\BuildQueueMenu.lua", "BuildQueueMenu", true) || panel->m_buildQueueFrame == nullptr) {
            delete panel;
            m_refusal = "the shipped build queue panel did not load";
            return false;
        }
        UI::NewUIScreenManager::i()->LoadScreen(panel);
        m_queuePanel = panel;
        return true;
    }

    // The launch menu opened as its taskbar button opens it (the launch ship its own choice).
    bool OpenLaunchMenu(const TickEvent&)
    {
        // An open menu is refused, as the toggle would close it. The answer after the Flush() is
        // whether the menu really opened, so a toggle without effect is reported by Play().
        if (m_launchMenu == nullptr || m_launchMenu->IsActive())
            return false;
        UI::NewLaunchMenu::Toggle();
        UI::NewUIScreenManager::i()->Flush();
        return m_launchMenu->IsActive();
    }

    // The docked rows that stand for squadrons, in the list's order (the fillers aside).
    std::vector<UI::ListBoxItem*> DockedRows() const
    {
        std::vector<UI::ListBoxItem*> rows;
        if (m_launchMenu == nullptr || m_launchMenu->DockedList() == nullptr)
            return rows;
        for (UI::ListBoxItem* row : m_launchMenu->DockedList()->Items())
            if (row != nullptr && row->m_customData != 0)
                rows.push_back(row);
        return rows;
    }

    // A click on the docked row: it is chosen beside the rows chosen before.
    bool DockedClick(const TickEvent& event)
    {
        const std::vector<UI::ListBoxItem*> rows = DockedRows();
        const size_t index = static_cast<size_t>(std::atoi(event.words[0].c_str()));
        if (m_launchMenu == nullptr || !m_launchMenu->IsActive() || index >= rows.size())
            return false;
        ClickElement(rows[index], false);
        // Done only if the row ends up selected, so a click that leaves it unselected is reported
        // as not played.
        return rows[index]->IsSelected();
    }

    bool LaunchClick(const TickEvent&)
    {
        UI::InterfaceElement* button = m_launchMenu != nullptr ? m_launchMenu->FindNamedElement("launchButton") : nullptr;
        // A disabled button counts as not playable and gets no events, so a launch with nothing to
        // launch shows up on stderr instead of passing unseen.
        if (button == nullptr || !m_launchMenu->IsActive() || !button->GetEnabled())
            return false;
        ClickElement(button, false);
        return true;
    }

    // The build queue panel opened as its taskbar button opens it.
    bool OpenQueues(const TickEvent&)
    {
        if (m_queuePanel == nullptr || m_queuePanel->IsActive())
            return false;
        UI::NewUIScreenManager::i()->ActivateScreen(m_queuePanel, UI::ST_Add);
        UI::NewUIScreenManager::i()->Flush();
        return m_queuePanel->IsActive();
    }

    // A release on the cancel button of the panel's row for the named ship.
    bool QueueCancel(const TickEvent& event)
    {
        // The panel has to have been opened by "queues" earlier in the script.
        if (m_queuePanel == nullptr || !m_queuePanel->IsActive() || m_queuePanel->m_buildQueueFrame == nullptr)
            return false;
        const EntID ship = YardOf(event.words[0].c_str());
        for (UI::InterfaceElement* row : m_queuePanel->m_buildQueueFrame->GetChildren()) {
            UI::InterfaceElement* cancel = row != nullptr ? row->FindNamedElement("cancelButton") : nullptr;
            // The button's custom data is the id of the ship whose queue the row shows. The
            // panel's own m_buildQueueItem is passed over, and an id of 0, from a ship that was
            // not found, must not match a button that has no ship either.
            if (cancel == nullptr || row == m_queuePanel->m_buildQueueItem || ship.getID() == 0 ||
                cancel->m_customData != ship.getID())
                continue;
            // The first row of that ship decides: if its button is disabled, no other row is
            // tried.
            if (!cancel->GetEnabled())
                return false;
            ReleaseOn(cancel);
            return true;
        }
        return false;
    }

    // "inject launch CARRIER SQUADRON...": the launch order the menu sends, as another machine's.
    bool InjectLaunch(const TickEvent& event)
    {
        const std::vector<std::string>& w = event.words;
        const EntID carrier = YardOf(w[1].c_str());
        SquadronList squadrons;
        for (size_t i = 2; i < w.size(); ++i)
            if (Squadron* squadron = DeterminismFixtureKit::Named(m_world->u(), w[i].c_str()))
                squadrons.push_back(squadron);
        // Every name has to be found. "inject launch carrierA wing1 wing3" has 4 words and finds 2
        // squadrons, 2 + 2 = 4; with one name wrong it is 1 + 2 = 3 and nothing is sent, so no
        // order goes out for only part of the list.
        if (carrier.getShipPtr() == nullptr || squadrons.size() + 2 != w.size())
            return false;
        auto order = std::make_unique<LaunchOrder>(0u, squadrons, carrier, true);
        order->split = true;
        SimHooks::session().sendOrder(std::move(order), false);
        return true;
    }

    // The carrier's hold as the game keeps it: each squadron inside with its active command's type
    // (-1 for none); then where each wing is ("in" the hold or "out").
    void DumpHold(std::FILE* out, int tick) const
    {
        const Ship* carrier = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), "carrierA"), 0);
        const ShipHold* hold = carrier != nullptr ? carrier->getShipHold() : nullptr;
        if (hold == nullptr) {
            std::fprintf(out, "H %d carrierA gone\n", tick);
            return;
        }
        std::string inside;
        for (const Squadron* squadron : hold->m_squadsInHold) {
            const Command* active = squadron->getActiveCommand();
            inside += " " + squadron->getName() + ":" + std::to_string(active != nullptr ? static_cast<int>(active->getCommandType()) : -1);
        }
        std::string wings;
        for (const char* name : kWingNames) {
            const Squadron* wing = DeterminismFixtureKit::Named(m_world->u(), name);
            bool in = false;
            for (const Squadron* squadron : hold->m_squadsInHold)
                in = in || squadron == wing;
            // A wing that no longer exists is "gone", tested first so that it is not taken for one
            // that is out.
            wings += std::string(" ") + name + (wing == nullptr ? ":gone" : in ? ":in" : ":out");
        }
        std::fprintf(out, "H %d carrierA%s |%s\n", tick, inside.c_str(), wings.c_str());
    }

    // Both the squadrons MakeCarrier() creates and the wings DumpHold() reports; their number has
    // to fit the hold's parking capacity.
    static constexpr const char* kWingNames[] = {"wing1", "wing2", "wing3"};
    UI::NewLaunchMenu* m_launchMenu = nullptr;
    UI::BuildQueueMenu* m_queuePanel = nullptr;
};

}  // namespace

// To be called before start() or startDrawn(), as the run reads the script in its constructor.
void setScriptFile(const std::string& path) { gScriptFile = path; }

// Returns a run even when the setup failed; the failure is in the run's own state. The load is
// ignored, so each run begins at the start of the script.
std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load&)
{
    return std::make_unique<Run>(perturbation, false);
}

// The same run as start(), except that Frame() also draws the screens through the quiet table.
std::unique_ptr<DriverProtocol::Run> startDrawn(const DriverProtocol::Perturbation& perturbation,
                                                const DriverProtocol::Load&)
{
    return std::make_unique<Run>(perturbation, true);
}

}  // namespace ProductionMenusFixture
