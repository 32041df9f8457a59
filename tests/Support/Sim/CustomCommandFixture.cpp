/*
 * Plays ships whose custom ability runs on a usage meter, switched by orders sent at fixed ticks
 * while the squadrons also move. The constructor sets up the animation table, the level loading
 * and the ship types before it starts the game, since the start draws on them. The orders toggle
 * the ability without saying on or off, so their effect depends on the state the meters have
 * reached. The dump then writes each meter exactly, so that two runs can be compared tick by tick.
 */
#include "tests/Support/Sim/CustomCommandFixture.h"

#include <cstring>
#include <memory>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

namespace {

const char* const kCustomCommandLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RB0', 'ccf_booster', {-3000, 0, -400}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('RB1', 'ccf_booster', {-3000, 0, 400}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('BB0', 'ccf_booster', {3000, 0, -400}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('BU0', 'ccf_burner', {3000, 0, 600}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('BU1', 'ccf_burner', {3400, 0, 600}, 1, {0, 180, 0}, 1, 0)\n"
    "end\n";

// The ability's two animation states exclude each other, as the game's tables say.
const char* const kCustomCommandMeshAnimation =
    "inclusive = {}\n"
    "exclusive = {\n"
    "  'CustomCommandActivate', 'CustomCommandDeActivate',\n"
    "  'CustomCommandDeActivate', 'CustomCommandActivate',\n"
    "}\n";

// No script: the ability's meter, its thresholds and its orders are what plays.
void Ability(ShipStatic* type, float maxUsage, bool activeAtCreation, bool killWhenExhausted)
{
    type->customCommandData = std::make_unique<CustomCommandManagerStatic>();
    CustomCommandManagerStatic& custom = *type->customCommandData;
    custom.m_maxUsage = maxUsage;
    // Both thresholds are the same for the two ship types although the maximum differs: 50 is half
    // of the booster's 100 but five sixths of the burner's 60.
    custom.m_deactivateThreshold = 50.0f;
    custom.m_usageRate = 1.0f;
    custom.m_rechargeRate = 2.0f;
    custom.m_activateThreshold = 20.0f;
    custom.m_activeAtCreation = activeAtCreation;
    custom.m_killWhenExhausted = killWhenExhausted;
    type->abilities[AB_Custom] = true;
    // Latent: the ability runs beside the squadron's moves, and a second order toggles it.
    auto record = std::make_unique<CustomCommandStaticInfo>(L"Boost");
    // Set before the move below, which leaves the local pointer empty.
    record->m_latent = true;
    type->commandData[COMMAND_Custom] = std::move(record);
}

void MakeCustomCommandTypes()
{
    ShipStatic* booster = flyerRecord("ccf_booster", 200.0f, 100.0f, 2.0f, vector3(5.0f, 2.0f, 8.0f));
    ableToMove(booster, false);
    Ability(booster, 100.0f, false, false);
    ShipStatic* burner = flyerRecord("ccf_burner", 150.0f, 80.0f, 1.5f, vector3(6.0f, 3.0f, 10.0f));
    ableToMove(burner, false);
    // The burner starts with its ability on and dies when the meter runs out, so no order in this
    // fixture toggles it.
    Ability(burner, 60.0f, true, true);
}

}  // namespace

CustomCommandFixture::CustomCommandFixture(const FixturePerturbation& perturbation, const std::string& save)
    : PlayedFixture(perturbation, kPlayers)
{
    // Held in a member so that the folder outlasts the constructor and stays in place while the
    // game is played.
    m_tables = std::make_unique<AnimationTablesFolder>(kCustomCommandMeshAnimation);
    LuaLoadLevelLib::Install();
    MakeCustomCommandTypes();
    // A saved game goes through the same start, with the types registered above just as in a new
    // game.
    start(levelInMemory("Custom Command Fixture", "kit:customfixture.level", kPlayers, &scriptBytes(kCustomCommandLevelScript)),
          save);
}

// A custom order toggles each squadron's ability (on, or off when the meter allows it).
void CustomCommandFixture::Toggle(int32_t player, std::initializer_list<const char*> names)
{
    sendOrder(std::make_unique<CustomOrder>(static_cast<uint32_t>(player), namedSquadrons(names), EntID()));
}

void CustomCommandFixture::Orders(int tick)
{
    switch (tick) {
    // Four ticks share one call because the order is the same each time. Whether it switches on,
    // switches off or is turned down is settled by the meter at that tick, so moving one of these
    // ticks or changing a rate can change what a later order does.
    case kSwitchOnTick:
    case kRefusedTick:
    case kShutDownTick:
    case kSwitchOnAgainTick:
        Toggle(0, {"RB0", "RB1"});
        break;
    // Red's move comes ten ticks before its toggle at tick 160, so that toggle reaches squadrons
    // that have just been sent off.
    case kMoveTick:
        sendOrder(std::make_unique<MoveOrder>(0, namedSquadrons({"RB0", "RB1"}), vector3(0, 0, 1500), vector3::zero, false,
                                         true));
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BB0", "BU0", "BU1"}), vector3(0, 0, -1500),
                                         vector3::zero, false, true));
        break;
    case kBlueOnTick:
        Toggle(1, {"BB0"});
        break;
    default:
        break;
    }
}

void CustomCommandFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Ship* ship = entry.second->getLeadShip();
            const CustomCommandManager* custom = ship != nullptr ? ship->getCustomCommandManager() : nullptr;
            if (custom == nullptr)
                continue;
            // The usage is written as its bits, so a difference in the last bit shows: 1.0 prints
            // as 3f800000.
            std::fprintf(out, "U %d %u %d %08x\n", tick, entry.second->m_id, custom->customCommandActive() ? 1 : 0,
                         floatBits(custom->m_usage));
        }
    }
    printSquadronSlots(out, tick);
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
