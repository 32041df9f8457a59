// A recorded mouse script played through the in-game interface of a game under the game session:
// the local player (0) has a carrier and two fighter squadrons, player 2 a lone frigate; a fixed
// camera looks at them from 5000 units, above the plane they fly in. After each tick's frame the
// interface gets what a frame of the program gives it (the drawn objects' screen targets, the
// cursor, a stepped clock, the mouse-over and command-mode choice, the held buttons' steps, the
// disc's frame) and then the tick's events of the script: cursor moves, presses, releases and
// command keys. The orders it sends go through the session's order road and run in the next
// frames. Each tick prints "T tick digest", one "I tick kind player squadrons... targets" line per
// order the interface sent (with the word of a set-tactics order), an "X tick state mode selected"
// line, every tenth tick the "Q" lines and a "G tick squadron tactics stance" line per squadron, and
// every 50th every object's fields: two processes (the simulation at -O2 and at -O0) must print the
// same lines.
//
// The script: one event per line, "tick verb arguments", '#' to the end of a line a comment:
//   over NAME          the cursor on the lead ship of the squadron so named
//   around A B low|high the cursor beyond the lower or upper screen corner of two squadrons' leads
//   at X Y             the cursor at that screen point (0..1, y up)
//   press left|right   release left|right
//   key N [A B]        the interface command N with those arguments, as its key gives it
//   menu ROW           the order menu's tactics or stance row clicked (aggressive, defensive,
//                      passive, damage, evasive, neutral), for the selection
//   inject WORD A...   a set-tactics order with that word for the squadrons so named, sent
//                      straight along the session's road as another machine's would arrive
#include "tests/Source/Engine/MouseScriptRun.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RightClickMenu.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Render/GL/gen3WS.h"
#include "tests/Source/Engine/TickScript.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

using namespace SimKit;

const char* const kMouseLevelScript =
    "maxPlayers = 3\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RC', 'msr_carrier', {-1500, -1500, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RF0', 'msr_fighter', {-200, -1500, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RF1', 'msr_fighter', {200, -1500, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BE', 'msr_frigate', {1500, -1500, 0}, 2, {0, 180, 0}, 1, 0)\n"
    "end\n";

// The camera: 5000 units from the origin, level; the fleet flies 1500 units below it.
constexpr float kCameraDistance = 5000.0f;
constexpr float kCotHalfView = 1.7320508f;
// A tick of the game is a tenth of a second of the interface's clock.
constexpr double kSecondsPerTick = 0.1;

// The fixed view: a square 60-degree view from `distance` away looking at the origin, the whole
// window its viewport.
CameraInfo FixedView(float distance)
{
    CameraOrbitTarget camera;
    camera.setVerticalFOV(60.0f);
    camera.setAspectRatio(1.0f);
    camera.setNearClip(3.0f);
    camera.setTarget(vector3::zero);
    camera.setOrbit(0.0f);
    camera.setDistance(distance);
    camera.update();
    CameraInfo info;
    info.aspect = 1.0f;
    info.verticalFOV = 60.0f;
    for (float& extent : info.fovExtents)
        extent = 1.0f / kCotHalfView;
    info.nearClip = 3.0f;
    info.farClip = 100000.0f;
    info.view = camera.getViewMatrix();
    info.projection = camera.getProjectionMatrix();
    info.build();
    info.viewport = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    return info;
}

void UseView(const CameraInfo& view)
{
    Camera::m_subviewInfos[0] = view;
    Camera::m_primaryCam = view;
    Camera::m_primaryCam.globalIndex = 1;
    gG3WS.viewportAspect = gG3WS.viewportOOAspect = 1.0f;
}

void MakeTypes()
{
    carrierRecord("msr_carrier", "Fighter");
    ShipStatic* fighter = flyerRecord("msr_fighter", 300.0f, 150.0f, 2.0f, vector3(8.0f, 3.0f, 12.0f));
    fighter->DockFamily = dockFamily("Fighter");
    ableToMove(fighter, true);
    fighter->abilities[AB_Dock] = true;
    fighter->abilities[AB_Parade] = true;
    for (CommandType kind : {COMMAND_Launch, COMMAND_Parade})
        fighter->commandData[kind] = commandRecord(kind);
    // The person may dock them.
    fighter->commandData[COMMAND_Dock] = std::make_unique<DockCommandStaticInfo>(true);
    ShipStatic* frigate = flyerRecord("msr_frigate", 150.0f, 80.0f, 1.0f, vector3(15.0f, 8.0f, 30.0f));
    ableToMove(frigate, false);
}

using Event = TickEvent;

// Reads the script; false (having said why, naming the file and line) when a line is not an event.
bool ReadScript(const char* path, std::vector<Event>& events)
{
    static const std::map<std::string, size_t> kArguments = {
        {"over", 1}, {"around", 3}, {"at", 2}, {"press", 1}, {"release", 1}, {"key", 1}, {"menu", 1}, {"inject", 2}};
    return ReadTickScript(path, kArguments, "mouse script", events);
}

class MouseFixture : public PlayedFixture {
public:
    static constexpr int kPlayers = 3;

    explicit MouseFixture(const FixturePerturbation& perturbation) : PlayedFixture(perturbation, kPlayers)
    {
        LuaLoadLevelLib::Install();
        MakeTypes();
        start(levelInMemory("Mouse Fixture", "kit:mousefixture.level", kPlayers, &scriptBytes(kMouseLevelScript)));
    }

private:
    void Orders(int) override {}
};

// What the interface's hooks read while the script plays.
double s_now = 0.0;
float s_x = 0.5f, s_y = 0.5f;
int s_tick = 0;
void (*s_send)(std::unique_ptr<Order>, bool) = nullptr;

double ScriptClock() { return s_now; }
bool ScriptCursor(float& x, float& y)
{
    x = s_x;
    y = s_y;
    return true;
}
bool NoDelta(float& dx, float& dy)
{
    dx = dy = 0.0f;
    return true;
}
void NoCursorMove(float, float) {}
bool NotBlocked() { return false; }

// Each order the interface sends is printed, then goes on along the session's road.
void PrintAndSend(std::unique_ptr<Order> order, bool fromRecording)
{
    if (dynamic_cast<const KitOrder*>(order.get()) == nullptr) {
        std::printf("I %d %d %u", s_tick, static_cast<int>(order->getType()), order->getPlayer());
        if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get()))
            for (size_t i = 0; i < list->squadrons.size(); ++i)
                std::printf(" %s", list->squadrons[i]->m_name.c_str());
        if (const auto* targeted = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
            std::printf(" targets %u", targeted->targets.count());
        if (const auto* one = dynamic_cast<const SquadronList2EntBase*>(order.get()))
            std::printf(" target %u", one->target.getID());
        if (const auto* tactics = dynamic_cast<const SetTacticsOrder*>(order.get()))
            std::printf(" word 0x%x", tactics->tacticsWord);
        std::printf("\n");
    }
    s_send(std::move(order), fromRecording);
}

// Where an object stands on the fixed view's screen (x right, y up, 0..1).
vector2 ScreenPoint(const vector3& at)
{
    const CameraInfo& view = Camera::m_primaryCam;
    const vector3 d = at - view.eye;
    const float depth = std::max(1.0f, dot(d, view.direction));
    return vector2(0.5f + dot(d, view.right) * kCotHalfView / (2.0f * depth),
                   0.5f + dot(d, view.up) * kCotHalfView / (2.0f * depth));
}

vector2 LeadOnScreen(const std::string& name)
{
    const Squadron* squadron = namedSquadron(name.c_str());
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    return lead != nullptr ? ScreenPoint(lead->getPosition()) : vector2(-1.0f, -1.0f);
}

// What a drawn frame gives the interface: every awake ship drawn where the simulation has it, with
// its screen target.
void DrawnFrame(Viewer& viewer)
{
    viewer.renderlist.clear();
    Selection& awake = universe->getAwakeEnts();
    for (uint32_t i = 0; i < awake.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(awake[i]);
        if (ship == nullptr || ship->isZombie())
            continue;
        ship->getInterpolData().resetTransform(ship->getPosition(), ship->getCoordSys());
        ship->setViewMask(0x00000001u);
        ship->setDistanceToCamera((ship->getPosition() - Camera::m_primaryCam.eye).length());
        ship->computeSelTarg();
        viewer.renderlist.push_back(ship);
    }
}

void Apply(const Event& event)
{
    const std::string& first = event.words[0];
    if (event.verb == "over") {
        const vector2 p = LeadOnScreen(first);
        s_x = p.x;
        s_y = p.y;
    } else if (event.verb == "around") {
        const vector2 a = LeadOnScreen(event.words[0]);
        const vector2 b = LeadOnScreen(event.words[1]);
        const float margin = event.words[2] == "low" ? -0.03f : 0.03f;
        s_x = (event.words[2] == "low" ? std::min(a.x, b.x) : std::max(a.x, b.x)) + margin;
        s_y = (event.words[2] == "low" ? std::min(a.y, b.y) : std::max(a.y, b.y)) + margin;
    } else if (event.verb == "at") {
        s_x = std::strtof(event.words[0].c_str(), nullptr);
        s_y = std::strtof(event.words[1].c_str(), nullptr);
    } else if (event.verb == "key") {
        const int a = event.words.size() > 1 ? std::atoi(event.words[1].c_str()) : 0;
        const int b = event.words.size() > 2 ? std::atoi(event.words[2].c_str()) : 0;
        MainUI::i()->uiCommand(static_cast<unsigned>(std::atoi(first.c_str())), a, b, 0);
    } else if (event.verb == "menu") {
        static const std::map<std::string, void (*)(UI::InterfaceElement*, int, int, unsigned int)> kRows = {
            {"aggressive", &UI::RightClickMenu::Menu_Aggressive}, {"defensive", &UI::RightClickMenu::Menu_Defensive},
            {"passive", &UI::RightClickMenu::Menu_Passive},       {"damage", &UI::RightClickMenu::Menu_DamageSt},
            {"evasive", &UI::RightClickMenu::Menu_EvasiveSt},     {"neutral", &UI::RightClickMenu::Menu_NeutralSt}};
        const auto row = kRows.find(first);
        if (row != kRows.end())
            row->second(nullptr, 0, 0, 0);
        else
            std::fprintf(stderr, "no order menu row \"%s\"\n", first.c_str());
    } else if (event.verb == "inject") {
        SquadronList squadrons;
        for (size_t i = 1; i < event.words.size(); ++i)
            if (Squadron* squadron = namedSquadron(event.words[i].c_str()))
                squadrons.push_back(squadron);
        auto order = std::make_unique<SetTacticsOrder>(0u, squadrons, static_cast<uint32_t>(std::strtoul(first.c_str(), nullptr, 0)));
        order->split = true;
        SimHooks::session().sendOrder(std::move(order), false);
    } else if (event.verb == "press") {
        first == "left" ? MainUI::i()->pressLeft() : MainUI::i()->pressRight();
    } else if (event.verb == "release") {
        first == "left" ? MainUI::i()->releaseLeft() : MainUI::i()->releaseRight();
    }
}

}  // namespace

int PlayMouseScript(int argc, char** argv)
{
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 300;
    const char* path = argc > 3 ? argv[3] : "";
    // The game start-up changes the working folder: a relative path is taken from the one at launch.
    std::string priorities;
    if (argc > 4) {
        char folder[4096];
        priorities = argv[4][0] == '/' || getcwd(folder, sizeof folder) == nullptr ? std::string(argv[4])
                                                                                  : std::string(folder) + "/" + argv[4];
    }
    std::vector<Event> events;
    if (!ReadScript(path, events))
        return 2;
    SimKit::Diagnostics quiet;
    FixturePerturbation perturbation;
    perturbation.scriptedInterface = true;
    MouseFixture fixture(perturbation);
    if (!fixture.started()) {
        std::fprintf(stderr, "the mouse fixture did not start\n");
        for (const std::string& line : quiet.lines())
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    // Player 2 is nobody's ally.
    Alliance::instance()->breakAlliance(0, 2);
    Alliance::instance()->breakAlliance(1, 2);
    const CameraInfo view = FixedView(kCameraDistance);

    MainUIImpl& ui = *MainUIImpl::i();
    // The selection priorities the program reads (the mouse-over's reach, the command modes' vote).
    if (!priorities.empty()) {
        const size_t slash = priorities.rfind('/');
        const std::string folder = priorities.substr(0, slash);
        aliasFolder("mouseprio", folder);
        const bool read = ui.parseSelectionPriorities(("mouseprio:" + priorities.substr(slash + 1)).c_str());
        removeAliasFolder("mouseprio", folder);
        if (!read) {
            std::fprintf(stderr, "%s: cannot read the selection priorities\n", priorities.c_str());
            return 2;
        }
    }
    ui.m_clock = ScriptClock;
    MainUIImpl::s_cursorPosition = ScriptCursor;
    MainUIImpl::s_cursorDelta = NoDelta;
    MainUIImpl::s_setCursor = NoCursorMove;
    Movepad::s_cursorDelta = NoDelta;
    Selector::s_pointerBlocked = NotBlocked;
    s_send = SimHooks::session().sendOrder;
    SimHooks::session().sendOrder = PrintAndSend;
    Viewer viewer;
    Viewer* const sessionViewer = g_pViewer;

    size_t next = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        s_tick = tick;
        std::printf("T %d %016" PRIx64 "\n", tick, fixture.step(tick));
        // The interface's frame, on the fixed view.
        UseView(view);
        g_pViewer = &viewer;
        s_now = tick * kSecondsPerTick;
        DrawnFrame(viewer);
        // Cursor moves and keys come first, so that the frame's mouse-over is where the cursor is.
        std::vector<const Event*> buttons;
        for (; next < events.size() && events[next].tick <= tick; ++next) {
            if (events[next].verb == "press" || events[next].verb == "release")
                buttons.push_back(&events[next]);
            else
                Apply(events[next]);
        }
        // The program's frame of the interface: mouse-over and mode, band box, disc.
        MainUI::i()->renderTimeUpdate(static_cast<float>(kSecondsPerTick));
        if (ui.m_left.held)
            MainUI::i()->holdLeft();
        for (const Event* event : buttons)
            Apply(*event);
        std::printf("X %d %d %d %u\n", tick, ui.getUIState(), ui.getCommandMode(), ui.m_selector.getSelected().size());
        g_pViewer = sessionViewer;
        if (tick % 10 == 0) {
            printSquadronSlots(stdout, tick);
            // The tactics word each squadron plays by (what the interface displays is not here).
            for (const auto& entry : universe->getSquadronIDMap())
                std::printf("G %d %s %u %u\n", tick, entry.second->m_name.c_str(), entry.second->getTactics(),
                            entry.second->getStance());
        }
        if (tick % 50 == 0)
            dumpObjects(stdout, tick);
    }
    SimHooks::session().sendOrder = s_send;
    ui.m_clock = nullptr;
    viewer.renderlist.clear();
    return 0;
}
