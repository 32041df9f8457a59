// The legacy driver's battle fixture (DeterminismBattleFixture.h). The fighters and frigates attack
// with every style of the program's style scripts in turn. Per period, after the "T" line:
// an "A" line per squadron of the universe in id order (id, name, ships, formations, the active
// command's type or -1 and its state (attack: state, kamikaze flag; guard: state, trailing state;
// move: move state, 0), the first formation's command kind or -1, the first ship's health and
// position as hexadecimal floats). Both players see every ship each period (the fleets fight in
// the open); until the attack styles fire, the fixture marks who is under whose fire. Then a "W"
// line: the sync checker's word of the period. The perturbations are the squadron fixture's; with
// the hooks one, 0 to 5 passes of the sensors view's blobs follow each period, whose sweep pings
// the fights and marks the attack commands it counts (view state: the lines stay alike).
#include "tests/legacy/Source/Engine/DeterminismBattleFixture.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace BattleFixture {
namespace {

std::string gLoadRefusal;

// The two sides: player 0 and player 2 (0 and 1 are allies in the kit's world).
constexpr int32_t kRed = 0;
constexpr int32_t kBlue = 2;

struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"redCarrier", "Bastion", kRed, 1, vector3(-1800.0f, 0.0f, 600.0f)},
    {"redStrike", "Lancer", kRed, 3, vector3(-1500.0f, 0.0f, 0.0f)},
    {"redRam", "Lancer", kRed, 3, vector3(-1500.0f, 200.0f, 300.0f)},
    {"redSweep", "Bastion", kRed, 1, vector3(-1500.0f, 0.0f, -900.0f)},
    {"redGuard", "Lancer", kRed, 3, vector3(-1400.0f, 0.0f, 900.0f)},
    {"blueCarrier", "Bastion", kBlue, 1, vector3(1800.0f, 0.0f, 300.0f)},
    {"blueStrike", "Lancer", kBlue, 3, vector3(1500.0f, 0.0f, 0.0f)},
    {"blueScreen", "Bastion", kBlue, 1, vector3(0.0f, 0.0f, -1000.0f)},
};

const char* const kStyles[] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                               "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};

// The sensors view's camera over the field, its frustum made on update as the game camera's is.
class BlobCamera : public CameraOrbitTarget {
public:
    BlobCamera()
    {
        setTarget(vector3(0.0f, 0.0f, 0.0f));
        setDistance(9000.0f);
        setDeclination(30.0f);
        update();
    }
    void update() override
    {
        CameraOrbitTarget::update();
        createFrustum(m_frustum);
    }
};

// Every ship reaches 1500 in the sensors view.
float BlobRadius(Ent* ent) { return ent != nullptr && ent->getShipPtr() != nullptr ? 1500.0f : 0.0f; }

Formation* FirstFormation(const Squadron* squadron)
{
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

// The active command's type and two numbers of its state.
void CommandOf(const Squadron* squadron, int32_t& type, int32_t& a, int32_t& b)
{
    type = a = b = -1;
    const Command* active = squadron->getActiveCommand();
    if (active == nullptr)
        return;
    type = active->getCommandType();
    if (const auto* attack = dynamic_cast<const AttackCommand*>(active)) {
        a = attack->getState();
        b = attack->isKamikaze() ? 1 : 0;
    } else if (const auto* guard = dynamic_cast<const GuardCommand*>(active)) {
        a = guard->m_State;
        b = guard->m_movementState;
    } else if (const auto* move = dynamic_cast<const MoveCommand*>(active)) {
        a = move->m_moveState;
        b = 0;
    }
}

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The fleets close in on each other; collisions are not what this run follows.
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the battle fixture's services did not start";
            return;
        }
        // The fighters may ram: the fixture's tuning, given to the type each run.
        const auto* lancer = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        auto* tuning = lancer != nullptr ? const_cast<AttackCommandStaticInfo*>(dynamic_cast<const AttackCommandStaticInfo*>(
                                               lancer->getCommandData(LCOMMAND_Attack)))
                                         : nullptr;
        if (tuning == nullptr) {
            m_refusal = "the battle fixture's Lancer has no attack tuning";
            m_started = false;
            return;
        }
        tuning->m_kamikaze = true;
        // Every style script of the program, read once for the fighters' and the frigates' targets
        // of both families; which one a pair flies with changes with the period (Play).
        for (const char* typeName : {"Lancer", "Bastion"}) {
            const auto* type = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, typeName, false));
            auto* attack = type != nullptr ? const_cast<AttackCommandStaticInfo*>(
                                                 dynamic_cast<const AttackCommandStaticInfo*>(type->getCommandData(LCOMMAND_Attack)))
                                           : nullptr;
            if (attack == nullptr)
                continue;
            for (const char* familyName : {"Fighter", "Frigate"}) {
                const int32_t family = FamilyListMgr::instance()->getList(FamilyListMgr::Attack).GetFamilyIndex(familyName);
                if (family < 0 || static_cast<size_t>(family) >= attack->m_styleTables.m_byFamily.size())
                    continue;
                StyleSlot slot{attack, family, {}};
                for (const char* style : kStyles) {
                    const int32_t styleType = attack->loadAttackStyle(style, family);
                    slot.styles.push_back({styleType, attack->m_styleTables.m_byFamily[static_cast<size_t>(family)]});
                }
                m_slots.push_back(slot);
            }
        }
        if (load.any) {
            m_started = Load(load.file);
        } else {
            for (const Made& made : kMade) {
                Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
                if (squadron == nullptr || squadron->m_Ships.count() != made.ships) {
                    m_refusal = std::string("the battle fixture's ") + made.name + " was not made";
                    m_started = false;
                    return;
                }
                DeterminismFixtureKit::PlaceInRow(*squadron, made.position);
                squadron->rouse();
            }
        }
        if (m_started) {
            DeterminismFixtureKit::LoadPatternsOf({"Lancer", "Bastion"});
            // The blob file, read while the program's data is there.
            m_blobsUp = sensorsBlobsStartup();
            DropAliases();
            m_checker = std::make_unique<SyncChecking>();
        }
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        m_blobs.Clear();
        SensorsBlobArray::battleArray().Clear();
        if (m_blobsUp)
            sensorsBlobsShutdown();
        m_checker.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        BlobPasses();
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            int32_t type = -1, a = -1, b = -1;
            CommandOf(squadron, type, a, b);
            const Formation* formation = FirstFormation(squadron);
            const int32_t kind = formation != nullptr ? formation->getFormationCommandType() : -1;
            const Ship* ship = DeterminismFixtureKit::ShipOf(squadron, 0);
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const float health = ship != nullptr ? ship->getCurrentHealth() : 0.0f;
            std::fprintf(out, "A %d %u %s %u %u %d %d %d %d %a %a %a %a\n", tick, entry.first, squadron->getName().c_str(),
                         squadron->m_Ships.count(), static_cast<uint32_t>(squadron->getFormations().size()), type, a, b,
                         kind, static_cast<double>(health), static_cast<double>(at.x), static_cast<double>(at.y),
                         static_cast<double>(at.z));
        }
        if (m_checker != nullptr)
            std::fprintf(out, "W %d %08x\n", tick, m_checker->process());
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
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

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }

    // With the hooks perturbation, 0 to 5 passes of the sensors view after the period, as the
    // interface draws between ticks: every awake ship clustered, the sweep on half a second a
    // pass, the blobs drawn (into no renderer).
    void BlobPasses()
    {
        if (m_perturbation.hookSeed == 0 || !m_blobsUp)
            return;
        m_blobNoise = m_blobNoise * 1103515245u + 12345u;
        const int passes = static_cast<int>((m_blobNoise >> 16) % 6);
        std::vector<const Selection*> ships;
        for (uint32_t i = 0; i < m_world->u().getPlayerCount(); ++i)
            if (const Player* player = m_world->u().getPlayer(static_cast<int32_t>(i)))
                ships.push_back(&player->getAwakeShips());
        for (int pass = 0; pass < passes; ++pass) {
            m_blobs.Clear();
            m_blobs.AddObjects(&m_blobCamera, m_world->u().getCurrentPlayer(), &BlobRadius,
                               static_cast<int>(ships.size()), ships.data(), &sensorsBlobSettings().shipParams);
            m_blobs.renderPrepare(0.5f, 0.0f, &m_blobCamera);
            m_blobs.renderBackground(1.0f, &m_blobCamera);
            m_blobs.render(1.0f, &m_blobCamera);
        }
    }

    static Selection ShipsOf(const Squadron* squadron)
    {
        Selection out;
        if (squadron != nullptr) {
            for (Ship* ship : squadron->getShips())
                out.push_back(ship);
        }
        return out;
    }

    // Everyone sees everything: the fleets fight in the open.
    void SpotEveryone() const
    {
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            for (Ship* ship : entry.second->getShips()) {
                ship->getVisibility().visualSpot(kRed);
                ship->getVisibility().visualSpot(kBlue);
            }
        }
    }

    // Each attacker type's style for each target family: the next of the eight every 200 periods,
    // each slot starting at another one.
    void ChooseStyles(int tick) const
    {
        for (size_t i = 0; i < m_slots.size(); ++i) {
            const StyleSlot& slot = m_slots[i];
            if (slot.styles.empty())
                continue;
            const auto& chosen = slot.styles[(static_cast<size_t>(tick / 200) + 2 * i) % slot.styles.size()];
            slot.tuning->m_familyStyles[slot.family] = chosen.first;
            slot.tuning->m_styleTables.m_byFamily[static_cast<size_t>(slot.family)] = chosen.second;
        }
    }

    void Play(int tick)
    {
        SpotEveryone();
        ChooseStyles(tick);
        // Without attack styles nobody fires yet: the fixture stands for the shots, the ships
        // shot at keep their attackers while they are under fire.
        const auto underFire = [this](const char* who, const char* from) {
            Ship* target = DeterminismFixtureKit::ShipOf(Named(who), 0);
            Ship* shooter = DeterminismFixtureKit::ShipOf(Named(from), 0);
            if (target != nullptr && shooter != nullptr)
                target->addAttacker(shooter);
        };
        if (tick >= 40 && tick < 80)
            underFire("redSweep", "blueScreen");
        if (tick >= 1500 && tick < 1600)
            underFire("redCarrier", "blueScreen");
        const auto attack = [this](const char* who, const char* whom, Command::CommandOrigin origin) {
            Squadron* squadron = Named(who);
            if (squadron != nullptr)
                squadron->orderAttackCommand(ShipsOf(Named(whom)), 0, origin, false, false, vector3(0.0f, 0.0f, 0.0f));
        };
        switch (tick) {
        case 2:
            attack("redStrike", "blueCarrier", Command::CO_Order);
            attack("blueStrike", "redCarrier", Command::CO_Order);
            attack("redRam", "blueStrike", Command::CO_Script);
            if (Squadron* sweep = Named("redSweep"))
                sweep->orderMoveCommand(vector3(1500.0f, 0.0f, -900.0f), 0, true, Command::CO_Order);
            if (Squadron* guard = Named("redGuard"))
                guard->addCommand(new GuardCommand(guard, ShipsOf(Named("redCarrier")), Command::CO_Script,
                                                   vector3(0.0f, 0.0f, 0.0f)));
            break;
        case 60:
            if (Squadron* ram = Named("redRam")) {
                if (auto* run = dynamic_cast<AttackCommand*>(ram->getActiveCommand()))
                    run->kamikaze();
            }
            break;
        case 400:
            // A second attack on the carrier's escort is absorbed by the running one.
            attack("redStrike", "blueCarrier", Command::CO_Order);
            break;
        case 900:
            // The blue carrier is destroyed under its attackers.
            if (Ship* carrier = DeterminismFixtureKit::ShipOf(Named("blueCarrier"), 0))
                carrier->makeDead(Ent::RD_Damage, 0);
            break;
        case 1500:
            // The guarded carrier comes under fire.
            attack("blueScreen", "redCarrier", Command::CO_Order);
            break;
        default:
            break;
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
    struct StyleSlot {
        AttackCommandStaticInfo* tuning;
        int32_t family;
        std::vector<std::pair<int32_t, AttackStyleStatic*>> styles;
    };
    std::vector<StyleSlot> m_slots;
    std::unique_ptr<SyncChecking> m_checker;
    bool m_blobsUp = false;
    BlobCamera m_blobCamera;
    SensorsBlobArray m_blobs;
    uint32_t m_blobNoise = 0x5EB0u;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace BattleFixture
