/*
 * Plays a two-player game with a mission script running inside it and prints, tick by tick, the
 * state that has to match between runs. The constructor lays the script and cinematic out in a
 * temporary folder, makes it reachable under two alias names, registers the ship types and then
 * starts a level held in memory. Two orders sent from C++ join the script's own actions, most of
 * which wait on its step counter. Squadron and type names are shared as plain strings by the level
 * script, the mission script and the C++ code, so a rename has to be made in all of them.
 */
#include "tests/Support/Sim/MissionFixture.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/TestSupport.h"

namespace SimKit {

namespace {

// The squadron names are the handles for the rest of the file: Orders looks up MR0, MR1 and MB0,
// and the mission script reaches MF0 and MF1 through the group 'wing' and the sphere 'Arrival'.
// The two fighters differ from the other squadrons in their last argument, 1 instead of 0, which
// starts them out of the world. The literals are joined into one string, so every script line
// needs its own \n.
const char* const kMissionLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('MR0', 'msf_frigate', {-3000, 0, -400}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('MR1', 'msf_frigate', {-3000, 0, 400}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('MB0', 'msf_frigate', {3000, 0, 0}, 1, {0, 180, 0}, 1, 0)\n"
    "  addSquadron('MC0', 'msf_carrier', {-3000, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('MF0', 'msf_fighter', {-2600, 0, -1500}, 0, {0, 0, 0}, 1, 1)\n"
    "  addSquadron('MF1', 'msf_fighter', {-2600, 0, -1300}, 0, {0, 0, 0}, 1, 1)\n"
    // Named here: once away, the fighters sleep and are no longer among the player's ships, so
    // the mission cannot find them by filtering those.
    "  createENTGroup('wing') addToENTGroup('MF0', 'wing') addToENTGroup('MF1', 'wing')\n"
    "  addSphere('Arrival', {-1800, 0, -2200}, 200)\n"
    "end\n";

// Integers only in the globals: the saved state writes fractions with five decimals.
const char* const kMissionScript =
    "steps = 0\n"
    "waves = 0\n"
    "ledger = { count = 0, items = {} }\n"
    "stage = 0\n"
    "heard = 0\n"
    "fleet = { moved = 0, attacked = 0, red = 0, near = 0, frigates = 0, sorted = 0 }\n"
    "plan = { stage = 0, docked = 0, real = 0, roe = 0, fired = 0 }\n"
    "economy = { ru = 0, ships = 0, frigates = 0, roll = 0, inside = 0, allied = 0, research = 0 }\n"
    "cinematic = { loaded = 0, played = 0, playing = 0 }\n"
    "function OnStartOrLoad() GameEvent_Listen(GE_CommandGiven, 'Heard') end\n"
    "function OnInit()\n"
    "  Rule_Add('Step')\n"
    "  Rule_AddInterval('Wave', 2)\n"
    "  Rule_AddIntervalParam('Tagged', 'north', 1)\n"
    "  Rule_AddParam('Tagged', 'south')\n"
    "  Event_Start('Briefing')\n"
    "  Rule_AddInterval('Fleet', 1)\n"
    "  Rule_AddInterval('Reinforce', 1)\n"
    "  Rule_AddInterval('Economy', 1)\n"
    "  Rule_Add('Cinematic')\n"
    "end\n"
    // The demo cinematic, loaded and played between the two saves (the cinematic is not saved with
    // the game): it makes its own ship, pauses the fleets while it plays and ends on the tick its
    // closing period has passed, on every peer alike whatever each draws.
    "function Cinematic()\n"
    "  if steps == 140 then cinematic.loaded = NISLoad('nis/demo') cinematic.played = NISPlay('nis/demo') end\n"
    "  if NISComplete(NISHandle_Invalid) == 0 then cinematic.playing = cinematic.playing + 1 end\n"
    "end\n"
    // The player and universe libraries act alike on every peer; the local player, the camera and
    // the interface are each peer's own and are only asked, never kept.
    "function Economy()\n"
    "  if steps == 60 then Player_SetRU(1, 1500) Volume_AddSphere('Watch', {-3000, 0, 0}, 800) SetAlliance(0, 1) end\n"
    "  if steps == 400 then Volume_Delete('Watch') BreakAlliance(1, 0) Player_SetGlobalROE(1, PassiveROE) end\n"
    "  economy.ru = Player_GetRU(1) + Player_GetRU(-1)\n"
    "  economy.ships = Player_NumberOfAwakeShips(0) economy.frigates = Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(0, 'msf_frigate')\n"
    "  economy.roll = economy.roll + RandomIntMax(1000) + floor(RandomRange(0, 10))\n"
    "  economy.inside = Player_IsShipInVolume(0, 'Watch') economy.allied = AreAllied(0, 1)\n"
    "  economy.research = Player_HasResearch(0, 'Nothing') + Race_GetCount()\n"
    "  local here = Universe_CurrentPlayer() + Player_GetLocalPlayerID()\n"
    "  Camera_FocusEntGroup('Player_Ships0', 0, 0, 0) Universe_EnableCmd(1, MUI_MoveCommand)\n"
    "end\n"
    "function Fleet()\n"
    "  EntGroup_Create('red') EntGroup_Create('blue') EntGroup_Create('near')\n"
    "  fleet.red = EntGroup_FilterInclude('red', 'Player_Ships0', 'ShipType', 'msf_frigate')\n"
    "  EntGroup_FilterInclude('blue', 'Player_Ships1', 'NoFilter', '')\n"
    "  fleet.near = EntGroup_FillProximityPoint('near', 'red', {0, 0, 1500}, 1200)\n"
    "  fleet.frigates = EntGroup_CountByFilterInclude('near', 'ShipType', 'MSF_FRIGATE')\n"
    "  fleet.sorted = EntGroup_FilterExclude('near', 'near', 'PlayerOwner', '1')\n"
    "  if steps >= 200 and fleet.moved == 0 then EntGroup_MoveToPoint(0, 'red', {0, 0, -800}) fleet.moved = 1 end\n"
    "  if steps >= 300 and fleet.moved == 1 then EntGroup_MoveToEntGroup('blue', 'red') fleet.moved = 2 end\n"
    "  if steps >= 500 and fleet.attacked == 0 then EntGroup_Attack(0, 'red', 'blue') fleet.attacked = EntGroup_GetCurrentOrder('red') + 1 end\n"
    "end\n"
    "function Reinforce()\n"
    "  EntGroup_Create('carrier') EntGroup_Create('turn')\n"
    "  EntGroup_FilterInclude('carrier', 'Player_Ships0', 'ShipType', 'msf_carrier')\n"
    "  if plan.stage == 0 and steps >= 100 then EntGroup_ExitHyperSpace('wing', 'Arrival') plan.stage = 1 end\n"
    "  if plan.stage == 1 and steps >= 300 and EntGroup_AreAllInRealSpace('wing') == 1 then\n"
    "    EntGroup_DockEntGroup('wing', 'carrier') plan.stage = 2\n"
    "  end\n"
    "  if plan.stage == 2 and steps >= 450 then\n"
    "    EntGroup_SetDamageMultiplier('red', 2) EntGroup_SetMaxSpeed('blue', 150)\n"
    "    plan.fired = EntGroup_SetFiredAtEntGroup('red', 'blue', 'Gun') EntGroup_SetRetaliation('blue', 0) plan.stage = 3\n"
    "  end\n"
    "  if plan.stage == 3 and steps >= 650 then EntGroup_TakeDamage('blue', 0.2) EntGroup_SetHealth('red', 0.9) plan.stage = 4 end\n"
    "  if plan.stage == 4 and steps >= 800 then\n"
    "    EntGroup_FillShipsByIndexRange('turn', 'red', 1, 1) EntGroup_SwitchOwner('turn', 1) plan.stage = 5\n"
    "  end\n"
    "  plan.docked = EntGroup_IsDocked('wing') plan.real = EntGroup_AreAllInRealSpace('wing') plan.roe = EntGroup_GetROE('red')\n"
    "end\n"
    "function Heard(a, b) heard = heard + 1 end\n"
    "function Step()\n"
    "  steps = steps + 1\n"
    "  local n = ledger.count + 1\n"
    "  ledger.count = n\n"
    "  ledger.items[mod(n, 16) + 1] = strlen('x' .. n) * n\n"
    "  if mod(steps, 150) == 0 then Rule_Add('Burst') end\n"
    "end\n"
    "function Burst() waves = waves + 10 Rule_Remove('Burst') end\n"
    "function Wave() waves = waves + 1 if waves > 25 and Rule_Exists('Wave') == 1 then Rule_Remove('Wave') Rule_AddInterval('Wave', 3) end end\n"
    "function Tagged(p) if p == 'north' then ledger.north = (ledger.north or 0) + 1 else ledger.south = (ledger.south or 0) + 1 end end\n"
    "function Ready() if waves >= stage * 2 then return 1 end return 0 end\n"
    "Events = {}\n"
    "Events.Briefing = {\n"
    "  { {'stage = 1', 'Ready()'} },\n"
    "  { {'stage = 2', 'Ready()'}, {'ledger.briefed = 1', ''} },\n"
    "  { {'stage = 5', 'Ready()'} },\n"
    "  { {'stage = 6 Event_Start(\"Briefing\")', ''} },\n"
    "}\n";

// Registers the records that addSquadron refers to by name, so it has to run before the level
// starts. Both sides fly the same frigate record, which lets the frigate handed over late in the
// mission keep its type under its new owner.
void MakeMissionTypes()
{
    ShipStatic* frigate = flyerRecord("msf_frigate", 200.0f, 80.0f, 1.5f, vector3(6.0f, 3.0f, 10.0f));
    // The ship the demo cinematic makes and flies.
    flyerRecord("Warden", 150.0f, 60.0f, 1.0f, vector3(8.0f, 4.0f, 14.0f));
    ableToMove(frigate, true);
    // The reinforcements: fighters that start out of the world, jump in and dock in the carrier.
    carrierRecord("msf_carrier", "Fighter");
    ShipStatic* fighter = flyerRecord("msf_fighter", 300.0f, 120.0f, 2.0f, vector3(3.0f, 2.0f, 4.0f));
    ableToMove(fighter, false);
    // The family name matches the one given to the carrier record above. The script's docking
    // order at step 300 relies on this pair, together with the dock ability and the dock command
    // record set below.
    fighter->DockFamily = dockFamily("Fighter");
    fighter->abilities[AB_Dock] = true;
    fighter->abilities[AB_Hyperspace] = true;
    // Hyperspace takes its own static info type, while Dock and Launch get theirs from
    // commandRecord. An ability flag and a command record are separate entries, so a new command
    // for this type needs both looked at.
    fighter->commandData[COMMAND_Hyperspace] = std::make_unique<HyperSpaceCommandStaticInfo>();
    for (CommandType kind : {COMMAND_Dock, COMMAND_Launch})
        fighter->commandData[kind] = commandRecord(kind);
}

// Folds the bytes into one 64-bit value. Each byte is xored in before the multiplication, so the
// same bytes in another order give another result, and the unsigned product simply wraps at 64
// bits. With length 0 the loop does not run and the start value comes back, which differs from the
// 0 that missionHash returns without a host.
uint64_t Fnv(const uint8_t* bytes, uint32_t length)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

// Writes the host's chunk through the ordinary save code into a memory stream and hashes the
// bytes. Whatever the chunk saves is therefore covered without being listed here, and a change to
// the saved format changes the hash even when the game plays the same. Each call does a whole save
// of the chunk, and dump makes one call per tick.
uint64_t missionHash()
{
    if (Saga::i() == nullptr)
        return 0;
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    Saga::Save(&data, SaveType_Full);
    // The saving is closed before the stream is read, so that the buffer and length passed to Fnv
    // describe the finished chunk. The buffer belongs to `data`, which lives until the hash has
    // been computed.
    data.endSaving();
    return Fnv(data.getStream()->buffer(), data.getStream()->length());
}

MissionFixture::MissionFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    // The folder comes first because the files are written into it and both aliases point at its
    // path. All of this has to be in place before start, which brings up the level and its mission
    // script.
    m_folder = std::make_unique<QvTest::TempDir>();
    QvTest::WriteFile(*m_folder / "mission.lua", kMissionScript);
    m_alias = std::make_unique<QvTest::AliasFolder>("missionfixture", m_folder->Path());
    // The demo cinematic from the program's data, under "data:nis/" as the program finds it.
    for (const char* file : {"demo.nis", "demo.script"})
        QvTest::CopyFile(std::string(QV_DEMO_DATA_DIR) + "/nis/" + file, *m_folder / (std::string("nis/") + file));
    // A second alias for the same folder: the script asks for 'nis/demo', which is looked up under
    // "data:", while the mission script itself is named through "missionfixture:".
    m_data = std::make_unique<QvTest::AliasFolder>("data", m_folder->Path());
    // The script path is a setting of the shared GameSettings object, not an argument of start, so
    // it is set beforehand. A fixture built later in the same process replaces it with its own.
    GameSettings::Instance()->setScriptFile("missionfixture:mission.lua");
    LuaLoadLevelLib::Install();
    MakeMissionTypes();
    start(levelInMemory("Mission Fixture", "kit:missionfixture.level", kPlayers, &scriptBytes(kMissionLevelScript)),
          save);
}

// Defined here because the header only forward-declares the folder types, and unique_ptr needs the
// complete types to delete them. Members go in reverse order of declaration: both aliases are
// removed before the folder they point at.
MissionFixture::~MissionFixture() = default;

// Sends one move for each player, both picked by exact tick so that every run sends them at the
// same point. The script gives its own moves from step 200 and step 300 on and an attack from step
// 500, so the order at tick 400 falls among scripted ones.
void MissionFixture::Orders(int tick)
{
    switch (tick) {
    case 20:
        sendOrder(std::make_unique<MoveOrder>(0, namedSquadrons({"MR0", "MR1"}), vector3(0, 0, 1500), vector3::zero,
                                              false, true));
        break;
    case 400:
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"MB0"}), vector3(0, 0, -1500), vector3::zero, false,
                                              true));
        break;
    default:
        break;
    }
}

// Prints the state in growing detail: sync words, the mission line, squadron slots and now and
// then the objects. Without a host the mission line is still written, with zeros for hash, rules
// and events, so the number of fields stays the same.
void MissionFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    const Saga* host = Saga::i();
    // The hash is padded to 16 hex digits. The rule count and the number of playing events stand
    // beside it as a first hint of what differs when two hashes do. The casts are there to reach
    // the two accessors through a const pointer; the code just reads sizes from them.
    std::fprintf(out, "M %d %016llx %u %u\n", tick, static_cast<unsigned long long>(missionHash()),
                 host != nullptr ? const_cast<Saga*>(host)->ruleSystem().GetRuleCount() : 0u,
                 host != nullptr ? static_cast<unsigned>(const_cast<Saga*>(host)->eventSystem().playList().size()) : 0u);
    printSquadronSlots(out, tick);
    // Full object fields are long, so they appear at ticks 0, 50, 100 and so on. A difference that
    // starts at tick 130 shows in the objects at 150, while the lines above can already place it
    // at its own tick.
    if (tick % 50 == 0)
        dumpObjects(out, tick);
}

}  // namespace SimKit
