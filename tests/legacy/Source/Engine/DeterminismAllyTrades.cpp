// The tick fixture's allies trading squadrons: four squadrons of "trader" ships (unit-caps family 0,
// ship type 0) for players 0 and 2, handed to an ally through the alliance's transfer within the
// receiver's unit caps, refused between players that are not allied, and handed back; every ship
// flies towards its owner's mark, so the owners show in every object line. A trade whose outcome
// is not the one the caps give ends the run (exit status 3).
//
// The trades' squadrons are the kit's (kept by the universe by their members, not objects of the
// save), so no player's list names them in a saved game: each ship saves its owner's index and
// whether its squadron is awake, and after a load each squadron goes back into its owner's list
// (the ships come back in their owner's ships and with their owner, as every ship does).
#include "tests/legacy/Source/Engine/DeterminismAllyTrades.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

namespace AllyTrades {
namespace {

constexpr const char* kType = "trader";
constexpr uint32_t kFirstSquadron = 50;

void EnsureType()
{
    EntStatic* type = SimKit::kitMeshStatic(EntType::Ship, kType, 900.0f, 15.0f);
    type->UnitCapsFamily = 0;
    type->UnitCapsShipType = 0;
}

// A ship of the trades: the owner's index and its squadron's wakefulness saved with it.
class Trader : public Ship {
public:
    explicit Trader(Player* owner) : Ship(kType, owner) {}
    explicit Trader(SaveGameData* data) : Ship(data) { EnsureType(); }
    const char* saveToken() const override { return "LegacyKitTrader"; }
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;

    int32_t m_ownerIndex = -1;
    uint32_t m_awake = 0;
};

const SaveData kTraderRows[] = {
    SaveRow::Plain("m_ownerIndex", QV_SAVE_OFFSET(Trader, m_ownerIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_awake", QV_SAVE_OFFSET(Trader, m_awake), 4, 1, SDF_Determ),
};

bool Trader::save(SaveGameData* data, SaveType type)
{
    return Ship::save(data, type) && data->saveChunksOf(*this, "LegacyKitTrader", this, kTraderRows, type);
}

bool Trader::restore(SaveGameData* data)
{
    return Ship::restore(data) && data->readChunksOf(*this, "LegacyKitTrader", this, kTraderRows);
}

// Before any load of the process: a saved trader is made through its class.
const bool kRegistered = [] {
    SaveGameObjectRegistry::registerClass("LegacyKitTrader", [](SaveGameData* d) -> SaveObject* { return new Trader(d); });
    return true;
}();

struct Made {
    uint32_t id;
    int32_t owner;
    uint32_t ships;
    bool awake;
};
const Made kMade[] = {{50, 0, 2, false}, {51, 0, 2, true}, {52, 0, 1, false}, {53, 2, 1, true}};

Squadron* Find(uint32_t id) { return universe->findSquadron(id); }

std::vector<Trader*> TradersOf(const Squadron& squadron)
{
    std::vector<Trader*> traders;
    for (Ship* ship : squadron.getShips())
        traders.push_back(static_cast<Trader*>(ship));
    return traders;
}

// Files a squadron with a player as a level or a load does: asleep, then woken when it is awake.
void FileWith(Player* owner, Squadron* squadron, bool awake)
{
    owner->addSquadron(squadron);
    if (awake) {
        owner->rouseSquadronOnly(squadron);
        squadron->setAsleep(false);
    }
    for (Ship* ship : squadron->getShips())
        owner->addSquadronShip(ship);
}

// The caps of race 1 (players 0 and 2) and race 2 (player 1); a load's post-restore runs the
// unit-caps script over the saved ones, so they are set every period.
void SetCaps()
{
    UnitCaps& caps = universe->getUnitCaps();
    if (caps.m_familyUnitCaps.size() < 3)
        caps.m_familyUnitCaps.resize(3);
    if (caps.m_shipTypeUnitCaps.size() < 3)
        caps.m_shipTypeUnitCaps.resize(3);
    caps.m_familyUnitCaps[1][0] = 5;
    caps.m_shipTypeUnitCaps[1][0] = 5;
    caps.m_familyUnitCaps[2][0] = 2;
    caps.m_shipTypeUnitCaps[2][0] = 3;
}

void Make()
{
    for (const Made& made : kMade) {
        Player* owner = universe->getPlayer(made.owner);
        Selection traders;
        for (uint32_t i = 0; i < made.ships; ++i) {
            const float f = static_cast<float>(made.id - kFirstSquadron) * 40.0f + static_cast<float>(i) * 10.0f;
            traders.push_back(SimKit::file(new Trader(owner), vector3(f, -150.0f, 30.0f)));
        }
        FileWith(owner, SimKit::fileSquadron(traders, made.id), made.awake);
    }
}

// After a load: every squadron of the trades that its owner does not list goes back into the list
// its ships saved.
void Refile()
{
    for (const Made& made : kMade) {
        Squadron* squadron = Find(made.id);
        if (squadron == nullptr || squadron->getFirstShip() == nullptr)
            continue;
        const Trader* lead = TradersOf(*squadron).front();
        Player* owner = universe->getPlayer(lead->m_ownerIndex);
        if (owner == nullptr || owner->m_ownedSquadrons.has(squadron) || owner->m_sleepingSquadrons.has(squadron))
            continue;
        squadron->setAsleep(lead->m_awake == 0);
        (lead->m_awake != 0 ? owner->m_ownedSquadrons : owner->m_sleepingSquadrons).push_back(squadron);
    }
}

[[noreturn]] void Fail(int tick, const char* what)
{
    std::fprintf(stderr, "ally trades, period %d: %s\n", tick, what);
    std::exit(3);
}

// Offers the squadrons from `giver` to `receiver`; the run ends unless the answer and the owners
// afterwards are the ones expected (-1 in `owners` for a squadron not offered).
void Trade(int tick, int32_t giver, int32_t receiver, std::vector<uint32_t> offered, bool answer,
           std::vector<int32_t> owners)
{
    SquadronList list;
    for (uint32_t id : offered)
        list.push_back(Find(id));
    if (Alliance::instance()->transferSquadrons(static_cast<uint32_t>(giver), static_cast<uint32_t>(receiver), &list) !=
        answer)
        Fail(tick, "the transfer's answer");
    for (size_t i = 0; i < owners.size(); ++i) {
        const Squadron* squadron = Find(kFirstSquadron + static_cast<uint32_t>(i));
        const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
        if (owner == nullptr || owner->getPlayerIndex() != owners[i])
            Fail(tick, "a squadron's owner after the transfer");
    }
}

// Each ship towards its owner's mark; its owner and wakefulness kept for a save.
void Steer()
{
    static const vector3 kMarks[3] = {vector3(0.0f, 200.0f, 0.0f), vector3(200.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, -200.0f)};
    for (const Made& made : kMade) {
        const Squadron* squadron = Find(made.id);
        const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
        if (owner == nullptr || owner->getPlayerIndex() < 0 || owner->getPlayerIndex() > 2)
            continue;
        for (Trader* trader : TradersOf(*squadron)) {
            trader->m_ownerIndex = owner->getPlayerIndex();
            trader->m_awake = squadron->isAsleep() ? 0u : 1u;
            trader->setVelocity((kMarks[owner->getPlayerIndex()] - trader->getPosition()) * 0.05f);
        }
    }
}

}  // namespace

void setCaps() { SetCaps(); }

void play(int tick)
{
    (void)kRegistered;
    EnsureType();
    SetCaps();
    Refile();
    switch (tick) {
    case 5: Make(); break;
    // Player 1 has room for two squadrons of the family: 50 and 51 go, 52 is refused.
    case 60: Trade(tick, 0, 1, {50, 51, 52}, true, {1, 1, 0, 2}); break;
    // Players 2 and 1 are not allied: nothing moves.
    case 70: Trade(tick, 2, 1, {53}, false, {1, 1, 0, 2}); break;
    case 120: Trade(tick, 1, 0, {50}, true, {0, 1, 0, 2}); break;
    // After the load at 150 too: one room left at player 1, for 50 and not 52.
    case 170: Trade(tick, 0, 1, {50, 52}, true, {1, 1, 0, 2}); break;
    default: break;
    }
    Steer();
}

}  // namespace AllyTrades
