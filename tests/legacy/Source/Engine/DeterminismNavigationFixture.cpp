// The legacy driver's navigation fixture (DeterminismNavigationFixture.h). Per period, after the
// "T" line: an "H" line per jump in progress in list order (squadron id, off-map flag, the time
// left and the step as hexadecimal floats), a "Q" line per squadron in id order (ships, whether
// in hyperspace, asleep, its first formation's place in hexadecimal, the ships' health summed)
// and an "E" line per hyperspace status event (squadron, status). The jumps' command is the
// fixture's own (FixtureJump, saved with the game): a destination and a transit time, told when
// the manager ends the jump. The local player and the hooks may differ between runs: the ping
// and effect hooks it installs count what they are told and never answer back.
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
#include "Source/Engine/HyperSpaceBaseCommand.h"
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
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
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
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::HyperspaceStatus)
            return;
        const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
        entries.push_back({status.m_squadron != nullptr ? status.m_squadron->getID() : 0u, status.m_status});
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
        bastion->abilities[AB_HyperspaceInhibitor] = true;
        bastion->hyperspaceInhibitorData.reset(new HyperspaceInhibitorStatic());
        bastion->hyperspaceInhibitorData->m_value = kInhibitorReach;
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
        }
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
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
            std::fprintf(out, "E %d 30 %u %d\n", tick, e.squadron, e.status);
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

    void Play(int tick)
    {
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
