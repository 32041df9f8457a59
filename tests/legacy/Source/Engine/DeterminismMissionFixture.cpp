// The legacy driver's mission fixture (DeterminismMissionFixture.h). Per period, after the "T"
// line: a "Q" line per squadron in id order (ships, its first formation's place in hexadecimal),
// "M <tick> <mines>", "S <tick> <rules> <everySecondCalls> <briefingStage> <beaconShown> <play list>", an "R"
// line per rule in list order (name, removed, elapsed and interval as hexadecimal floats) and an
// "A" line per alert the script made since the last period. The key is pressed at period 60; the
// universe runs at half speed from period 70 to 95, when the game task steps the script. The side
// with the hook seed set has a game camera for the script's camera work; the other has none. Both
// have the main interface's least set-up with its sensors view's manager and the sensors library,
// so the script's letterbox and sensors switch act in every run; the side with the hook seed alone
// brings the bars and the sensors view up to date each period. The campaign and objective
// libraries are registered over the game's objective list; the script's quick save is a
// campaign's, so in this multiplayer game it does nothing on either side.
//
// At its second 30 the script plays the demo cinematic through "luanis" over the cinematic
// manager, stepped on the universe's tick as the game steps it; the cancel key skips it at period
// kSkipTick on both sides. The side with the hook seed set also draws it: its frame step at 30 and
// 47 frames a second in turns of two seconds, with the camera hand-over to its game camera and the
// 2-D pass.
// An "N" line per period: "N <tick> playing <cinematic time> skipped=<0|1>" while it plays, else
// "N <tick> idle kept=<ships>", the ships of the group the cinematic leaves its Lancer in. The script
// loads the cinematic when the game starts and again when it is loaded, and the digest takes in the
// object id counters of the simulation's kinds ("I <tick> volumes=<n> ships=<n>" shows two of
// them): a load that numbered the cinematic's objects among the game's would part the runs there.
// At period kMidSaveTick, while the cinematic plays, the game is saved as the program saves one
// (GameIO::saveGame): a "V" line says that the save was refused, with its trace, and that no file
// was written; at kAfterSaveTick, with the cinematic over, that nothing refuses one.
#include "tests/legacy/Source/Engine/DeterminismMissionFixture.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/LuaNIS.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Saga/Graphics/LuaCameraLib.h"
#include "Source/Saga/Graphics/LuaSensor.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Graphics/LuaSubtitle.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/LuaRuleSystemImpl.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "Source/Saga/Session/LuaObjectives.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace MissionFixture {

namespace {

constexpr const char* kScript = "data:LevelData/Multiplayer/Demo/DemoMission.lua";

std::string gLoadRefusal;
// What the script said through _ALERT, in order.
std::vector<std::string> gAlerts;

// The host's chunk read back; false when the load stopped on it.
bool RestoreHost(SaveGameData* data) { return Saga::Restore(data) && !data->stopped(); }

uint64_t Mix(uint64_t hash, const void* bytes, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_heapNoise(perturbation.heapSeed), m_data(perturbation.listingSeed)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        LuaSetErrorFunc([](const char* text) { gAlerts.emplace_back(text); });
        m_started = m_data.aliased() && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the mission fixture's services did not start";
            return;
        }
        // The script's ping and subtitle libraries over the ping manager (the program's templates)
        // and the subtitle system, which only show things.
        LuaPingLib::EnsureRegistered();
        LuaSubTitleLib::EnsureRegistered();
        // The effect, sound and camera libraries only show and play things too. The side of the
        // twin runs whose hooks count (its hook seed set) alone has a game camera, so the script's
        // framing, glide and letterbox act there and nowhere else: no digest may tell.
        LuaFXLib::EnsureRegistered();
        LuaScene::EnsureSoundRegistered();
        LuaCameraLib::EnsureRegistered();
        // The cinematics' library over the manager the game's start-up list makes, stepped by the
        // universe's tick as the game's session hooks step it.
        LuaNISLib::EnsureRegistered();
        m_cinematics = NISManager::startup();
        m_previousCinematicsTick = SimHooks::session().cinematicsUpdate;
        SimHooks::session().cinematicsUpdate = [](float dt) {
            if (NISManager* manager = NISManager::i())
                manager->update(dt);
        };
        // The campaign and objective libraries as the program registers them, over the game's
        // objective list: the script's objectives are kept, switched off and on, and its quick
        // save (a campaign's alone) does nothing in this game.
        LuaCampaignLib::instance();
        LuaObjectivesLib::instance();
        m_objectives = ObjectiveList::Startup();
        LuaFXStartup();
        // The effects the script makes are the effect manager's recording types, on the sky too.
        if (FXManager::Instance() == nullptr)
            m_effects = FXManager::Initialize();
        if (FXManager* fx = FXManager::Instance())
            for (const char* type : {"ring_spark", "beam_line", "ring_far"})
                fx->DefineType(type, 10.0f);
        m_sky = BackgroundFX::Startup();
        if (perturbation.hookSeed != 0) {
            m_tuning = CameraTuning::startup();
            if (m_tuning)
                CameraTuning::i()->initialize();
            m_camera = std::make_unique<CameraCommand>();
            m_previousCamera = g_pCameraCommand;
            g_pCameraCommand = m_camera.get();
            m_camera->startup();
            m_camera->setupCamera(60.0f, 1.0f, 3.0f, 100000.0f);
        }
        // The main interface as the game has it before its first frame, with the sensors view's
        // manager, and the sensors library over it. What the script does to the bars and the view
        // is display state: only the side whose hooks count moves them on (see step), and no
        // digest may tell.
        LuaSensorLib::EnsureRegistered();
        m_interface = !MainUI::isCreated();
        if (MainUI::i()->getSensorsManager() == nullptr) {
            m_refusal = "the mission fixture's main interface has no sensors manager";
            m_started = false;
            return;
        }
        m_displayTicks = perturbation.hookSeed != 0;
        QvTest::StartSuiteSounds();
        PingManager::Startup();
        Subtitle::startSystem();
        // The game's pings and its host are saved with it, in the start-up list's places.
        SimKit::setExtraSaveRows({{{&PingManager::SaveModule, &PingManager::RestoreModule}},
                                  {{&Saga::Save, &RestoreHost}}});
        // The mine fields' layouts, as the game starts them.
        LayMinesCommand::initialiseSpheres();
        // The host and its script before anything of the game: a load restores into it.
        Saga::Startup();
        if (!Saga::i()->LoadScript(kScript)) {
            m_refusal = std::string("the mission fixture's script ") + kScript + " did not load";
            m_started = false;
            return;
        }
        if (load.any) {
            m_started = SimKit::loadWorldThroughItsFolder(load.file, m_refusal);
            if (!m_started)
                gLoadRefusal = m_refusal;
        } else {
            Make();
            if (m_started)
                Saga::i()->StartScript();
        }
        if (m_started) {
            Saga::i()->DoStartOrLoad();
            // What a load itself makes the script say is no line of the play.
            if (load.any)
                m_alertsShown = gAlerts.size();
            // The types the script makes are read while the data is there (the alias goes next), with
            // their patterns.
            FixtureGames::loadPatterns({"Lancer", "Bastion", "Sower"});
            // And the patterns the wing flies to dock: the queue's and the way in's. Without them
            // a docking formation would fly on in its old pattern, and a loaded one in another.
            if (const auto* lancer = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, "Lancer", false)))
                for (const std::string* pattern : {&lancer->queueFormation, &lancer->dockFormation})
                    FormationPatternManager::getInstance()->getPattern(*pattern);
            // The mine layer's mines: a dropped one reads its type.
            if (staticGet(EntType::Missile, "SowerMine", false) == nullptr) {
                m_refusal = "the mission fixture's mine type was not read";
                m_started = false;
            }
            // The program's data stays, as in the game: the cinematic reads its card, speech and
            // effects when it plays them.
            m_definitions.dropAlias();
        }
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        SimKit::setExtraSaveRows({});
        if (m_cinematics)
            NISManager::shutdown();
        SimHooks::session().cinematicsUpdate = m_previousCinematicsTick;
        Interpolator::m_simulationFraction = 0.0f;
        Saga::Shutdown();
        if (m_interface)
            MainUI::release();
        if (m_camera != nullptr) {
            g_pCameraCommand = m_previousCamera;
            m_camera.reset();
        }
        if (m_tuning)
            CameraTuning::shutdown();
        LuaFXShutdown();
        if (m_objectives)
            ObjectiveList::Shutdown();
        if (m_sky)
            BackgroundFX::Shutdown();
        if (m_effects)
            FXManager::Shutdown();
        Subtitle::endSystem();
        PingManager::Shutdown();
        QvTest::EndSuiteSounds();
        LuaSetErrorFunc(nullptr);
        m_services.stop(m_world, nullptr);
        LayMinesCommand::shutdownSpheres();
        DropAliases();
    }

    void DropAliases()
    {
        m_data.drop();
        m_definitions.dropAlias();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        // A drawn frame's worth of the interface on one side only: the letterbox moves on and the
        // sensors view opens there, and nowhere else.
        if (m_displayTicks && MainUI::isCreated()) {
            MainUI* ui = MainUI::i();
            ui->impl().wideScreenUpdate(kPeriodSeconds);
            if (SensorsManager* sensors = ui->getSensorsManager())
                sensors->update(kPeriodSeconds);
        }
        if (m_displayTicks)
            DrawCinematic(tick);
        if (tick == kMidSaveTick || tick == kAfterSaveTick)
            AskForASave(tick);
        uint64_t hash = SimKit::digest(m_world->u());
        for (int32_t type = 0; type < NUMBER_DetermEntTypes; ++type) {
            const uint32_t counter = EntID::lastNumberPart(static_cast<EntType>(type));
            hash = Mix(hash, &counter, sizeof counter);
        }
        if (Saga* host = Saga::i()) {
            const std::string globals = host->SavedGlobals();
            hash = Mix(hash, globals.data(), globals.size());
            for (const LuaRuleSystem::Impl::Rule& rule : host->ruleSystem().impl()->rules) {
                hash = Mix(hash, &rule.elapsed, sizeof rule.elapsed);
                hash = Mix(hash, &rule.removed, sizeof rule.removed);
            }
        }
        return hash;
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const vector3 at = squadron->getFormations().empty() ? vector3::zero
                                                                  : squadron->getFormations()[0]->getPosition();
            std::fprintf(out, "Q %d %u %u %a %a %a\n", tick, entry.first, squadron->m_Ships.count(),
                         static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
        }
        // The mines the mine layer has sown.
        const Universe& u = m_world->u();
        std::fprintf(out, "M %d %u\n", tick,
                     static_cast<uint32_t>(u.getAwakeEntsOfType(EntType::Missile).size() +
                                           u.getSleepingEntsOfType(EntType::Missile).size()));
        Saga* host = Saga::i();
        if (host == nullptr)
            return;
        LuaConfig& lua = *host->getLuaConfig();
        double calls = -1, stage = -1, shown = -1;
        lua.GetDouble("everySecondCalls", calls);
        lua.GetDouble("briefingStage", stage);
        lua.GetDouble("beaconShown", shown);
        std::string listed;
        for (const SagaEvent* event : host->eventSystem().playList())
            listed += (listed.empty() ? "" : ",") + event->getName() + ":" + std::to_string(event->currentIndex());
        std::fprintf(out, "S %d %u %g %g %g %s\n", tick, host->ruleSystem().GetRuleCount(), calls, stage, shown,
                     listed.empty() ? "-" : listed.c_str());
        for (const LuaRuleSystem::Impl::Rule& rule : host->ruleSystem().impl()->rules)
            std::fprintf(out, "R %d %s %u %a %a\n", tick, rule.name.c_str(), static_cast<unsigned>(rule.removed),
                         static_cast<double>(rule.elapsed), static_cast<double>(rule.interval));
        if (const NISManager* manager = NISManager::i()) {
            const NIS* playing = manager->getPlaying();
            const ENTGroup* kept = m_world->u().getENTGroupManager().getENTGroup("DemoMission_NISLancer");
            if (playing != nullptr)
                std::fprintf(out, "N %d playing %.4f skipped=%d\n", tick, double(playing->getTime()), m_skipped ? 1 : 0);
            else
                std::fprintf(out, "N %d idle kept=%u\n", tick, kept != nullptr ? KeptShips(*kept) : 0u);
        }
        std::fprintf(out, "I %d volumes=%u ships=%u\n", tick, EntID::lastNumberPart(EntType::Volume),
                     EntID::lastNumberPart(EntType::Ship));
        if (tick == m_saveAskedAt)
            std::fprintf(out, "%s\n", m_saveAnswer.c_str());
        for (; m_alertsShown < gAlerts.size(); ++m_alertsShown)
            std::fprintf(out, "A %d %s\n", tick, gAlerts[m_alertsShown].c_str());
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // The fixture level: the beacon the script pings, two squadrons of fighters flying past it, the
// first player's carrier at the beacon and the route the script names.
    void Make()
    {
        SimKit::file(new Sphere("Beacon", vector3(0.0f, 0.0f, 0.0f), 400.0f, true), vector3(0.0f, 0.0f, 2000.0f));
        const struct {
            const char* name;
            int32_t owner;
            vector3 at;
            vector3 velocity;
        } made[] = {
            {"blue", 0, vector3(-1500.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 40.0f)},
            {"red", 1, vector3(1500.0f, 0.0f, 4000.0f), vector3(0.0f, 0.0f, -40.0f)},
        };
        // The first player's carrier, at rest at the beacon: the script docks and launches its wing.
        Squadron* carrier = EntFactory::instance()->createSquadron("carrier", "Bastion", 0, 0);
        if (carrier == nullptr || carrier->m_Ships.count() == 0) {
            m_refusal = "the mission fixture's carrier was not made";
            m_started = false;
            return;
        }
        FixtureGames::place(*carrier, vector3(0.0f, 0.0f, 2000.0f), vector3(0.0f, 0.0f, 0.0f));
        carrier->rouse();
        // The route the script sends the wing along, out from the carrier and back to the first
        // fleet. A wing takes up a route at its nearest point: none lies at the carrier.
        auto* route = new WaypointPath("DemoMission_Route");
        for (const vector3& at : {vector3(1500.0f, 0.0f, 2000.0f), vector3(1500.0f, 0.0f, 0.0f), vector3(-1500.0f, 0.0f, 0.0f)})
            route->append(EntFactory::instance()->createWayPoint(at));
        m_world->u().getPathList().addPath(route);
        for (const auto& m : made) {
            Squadron* squadron = EntFactory::instance()->createSquadron(m.name, "Lancer", m.owner, 0);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the mission fixture's ") + m.name + " was not made";
                m_started = false;
                return;
            }
            FixtureGames::place(*squadron, m.at, m.velocity);
            squadron->rouse();
        }
    }

    void Play(int tick)
    {
        switch (tick) {
        case 60:
            // The player presses P: the beacon is pinged again.
            Saga::HandleInput(80, 0);
            Saga::HandleInput(80, 1);
            break;
        case 70: m_world->u().setSlowDownSpeed(0.5f); break;
        case 95: m_world->u().setSlowDownSpeed(1.0f); break;
        default: break;
        }
        // The player presses the cancel key while the cinematic plays.
        if (tick == kSkipTick)
            if (NISManager* manager = NISManager::i())
                m_skipped = manager->skip();
    }

    static unsigned KeptShips(const ENTGroup& group)
    {
        unsigned ships = 0;
        for (const Squadron* squadron : group.getSquadrons())
            ships += squadron != nullptr ? squadron->m_Ships.count() : 0u;
        return ships;
    }

    // The game saved as the program saves one, while the cinematic plays (refused: its trace, no
    // file) or after it (nothing refuses it; the fixture is no whole game, so it is not written).
    void AskForASave(int tick)
    {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("prevel_mission_cinematic_" + std::to_string(tick) + ".sav")).string();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        m_saveAskedAt = tick;
        if (tick == kAfterSaveTick) {
            m_saveAnswer = std::string("V ") + std::to_string(tick) + " refused " +
                           (GameIO::savingRefusedNow(path.c_str(), SaveType_Full) ? "1" : "0");
            return;
        }
        const std::string trace = "GameIO: cannot save to '" + path + "': a cinematic is playing";
        const int result = GameIO::saveGame(path.c_str(), SaveType_Full);
        m_saveAnswer = std::string("V ") + std::to_string(tick) + " result " + std::to_string(result) + ", traced " +
                       (m_quiet.contains(trace) ? "1" : "0") + ", file " +
                       (std::filesystem::exists(path, ignored) ? "1" : "0") + ", the out-of-sync dump refused " +
                       (GameIO::savingRefusedNow(path.c_str(), SaveType_Deterministic) ? "1" : "0");
    }

    // The frames drawn during this period at the side's frame rate: the cinematic's frame step (the
    // manager's hand-over to the game camera and its end included) and its 2-D pass, interpolated
    // at the frames' fractions of the period.
    void DrawCinematic(int tick)
    {
        NISManager* manager = NISManager::i();
        if (manager == nullptr)
            return;
        // Thirty frames a second for two seconds, then 47 for two, and so on.
        const int rate = (tick / 20) % 2 != 0 ? 47 : 30;
        const int frames = (tick + 1) * rate / 10 - tick * rate / 10;
        for (int f = 0; f < frames; ++f) {
            Interpolator::m_simulationFraction = float(f + 1) / float(frames + 1);
            manager->renderTimeUpdate(1.0f / float(rate));
            m_renderTime += 1.0f / float(rate);
            manager->render2D(m_renderTime);
        }
        Interpolator::m_simulationFraction = 0.0f;
    }

    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    FixtureGames::FixtureData m_data;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(2);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    FixtureGames::Services m_services;
    size_t m_alertsShown = 0;
    // Ten periods a second.
    static constexpr float kPeriodSeconds = 0.1f;
    // The cancel key's period: the cinematic's way out not yet begun.
    static constexpr int kSkipTick = 330;
    // A save asked for while the cinematic plays (its clock past the blend in) and once it is over.
    static constexpr int kMidSaveTick = 320;
    static constexpr int kAfterSaveTick = 345;
    int m_saveAskedAt = -1;
    std::string m_saveAnswer;
    bool m_cinematics = false;
    void (*m_previousCinematicsTick)(float) = nullptr;
    bool m_skipped = false;
    float m_renderTime = 0.0f;
    bool m_interface = false;
    bool m_displayTicks = false;
    std::unique_ptr<CameraCommand> m_camera;
    CameraCommand* m_previousCamera = nullptr;
    bool m_tuning = false;
    bool m_effects = false;
    bool m_objectives = false;
    bool m_sky = false;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace MissionFixture
