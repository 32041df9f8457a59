// The legacy driver's mouse fixture (DeterminismMouseFixture.h).
//
// The script: one event per line, "tick verb arguments", '#' to the end of a line a comment:
//   over NAME              the cursor on the lead ship of the squadron so named
//   around A B low|high    the cursor beyond the lower or upper screen corner of two squadrons' leads
//   at X Y                 the cursor at that screen point (0..1, y up)
//   press left|right|middle, release left|right|middle
//                          the button's window message
//   key LETTER             the key's down and up messages (a letter or digit, or a virtual-key number)
// Per tick: the cursor moves first, then a frame (the camera, the render lists, the interface's
// selection targets, mouse-over and band box), then the buttons' and keys' messages and the region
// tree's walk, as a pass of the program takes the input after the frame it saw.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismMouseFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraHooks.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FogOfWarVis.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/mainScreen_region.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/region.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/Source/Engine/TickScript.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Source/Engine/QuietRenderTable.h"

namespace MouseFixture {
namespace {

std::string gScriptFile;
std::string gOrdersFile;
INetwork* gNetwork = nullptr;
// The lines of the tick being played: the orders sent and executed.
std::vector<std::string> gSent;
std::vector<std::string> gExecuted;
int gTick = 0;

// Each order sent goes on the lines with its encoding, then to the network.
void Send(std::unique_ptr<Order> order, bool)
{
    std::ostringstream bytes;
    order->Serialize(bytes);
    std::string line = std::to_string(gTick) + " " + std::to_string(static_cast<int>(order->type)) + " " +
                       std::to_string(order->player) + " ";
    static const char kDigits[] = "0123456789abcdef";
    for (const char c : bytes.str()) {
        const auto byte = static_cast<unsigned char>(c);
        line.push_back(kDigits[byte >> 4]);
        line.push_back(kDigits[byte & 0xFu]);
    }
    gSent.push_back(line);
    if (gNetwork != nullptr)
        gNetwork->SendOrder(std::move(order));
}

void Executed(const Order& order)
{
    std::string line = std::to_string(static_cast<int>(order.type)) + " " + std::to_string(order.player);
    if (const auto* listed = dynamic_cast<const SquadronListOrderBase*>(&order)) {
        for (const Squadron* squadron : listed->squadrons)
            line += " " + squadron->getName();
    }
    gExecuted.push_back(line);
}

// The squadrons, named as the script names them: three of player 0's, and player 2's enemy.
struct Made {
    const char* name;
    int32_t owner;
    vector3 position;
};

const Made kMade[] = {
    {"A", 0, vector3(-300.0f, 0.0f, 0.0f)},
    {"B", 0, vector3(300.0f, 0.0f, 0.0f)},
    {"C", 0, vector3(0.0f, 0.0f, -500.0f)},
    {"E", 2, vector3(0.0f, 0.0f, 1400.0f)},
};

// The game camera's place: above and behind the fleet, looking at it.
const vector3 kEye(0.0f, 1600.0f, -2600.0f);
const vector3 kLookAt(0.0f, 0.0f, 300.0f);
// The wandering hand's second camera, looking at the fleet from its other side.
const vector3 kOtherEye(1800.0f, 900.0f, 2800.0f);

// A tick of the game is a tenth of a second of the interface's clock.
constexpr double kSecondsPerTick = 0.1;
double gNow = 0.0;
double ScriptClock() { return gNow; }

// Player 0's interface for the length of a scope, whichever player the process is local to.
class AsCommander {
public:
    AsCommander() : m_local(universe->getCurrentPlayer() != nullptr ? universe->getCurrentPlayer()->getPlayerIndex() : 0)
    {
        universe->setCurrentPlayerIndex(0);
    }
    ~AsCommander() { universe->setCurrentPlayerIndex(m_local); }
    AsCommander(const AsCommander&) = delete;
    AsCommander& operator=(const AsCommander&) = delete;

private:
    int32_t m_local;
};

// One window message to the system input, as the game window's procedure hands it on.
void Message(UINT message, WPARAM wParam)
{
    bool handled = false;
    SysInputImpl::i()->winProc(nullptr, message, wParam, 0, handled);
}

using QuietRender::QuietTable;

int KeyCode(const std::string& word)
{
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])) != 0)
        return std::toupper(static_cast<unsigned char>(word[0]));
    return std::atoi(word.c_str());
}

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, bool scripted)
        : FixtureRun(perturbation, 3), m_scripted(scripted), m_noise(perturbation.hookSeed * 2654435761u + 11u)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the mouse fixture's services did not start";
            DropAliases();
            return;
        }
        m_savedHooks = SimHooks::session();
        m_hooked = true;
        SimHooks::session().orderExecuted = &Executed;
        SimHooks::session().sendOrder = &Send;
        gSent.clear();
        gExecuted.clear();
        m_network = std::make_unique<DummyNetwork>();
        gNetwork = m_network.get();
        for (const Made& made : kMade) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, "Lancer", made.owner, 0);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the mouse fixture's squadron ") + made.name + " was not made";
                m_started = false;
                DropAliases();
                return;
            }
            FixtureGames::place(*squadron, made.position, vector3::zero);
            squadron->rouse();
        }
        FixtureGames::loadPatterns({"Lancer"});
        m_started = m_scripted ? StartInterface() : ReadOrders();
        DropAliases();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        if (m_scripted && m_started && m_perturbation.hookSeed != 0)
            std::fprintf(stderr, "the hand wandered %d times, %d of them seen from the other camera\n", m_wanders,
                         m_otherFrames);
        if (m_scripted && m_started)
            std::fprintf(stderr, "%d in-game frames drawn\n", m_drawn);
        StopInterface();
        gNetwork = nullptr;
        if (m_hooked)
            SimHooks::session() = m_savedHooks;
        m_network.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    uint64_t step(int tick) override
    {
        gTick = tick;
        const bool ran = m_network->Execute();
        if (m_scripted)
            Play(tick);
        else
            Replay(tick);
        if (ran)
            m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const std::string& line : gSent)
            std::fprintf(out, "I %s\n", line.c_str());
        gSent.clear();
        for (const std::string& line : gExecuted)
            std::fprintf(out, "O %d %s\n", tick, line.c_str());
        gExecuted.clear();
        if (m_scripted) {
            const MainUIImpl& ui = MainUI::i()->impl();
            const vector3 axis = m_camera->getCameraAxis();
            const SensorsManager* sensors = MainUI::i()->getSensorsManager();
            std::fprintf(out, "X %d %d %d %zu %.3f %.3f %.3f %d %.1f\n", tick, ui.getUIState(), ui.getCommandMode(),
                         static_cast<size_t>(MainUI::i()->selector().getSelected().size()), static_cast<double>(axis.x),
                         static_cast<double>(axis.y), static_cast<double>(axis.z),
                         sensors != nullptr ? sensors->getState() : -1,
                         static_cast<double>(m_camera->getCamera().getParam().distance));
        }
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ent* ship = squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const Command* active = squadron->getActiveCommand();
            std::fprintf(out, "Q %d %s %u %d %a %a %a %a\n", tick, squadron->getName().c_str(), squadron->m_Ships.count(),
                         active != nullptr ? active->getCommandType() : -1, static_cast<double>(at.x),
                         static_cast<double>(at.y), static_cast<double>(at.z),
                         static_cast<double>(ship != nullptr ? ship->getCurrentHealth() : 0.0f));
        }
    }

private:
    // ---- The interface, its input and its view ----

    bool StartInterface()
    {
        static const std::map<std::string, size_t> kArguments = {
            {"over", 1}, {"around", 3}, {"at", 2}, {"press", 1}, {"release", 1}, {"key", 1}};
        if (!ReadTickScript(gScriptFile.c_str(), kArguments, "mouse script", m_events)) {
            m_refusal = gScriptFile + ": the mouse script does not read";
            return false;
        }
        // The system input and the legacy input, without a window: the cursor is where it was put.
        m_ownSysInput = SysInputImpl::i() == nullptr;
        if (m_ownSysInput)
            SysInputImpl::startup();
        SysInputImpl::i()->Initialize();
        m_ownInput = InputImpl::i() == nullptr;
        if (m_ownInput)
            InputImpl::startup();
        InputImpl::i()->initialize();
        InputImpl::i()->setActive(true);
        m_regions = regStartup();
        // The game camera and the viewer's render lists over it.
        if (CameraTuning::startup()) {
            m_tuning = true;
            CameraTuning::i()->initialize();
            CameraTuning::i()->cameraDefaultMaxDistance = 20000.0f;
            CameraTuning::i()->cameraDistanceMin = 10.0f;
        }
        m_camera = std::make_unique<CameraCommand>();
        m_other = std::make_unique<CameraCommand>();
        m_previousCamera = g_pCameraCommand;
        g_pCameraCommand = m_camera.get();
        installCameraHooks();
        m_fog = FogOfWarVis::Startup();
        m_view = viewStartup();
        if (!m_regions || !m_view || g_pViewer == nullptr || g_pCameraDistanceTask == nullptr) {
            m_refusal = "the mouse fixture's view did not start";
            return false;
        }
        g_pViewer->m_camera = m_camera->getOrbitCamera();
        g_pViewer->m_player = m_world->u().getPlayer(0);
        g_pCameraDistanceTask->m_camera = m_camera->getOrbitCamera();
        m_camera->startup();
        m_other->startup();
        m_camera->focusOnPointGivenEye(kLookAt, kEye, true, false);
        m_other->focusOnPointGivenEye(kLookAt, kOtherEye, true, false);
        // The interface, reading its files while the data is there, on the stepped clock.
        {
            AsCommander commander;
            MainUI::i()->impl().attachCurrentPlayer(m_world->u().getPlayer(0));
        }
        MainUI::i()->impl().m_clock = ScriptClock;
        // The drawn frame keeps the camera where the script puts it (no float, no shake), as
        // reference frames do, so that the interface's camera lines stay exact.
        muiEnableScreenshotCameraMode();
        // The main game region over the whole window with the game's keys bound on it.
        m_main = regChildAlloc(nullptr, 77, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0x1FFFFFFFu, false);
        regFunctionSet(m_main, mainRegProcess);
        m_keys.load("data:locale\\English\\scripts\\keybindings.lua", "keys");
        m_keys.executeBindings(m_main);
        return true;
    }

    void StopInterface()
    {
        if (MainUI::isCreated()) {
            MainUI::i()->impl().m_clock = nullptr;
            MainUI::release();
        }
        if (m_regions)
            regShutdown();
        m_regions = false;
        m_main = nullptr;
        if (m_view)
            viewShutdown();
        m_view = false;
        if (m_fog)
            FogOfWarVis::Shutdown();
        m_fog = false;
        if (m_camera != nullptr) {
            SimHooks::camera() = SimHooks::Camera();
            g_pCameraCommand = m_previousCamera;
        }
        m_camera.reset();
        m_other.reset();
        if (m_tuning)
            CameraTuning::shutdown();
        m_tuning = false;
        if (m_ownInput && InputImpl::i() != nullptr) {
            while (InputImpl::i()->isMouseLocked())
                InputImpl::i()->setMouseLocked(false);
            InputImpl::i()->denitialize();
            InputImpl::shutdown();
        }
        m_ownInput = false;
        if (m_ownSysInput)
            SysInputImpl::shutdown();
        m_ownSysInput = false;
    }

    // Where the squadron's lead ship is on the game camera's screen (x right, y up, 0..1).
    bool LeadOnScreen(const std::string& name, float& x, float& y) const
    {
        const Squadron* squadron = DeterminismFixtureKit::Named(m_world->u(), name.c_str());
        const Ent* lead = squadron != nullptr && squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
        if (lead == nullptr || g_pCameraCommand == nullptr)
            return false;
        const Camera& camera = g_pCameraCommand->getCamera();
        float px = 0.0f, py = 0.0f;
        if (!convert3dCoordsTo2d(lead->getPosition(), camera.getViewMatrix(), camera.getProjectionMatrix(), &px, &py))
            return false;
        x = 0.5f * px + 0.5f;
        y = 0.5f * py + 0.5f;
        return true;
    }

    void PutCursor(float x, float y)
    {
        m_x = x;
        m_y = y;
        SysInputImpl::i()->SetCursorPos(x, y);
    }

    // What a drawn frame gives the interface: the camera (moved on when `step`: the camera's own
    // motion goes on once a tick), the distances and render lists, then the selection targets,
    // mouse-over and band box.
    void Frame(CameraCommand& camera, bool step)
    {
        if (step)
            camera.taskFunction(static_cast<float>(kSecondsPerTick));
        g_pViewer->m_camera = camera.getOrbitCamera();
        g_pCameraDistanceTask->m_camera = camera.getOrbitCamera();
        g_pCameraDistanceTask->taskFunction(static_cast<float>(kSecondsPerTick));
        g_pViewer->taskFunction(static_cast<float>(kSecondsPerTick));
        MainUI::i()->renderTimeUpdate(static_cast<float>(kSecondsPerTick));
    }

    // The region update of a pass: the legacy input's mouse polled, the tree walked from its root.
    static void Walk()
    {
        InputImpl::i()->pollMouse();
        regRegionProcess(regRootRegion(), 0xFFFFFFFFu);
    }

    void MoveCursor(const TickEvent& event)
    {
        float x = m_x, y = m_y;
        if (event.verb == "over") {
            if (!LeadOnScreen(event.words[0], x, y))
                std::fprintf(stderr, "%s:%d: no squadron %s on the screen\n", gScriptFile.c_str(), event.line,
                             event.words[0].c_str());
        } else if (event.verb == "around") {
            float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
            if (LeadOnScreen(event.words[0], ax, ay) && LeadOnScreen(event.words[1], bx, by)) {
                const bool low = event.words[2] == "low";
                const float margin = low ? -0.04f : 0.04f;
                x = (low ? std::min(ax, bx) : std::max(ax, bx)) + margin;
                y = (low ? std::min(ay, by) : std::max(ay, by)) + margin;
            }
        } else {
            x = std::strtof(event.words[0].c_str(), nullptr);
            y = std::strtof(event.words[1].c_str(), nullptr);
        }
        PutCursor(x, y);
    }

    static void Button(const TickEvent& event)
    {
        const bool down = event.verb == "press";
        const std::string& which = event.words[0];
        if (which == "left")
            Message(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0);
        else if (which == "right")
            Message(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? MK_RBUTTON : 0);
        else
            Message(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, down ? MK_MBUTTON : 0);
    }

    void Play(int tick)
    {
        AsCommander commander;
        gNow = tick * kSecondsPerTick;
        if (m_perturbation.hookSeed != 0)
            Wander();
        std::vector<const TickEvent*> pressed;
        for (; m_next < m_events.size() && m_events[m_next].tick <= tick; ++m_next) {
            const TickEvent& event = m_events[m_next];
            if (event.verb == "press" || event.verb == "release" || event.verb == "key")
                pressed.push_back(&event);
            else
                MoveCursor(event);
        }
        Frame(*m_camera, true);
        // The sensors view's zoom steps once a drawn frame of the game camera, as the main
        // screen's drawing steps it.
        if (SensorsManager* sensors = MainUI::i()->getSensorsManager())
            sensors->update(static_cast<float>(kSecondsPerTick));
        // The whole in-game frame is drawn after every tick's frame (marks, disc, feedback, sensors
        // view, 2-D passes), as the program draws it: the move disc takes the cursor's point while
        // it is drawn, so the orders given through it are the ones a player would give.
        DrawGameFrame();
        for (const TickEvent* event : pressed) {
            if (event->verb == "key") {
                const int key = KeyCode(event->words[0]);
                Message(WM_KEYDOWN, static_cast<WPARAM>(key));
                Message(WM_KEYUP, static_cast<WPARAM>(key));
            } else {
                Button(*event);
            }
        }
        Walk();
    }

    void DrawGameFrame()
    {
        if (gl.getCap == nullptr)
            QuietTable(gl);
        rndTable* saved = Core::m_gl;
        Core::m_gl = &gl;
        MainUI::i()->drawMainScreen();
        Core::m_gl = saved;
        ++m_drawn;
    }

    uint32_t Noise()
    {
        m_noise = m_noise * 1664525u + 1013904223u;
        return m_noise >> 8;
    }

    // The hand wandering while nothing of an order is under way (no button held, the interface in
    // its plain state): the cursor over a ship or anywhere, a frame's mouse-over there and the
    // region tree's enter and exit; now and then a frame from the second camera. The cursor goes
    // back where the script left it.
    void Wander()
    {
        const InputImpl* input = InputImpl::i();
        const MainUIImpl& ui = MainUI::i()->impl();
        if (input->keyIsDown(1) || input->keyIsDown(2) || input->keyIsDown(4) || ui.getUIState() != MUI_NormalState)
            return;
        const float keptX = m_x, keptY = m_y;
        float x = static_cast<float>(Noise() % 1000) / 1000.0f;
        float y = static_cast<float>(Noise() % 1000) / 1000.0f;
        if (Noise() % 2 == 0)
            LeadOnScreen(kMade[Noise() % std::size(kMade)].name, x, y);
        PutCursor(x, y);
        ++m_wanders;
        if (Noise() % 3 == 0) {
            ++m_otherFrames;
            g_pCameraCommand = m_other.get();
            Frame(*m_other, true);
            g_pCameraCommand = m_camera.get();
        } else {
            Frame(*m_camera, false);
        }
        Walk();
        PutCursor(keptX, keptY);
    }

    // ---- The orders of an earlier run, without an interface ----

    bool ReadOrders()
    {
        std::ifstream in(gOrdersFile);
        if (!in) {
            m_refusal = gOrdersFile + ": the run's output cannot be read";
            return false;
        }
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.rfind("I ", 0) != 0)
                continue;
            std::istringstream words(line.substr(2));
            Sent sent;
            int type = 0;
            uint32_t player = 0;
            std::string hex;
            if (!(words >> sent.tick >> type >> player >> hex) || hex.size() % 2 != 0) {
                m_refusal = gOrdersFile + ":" + std::to_string(number) + ": not an order's line";
                return false;
            }
            for (size_t i = 0; i < hex.size(); i += 2)
                sent.bytes.push_back(static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
            m_sent.push_back(sent);
        }
        return true;
    }

    void Replay(int tick)
    {
        for (; m_nextSent < m_sent.size() && m_sent[m_nextSent].tick <= tick; ++m_nextSent) {
            std::istringstream bytes(m_sent[m_nextSent].bytes);
            std::unique_ptr<Order> order = ExtractOrder(bytes);
            if (order == nullptr) {
                std::fprintf(stderr, "%s: the order sent at tick %d does not read\n", gOrdersFile.c_str(),
                             m_sent[m_nextSent].tick);
                continue;
            }
            Send(std::move(order), false);
        }
    }

    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_definitions.dropAlias();
    }

    struct Sent {
        int tick = 0;
        std::string bytes;
    };

    const bool m_scripted;
    uint32_t m_noise;
    std::unique_ptr<DummyNetwork> m_network;
    SimHooks::Session m_savedHooks;
    bool m_hooked = false;
    bool m_aliased = false;
    bool m_aliasesDropped = false;
    // The scripted side.
    std::vector<TickEvent> m_events;
    size_t m_next = 0;
    float m_x = 0.5f, m_y = 0.5f;
    int m_wanders = 0;
    int m_otherFrames = 0;
    int m_drawn = 0;
    bool m_ownSysInput = false;
    bool m_ownInput = false;
    bool m_regions = false;
    bool m_tuning = false;
    bool m_fog = false;
    bool m_view = false;
    std::unique_ptr<CameraCommand> m_camera;
    std::unique_ptr<CameraCommand> m_other;
    CameraCommand* m_previousCamera = nullptr;
    region* m_main = nullptr;
    KeyBindingList m_keys;
    // The replaying side.
    std::vector<Sent> m_sent;
    size_t m_nextSent = 0;
};

}  // namespace

void setScriptFile(const std::string& path) { gScriptFile = path; }
void setOrdersFile(const std::string& path) { gOrdersFile = path; }

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load&)
{
    return std::make_unique<Run>(perturbation, true);
}

std::unique_ptr<DriverProtocol::Run> startOrders(const DriverProtocol::Perturbation& perturbation,
                                                 const DriverProtocol::Load&)
{
    return std::make_unique<Run>(perturbation, false);
}

}  // namespace MouseFixture
