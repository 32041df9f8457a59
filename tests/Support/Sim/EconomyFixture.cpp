/*
 * Plays harvesting, towing of wrecks and prizes, and boarding between two sides, and checks every
 * tick that the RUs add up. The constructor registers the types, starts the game, places the
 * resources if the game is new, and then attaches the books to the players and the event system.
 * Orders sent at fixed ticks set the work going; as the game runs, its callbacks fill the books
 * with running totals and pending lines. The dump writes those lines under the tick it is given
 * and empties the list, so it has to run once per tick. The destructor detaches the books before
 * they are freed.
 */
#include "tests/Support/Sim/EconomyFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

namespace {

// Names starting with A belong to player 0 and those with B to player 1. The sides mirror each
// other about x = 3000, a ship at x facing one at 6000 - x: AK0 at 1800 has BK0 at 4200. AB1 is
// the exception, having no counterpart. Rocks and wrecks are not in the script; the constructor
// places them.
const char* const kEconomyLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('AC', 'ecf_carrier', {0, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AR', 'ecf_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BC', 'ecf_carrier', {6000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BR', 'ecf_carrier', {9000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AH0', 'ecf_harvester', {-500, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AH1', 'ecf_harvester', {-800, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BH0', 'ecf_harvester', {6500, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BH1', 'ecf_harvester', {6800, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AS0', 'ecf_corvette', {300, 200, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BS0', 'ecf_corvette', {5700, 200, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AK0', 'ecf_corvette', {1800, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AK1', 'ecf_corvette', {2100, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BK0', 'ecf_corvette', {4200, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BK1', 'ecf_corvette', {3900, 0, -1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BF0', 'ecf_prize', {2000, 0, -3500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AF0', 'ecf_prize', {4000, 0, -3500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AB0', 'ecf_boarder', {1800, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AB1', 'ecf_boarder', {2100, 0, 1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BB0', 'ecf_boarder', {4200, 0, 1500}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BG0', 'ecf_boardable', {2200, 0, 3000}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('AG0', 'ecf_boardable', {3800, 0, 3000}, 0, {0, 0, 0}, 1, 0)\n"
    "end\n";

void Mover(ShipStatic* type, std::initializer_list<int32_t> abilities)
{
    // The same family name is given to the carrier record, which is how carriers and craft are
    // matched for docking.
    type->DockFamily = dockFamily("ECFCraft");
    ableToMove(type, false);
    for (int32_t ability : abilities)
        type->abilities[ability] = true;
    // Shared by all the working craft; the record for a craft's own work, such as harvesting or
    // capturing, is added by the caller afterwards.
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch, COMMAND_Parade})
        type->commandData[kind] = commandRecord(kind);
}

// Carriers (the second of each side its refinery) that take every craft, what they tow and what
// they haul inside, and unload 1000 RUs a second; harvesters of 10 RUs filled at 10 a second;
// corvettes that salvage-capture from 200 units; boarders that capture; frigates taken at two
// points and towed home by the corvette that fills the last; frigates boarded at two points in ten
// seconds; rocks of 100 RUs with two slots; wrecks of 300 RUs with one point.
void MakeEconomyTypes()
{
    ShipStatic* carrier = carrierRecord("ecf_carrier", "ECFCraft");
    carrier->canBeDockForSalvageCapture = 1;
    carrier->getShipHoldStatic()->m_dropOffRate = 1000.0f;

    ShipStatic* harvester = flyerRecord("ecf_harvester", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    Mover(harvester, {AB_Dock, AB_Parade, AB_Harvest});
    auto harvest = std::make_unique<ResourceCommandStaticInfo>();
    // A harvester fills up in one second (10 RUs at 10 a second), so a rock of 100 RUs gives ten
    // full loads. At the carrier's 1000 RUs a second, a load is dropped off in a hundredth of a
    // second.
    harvest->m_capacity = 10;
    harvest->m_collectionRate = 10.0f;
    harvester->commandData[COMMAND_Resource] = std::move(harvest);

    ShipStatic* corvette = flyerRecord("ecf_corvette", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    Mover(corvette, {AB_Dock, AB_Parade, AB_SalCap});
    corvette->commandData[COMMAND_SalCap] = commandRecord(COMMAND_SalCap);

    ShipStatic* boarder = flyerRecord("ecf_boarder", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    // The jump ability is there for the order at kJumpTick, which sends AB0 away.
    Mover(boarder, {AB_Dock, AB_Parade, AB_Capture, AB_Hyperspace});
    jumpRecord(boarder, 0.0f, 50.0f, 50.0f, 2.0f, 1.0f);
    boarder->commandData[COMMAND_Capture] = commandRecord(COMMAND_Capture);

    ShipStatic* prize = flyerRecord("ecf_prize", 80.0f, 50.0f, 1.0f, vector3(20.0f, 10.0f, 40.0f));
    prize->DockFamily = dockFamily("ECFCraft");
    ableToMove(prize, false);
    auto towed = std::make_unique<SalCapStatic>();
    towed->values = {2.0f, 0.0f};
    towed->flags = {true, true, false};
    // Two latch points, and each side sends two corvettes at its prize, so both are needed to fill
    // it.
    towed->m_latchPoints = {latchPointAt(vector3(0, 40, 0)), latchPointAt(vector3(0, -40, 0))};
    prize->salCapData = std::move(towed);

    ShipStatic* boardable = flyerRecord("ecf_boardable", 80.0f, 50.0f, 1.0f, vector3(20.0f, 10.0f, 40.0f));
    ableToMove(boardable, false);
    auto boarded = std::make_unique<CaptureStatic>();
    boarded->values = {10.0f, 0.5f};
    // Two points again, but the sides differ: AB0 and AB1 both go for BG0, while BB0 goes for AG0
    // alone. That way a fully manned and a half manned boarding are both played.
    boarded->m_latchPoints = {latchPointAt(vector3(0, 40, 0)), latchPointAt(vector3(0, -40, 0))};
    boardable->captureData = std::move(boarded);

    // The cast gives null unless the record really is an AsteroidStatic, and the next line uses it
    // at once; the EntType and the cast must therefore change together.
    auto* rock = dynamic_cast<AsteroidStatic*>(plainRecord(EntType::Asteroid, "ecf_rock", 500.0f));
    rock->resourceValue = 100;
    rock->latchPoints = {latchPointAt(vector3(0, 60, 0)), latchPointAt(vector3(0, -60, 0))};

    auto* wreck = dynamic_cast<SalvageStatic*>(plainRecord(EntType::Salvage, "ecf_wreck", 500.0f));
    wreck->resourceValue = 300;
    // One point is enough here, since one corvette is sent to each wreck.
    wreck->latchPoints.assign(1, latchPointAt(vector3(0, 30, 0)));
}

// The two fields of four rocks (the first side's west of its carrier, the second's east of its
// own) and a wreck before each side.
const vector3 kRocks[8] = {
    vector3(-1500, 0, -3000), vector3(-1100, 0, -3300), vector3(-1900, 0, -3400), vector3(-1500, 300, -3800),
    vector3(7500, 0, -3000),  vector3(7100, 0, -3300),  vector3(7900, 0, -3400),  vector3(7500, 300, -3800),
};
// Index 0 is the first side's wreck and index 1 the second's. The orders pick rocks and wrecks by
// index (rocks 0 and 1 for player 0, 4 and 5 for player 1), so the entries must keep their places.
const vector3 kWrecks[2] = {vector3(900, 300, -2800), vector3(5100, 300, -2800)};

// The resources of a type near a point: the first whose position is within 1 unit of it.
Ent* ResourceAt(EntType type, const vector3& at)
{
    if (universe == nullptr)
        return nullptr;
    // Just the awake resources are searched, so one that is asleep counts as not found and gives
    // null.
    for (Ent* ent : universe->getAwakeEntsOfType(type)) {
        if (ent != nullptr && (ent->getPosition() - at).lengthSquared() < 1.0f)
            return ent;
    }
    return nullptr;
}

Selection Targets(std::initializer_list<Ent*> ents)
{
    // Null entries are dropped, so a resource or ship that is gone shortens the order's target
    // list instead of putting a null in it. If all are gone the list is empty, which for a
    // harvester means picking its own rocks.
    Selection out(SelectionFlagMask(2));
    for (Ent* ent : ents) {
        if (ent != nullptr)
            out.push_back(ent);
    }
    return out;
}

// The -1 for no player fails the range checks in the books, so such a change still gets its line
// but is not added to a total.
int32_t IndexOf(const Player* player) { return player != nullptr ? player->m_playerIndex : -1; }

// The resources of the universe in id order: awake then sleeping, asteroids then salvage.
std::vector<const Resource*> Resources()
{
    // Built anew on each call, because resources can be used up or move between the awake and
    // sleeping lists from one tick to the next. The fixed order of types and lists keeps the
    // output comparable between runs.
    std::vector<const Resource*> out;
    if (universe == nullptr)
        return out;
    for (EntType type : {EntType::Asteroid, EntType::Salvage}) {
        for (Selection* list : {&universe->getAwakeEntsOfType(type), &universe->getSleepingEntsOfType(type)}) {
            for (Ent* ent : *list) {
                if (const auto* resource = dynamic_cast<const Resource*>(ent))
                    out.push_back(resource);
            }
        }
    }
    return out;
}

}  // namespace

// The ledger of every player's RUs and the events of owner changes, kept between the ticks' lines.
struct EconomyFixture::Books : Player::Observer, GameEventSys::Listener {
    // Amounts are kept as raw fixed-point numbers with 10 fractional bits, so 1 RU is 1024 and a
    // harvester's full load of 10 RUs is 10240. Adding raw integers loses nothing to rounding,
    // which lets the dump compare the totals exactly.
    void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        const int32_t p = IndexOf(player);
        if (p >= 0 && p < kPlayers)
            change[p] += amount.Raw();
        // A pending line begins with its one-letter kind and leaves out the tick, which the dump
        // puts in after that letter.
        pending.push_back("L " + std::to_string(p) + " " + std::to_string(static_cast<int32_t>(type)) + " " +
                          std::to_string(amount.Raw()));
    }
    void OnDecResource(const Player* player, const QV2_Fixed<10>& amount) override
    {
        const int32_t p = IndexOf(player);
        if (p >= 0 && p < kPlayers)
            change[p] -= amount.Raw();
        // The -1 stands where a gain has its resource type, and so marks spending; the amount
        // itself stays positive. If player 0 pays 50 RUs the line is "L 0 -1 51200".
        pending.push_back("L " + std::to_string(p) + " -1 " + std::to_string(amount.Raw()));
    }
    void OnEvent(const GameEventSys::Event& event) override
    {
        const Ship* craft = nullptr;
        const Ent* target = nullptr;
        if (const auto* salCap = dynamic_cast<const GameEvent_SalCapEvent*>(&event)) {
            // Salvage-capture events of other kinds are dropped, while the two boarding events
            // below are recorded whatever their kind.
            if (event.m_kind != 19)
                return;
            craft = salCap->m_craft;
            target = salCap->m_target;
        } else if (const auto* captured = dynamic_cast<const GameEvent_ShipCaptured*>(&event)) {
            craft = captured->m_capturer;
            target = captured->m_target;
        } else if (const auto* failed = dynamic_cast<const GameEvent_ShipCaptureFailed*>(&event)) {
            craft = failed->m_capturer;
            target = failed->m_target;
        } else {
            return;
        }
        // Ids are copied into the text at once, because the craft or its target may have left the
        // world by the time the line is written. An id of 0 means there was none.
        pending.push_back("E " + std::to_string(event.m_kind) + " " + std::to_string(IndexOf(event.m_player)) + " " +
                          std::to_string(craft != nullptr ? craft->getID() : 0u) + " " +
                          std::to_string(target != nullptr ? target->getID() : 0u));
    }

    // Kept so that the destructor can detach from the very players the books were attached to; a
    // null entry was never attached.
    Player* players[kPlayers] = {};
    // The account when the books were opened (the game's start or its load), and every change since.
    int64_t opening[kPlayers] = {};
    // The net change in raw units since the opening: gains are added and spending is subtracted.
    int64_t change[kPlayers] = {};
    std::vector<std::string> pending;
    // Set once the books are registered with the event system, so the destructor does not
    // unregister what was never registered.
    bool listening = false;
};

EconomyFixture::EconomyFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers), m_books(std::make_unique<Books>())
{
    LuaLoadLevelLib::Install();
    MakeEconomyTypes();
    start(levelInMemory("Economy Fixture", "kit:economyfixture.level", kPlayers, &scriptBytes(kEconomyLevelScript)), save);
    // Leaving here keeps the players null and the listening flag false, so the destructor finds
    // nothing to detach.
    if (!started() || universe == nullptr)
        return;
    // A loaded game brings its own rocks and wrecks, partly harvested or towed away; placing them
    // again would double the resources.
    if (!save.any()) {
        for (const vector3& at : kRocks) {
            if (Asteroid* rock = SpawnAsteroid("ecf_rock", at, vector3::zero, matrix3::ident, vector3::zero, 100, true,
                                               false))
                rock->getVisibility().inherentlyVisible(0, VisFull);
        }
        for (const vector3& at : kWrecks) {
            if (Salvage* wreck =
                    SpawnSalvage("ecf_wreck", at, vector3::zero, matrix3::ident, vector3::zero, 300, false, false))
                wreck->getVisibility().inherentlyVisible(0, VisFull);
        }
    }
    for (int32_t p = 0; p < kPlayers; ++p) {
        Player* player = universe->getPlayer(p);
        m_books->players[p] = player;
        if (player != nullptr) {
            // The balance is read before the observer is added, with nothing in between, so every
            // later change is counted once. RUs granted during the start are part of the opening
            // balance and not of the changes.
            m_books->opening[p] = player->getNumResourceUnitsFixedPoint().Raw();
            player->AddObserver(m_books.get());
        }
    }
    if (GameEventSys::Instance() != nullptr) {
        GameEventSys::Instance()->RegisterClient(m_books.get());
        m_books->listening = true;
    }
}

EconomyFixture::~EconomyFixture()
{
    // The books still exist while this body runs and are freed after it. Without these calls the
    // players and the event system would be left with pointers to freed memory, which they could
    // still call while the base class takes the game down.
    for (Player* player : m_books->players) {
        if (player != nullptr)
            player->RemoveObserver(m_books.get());
    }
    if (m_books->listening && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->UnregisterClient(m_books.get());
}

void EconomyFixture::Orders(int tick)
{
    if (tick == kFirstTick) {
        // Each side's first harvester is given the rocks of its field, the second picks its own.
        sendOrder(std::make_unique<ResourceOrder>(0, namedSquadrons({"AH0"}),
                                             Targets({ResourceAt(EntType::Asteroid, kRocks[0]),
                                                      ResourceAt(EntType::Asteroid, kRocks[1])})));
        sendOrder(std::make_unique<ResourceOrder>(0, namedSquadrons({"AH1"}), Targets({})));
        sendOrder(std::make_unique<ResourceOrder>(1, namedSquadrons({"BH0"}),
                                             Targets({ResourceAt(EntType::Asteroid, kRocks[4]),
                                                      ResourceAt(EntType::Asteroid, kRocks[5])})));
        sendOrder(std::make_unique<ResourceOrder>(1, namedSquadrons({"BH1"}), Targets({})));
        sendOrder(std::make_unique<SalCapOrder>(0, namedSquadrons({"AS0"}), Targets({ResourceAt(EntType::Salvage, kWrecks[0])})));
        sendOrder(std::make_unique<SalCapOrder>(1, namedSquadrons({"BS0"}), Targets({ResourceAt(EntType::Salvage, kWrecks[1])})));
        // Each side's two corvettes are sent in one order at the other side's prize, so they work
        // on the same target together.
        sendOrder(std::make_unique<SalCapOrder>(0, namedSquadrons({"AK0", "AK1"}), namedShips({"BF0"})));
        sendOrder(std::make_unique<SalCapOrder>(1, namedSquadrons({"BK0", "BK1"}), namedShips({"AF0"})));
    } else if (tick == kSecondTick) {
        sendOrder(std::make_unique<CaptureOrder>(0, namedSquadrons({"AB0", "AB1"}), namedShips({"BG0"})));
        sendOrder(std::make_unique<CaptureOrder>(1, namedSquadrons({"BB0"}), namedShips({"AG0"})));
    } else if (tick == kJumpTick) {
        // A boarder, its work done, jumps away: the jump is paid from its player's RUs.
        const Squadron* boarder = namedSquadron("AB0");
        // The boarder may have been lost by now, in which case no jump is ordered. Otherwise its
        // current position is given along with the destination.
        if (boarder != nullptr && boarder->getLeadShip() != nullptr)
            sendOrder(std::make_unique<HyperspaceOrder>(0, namedSquadrons({"AB0"}), vector3(2000, 0, 7000),
                                                   boarder->getLeadShip()->getPosition(), false, false));
    }
    if (tick < kLoseCarrierFrom)
        return;
    // Player 0's carrier is lost under the first tow home (a game loaded after it holds none).
    Squadron* home = namedSquadron("AC");
    Ship* carrier = home != nullptr ? home->getLeadShip() : nullptr;
    // From kLoseCarrierFrom on this runs every tick, and these checks are what stop it. Once the
    // carrier is dead, gone from the world or no longer player 0's, nothing more happens, so the
    // loss is dealt once.
    if (carrier == nullptr || carrier->isDead() || carrier->getPlayerOwner() == nullptr ||
        carrier->getPlayerOwner()->m_playerIndex != 0)
        return;
    for (const char* name : {"AK0", "AK1"}) {
        const Squadron* squadron = namedSquadron(name);
        const auto* salCap =
            squadron != nullptr ? dynamic_cast<const SalCapCommand*>(squadron->tryToGetCommand(COMMAND_SalCap)) : nullptr;
        // The moment is taken from the state of the tow and not from a fixed tick, so the carrier
        // is lost with a corvette already on its way home.
        if (salCap != nullptr && salCap->m_State == SalCapCommand::ReturningToDockWithTarget) {
            // Noted before the damage is dealt, so the "D" line stands ahead of any lines the loss
            // itself adds.
            m_books->pending.push_back("D " + std::to_string(carrier->getID()) + " " + std::to_string(squadron->m_id));
            carrier->takeDamage(10000000.0f, nullptr, 0, Ent::RD_Damage, false);
            // Leaves after the first match; if both corvettes were returning on the same tick, the
            // carrier would otherwise be struck and noted twice.
            return;
        }
    }
}

void EconomyFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    // "<kind> <rest>" with the tick after the kind.
    for (const std::string& line : m_books->pending)
        std::fprintf(out, "%c %d%s\n", line[0], tick, line.c_str() + 1);
    // Cleared once written, so each line appears under one tick. The loop above splits a line
    // after its letter: "L 0 -1 51200" written on tick 40 becomes "L 40 0 -1 51200".
    m_books->pending.clear();
    if (universe != nullptr) {
        // The universe's total of unharvested RUs follows every resource's value.
        int64_t held = 0;
        // Sleeping resources are included too; without them the sum would fall short of the
        // universe's total whenever a rock went to sleep.
        for (const Resource* resource : Resources())
            held += resource->getResourceValue().Raw();
        // The raw values are summed first and divided once, which drops the fraction a single
        // time. Two rocks of 99.5 RUs sum to 203776, which gives 199; cutting each to whole RUs
        // first would give 198.
        const bool unharvested = held / 1024 == universe->TotalUnharvestedRUs();
        for (int32_t p = 0; p < kPlayers; ++p) {
            const Player* player = universe->getPlayer(p);
            if (player == nullptr)
                continue;
            const int64_t account = player->getNumResourceUnitsFixedPoint().Raw();
            // The account must equal the opening balance plus all changes, to the last raw unit.
            // With 1000 RUs at the opening (1024000) and one load of 10 sold (10240), it has to
            // read 1034240. A mismatch is printed and the run goes on; the second verdict concerns
            // all resources and is the same on each player's line.
            std::fprintf(out, "U %d %d %lld %d %s %s\n", tick, p, static_cast<long long>(account),
                         universe->TotalUnharvestedRUs(),
                         account == m_books->opening[p] + m_books->change[p] ? "ok" : "MISMATCH",
                         unharvested ? "ok" : "MISMATCH");
        }
        for (const Resource* resource : Resources())
            std::fprintf(out, "R %d %u %d %d %d\n", tick, resource->getID(), static_cast<int32_t>(resource->getEntType()),
                         static_cast<int32_t>(resource->getResourceValue().Raw()),
                         resource->getTotalNumberOfResourcingSpaces());
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ship* ship = squadron->getLeadShip();
            const int32_t owner = ship != nullptr ? IndexOf(ship->getPlayerOwner()) : -1;
            // Written while the squadron has a harvest command. A target id of 0 means it has no
            // rock at the moment, and the cargo is in raw units, so a full hold reads 10240.
            if (const auto* harvest = dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource))) {
                const Ent* target = harvest->getResourceTarget();
                std::fprintf(out, "H %d %u %d %u %d\n", tick, squadron->m_id, harvest->getResourcingState(),
                             target != nullptr ? target->getID() : 0u,
                             ship != nullptr ? static_cast<int32_t>(ship->getResources().Raw()) : 0);
            }
            // The "C" and "B" lines describe the ships being taken, and the "K" and "X" lines
            // further down the squadrons doing the taking. The owner is printed with the ship's
            // id, so a capture shows as the same id under another player.
            if (ship != nullptr && ship->getSalCapManager() != nullptr) {
                const SalCapManager* ability = ship->getSalCapManager();
                std::fprintf(out, "C %d %u %d %d %d\n", tick, ship->getID(), owner, ability->getState(),
                             ability->registeredCount());
            }
            if (ship != nullptr && ship->getCaptureManager() != nullptr) {
                const CaptureManager* ability = ship->getCaptureManager();
                // %a prints a floating-point value exactly, in hexadecimal: a progress of 0.5
                // reads 0x1p-1. A rounded decimal could hide a small difference between two runs.
                std::fprintf(out, "B %d %u %d %a %d %a\n", tick, ship->getID(), owner,
                             static_cast<double>(ability->getCaptureProgress()), ability->registeredCount(),
                             static_cast<double>(ability->m_disabledTime));
            }
            if (const auto* salCap = dynamic_cast<const SalCapCommand*>(squadron->tryToGetCommand(COMMAND_SalCap)))
                std::fprintf(out, "K %d %u %d %u\n", tick, squadron->m_id, salCap->m_State, salCap->m_target.getID());
            if (const auto* capture = dynamic_cast<const CaptureCommand*>(squadron->tryToGetCommand(COMMAND_Capture)))
                std::fprintf(out, "X %d %u %d %u\n", tick, squadron->m_id, capture->m_State, capture->m_Target.getID());
        }
    }
    printSquadronSlots(out, tick);
    // The full object dump is by far the longest part, so it is written on every 50th tick, tick 0
    // included; the lines above cover the ticks between.
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
