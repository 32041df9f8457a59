// The production menus clicked over a game under the game session, against the same orders
// injected without any menu: the local player (0) has a carrier that builds fighters and holds two
// docked, researches a costly study and starts with 3000 RUs; player 1 has a carrier of its own far
// away.
// In the clicking run the demo's screen files of the build, research and launch menus are loaded
// through the menu factory (from a copy of the screens folder given on the command line, mounted
// under "data:"), the carrier is selected through the interface's selector and the menus are
// opened as their keys open them; each click goes through the element's own press, release and
// click events, so the menus' handlers send their orders along the session's road. In the
// injecting run no screen is loaded and the script's orders are built and sent straight along
// that road, as another machine's would arrive.
//
// Each tick prints "T tick digest"; one "I tick bytes" line per order sent (the order as the
// network carries it, in hex); a "P" line per player (RUs, research queue, done research); a "J"
// line per build queue (each job's id, cost left and pause); the "Q" lines every tenth tick and
// every object's fields every 50th. The clicking run adds "X" lines (what the menus show: rows,
// the displayed pause and stay-docked flags), which are its own. With "drawn" the menus are also
// drawn every frame by the screen manager: drawing must change nothing either.
//
// The script: one event per line, "tick verb arguments", '#' to the end of a line a comment:
//   select SHIP                    the squadron's lead ship selected through the selector
//   open build|research|launch     the menu toggled as its key toggles it
//   build ROW [shift|double]       a click (Shift-click, double click) on the build list's row
//   pause ships                    a click on the build menu's ship queue's pause button
//   research NAME                  a click on the research menu's upgrade button of that study
//   launch ROW                     the launch menu's docked row clicked, then its launch button
//   staydocked                     a click on the launch menu's stay-docked button
//   inject build SHIP TYPE COUNT   a build order of the type for the ship's queue
//   inject pause SHIP KIND         a pause order of the queue kind
//   inject research NAME           a research order
//   inject launch SHIP ID...       a launch order of those squadron ids from the ship
//   inject toggle SHIP             the ship's launch mode toggled
#include "tests/Source/Engine/ProductionMenusRun.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewResearchMenu.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/TickScript.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitProduction.h"

namespace {

using namespace SimKit;

const char* const kMenusLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('CarrierA', 'pmr_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierB', 'pmr_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('DockedA1', 'pmr_fighter', {-3000, 0, 400}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('DockedA2', 'pmr_fighter', {-3000, 0, 500}, 0, {0, 0, 0}, 1, 0)\n"
    "end\n";

constexpr const char* kFighter = "pmr_fighter";
constexpr const char* kCarrier = "pmr_carrier";
// A tick of the game is a tenth of a second of the interface.
constexpr unsigned kMillisecondsPerTick = 100;

uint32_t StaticId(const std::string& name) { return Qv2Identify::GetEntStaticId(name.c_str()); }
uint32_t Study(const std::string& name) { return Qv2Identify::GetResearchId(name.c_str()); }

// Each player may build the fighter and research a costly study filed under it; the fighters are
// filed under the "Fighter" facility, and the carrier (of the player's race) shows that facility.
void MakeCatalogues(int players)
{
    const int32_t facility = familyIndex(FamilyListMgr::Display, "Fighter");
    auto* fighter = const_cast<ShipStatic*>(static_cast<const ShipStatic*>(staticGet(EntType::Ship, kFighter, false)));
    auto* carrier = const_cast<ShipStatic*>(static_cast<const ShipStatic*>(staticGet(EntType::Ship, kCarrier, false)));
    fighter->DisplayFamily = facility;
    // A hold that keeps ten fighters inside.
    const_cast<ShipHoldStatic*>(carrier->getShipHoldStatic())->m_parkingCapacity = 10.0f;
    carrier->buildData->m_displayFamilies = {facility};
    for (int32_t p = 0; p < players; ++p) {
        giveProduction(p, kFighter, {{"FighterArmour", 500, 60}}, 3000);
        Player* player = universe->getPlayer(p);
        BuildData* item = player->m_BuildManager.GetBuildData(StaticId(kFighter));
        item->m_displayFamilyIndex = facility;
        item->m_nDisplayPriority = 1;
        ResearchData* study = player->m_ResearchManager.GetResearchData(Study("FighterArmour"));
        study->m_TargetType = 2;
        study->m_Target = kFighter;
        study->m_targetId = static_cast<int32_t>(StaticId(kFighter));
        study->m_nDisplayPriority = 1;
        study->m_ShortDisplayedName = L"Armour";
    }
    carrier->raceHash = static_cast<int32_t>(Race::GetRaceHash(static_cast<int>(universe->getPlayer(0)->m_raceID)));
    fighter->raceHash = carrier->raceHash;
    capFighters(players, 8.0f);
    // The carriers keep their docked ships inside until told otherwise, so the launch menu has rows.
    for (const auto& entry : universe->getSquadronIDMap()) {
        Ship* ship = entry.second->getLeadShip();
        if (ship == nullptr || ship->getBuildQueue() == nullptr)
            continue;
        ship->getBuildQueue()->UpdateWhatJobsCanBeDone();
        if (ShipHold* hold = ship->getShipHold()) {
            hold->setAutoLaunch(ShipHoldStayDockedAlways);
            hold->m_uiStayDocked = true;
        }
    }
    // Two of player 0's fighters start docked in its carrier, as a finished dock leaves them.
    const EntID carrierA = namedShip("CarrierA");
    for (const char* name : {"DockedA1", "DockedA2"}) {
        Squadron* squadron = namedSquadron(name);
        if (squadron == nullptr || carrierA.getShipPtr() == nullptr)
            continue;
        squadron->instantDockWith(carrierA, true, false, false, true);
        carrierA.getShipPtr()->getShipHold()->addToHold(squadron);
    }
}

class MenusFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 2;

    explicit MenusFixture(const FixturePerturbation& perturbation) : PlayedFixture(perturbation, kPlayers)
    {
        LuaLoadLevelLib::Install();
        makeFighterAndCarrier(kFighter, kCarrier);
        start(levelInMemory("Production Menus Fixture", "kit:productionmenus.level", kPlayers, &scriptBytes(kMenusLevelScript)));
        if (started())
            MakeCatalogues(kPlayers);
    }

private:
    void Orders(int) override {}
};

using Event = TickEvent;

bool ReadMenusScript(const char* path, std::vector<Event>& events)
{
    static const std::map<std::string, size_t> kArguments = {{"select", 1},   {"open", 1},   {"build", 1},
                                                             {"pause", 1},    {"research", 1}, {"launch", 1},
                                                             {"staydocked", 0}, {"inject", 2}};
    return ReadTickScript(path, kArguments, "menus script", events);
}

// ---- the orders sent ----

int s_menusTick = 0;
void (*s_menusSend)(std::unique_ptr<Order>, bool) = nullptr;

// Each order is printed as the bytes the network would carry, then goes on along the road.
void PrintAndSendMenus(std::unique_ptr<Order> order, bool fromRecording)
{
    if (dynamic_cast<const KitOrder*>(order.get()) == nullptr) {
        std::ostringstream bytes;
        order->Serialize(bytes);
        std::printf("I %d", s_menusTick);
        for (unsigned char c : bytes.str())
            std::printf(" %02x", c);
        std::printf("\n");
    }
    s_menusSend(std::move(order), fromRecording);
}

// ---- the screens ----

// The screen files the menus need, copied from the given folder into a temporary "data:" folder
// at the paths the factory reads them from.
class ScreensFolder {
public:
    bool Make(const std::string& source)
    {
        char made[] = "/tmp/qvmenusXXXXXX";
        if (mkdtemp(made) == nullptr)
            return false;
        m_folder = made;
        const std::filesystem::path target = std::filesystem::path(m_folder) / "UI" / "NewUI";
        std::error_code error;
        std::filesystem::create_directories(target, error);
        for (const char* file : {"NewBuildMenu.lua", "NewResearchMenu.lua", "NewLaunchMenu.lua", "UIStringTable.lua"}) {
            if (error || !std::filesystem::copy_file(std::filesystem::path(source) / file, target / file, error)) {
                std::fprintf(stderr, "%s/%s: cannot copy the screen file (%s)\n", source.c_str(), file, error.message().c_str());
                return false;
            }
        }
        aliasFolder("data", m_folder);
        return true;
    }
    ~ScreensFolder()
    {
        if (m_folder.empty())
            return;
        removeAliasFolder("data", m_folder);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::string m_folder;
};

struct Menus {
    UI::FinalBuildMenu* build = nullptr;
    UI::NewResearchMenu* research = nullptr;
    UI::NewLaunchMenu* launch = nullptr;
};

bool LoadMenus(Menus& menus)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    const auto load = [&](const char* name, const char* type) {
        UI::NewUIScreen* screen = screens->LoadScreen((std::string("data:UI\\NewUI\\") + name + ".lua").c_str(), name, type, true);
        screens->Flush();
        if (screen == nullptr)
            std::fprintf(stderr, "the screen %s did not load\n", name);
        return screen;
    };
    menus.build = dynamic_cast<UI::FinalBuildMenu*>(load("NewBuildMenu", "FinalBuildMenu"));
    menus.research = dynamic_cast<UI::NewResearchMenu*>(load("NewResearchMenu", "NewResearchMenu"));
    menus.launch = dynamic_cast<UI::NewLaunchMenu*>(load("NewLaunchMenu", "NewLaunchMenu"));
    if (menus.build == nullptr || menus.research == nullptr || menus.launch == nullptr)
        return false;
    if (!menus.build->IsComplete() || !menus.research->IsComplete() || !menus.launch->m_complete) {
        std::fprintf(stderr, "a menu's screen file lacks what it needs\n");
        return false;
    }
    return true;
}

// A click as the region tree gives one to the element under the pointer: pressed, released,
// clicked (with Shift held for a Shift-click), and for a double click pressed again and double
// clicked.
void ClickElement(UI::InterfaceElement* element, const std::string& how)
{
    UI::EventInfo info;
    info.x = info.y = 1;
    info.buttons = 1;
    info.modifier = how == "shift" ? UI::KM_Shift : UI::KM_None;
    element->HandleEvent(UI::EV_MousePressed, info);
    element->HandleEvent(UI::EV_MouseReleased, info);
    element->HandleEvent(UI::EV_MouseClicked, info);
    if (how == "double") {
        element->HandleEvent(UI::EV_MousePressedSecond, info);
        element->HandleEvent(UI::EV_MouseDoubleClicked, info);
        element->HandleEvent(UI::EV_MouseReleased, info);
        element->HandleEvent(UI::EV_MouseClickedSecond, info);
    }
}

// What the clicking run's menus show: "X tick build rows jobs paused; research queue; launch rows stay".
void PrintShown(const Menus& menus, int tick)
{
    const Ship* builder = menus.build->GetCurrentBuildShipPtr();
    const BuildQueue* queue = builder != nullptr ? builder->getBuildQueue() : nullptr;
    const Ship* carrier = menus.launch->GetLaunchShip();
    const ShipHold* hold = carrier != nullptr ? carrier->getShipHold() : nullptr;
    int launchRows = 0;
    if (menus.launch->m_dockedShipList != nullptr)
        for (const UI::ListBoxItem* row : menus.launch->m_dockedShipList->Items())
            launchRows += row->GetVisible() ? 1 : 0;
    std::printf("X %d build %d %zu %d research %d launch %d %d\n", tick, static_cast<int>(menus.build->ShownRows().size()),
                queue != nullptr ? queue->getUIJobs().size() : 0u, queue != nullptr && queue->isUIQueuePaused(0) ? 1 : 0,
                menus.research->Queue() != nullptr && menus.research->Queue()->HeaderEntry() != nullptr ? 1 : 0, launchRows,
                hold != nullptr && hold->m_uiStayDocked ? 1 : 0);
}

// ---- the script's events ----

bool Click(const Event& event, Menus& menus)
{
    const std::string& first = event.words.empty() ? std::string() : event.words[0];
    if (event.verb == "select") {
        Selector& selector = MainUI::i()->selector();
        selector.clearSelected();
        const EntID ship = namedShip(first.c_str());
        if (ship.getEntPtr() == nullptr)
            return false;
        selector.addToSelected(ship.getEntPtr());
        return true;
    }
    if (event.verb == "open") {
        if (first == "build")
            UI::FinalBuildMenu::Toggle();
        else if (first == "research")
            UI::NewResearchMenu::Toggle();
        else if (first == "launch")
            UI::NewLaunchMenu::Toggle();
        else
            return false;
        return true;
    }
    if (event.verb == "build") {
        const std::vector<UI::ListBoxItem*> rows = menus.build->ShownRows();
        const size_t index = static_cast<size_t>(std::atoi(first.c_str()));
        if (index >= rows.size())
            return false;
        ClickElement(rows[index], event.words.size() > 1 ? event.words[1] : std::string());
        return true;
    }
    if (event.verb == "pause") {
        UI::CollapsableQueue* ships = menus.build->ShipQueue();
        if (ships == nullptr || ships->PauseButton() == nullptr)
            return false;
        ClickElement(ships->PauseButton(), "");
        return true;
    }
    if (event.verb == "research") {
        for (UI::ListBoxItem* row : menus.research->ShownRows())
            if (UI::InterfaceElement* upgrade = row->FindNamedElement(first.c_str())) {
                ClickElement(upgrade, "");
                return true;
            }
        return false;
    }
    if (event.verb == "launch") {
        std::vector<UI::ListBoxItem*> shown;
        for (UI::ListBoxItem* row : menus.launch->m_dockedShipList->Items())
            if (row->GetVisible())
                shown.push_back(row);
        const size_t index = static_cast<size_t>(std::atoi(first.c_str()));
        UI::InterfaceElement* button = menus.launch->FindNamedElement("launchButton");
        if (index >= shown.size() || button == nullptr)
            return false;
        ClickElement(shown[index], "");
        ClickElement(button, "");
        return true;
    }
    if (event.verb == "staydocked") {
        if (menus.launch->m_stayDockedButton == nullptr)
            return false;
        ClickElement(menus.launch->m_stayDockedButton, "");
        return true;
    }
    return false;
}

bool Inject(const Event& event)
{
    const std::vector<std::string>& w = event.words;
    std::unique_ptr<Order> order;
    if (w[0] == "build" && w.size() > 3) {
        order = std::make_unique<BuildOrder>(0u, namedShip(w[1].c_str()), StaticId(w[2]), true, EntID(),
                                             static_cast<uint32_t>(std::atoi(w[3].c_str())));
    } else if (w[0] == "pause" && w.size() > 2) {
        order = std::make_unique<PauseQueueOrder>(0u, namedShip(w[1].c_str()), static_cast<uint32_t>(std::atoi(w[2].c_str())));
    } else if (w[0] == "research") {
        order = std::make_unique<ResearchOrder>(0u, Study(w[1]));
    } else if (w[0] == "launch" && w.size() > 2) {
        SquadronList squadrons;
        for (size_t i = 2; i < w.size(); ++i) {
            const auto found = universe->getSquadronIDMap().find(static_cast<uint32_t>(std::strtoul(w[i].c_str(), nullptr, 10)));
            if (found == universe->getSquadronIDMap().end())
                return false;
            squadrons.push_back(found->second);
        }
        auto launch = std::make_unique<LaunchOrder>(0u, squadrons, namedShip(w[1].c_str()), false);
        launch->split = false;
        order = std::move(launch);
    } else if (w[0] == "toggle") {
        order = std::make_unique<ToggleAutoLaunchOrder>(0u, namedShip(w[1].c_str()));
    }
    if (order == nullptr)
        return false;
    SimHooks::session().sendOrder(std::move(order), false);
    return true;
}

// While it lives, the interface's screens exist with the menus' factory and a Lua state of their
// own; they go before the game does.
class MenuScreens {
public:
    MenuScreens() : m_lua("production-menus")
    {
        m_lua.RegisterDefaultLibs(LuaConfig::LIB_Base | LuaConfig::LIB_String);
        UI::SetGlobalLuaState(&m_lua);
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        UI::NewUIScreenManager::i()->SetWindowSize(1024, 768);
    }
    ~MenuScreens()
    {
        UI::NewUIScreenManager::Destroy();
        UI::SetGlobalLuaState(nullptr);
    }
    MenuScreens(const MenuScreens&) = delete;
    MenuScreens& operator=(const MenuScreens&) = delete;

private:
    LuaConfig m_lua;
};

void PrintState(int tick)
{
    for (int32_t p = 0; p < MenusFixture::kPlayers; ++p) {
        const Player* player = universe->getPlayer(p);
        std::string queue, done;
        for (const ResearchData* item : player->m_ResearchManager.getResearchQueue())
            queue += " " + item->m_Name;
        for (const ResearchData* item : player->m_ResearchManager.getCompletedResearch())
            done += " " + item->m_Name;
        std::printf("P %d %d %d queue%s done%s\n", tick, p, player->getNumResourceUnitsFixedPoint().Raw(), queue.c_str(), done.c_str());
    }
    for (const char* name : {"CarrierA", "CarrierB"}) {
        const Squadron* squadron = namedSquadron(name);
        const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        std::string jobs;
        if (queue != nullptr)
            for (const BuildJob* job : queue->getJobs())
                jobs += " " + std::to_string(job->m_id) + ":" + std::to_string(job->m_costLeft.Raw()) + (job->m_paused ? "p" : "");
        const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
        std::string held;
        if (hold != nullptr)
            for (const Squadron* docked : hold->m_squadsInHold)
                held += " " + std::to_string(docked->m_id);
        std::printf("J %d %s%s hold%s\n", tick, name, jobs.c_str(), held.c_str());
    }
}

}  // namespace

int PlayProductionMenus(int argc, char** argv)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 300;
    const char* path = argc > 3 ? argv[3] : "";
    // The game start-up changes the working folder: a relative path is taken from the one at launch.
    std::string screensFolder;
    if (argc > 4) {
        char folder[4096];
        screensFolder = argv[4][0] == '/' || getcwd(folder, sizeof folder) == nullptr ? std::string(argv[4])
                                                                                      : std::string(folder) + "/" + argv[4];
    }
    const bool drawn = argc > 5 && std::strcmp(argv[5], "drawn") == 0;
    std::vector<Event> events;
    if (!ReadMenusScript(path, events))
        return 2;
    bool clicking = false;
    for (const Event& event : events)
        clicking = clicking || event.verb != "inject";

    SimKit::Diagnostics quiet;
    FixturePerturbation perturbation;
    perturbation.scriptedInterface = true;
    MenusFixture fixture(perturbation);
    if (!fixture.started()) {
        std::fprintf(stderr, "the production menus fixture did not start\n");
        for (const std::string& line : quiet.lines())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    ScreensFolder folder;
    std::unique_ptr<MenuScreens> screens;
    Menus menus;
    if (clicking) {
        if (screensFolder.empty() || !folder.Make(screensFolder)) {
            std::fprintf(stderr, "the clicking run needs the folder of the menus' screen files\n");
            return 2;
        }
        screens = std::make_unique<MenuScreens>();
        MainUI::i()->attachCurrentPlayer(universe->getPlayer(0));
        if (!LoadMenus(menus)) {
            for (const std::string& line : quiet.lines())
                std::fprintf(stderr, "  %s\n", line.c_str());
            return 2;
        }
    }
    s_menusSend = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = PrintAndSendMenus;

    int status = 0;
    size_t next = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        s_menusTick = tick;
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        for (; next < events.size() && events[next].tick <= tick; ++next) {
            const Event& event = events[next];
            const bool done = event.verb == "inject" ? Inject(event) : Click(event, menus);
            if (!done) {
                std::fprintf(stderr, "%s:%d: \"%s\" could not be played at tick %d\n", path, event.line, event.verb.c_str(), tick);
                status = 3;
            }
        }
        // The interface's frame: the menus follow the selection and the game; drawn when asked.
        if (screens != nullptr) {
            for (UI::NewUIScreen* screen : std::vector<UI::NewUIScreen*>(UI::NewUIScreenManager::i()->GetActiveScreenList()))
                screen->Update(kMillisecondsPerTick);
            if (drawn)
                UI::NewUIScreenManager::i()->DrawFunction();
            PrintShown(menus, tick);
        }
        PrintState(tick);
        if (tick % 10 == 0)
            printSquadronSlots(stdout, tick);
        if (tick % 50 == 0)
            dumpObjects(stdout, tick);
    }
    SimHooks::session().sendOrder = s_menusSend;
    screens.reset();
    return status;
}
