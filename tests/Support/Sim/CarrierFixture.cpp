#include "tests/Support/Sim/CarrierFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tools/pmxtool/PMXWriter.h"

namespace SimKit {

namespace {

const char* const kCarrierLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RC', 'crf_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RS0', 'crf_scout', {-3600, 0, -2500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RS1', 'crf_scout', {-3000, 0, -2600}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RS2', 'crf_scout', {-2400, 0, -2500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BC', 'crf_carrier', {3000, 0, 0}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('BS0', 'crf_scout', {2500, 0, 2500}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('BS1', 'crf_scout', {3500, 0, 2600}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('RF', 'crf_frigate', {-2200, 300, -1600}, 0, {0, 0, 0}, 1, 0)\n"
    "end\n";

// The carrier's half extents and its mass, a thousand scouts' (a scout's is 10).
const vector3 kCarrierHalf(100.0f, 60.0f, 300.0f);
constexpr float kCarrierMass = 10000.0f;
// What a scout costs: a retired one gives back its share of it.
constexpr int32_t kScoutCost = 200;
constexpr float kRetireRefundRatio = 0.5f;

// A carrier whose model file is the model tool's box with its standard dock paths, as
// `pmxtool box --half 100 60 300 --dock --dock-family Scout --launch-paths 2 --dock-latch Frigate`
// writes it: one dock path in through the bottom (queue origin, approach, door, the inside point at
// the centre) linked with two launch paths out through the bow, and a latch path down onto the top
// linked with its own launch path; scouts of the dock family "Scout" that may dock, launch, parade
// and retire, and a frigate of the family "Frigate", which rides on the top when it docks.
void MakeCarrierTypes()
{
    FamilyList& dock = FamilyListMgr::instance()->dockFamily;
    for (const char* family : {"Scout", "Frigate"})
        if (!dock.DoesExist(family, false))
            dock.AddFamily(family);
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    if (!avoidance.DoesExist("SmallRock", false))
        avoidance.AddFamily("SmallRock");
    auto* carrier = static_cast<ShipStatic*>(plainRecord(EntType::Ship, "crf_carrier", 40000.0f, kCarrierHalf));
    // A carrier's weight: the scouts that touch it as they dock do not push it about.
    carrier->mass = kCarrierMass;
    carrier->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_parkingCapacity = 10.0f;
    hold->m_stayDockedFamilies.push_back(dock.GetFamilyIndex("Scout", false, true));
    carrier->setShipHoldStatic(hold);
    PMXWrite::Model model = PMXWrite::BoxModel(kCarrierHalf, false, false);
    std::vector<PMXWrite::DockPath> paths = PMXWrite::SampleDockPaths(kCarrierHalf, "Scout", 2);
    for (PMXWrite::DockPath& path : PMXWrite::SampleLatchPaths(kCarrierHalf, "Frigate"))
        paths.push_back(std::move(path));
    model.extras.push_back(PMXWrite::DockChunk(paths));
    loadModelFile(carrier, model);

    ShipStatic* scout = flyerRecord("crf_scout", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    scout->DockFamily = dock.GetFamilyIndex("Scout", false, true);
    scout->buildCost = kScoutCost;
    ableToMove(scout, false);
    for (int32_t ability : {AB_Dock, AB_Parade, AB_Retire})
        scout->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        scout->commandData[kind] = commandRecord(kind);
    scout->commandData[COMMAND_Retire] = std::make_unique<RetireCommandStaticInfo>();

    ShipStatic* frigate = flyerRecord("crf_frigate", 150.0f, 80.0f, 1.5f, vector3(10.0f, 6.0f, 20.0f));
    frigate->DockFamily = dock.GetFamilyIndex("Frigate", false, true);
    ableToMove(frigate, false);
    for (int32_t ability : {AB_Dock, AB_Parade})
        frigate->abilities[ability] = true;
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        frigate->commandData[kind] = commandRecord(kind);
}

EntID CarrierOf(const char* name)
{
    const Squadron* squadron = namedSquadron(name);
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    return ship != nullptr ? ship->getEntID() : EntID();
}

}  // namespace

CarrierFixture::CarrierFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeCarrierTypes();
    start(levelInMemory("Carrier Fixture", "kit:carrierfixture.level", kPlayers, &scriptBytes(kCarrierLevelScript)), save);
    if (started()) {
        // The carriers keep what docks with them until they are told to launch.
        for (const char* name : {"RC", "BC"})
            if (Ship* carrier = CarrierOf(name).getShipPtr(); carrier != nullptr && carrier->getShipHold() != nullptr)
                carrier->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        // A retired ship pays back half of what it cost.
        if (ITweak::i() == nullptr) {
            ITweak::initialize();
            m_ownTuning = true;
        }
        if (ITweak* tuning = ITweak::i())
            tuning->BuildData.retireRefundRatio = kRetireRefundRatio;
    }
}

CarrierFixture::~CarrierFixture()
{
    if (m_ownTuning)
        ITweak::shutdown();
}

// Red docks with its own carrier by name (its frigate onto the latch path on top), blue lets each
// scout choose.
void CarrierFixture::DockWings()
{
    sendOrder(std::make_unique<DockOrder>(0, namedSquadrons({"RS0", "RS1", "RS2"}), CarrierOf("RC")));
    sendOrder(std::make_unique<DockOrder>(0, namedSquadrons({"RF"}), CarrierOf("RC")));
    sendOrder(std::make_unique<DockOrder>(1, namedSquadrons({"BS0", "BS1"}), EntID()));
}

// Both wings out: delays of one period per squadron, along the two launch paths; the frigate lets
// go of the top and leaves by the latch path's own launch path.
void CarrierFixture::LaunchWings()
{
    sendOrder(std::make_unique<LaunchOrder>(0, namedSquadrons({"RS0", "RS1", "RS2"}), CarrierOf("RC"), false));
    sendOrder(std::make_unique<LaunchOrder>(0, namedSquadrons({"RF"}), CarrierOf("RC"), false));
    sendOrder(std::make_unique<LaunchOrder>(1, namedSquadrons({"BS0", "BS1"}), CarrierOf("BC"), false));
}

// Red's carrier is set drifting forward, its scouts inside and the frigate riding on its top, and
// stopped again before they launch.
void CarrierFixture::PushCarrier(const vector3& velocity)
{
    if (Ship* carrier = CarrierOf("RC").getShipPtr(); carrier != nullptr && !carrier->isDead())
        carrier->setVelocity(velocity);
}

// One red scout is scrapped: it docks with the nearest carrier that takes it inside and is retired
// there, its player paid back part of its cost.
void CarrierFixture::RetireScout() { sendOrder(std::make_unique<RetireOrder>(0, namedSquadrons({"RS2"}), false)); }

// The others dock again, queueing behind the retiring scout.
void CarrierFixture::DockAgain()
{
    sendOrder(std::make_unique<DockOrder>(0, namedSquadrons({"RS0", "RS1"}), CarrierOf("RC")));
    sendOrder(std::make_unique<DockOrder>(1, namedSquadrons({"BS0", "BS1"}), CarrierOf("BC")));
}

// Blue's carrier is lost while its wing queues and docks.
void CarrierFixture::LoseCarrier()
{
    if (Ship* carrier = CarrierOf("BC").getShipPtr(); carrier != nullptr && !carrier->isDead())
        carrier->takeDamage(1000000.0f, nullptr, 0, Ent::RD_Damage, false);
}

void CarrierFixture::Orders(int tick)
{
    switch (tick) {
    case kDockTick:
        DockWings();
        break;
    case kLaunchTick:
        LaunchWings();
        break;
    case kPushCarrierTick:
        PushCarrier(vector3(0.0f, 0.0f, kPushSpeed));
        break;
    case kStopCarrierTick:
        PushCarrier(vector3::zero);
        break;
    case kRetireTick:
        RetireScout();
        break;
    case kDockAgainTick:
        DockAgain();
        break;
    case kLoseCarrierTick:
        LoseCarrier();
        break;
    default:
        break;
    }
}

void CarrierFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Command* active = squadron->getActiveCommand();
            int32_t state = -1;
            int32_t path = -1;
            uint32_t carrier = 0;
            if (const auto* dock = dynamic_cast<const DockCommand*>(active)) {
                state = dock->m_dockState;
                path = dock->m_dockPathID;
                carrier = dock->m_dockWith.getID();
            } else if (const auto* launch = dynamic_cast<const LaunchCommand*>(active)) {
                state = launch->m_launchState;
                path = launch->m_launchPathID;
                carrier = launch->m_launchFrom.getID();
            }
            std::fprintf(out, "D %d %u %d %d %d %u\n", tick, squadron->m_id,
                         active != nullptr ? static_cast<int>(active->getCommandType()) : -1, state, path, carrier);
        }
    }
    // Each latched object of a carrier: how far it has slid onto its point, where it is in the
    // carrier's body space (it rides there as the carrier moves) and in the world.
    for (const char* name : {"RC", "BC"}) {
        const Ship* carrier = CarrierOf(name).getShipPtr();
        const LatchManager* latches = carrier != nullptr ? carrier->getLatchManager() : nullptr;
        if (latches == nullptr)
            continue;
        for (const LatchManager::LatchData& record : latches->records()) {
            const Ent* object = record.object.getEntPtr();
            const auto* ship = dynamic_cast<const Ship*>(object);
            const vector3 offset =
                object != nullptr ? mulTranspose(object->getPosition() - carrier->getPosition(), carrier->getCoordSys())
                                 : vector3::zero;
            const vector3 at = object != nullptr ? object->getPosition() : vector3::zero;
            std::fprintf(out, "L %d %u %u %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", tick, carrier->getEntID().getID(),
                         record.object.getID(), ship != nullptr && ship->isLatched() ? 1 : 0, record.progress, offset.x,
                         offset.y, offset.z, at.x, at.y, at.z);
        }
    }
    // Every tenth tick, how far (in whole units) each carrier is from where the level put it.
    if (tick % 10 == 0) {
        const struct {
            const char* name;
            vector3 start;
        } carriers[] = {{"RC", vector3(-3000.0f, 0.0f, 0.0f)}, {"BC", vector3(3000.0f, 0.0f, 0.0f)}};
        for (const auto& carrier : carriers)
            if (const Ship* ship = CarrierOf(carrier.name).getShipPtr(); ship != nullptr && !ship->isDead())
                std::fprintf(out, "C %d %s %d\n", tick, carrier.name,
                             static_cast<int>((ship->getPosition() - carrier.start).length()));
    }
    // Each player's resource units (a retired ship pays back part of its cost).
    for (int32_t p = 0; p < kPlayers; ++p)
        if (const Player* player = universe != nullptr ? universe->getPlayer(p) : nullptr)
            std::fprintf(out, "P %d %d %lld\n", tick, p,
                         static_cast<long long>(player->getNumResourceUnitsFixedPoint().Raw()));
    printSquadronSlots(out, tick);
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
