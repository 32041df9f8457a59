#include "tests/Support/Sim/CloakFieldFixture.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>


#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/MagneticField/MagneticField.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/Sim/SimKitRecords.h"

namespace SimKit {

namespace {

constexpr int32_t kEscortFamily = 3;
constexpr int kSecondJumpTick = 500;
constexpr int kGateLostTick = 580;

// A turret gun of the fixture: its fire kind, the fire's type, its cadence and penetrations.
struct Gun {
    const char* name;
    int32_t fire;
    const char* fireName;
    float fireTime;
    float penetration;
    float stormPenetration;
};

const Gun kShellGun = {"cff_shellgun", WeaponStatic::Bullet, "cff_shell", 0.9f, 30.0f, 40.0f};
const Gun kRayGun = {"cff_raygun", WeaponStatic::InstantHit, "cff_ray", 1.3f, 10.0f, 0.0f};
// The healer's beam: its hits give health back.
const Gun kHealBeam = {"cff_healbeam", WeaponStatic::InstantHit, "cff_heal", 0.5f, 10.0f, 0.0f};

void MakeGun(const Gun& gun)
{
    if (WeaponStatic::Find(gun.name) != nullptr)
        return;
    auto* type = new WeaponStatic(gun.name);
    type->m_weaponType = WeaponStatic::Gimble;
    type->m_fireType = gun.fire;
    type->m_weaponFireName = gun.fireName;
    type->m_activation = WA_Both;
    type->m_fireSpeed = 1200.0f;
    type->m_range = 2600.0f;
    for (float& range : type->m_stanceRanges)
        range = 2600.0f;
    type->m_lifetime = 3.0f;
    type->m_fireTime = gun.fireTime;
    type->m_cosMaxAngleFromNormal = 0.3f;
    type->m_minAzimuth = -3.1415926f;
    type->m_maxAzimuth = 3.1415926f;
    type->m_minDeclination = -1.4f;
    type->m_maxDeclination = 1.4f;
    type->m_azimuthPerStep = 0.06f;
    type->m_declinationPerStep = 0.05f;
    type->m_frustratedTimeOut = 8.0f;
    type->m_penetration = gun.penetration;
    type->m_magneticFieldPenetration["cff_storm"] = gun.stormPenetration;
    WeaponStatic::WeaponResult hit;
    hit.type = WeaponStatic::DamageHealth;
    hit.parameter1 = 3.0f;
    hit.parameter2 = 5.0f;
    type->hitResults.push_back(hit);
    if (&gun == &kHealBeam) {
        for (WeaponStatic::WeaponResult& result : type->hitResults) {
            result.parameter1 = -result.parameter1;
            result.parameter2 = -result.parameter2;
        }
        type->m_heals = true;
    }
    WeaponStatic::m_weaponStatics[gun.name] = type;
    kitStaticGet(EntType::WeaponFire, gun.fireName);
}

// A still ship type that attacks with both guns (or the given ones) from where it is.
ShipStatic* Type(const char* name, const vector3& halfExtents, std::vector<const Gun*> guns = {&kShellGun, &kRayGun})
{
    ShipStatic* type = flyerRecord(name, 60.0f, 20.0f, 0.4f, halfExtents);
    type->maxhealth = 200000.0f;
    type->AttackFamily = kitAttackFamily("Frigate");
    type->supplyCount = 1;
    type->supplyFamilies[0] = kitSupplyFamily();
    type->supplyValues[0] = 1.0f;
    for (int32_t ability : {AB_Move, AB_Attack, AB_Sensors})
        type->abilities[ability] = true;
    type->commandData[COMMAND_Move] = commandRecord(COMMAND_Move);
    const int32_t families = static_cast<int32_t>(FamilyListMgr::instance()->getList(FamilyListMgr::Attack).size());
    auto attack = std::make_unique<AttackCommandStaticInfo>(families);
    attack->m_value = 1.0f;
    attack->m_defaultStyle = AttackStyle::JustShoot;
    attack->m_styleTables.add(AttackStyleStatic::createStatic(AttackStyle::JustShoot), -1)->howToBreakFormation =
        AttackCommand::BreakImmediately;
    type->commandData[COMMAND_Attack] = std::move(attack);
    if (type->weaponInfo.weapons.empty()) {
        for (const Gun* gun : guns) {
            auto mount = std::make_unique<WeaponClassSpecificInfo>();
            mount->weaponName = gun->name;
            mount->jointName = gun->name;
            mount->position = vector3(0.0f, halfExtents.y, gun == &kShellGun ? halfExtents.z : -halfExtents.z);
            mount->muzzleOffset = vector3(0.0f, 0.0f, 2.0f);
            mount->slaveLinks[0] = mount->slaveLinks[1] = -1;
            type->weaponInfo.weapons.push_back(std::move(mount));
        }
    }
    return type;
}

void MakeCloakFieldTypes()
{
    MakeGun(kShellGun);
    MakeGun(kRayGun);
    Type("cff_gunship", vector3(15.0f, 8.0f, 30.0f));
    // Cloakers: strength 1 on the ship alone; capacity 120, 1 a tick on, 10 to switch on, 1 a
    // tick back, a margin of 30.
    ShipStatic* cloaker = Type("cff_cloaker", vector3(10.0f, 5.0f, 20.0f));
    cloaker->abilities[AB_Cloak] = true;
    cloaker->cloakData = std::make_unique<CloakStatic>();
    const float cloak[7] = {1.0f, 0.0f, 120.0f, 1.0f, 10.0f, 1.0f, 30.0f};
    std::copy(std::begin(cloak), std::end(cloak), cloaker->cloakData->m_values);
    // The generator hides what is its own or allied within 700.
    ShipStatic* generator = Type("cff_generator", vector3(25.0f, 12.0f, 50.0f));
    generator->abilities[AB_Cloak] = true;
    generator->cloakData = std::make_unique<CloakStatic>();
    const float field[7] = {1.5f, 700.0f, 400.0f, 1.0f, 20.0f, 2.0f, 100.0f};
    std::copy(std::begin(field), std::end(field), generator->cloakData->m_values);
    // The field frigate: radius 250, capacity 150, lowered by order from 20, 1 a tick up, 0.5
    // back, raised up to 60.
    ShipStatic* fielder = Type("cff_fielder", vector3(20.0f, 10.0f, 45.0f));
    fielder->abilities[AB_DefenseField] = true;
    fielder->defenseFieldData = std::make_unique<DefenseFieldManagerStatic>();
    const float values[7] = {0.0f, 150.0f, 1.0f, 0.5f, 250.0f, 20.0f, 60.0f};
    std::copy(std::begin(values), std::end(values), fielder->defenseFieldData->m_values);
    // The magnet: stops 30 % of shells and half the rays, less what the guns get through.
    ShipStatic* magnet = Type("cff_magnet", vector3(20.0f, 10.0f, 45.0f));
    magnet->magneticFieldData = std::make_unique<MagneticFieldStatic>("cff_storm");
    magnet->magneticFieldData->radius = 300.0f;
    magnet->magneticFieldData->missilePercentage = 100.0f;
    magnet->magneticFieldData->bulletPercentage = 70.0f;
    magnet->magneticFieldData->instantHitPercentage = 50.0f;
    // The escorts take repairers: dock family 3, two repair points set on each ship.
    ShipStatic* escort = Type("cff_gunship", vector3(15.0f, 8.0f, 30.0f));
    if (escort->repairData == nullptr) {
        escort->repairData = std::make_unique<ShipStatic::LatchPointData>();
        escort->DockFamily = kEscortFamily;
    }
    // The repair frigate flies to its patient, latches and adds 3 health a tick.
    ShipStatic* repairer = flyerRecord("cff_repairer", 200.0f, 100.0f, 2.0f, vector3(8.0f, 4.0f, 16.0f));
    if (repairer->commandData[COMMAND_Repair] == nullptr) {
        ableToMove(repairer, false);
        repairer->maxhealth = 50000.0f;
        auto record = std::make_unique<RepairByLatchingCommandStaticInfo>();
        record->m_value = 6.0f;
        repairer->abilities[AB_Repair] = true;
        repairer->commandData[COMMAND_Repair] = std::move(record);
    }
    // The beam healer: flies up to its patient and heals it with its beam, shooting it as it
    // would an enemy; registered with the patient without latching.
    MakeGun(kHealBeam);
    ShipStatic* healer = Type("cff_healer", vector3(8.0f, 4.0f, 16.0f), {&kHealBeam});
    if (healer->commandData[COMMAND_Repair] == nullptr) {
        const int32_t families = static_cast<int32_t>(FamilyListMgr::instance()->getList(FamilyListMgr::Attack).size());
        auto record = std::make_unique<RepairByLatchingCommandStaticInfo>(families);
        record->m_value = 6.0f;
        record->m_beamHealing = true;
        record->m_defaultStyle = AttackStyle::JustShoot;
        record->m_styleTables.add(AttackStyleStatic::createStatic(AttackStyle::JustShoot), -1)->howToBreakFormation =
            AttackCommand::BreakImmediately;
        healer->abilities[AB_Repair] = true;
        healer->commandData[COMMAND_Repair] = std::move(record);
    }
    // A gate pair: approach within 1000, exit 500 beyond, 7 RUs to set up, a fare factor of 10.
    ShipStatic* gate = Type("cff_gate", vector3(30.0f, 30.0f, 30.0f));
    gate->abilities[AB_FormHyperspaceGate] = true;
    if (gate->commandData[COMMAND_FormHyperspaceGate] == nullptr) {
        auto record = std::make_unique<FormHyperspaceGateCommandStaticInfo>();
        record->m_setUpCost = 7;
        record->m_fareFactor = 10;
        gate->commandData[COMMAND_FormHyperspaceGate] = std::move(record);
    }
    // The squadrons that travel through it: 6 seconds in transit, a tenth of their health lost
    // when a gate is lost under them.
    ShipStatic* jumper = flyerRecord("cff_jumper", 300.0f, 50.0f, 1.0f, vector3(8.0f, 4.0f, 16.0f));
    if (jumper->commandData[COMMAND_HyperspaceViaGate] == nullptr) {
        ableToMove(jumper, false);
        jumper->maxhealth = 20000.0f;
        jumper->abilities[AB_HyperspaceViaGate] = true;
        auto fare = std::make_unique<HyperSpaceViaGateCommandStaticInfo>();
        fare->m_transitTime = 6.0f;
        fare->m_value = 1.5f;
        fare->m_abortDamageFraction = 0.1f;
        jumper->commandData[COMMAND_HyperspaceViaGate] = std::move(fare);
        auto jump = std::make_unique<HyperSpaceCommandStaticInfo>();
        jump->m_recoveryTime = 0.5f;
        jumper->commandData[COMMAND_Hyperspace] = std::move(jump);
    }
}

// The kit's models carry no repair points: each escort takes two, above and below. A loaded game
// keeps the slots it read and only takes the points again.
void GiveRepairPoints(Ship* ship)
{
    RepairManager* repair = ship != nullptr ? ship->getRepairManager() : nullptr;
    if (repair == nullptr)
        return;
    std::vector<LatchManager::LatchPoint> points(2);
    points[0].position = vector3(0.0f, 30.0f, 0.0f);
    points[1].position = vector3(0.0f, -30.0f, 0.0f);
    if (repair->m_shipSlots.size() == points.size())
        repair->m_points = std::move(points);
    else
        repair->setLatchPoints(std::move(points));
}

// Red (player 0) in the west, blue (player 1) in the east, all facing each other.
const char* const kCloakFieldLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 6000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RC0', 'cff_cloaker', {-1000, 0, -400}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RC1', 'cff_cloaker', {-1000, 0, 400}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RG', 'cff_generator', {-1300, 0, 1300}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RE0', 'cff_gunship', {-1150, 0, 1550}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RE1', 'cff_gunship', {-1450, 0, 1050}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF', 'cff_fielder', {-900, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RR0', 'cff_repairer', {-1700, 0, 1100}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RR1', 'cff_repairer', {-1700, 0, 1500}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RH', 'cff_healer', {-1900, 0, -700}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RW', 'cff_gunship', {-1500, 0, -900}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RGA', 'cff_gate', {-2500, 0, -2000}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RGB', 'cff_gate', {-2500, 0, -7000}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RJ0', 'cff_jumper', {-2500, 0, -1200}, 0, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('RJ1', 'cff_jumper', {-2300, 0, -1100}, 0, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('BG0', 'cff_gunship', {1000, 0, -400}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG1', 'cff_gunship', {1000, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG2', 'cff_gunship', {1000, 0, 400}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BM', 'cff_magnet', {1100, 0, 900}, 1, {0, -90, 0}, 1, 0)\n"
    "end\n";

// Only the game's own table of related states: each field state clears the other.
const char* const kCloakFieldMeshAnimation =
    "inclusive = {}\n"
    "exclusive = {\n"
    "  'DefenseFieldActivate', 'DefenseFieldDeActivate',\n"
    "  'DefenseFieldDeActivate', 'DefenseFieldActivate',\n"
    "}\n";



}  // namespace

// The cloak and field status events of the tick, in the order published.
class CloakFieldFixture::Events : public GameEventSys::Listener {
public:
    Events() { GameEventSys::Instance()->RegisterClient(this); }
    ~Events() override { GameEventSys::Instance()->UnregisterClient(this); }
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* cloak = dynamic_cast<const GameEvent_CloakingStatusChange*>(&event))
            lines.push_back({event.m_kind, cloak->m_status, cloak->m_ship != nullptr ? cloak->m_ship->getID() : 0});
        else if (const auto* field = dynamic_cast<const GameEvent_DefenseFieldStatusChange*>(&event))
            lines.push_back({event.m_kind, field->m_status, field->m_ship != nullptr ? field->m_ship->getID() : 0});
    }
    struct Line {
        int32_t kind, status;
        uint32_t ship;
    };
    std::vector<Line> lines;
};

CloakFieldFixture::CloakFieldFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    m_tables = std::make_unique<AnimationTablesFolder>(kCloakFieldMeshAnimation);
    LuaLoadLevelLib::Install();
    MakeCloakFieldTypes();
    kitStrikeGroupFormations();
    start(levelInMemory("Cloak Field Fixture", "kit:cloakfieldfixture.level", kPlayers, &scriptBytes(kCloakFieldLevelScript)),
          save);
    if (started() && GameEventSys::Instance() != nullptr)
        m_events = std::make_unique<Events>();
    if (started()) {
        for (Ent* patient : namedShips({"RW"}))
            GiveRepairPoints(patient->getShipPtr());
        for (Ent* escort : namedShips({"RE0", "RE1"})) {
            GiveRepairPoints(escort->getShipPtr());
            // Worn before the game starts: a quarter of their health gone.
            if (!save.any())
                escort->getShipPtr()->setCurrentHealth(150000.0f);
        }
        // The healer's patient comes worn too: a third of its health gone.
        if (Ent* worn = namedShip("RW").getEntPtr(); worn != nullptr && !save.any())
            worn->getShipPtr()->setCurrentHealth(140000.0f);
        // Enough for the gate and a few fares.
        if (!save.any() && universe != nullptr)
            universe->getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1 << 20));
    }
}

CloakFieldFixture::~CloakFieldFixture()
{
    m_events.reset();
    m_tables.reset();
}

void CloakFieldFixture::Orders(int tick)
{
    switch (tick) {
    case 3:
        sendOrder(std::make_unique<CloakOrder>(0, namedSquadrons({"RC0", "RC1", "RG"}), true));
        break;
    case 4:
        sendOrder(std::make_unique<DefenseFieldOrder>(0, namedSquadrons({"RF"}), true));
        break;
    case 10:
        // Blue fires on the field frigate; a red cloaker and the escorts fire on the magnet and the
        // gunships.
        sendOrder(std::make_unique<AttackOrder>(1, namedSquadrons({"BG0", "BG1", "BG2"}), namedShips({"RF"}), false));
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RC0", "RE0", "RE1"}), namedShips({"BM"}), false));
        sendOrder(std::make_unique<AttackOrder>(1, namedSquadrons({"BM"}), namedShips({"RE0", "RE1"}), false));
        break;
    case 150:
        // A cloaked ship opens fire.
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RC1"}), namedShips({"BG1"}), false));
        break;
    case 200:
        // Lowered by order (past the shut-down minimum) and the first cloaker switched off.
        sendOrder(std::make_unique<DefenseFieldOrder>(0, namedSquadrons({"RF"}), false));
        sendOrder(std::make_unique<CloakOrder>(0, namedSquadrons({"RC0"}), false));
        break;
    case 230:
        // Too soon for either cloaker's margin (one switched off, one ran out); the generator is
        // still on.
        sendOrder(std::make_unique<CloakOrder>(0, namedSquadrons({"RC0", "RC1", "RG"}), true));
        break;
    case 400:
        sendOrder(std::make_unique<DefenseFieldOrder>(0, namedSquadrons({"RF"}), true));
        sendOrder(std::make_unique<CloakOrder>(0, namedSquadrons({"RC0"}), true));
        break;
    case 20:
        // The escorts, already worn, are mended by both repair frigates.
        sendOrder(std::make_unique<RepairOrder>(0, namedSquadrons({"RR0", "RR1"}), namedShips({"RE0", "RE1"})));
        // The beam healer mends the worn gunship through its weapon.
        sendOrder(std::make_unique<RepairOrder>(0, namedSquadrons({"RH"}), namedShips({"RW"})));
        break;
    case 30:
        sendOrder(std::make_unique<FormHyperspaceGateOrder>(0, namedSquadrons({"RGA"}), namedShip("RGB")));
        break;
    case 60:
        sendOrder(std::make_unique<HyperspaceViaGateOrder>(0, namedSquadrons({"RJ0"}), namedShip("RGA")));
        break;
    case kSecondJumpTick:
        sendOrder(std::make_unique<HyperspaceViaGateOrder>(0, namedSquadrons({"RJ1"}), namedShip("RGA")));
        break;
    case kGateLostTick:
        // The far gate is lost with the second squadron in transit.
        if (Ship* gate = namedShip("RGB").getShipPtr(); gate != nullptr && !gate->isDead())
            gate->takeDamage(1000000.0f, nullptr, 0, Ent::RD_Damage, false);
        break;
    case 700:
        // Blue turns on the generator's escorts.
        sendOrder(std::make_unique<AttackOrder>(1, namedSquadrons({"BG0", "BG2"}), namedShips({"RE0", "RE1"}), false));
        break;
    default:
        break;
    }
}

void CloakFieldFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ship* ship = squadron->getLeadShip();
            if (ship == nullptr)
                continue;
            const auto* mending = dynamic_cast<const RepairByLatchingCommand*>(squadron->m_pActiveCommand);
            const RepairManager* repair = ship->getRepairManager();
            if (mending != nullptr || repair != nullptr) {
                const Ship* patient = mending != nullptr ? mending->currentTarget() : nullptr;
                std::fprintf(out, "R %d %u %d %u %d %d %08x\n", tick, squadron->m_id,
                             mending != nullptr ? mending->m_State : -1, patient != nullptr ? patient->getID() : 0,
                             repair != nullptr ? repair->registeredCount() : 0,
                             repair != nullptr ? repair->interestedCount() : 0, floatBits(ship->getCurrentHealth()));
            }
            if (universe->getHyperspaceManager().isInTransit(*squadron))
                std::fprintf(out, "H %d %u\n", tick, squadron->m_id);
            const CloakManager* cloak = ship->getCloakManager();
            const DefenseFieldManager* manager = ship->getDefenseFieldManager();
            const DefenseField* field = manager != nullptr ? manager->getField()
                                                           : dynamic_cast<const DefenseField*>(ship->getMagneticField().getEntPtr());
            if (cloak == nullptr && manager == nullptr && field == nullptr)
                continue;
            // Hidden from the other side: cloaked for player 1 and not detected by it.
            const Visibility& seen = const_cast<Ship*>(ship)->getVisibility();
            const int hidden = seen.isCloaked() && !seen.isCloakDetected(1) ? 1 : 0;
            std::fprintf(out, "K %d %u %d %d %08x %d %08x %u %u %u %08x\n", tick, squadron->m_id,
                         cloak != nullptr && cloak->cloakingActive() ? 1 : 0, hidden,
                         floatBits(cloak != nullptr ? cloak->m_usage : 0.0f),
                         manager != nullptr && manager->fieldActive() ? 1 : 0,
                         floatBits(manager != nullptr ? manager->m_usage : 0.0f), field != nullptr ? field->getID() : 0,
                         field != nullptr ? field->blockedCount() : 0, field != nullptr ? field->ignoredCount() : 0,
                         floatBits(ship->getCurrentHealth()));
        }
    }
    if (m_events != nullptr) {
        for (const Events::Line& line : m_events->lines)
            std::fprintf(out, "E %d %d %d %u\n", tick, line.kind, line.status, line.ship);
        m_events->lines.clear();
    }
    printSquadronSlots(out, tick);
    if (tick % 50 == 0 || std::getenv("CFF_ALL") != nullptr)
        dumpObjects(out, tick);
}

}  // namespace SimKit
