// The legacy driver's navigation fixture (DeterminismNavigationFixture.h). Per period, after the
// "T" line: an "H" line per jump in progress in list order (squadron id, off-map flag, the time
// left and the step as hexadecimal floats), a "Q" line per squadron in id order (ships, whether
// in hyperspace, asleep, its first formation's place in hexadecimal, the ships' health summed)
// and an "E" line per hyperspace status event (squadron, status) or order that could not be issued
// ("E tick 22 squadron command type"); then a "C" line per squadron on a jump, gate jump, de-spawn or
// mine laying (squadron, command type, state, points left) and an "R" line per player (its resource
// units in fixed point). The manager's own jumps are the fixture's command (FixtureJump, saved with
// the game): a destination and a transit time, told when the manager ends the jump; the other
// squadrons are given the engine's commands through their order entry points: jumps with and
// without effects, one short of funds, one off the map, gate pairs (one loses its exit gate with a
// squadron in transit), a de-spawn brought back beside a blocker, a retire with no carrier, mines. The local player and the hooks may differ between runs: the ping
// and effect hooks it installs count what they are told and never answer back, and the hooked run
// draws one to three frames between its periods: the render clock steps and every object's render
// record (the ships in transit among them) is interpolated, as a game's frames do.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismNavigationFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace NavigationFixture {
namespace {

std::string gLoadRefusal;

// The fixture's jump: where to and for how long; 1 once the manager brought it out, 2 once it
// dropped out. It ends at the squadron's next command step after either.
class FixtureJump : public HyperSpaceBaseCommand {
public:
    FixtureJump(Squadron* squadron, const vector3& to, float time)
        : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, squadron, CO_Order), m_to(to), m_time(time)
    {
    }
    explicit FixtureJump(SaveGameData* data) : HyperSpaceBaseCommand(LCOMMAND_Hyperspace, data) {}
    const char* getName() const override { return "FixtureJump"; }
    const char* saveToken() const override { return "FixtureJump"; }
    bool update(float) override { return m_ended == 0; }
    float getTransitTime() const override { return m_time; }
    vector3 getDestinationDtrm() const override { return m_to; }
    void exitHyperspace() override { m_ended = 1; }
    void dropOutOfHyperspace() override { m_ended = 2; }

    vector3 m_to;
    float m_time = 0.0f;
    int32_t m_ended = 0;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;
};

constexpr SaveData kJumpRows[] = {
    SaveRow::Plain("m_to", QV_SAVE_OFFSET(FixtureJump, m_to), 12, 1, SDF_Determ),
    SaveRow::Plain("m_time", QV_SAVE_OFFSET(FixtureJump, m_time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_ended", QV_SAVE_OFFSET(FixtureJump, m_ended), 4, 1, SDF_Determ),
};

bool FixtureJump::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kJumpRows>(data, "FixtureJump", this, type);
}

bool FixtureJump::restoreOwn(SaveGameData* data) { return data->readChunks("FixtureJump", this, kJumpRows); }

// What the hooks were told; never read by the simulation.
uint32_t gPings = 0;
uint32_t gEffects = 0;

// The hyperspace status events, as the bus carried them.
struct Events : GameEventSys::Listener {
    struct Entry {
        uint32_t squadron;
        int32_t status;
        int32_t kind;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::CommandCouldNotBeIssued) {
            const auto& refused = static_cast<const GameEvent_CommandCouldNotBeIssued&>(event);
            entries.push_back({refused.m_squadron != nullptr ? refused.m_squadron->getID() : 0u, refused.m_commandType, 22});
            return;
        }
        if (event.m_kind != GameEventKind::HyperspaceStatus)
            return;
        const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
        entries.push_back({status.m_squadron != nullptr ? status.m_squadron->getID() : 0u, status.m_status, 30});
    }
    std::vector<Entry> entries;
};

// The fixture's squadrons: name, owner, ships and where the first ship is (the others follow 40
// apart along x); then the inhibitor's Bastion, an enemy of both.
struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"arrives", "Lancer", 0, 0, vector3(0.0f, 0.0f, 0.0f)},
    {"stopped", "Lancer", 0, 0, vector3(2000.0f, 0.0f, 0.0f)},
    {"offmap", "Lancer", 1, 0, vector3(-2000.0f, 0.0f, 0.0f)},
    {"atonce", "Lancer", 1, 2, vector3(0.0f, 1000.0f, 0.0f)},
    {"lost", "Lancer", 0, 2, vector3(0.0f, -1000.0f, 0.0f)},
    {"inhibitor", "Bastion", 2, 1, vector3(2000.0f, 0.0f, 1500.0f)},
    // The commands' squadrons, well clear of the Bastion's reach.
    {"jumper", "Lancer", 0, 1, vector3(-4000.0f, 0.0f, 0.0f)},
    {"quiet", "Lancer", 0, 1, vector3(-6000.0f, 0.0f, 0.0f)},
    {"poor", "Lancer", 2, 1, vector3(-8000.0f, 0.0f, 0.0f)},
    {"leaver", "Lancer", 0, 1, vector3(-10000.0f, 0.0f, 0.0f)},
    {"gateA", "Lancer", 0, 1, vector3(6000.0f, 0.0f, 0.0f)},
    {"gateB", "Lancer", 0, 1, vector3(6000.0f, 0.0f, 8000.0f)},
    {"traveller", "Lancer", 0, 0, vector3(6000.0f, 0.0f, -150.0f)},
    {"gateC", "Lancer", 0, 1, vector3(9000.0f, 0.0f, 0.0f)},
    {"gateD", "Lancer", 0, 1, vector3(9000.0f, 0.0f, 8000.0f)},
    {"stranded", "Lancer", 0, 0, vector3(9000.0f, 0.0f, -150.0f)},
    {"ghost", "Lancer", 1, 1, vector3(-2000.0f, 4000.0f, 0.0f)},
    {"blocker", "Bastion", 1, 1, vector3(-2000.0f, 6000.0f, 0.0f)},
    {"retiree", "Lancer", 1, 1, vector3(-4000.0f, 4000.0f, 0.0f)},
    {"layer", "Lancer", 1, 1, vector3(-6000.0f, 4000.0f, 0.0f)},
};
constexpr float kInhibitorReach = 300.0f;

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        if (perturbation.hookSeed != 0)
            InstallHooks();
        g_shipCollision = false;
        SaveGameObjectRegistry::registerClass("FixtureJump",
                                              [](SaveGameData* d) -> SaveObject* { return new FixtureJump(d); });
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready();
        m_started = m_started && m_services.start();
        if (!m_started) {
            m_refusal = "the navigation fixture's services did not start";
            return;
        }
        GameEventSys::Instance()->RegisterClient(&m_log);
        // The Lancers take a quarter of their health from a stopped jump; the Bastion inhibits.
        // The types are read anew each run, a loaded one too.
        auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        if (lancer == nullptr || bastion == nullptr) {
            m_refusal = "the navigation fixture's ship types were not read";
            m_started = false;
            return;
        }
        auto* gate = new HyperSpaceViaGateCommandStaticInfo();
        gate->m_transitTime = 5.0f;
        gate->m_abortDamageFraction = 0.25f;
        lancer->setCommandData(LCOMMAND_HyperspaceViaGate, gate);
        // The Bastions here take no one in, so that the retiree has no carrier to go to.
        if (ShipHoldStatic* hold = bastion->getShipHoldStatic())
            hold->deleteDockPaths();
        bastion->abilities[AB_HyperspaceInhibitor] = true;
        bastion->hyperspaceInhibitorData.reset(new HyperspaceInhibitorStatic());
        bastion->hyperspaceInhibitorData->m_value = kInhibitorReach;
        // The Lancers jump, pass through gates, form them, retire and lay mines.
        lancer->setCommandData(LCOMMAND_Hyperspace, DeterminismFixtureKit::JumpCommandData());
        gate->m_value = 1.0f;
        auto* former = new FormHyperspaceGateCommandStaticInfo();
        former->m_approachDistance = 200.0f;
        former->m_exitDistance = 500.0f;
        former->m_fareFactor = 3;
        lancer->setCommandData(LCOMMAND_FormHyperspaceGate, former);
        lancer->setCommandData(LCOMMAND_Retire, new RetireCommandStaticInfo());
        auto* mines = new LayMinesCommandStaticInfo();
        mines->m_dropTime = 1.5f;
        lancer->setCommandData(LCOMMAND_LayMines, mines);
        for (int32_t ability : {AB_Hyperspace, AB_HyperspaceViaGate, AB_FormHyperspaceGate, AB_Retire, AB_Mine})
            lancer->abilities[ability] = true;
        if (load.any)
            m_started = Load(load.file);
        for (const Made& made : load.any ? std::vector<Made>() : std::vector<Made>(std::begin(kMade), std::end(kMade))) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the navigation fixture's ") + made.name + " was not made";
                m_started = false;
                return;
            }
            FixtureGames::place(*squadron, made.position, vector3::zero);
            squadron->rouse();
        }
        if (m_started && !load.any) {
            // Player 2 starts with nothing: its jump waits until it is paid for.
            const int32_t funds[3] = {2000 * 1024, 1000 * 1024, 0};
            for (int32_t player = 0; player < 3; ++player)
                m_world->u().getPlayer(player)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(funds[player]));
        }
        if (m_started)
            FixtureGames::loadPatterns({"Lancer", "Bastion"});
        if (m_started)
            DropAliases();
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        m_services.stop(m_world, &m_log);
        DropAliases();
        if (m_hooked) {
            SimHooks::session() = m_session;
            SimHooks::effects() = m_effects;
            UniverseInterp::Shutdown();
        }
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        if (m_hooked)
            DrawnFrames(tick);
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        Universe& u = m_world->u();
        for (const HyperspaceGroup* group : u.getHyperspaceManager().getGroups()) {
            const Squadron* squadron = group->squadron();
            std::fprintf(out, "H %d jump %u %d %a %a %a %a\n", tick, squadron != nullptr ? squadron->getID() : 0u,
                         group->offMap ? 1 : 0, static_cast<double>(group->timer), static_cast<double>(group->step.x),
                         static_cast<double>(group->step.y), static_cast<double>(group->step.z));
        }
        for (const auto& entry : u.getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const vector3 at = squadron->getFormations().empty() ? vector3::zero
                                                                  : squadron->getFormations()[0]->getPosition();
            std::fprintf(out, "Q %d %u %u %d %d %a %a %a %a\n", tick, entry.first, squadron->m_Ships.count(),
                         squadron->isInHyperspace() ? 1 : 0, squadron->isAsleep() ? 1 : 0, static_cast<double>(at.x),
                         static_cast<double>(at.y), static_cast<double>(at.z),
                         static_cast<double>(squadron->getTotalHealth()));
        }
        for (; m_eventsShown < m_log.entries.size(); ++m_eventsShown) {
            const Events::Entry& e = m_log.entries[m_eventsShown];
            std::fprintf(out, "E %d %d %u %d\n", tick, e.kind, e.squadron, e.status);
        }
        for (const auto& entry : u.getSquadronIDMap()) {
            const Command* command = entry.second->getActiveCommand();
            if (const auto* jump = dynamic_cast<const HyperSpaceBaseCommand*>(command)) {
                std::fprintf(out, "C %d %u %d %d\n", tick, entry.first, jump->getCommandType(), jump->m_State);
            } else if (const auto* mines = dynamic_cast<const LayMinesCommand*>(command)) {
                std::fprintf(out, "C %d %u %d %d %zu\n", tick, entry.first, mines->getCommandType(), mines->m_State,
                             mines->m_points.size());
            }
        }
        for (int32_t player = 0; player < 3; ++player) {
            if (const Player* p = u.getPlayer(player))
                std::fprintf(out, "R %d %d %d\n", tick, player, p->getNumResourceUnitsFixedPoint().Raw());
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // Pings and jump effects are display: the hooks count them, and the runs with them must give
    // the same lines as those without.
    void InstallHooks()
    {
        m_hooked = true;
        m_session = SimHooks::session();
        m_effects = SimHooks::effects();
        SimHooks::session().findPingTemplate = [](const char* name) -> const void* { return name; };
        SimHooks::session().selectionPing = [](const wchar_t*, const void*, const Selection& ships) -> uint32_t {
            gPings += ships.count();
            return gPings;
        };
        SimHooks::effects().hyperspaceStart = [](Ent*, float, float, float, const char*, const char*) { ++gEffects; };
        SimHooks::effects().hyperspaceStop = [](Ent*) { ++gEffects; };
    }

    // One to three frames between two periods, each a share of the period: the render clock and
    // the objects' interpolation, which only drawing reads.
    void DrawnFrames(int tick)
    {
        if (UniverseInterp::Instance() == nullptr)
            UniverseInterp::Startup();
        const int frames = 1 + tick % 3;
        const float frameTime = UniverseUpdatePeriod / static_cast<float>(frames);
        for (int frame = 0; frame < frames; ++frame) {
            Interpolator::nextRenderFrame(frameTime);
            UniverseInterp::Instance()->taskFunction(frameTime);
        }
    }

    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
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

    Squadron* Named(const char* name) const
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            if (entry.second->getName() == name)
                return entry.second;
        }
        return nullptr;
    }

    // The squadron leaves on its own jump command: `time` seconds to `to` (the command's transit
    // time, or a time of the caller's own where `own` is not negative).
    void Jump(const char* name, const vector3& to, float time, float own = -1.0f)
    {
        Squadron* squadron = Named(name);
        if (squadron == nullptr)
            return;
        squadron->setActiveCommand(new FixtureJump(squadron, to, time));
        HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        HyperspaceManager& manager = m_world->u().getHyperspaceManager();
        if (own < 0.0f)
            manager.hyperspaceSquadron(*squadron);
        else
            manager.hyperspaceSquadron(*squadron, own, false);
    }

    // The commands' schedule, and the exit gate of the second pair lost once its traveller is in
    // transit.
    void Order(int tick)
    {
        Squadron* squadron = nullptr;
        const vector3 forward(1.0f, 0.0f, 0.0f);
        const vector3 up(0.0f, 1.0f, 0.0f);
        switch (tick) {
        case 2:
            for (const char* pair : {"AB", "CD"}) {
                const std::string a = std::string("gate") + pair[0];
                const std::string b = std::string("gate") + pair[1];
                Squadron* first = Named(a.c_str());
                Squadron* second = Named(b.c_str());
                if (first != nullptr && second != nullptr) {
                    first->orderFormHyperspaceGateCommand(second, 0, Command::CO_Order);
                    second->orderFormHyperspaceGateCommand(first, 0, Command::CO_Order);
                }
            }
            break;
        case 3:
            if (Squadron* gate = Named("gateA"); gate != nullptr && (squadron = Named("traveller")) != nullptr)
                squadron->orderHyperspaceViaGateCommand(gate->getFirstShip()->getEntID(), 0, Command::CO_Order);
            // A script's squadron passes free.
            if (Squadron* gate = Named("gateC"); gate != nullptr && (squadron = Named("stranded")) != nullptr)
                squadron->orderHyperspaceViaGateCommand(gate->getFirstShip()->getEntID(), 0, Command::CO_Script);
            if ((squadron = Named("layer")) != nullptr)
                squadron->orderLayMinesCommand({vector3(-6000.0f, 4000.0f, 300.0f), vector3(-6000.0f, 4000.0f, 600.0f)}, 1,
                                               Command::CO_Order);
            break;
        case 4:
            if ((squadron = Named("ghost")) != nullptr)
                squadron->orderDespawnCommand(1, Command::CO_Order);
            if ((squadron = Named("retiree")) != nullptr)
                squadron->orderRetireCommand(1, Command::CO_Order);
            break;
        case 5:
            if ((squadron = Named("jumper")) != nullptr)
                squadron->orderHyperspaceCommand(vector3(-4000.0f, 0.0f, 4000.0f), forward, up, 0, Command::CO_Order);
            if ((squadron = Named("quiet")) != nullptr) {
                squadron->orderHyperspaceCommand(vector3(-6000.0f, 0.0f, 4000.0f), forward, up, 0, Command::CO_Order);
                if (auto* jump = dynamic_cast<HyperSpaceCommand*>(squadron->getActiveCommand()))
                    jump->m_bUseEffects = false;
            }
            if ((squadron = Named("poor")) != nullptr)
                squadron->orderHyperspaceCommand(vector3(-8000.0f, 0.0f, 4000.0f), forward, up, 2, Command::CO_Order);
            break;
        case 7:
            if ((squadron = Named("leaver")) != nullptr)
                squadron->orderOffMapHyperspaceCommand(0, Command::CO_Order, true);
            break;
        case 9:
            // Player 2 is paid enough for its jump.
            m_world->u().getPlayer(2)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(500 * 1024));
            break;
        case 30:
            // Brought back onto the blocker: it comes out at the nearest free place.
            if (Squadron* blocker = Named("blocker"); blocker != nullptr && (squadron = Named("ghost")) != nullptr) {
                if (auto* despawn = dynamic_cast<DeSpawnCommand*>(squadron->getActiveCommand())) {
                    despawn->setOrientation(forward, up);
                    despawn->spawn(blocker->getFirstShip()->getPosition(), true, true);
                }
            }
            break;
        default: break;
        }
        // The exit gate of the second pair is destroyed while its traveller is in transit.
        Squadron* stranded = Named("stranded");
        const auto* gateJump = stranded != nullptr ? dynamic_cast<const HyperSpaceViaGateCommand*>(stranded->getActiveCommand())
                                                   : nullptr;
        if (gateJump != nullptr && gateJump->m_State == 4) {
            if (Squadron* exitGate = Named("gateD")) {
                for (Ship* ship : exitGate->getShips()) {
                    if (!ship->isDead())
                        ship->takeDamage(1.0e6f, "plainDeath", 0, Ent::RD_Damage);
                }
            }
        }
    }

    void Play(int tick)
    {
        Order(tick);
        HyperspaceManager& manager = m_world->u().getHyperspaceManager();
        Squadron* squadron = nullptr;
        switch (tick) {
        case 5:
            // 3000 along z in 2 s; the second 3000 along z through the Bastion's reach.
            Jump("arrives", vector3(0.0f, 0.0f, 3000.0f), 2.0f);
            Jump("stopped", vector3(2000.0f, 0.0f, 3000.0f), 2.0f);
            Jump("lost", vector3(0.0f, -1000.0f, 3000.0f), 3.0f);
            break;
        case 8:
            if ((squadron = Named("offmap")) != nullptr)
                manager.hyperspaceOffMap(*squadron);
            break;
        case 12:
            // No transit time of its own: it arrives at the next tick, where it is.
            Jump("atonce", vector3(0.0f, 1000.0f, 500.0f), 0.0f);
            break;
        case 15:
            // Every ship of the squadron in transit dies: the jump is dropped without a word.
            if ((squadron = Named("lost")) != nullptr) {
                for (Ship* ship : squadron->getShips())
                    ship->takeDamage(1.0e6f, "plainDeath", 0, Ent::RD_Damage);
            }
            break;
        case 45:
            if ((squadron = Named("offmap")) != nullptr && manager.isInTransit(*squadron))
                manager.hyperspaceOnMap(*squadron);
            break;
        default: break;
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    FixtureGames::Services m_services;
    bool m_hooked = false;
    SimHooks::Session m_session;
    SimHooks::Effects m_effects;
    Events m_log;
    size_t m_eventsShown = 0;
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

}  // namespace NavigationFixture
