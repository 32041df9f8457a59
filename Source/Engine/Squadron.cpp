/*
 * Runs the orders, commands and per-tick upkeep of a squadron built around one ship and one
 * formation. The order methods build a command and pass it to addCommand, which takes ownership
 * and settles which slot it goes to; update later runs the slots through updateCommand. The active
 * command does the work, the latent one runs beside it, the inactive one is there to return to,
 * and the frustrated one waits for another try. Strike group and batch links are held on both
 * sides, so leaving must clear both. The ship can be null, and the forwarding methods test for
 * that.
 */
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronCommandSlots.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Prefetch.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CustomCommand.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderFeedback.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/RotateCommand.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The abilities disableCommands switches off: none, Move, Guard ... Dock, Hyperspace, Parade,
// HyperspaceViaGate, SensorPing, Retire and Salvage (Attack and the rest stay).
constexpr int32_t kCommandAbilities[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 13, 14, 16, 17, 19, 23};

// The animation state of a ship out of its carrier, which an idle squadron's ship holds.
constexpr int32_t kMadStateLaunched = 23;

void PublishFromSquadron(const GameEventSys::Event& event)
{
    // Without an event system the event is dropped, so callers in this file need no check of their
    // own.
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(event);
}

// Until the game settings are started the format counts as 1, which means MayRecordHome lets every
// squadron record a home.
int32_t RulesFormat() { return GameSettings::Started() ? GameSettings::Instance()->getRulesFormat() : 1; }

// Under the story rules only player 0's squadrons keep a home.
bool MayRecordHome(const Squadron& squadron)
{
    if (RulesFormat() != 0)
        return true;
    const Player* owner = squadron.getPlayerOwner();
    return owner != nullptr && owner->m_playerIndex == 0;
}

const ShipStatic* TypeOf(const Ship* ship) { return ship != nullptr ? ship->getShipStatic() : nullptr; }

// The combat event of a squadron: its targets, its code.
void PublishCombat(Squadron* squadron, const Selection* targets, int32_t code)
{
    GameEvent_ShipCombat event(squadron->getPlayerOwner(), code, squadron);
    // With null targets the event keeps the selection it was constructed with; orderMoveCommand
    // publishes its event that way.
    if (targets != nullptr)
        event.m_selection = *targets;
    PublishFromSquadron(event);
}

}  // namespace

// ---- Saving ----------------------------------------------------------------------------------

struct SquadronSaveRows {
    static const SaveData rows[33];
};

// One row for each saved member. The length is fixed at 33 here and in the declaration, so a new
// row means raising both numbers; a length larger than the list would leave zeroed rows at the
// end. The ship type id, the formation handle, the strike group member pointer and the batch
// pointer have no row, so a restored squadron has to get them back by other means, the first two
// in postRestore.
constexpr SaveData SquadronSaveRows::rows[33] = {
    SaveRow::Pointer<StrikeGroup>("m_strikeGroup", QV_SAVE_OFFSET(Squadron, m_strikeGroup), 1, SDF_Determ),
    SaveRow::Pointer<Ship>("m_ship", QV_SAVE_OFFSET(Squadron, m_ship), 1, SDF_Determ),
    SaveRow::Pointer<Formation>("m_formation", QV_SAVE_OFFSET(Squadron, m_formation), 1, SDF_Determ),
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(Squadron, m_name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Pointer<Command>("m_pActiveCommand", QV_SAVE_OFFSET(Squadron, m_pActiveCommand), 1, SDF_Determ),
    SaveRow::Pointer<Command>("m_pInactiveCommand", QV_SAVE_OFFSET(Squadron, m_pInactiveCommand), 1, SDF_Determ),
    SaveRow::Pointer<Command>("m_pFrustratedCommand", QV_SAVE_OFFSET(Squadron, m_pFrustratedCommand), 1, SDF_Determ),
    SaveRow::Pointer<Command>("m_pLatentCommand", QV_SAVE_OFFSET(Squadron, m_pLatentCommand), 1, SDF_Determ),
    SaveRow::Plain("m_tactics", QV_SAVE_OFFSET(Squadron, m_tactics), 4, 1, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(Squadron, m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_hyperspaceProgress", QV_SAVE_OFFSET(Squadron, m_hyperspaceProgress), 4, 1, SDF_Determ),
    SaveRow::Plain("m_hyperspaceEntering", QV_SAVE_OFFSET(Squadron, m_hyperspaceEntering), 1, 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Squadron*>>("m_squadsToNotAvoid", QV_SAVE_OFFSET(Squadron, m_squadsToNotAvoid),
                                              SDT_VectorPtrs, SDF_Determ),
    SaveRow::Plain("m_hasBeenInWorldBoundsDesignerHack", QV_SAVE_OFFSET(Squadron, m_hasBeenInWorldBoundsDesignerHack), 1,
                   1, SDF_Determ),
    SaveRow::Plain("m_bIgnoreWorldBounds", QV_SAVE_OFFSET(Squadron, m_bIgnoreWorldBounds), 1, 1, SDF_Determ),
    SaveRow::Plain("m_sleeping", QV_SAVE_OFFSET(Squadron, m_sleeping), 1, 1, SDF_Determ),
    SaveRow::Plain("m_allowPassiveActionsEvenIfTurnedOff",
                   QV_SAVE_OFFSET(Squadron, m_allowPassiveActionsEvenIfTurnedOff), 1, 1, SDF_Determ),
    SaveRow::Plain("m_canHyperspace", QV_SAVE_OFFSET(Squadron, m_canHyperspace), 1, 1, SDF_Determ),
    SaveRow::Kind("m_everSpottedByPlayer", QV_SAVE_OFFSET(Squadron, m_everSpottedByPlayer), SDT_VectorFloat, 1, 0,
                  SDF_Determ),
    SaveRow::Plain("m_inactiveWhenDocked", QV_SAVE_OFFSET(Squadron, m_inactiveWhenDocked), 1, 1, SDF_Determ),
    SaveRow::Plain("m_playerBuiltSquadron", QV_SAVE_OFFSET(Squadron, m_playerBuiltSquadron), 1, 1, SDF_Determ),
    SaveRow::Plain("m_RUsRecovered", QV_SAVE_OFFSET(Squadron, m_RUsRecovered), 1, 1, SDF_Determ),
    SaveRow::Plain("m_strikeGroupMemIndex", QV_SAVE_OFFSET(Squadron, m_strikeGroupMemIndex), 4, 1, SDF_Determ),
    SaveRow::Kind("m_strikeGroupFollow", QV_SAVE_OFFSET(Squadron, m_strikeGroupFollow), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_strikeGroupAgile", QV_SAVE_OFFSET(Squadron, m_strikeGroupAgile), 1, 1, SDF_Determ),
    SaveRow::Plain("m_strikeGroupOffset", QV_SAVE_OFFSET(Squadron, m_strikeGroupOffset), 4, 3, SDF_Determ),
    // The batch's token numbers batches of one session: left out of deterministic saves.
    SaveRow::Plain("m_batchToken", QV_SAVE_OFFSET(Squadron, m_batchToken), 4, 1, SDF_None),
    SaveRow::Plain("m_batchLost", QV_SAVE_OFFSET(Squadron, m_batchLost), 1, 1, SDF_Determ),
    SaveRow::Plain("m_attackStyleMovementDisabled", QV_SAVE_OFFSET(Squadron, m_attackStyleMovementDisabled), 1, 1,
                   SDF_Determ),
    SaveRow::Plain("m_lastHomeSet", QV_SAVE_OFFSET(Squadron, m_lastHomeSet), 1, 1, SDF_Determ),
    SaveRow::Plain("m_lastHomeLoc", QV_SAVE_OFFSET(Squadron, m_lastHomeLoc), 4, 3, SDF_Determ),
    SaveRow::Plain("m_lastHomeDir", QV_SAVE_OFFSET(Squadron, m_lastHomeDir), 4, 3, SDF_Determ),
    SaveRow::Kind("m_lastHomeEnt", QV_SAVE_OFFSET(Squadron, m_lastHomeEnt), SDT_EntID, 1, 4, SDF_Determ),
};

bool Squadron::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SquadronSaveRows::rows>(data, "Squadron", this, type);
}

bool Squadron::restore(SaveGameData* data)
{
    if (data->readChunks("Squadron", this, SquadronSaveRows::rows))
        return true;
    dbTracefAux("Loading %s: a squadron's saved data is damaged or cut short", data->getPath().c_str());
    return false;
}

void Squadron::postRestore(SaveGameData*)
{
    // The type id is not saved, so it is worked out again from the name of the ship's static data,
    // with an empty name when there is none. The ship's link back to its squadron is set here too.
    if (m_ship != nullptr) {
        m_shipTypeID = Qv2Identify::GetEntStaticId(m_ship->getStatic() != nullptr ? m_ship->getStatic()->name : "");
        m_ship->setSquadron(this);
    }
    if (m_formation != nullptr) {
        // formation() goes through the handle and not the saved pointer, so the handle must be
        // taken from the restored formation before anything calls it.
        m_formationHandle = m_formation->getEntID();
        m_formation->attach(this);
    }
    // The member pointer is not among the saved rows; the saved index is what identifies this
    // squadron's place in the group.
    if (m_strikeGroup != nullptr)
        StrikeGroup::postRestoreMember(m_strikeGroup, this, m_strikeGroupMemIndex);
}

// ---- Construction and destruction --------------------------------------------------------------

Squadron::Squadron(SaveGameData*) : SaveObject(true) {}

Squadron::Squadron(Ship* first, const char* name) : SaveObject(true), m_ship(first)
{
    // Without a ship, or with a ship that has no static data, the type id, tactics and radius keep
    // their defaults.
    if (const ShipStatic* type = TypeOf(first)) {
        m_shipTypeID = Qv2Identify::GetEntStaticId(type->name);
        m_tactics = type->defaultTactics;
        m_radius = type->boundingSphere.Radius;
    }
    if (name != nullptr)
        m_name = name;
    if (m_ship != nullptr)
        m_ship->setSquadron(this);
    auto* made = new Formation(this);
    // A formation that got no valid id is deleted at once and the squadron lives without one. This
    // is why code that uses m_formation tests it for null.
    if (made->hasValidID()) {
        m_formation = made;
        m_formationHandle = made->getEntID();
        if (universe != nullptr)
            universe->addAwakeEnt(made);
    } else {
        delete made;
    }
    // A new squadron gets an idle command right away if it may idle. The internal origin means
    // that no cancel event is published for it.
    orderIdleCommand(0, Command::CO_Internal);
    m_sleeping = true;
}

// Looks the formation up by its id and does not trust the raw m_formation pointer. The result can
// be null, so callers test it.
Formation* Squadron::formation() const { return static_cast<Formation*>(m_formationHandle.getEntPtr()); }

Squadron::~Squadron()
{
    // The call changes the other squadron's list and not the one being walked, so the iteration
    // stays valid. Skipping this squadron itself keeps that true.
    for (Squadron* other : m_squadsToNotAvoid) {
        if (other != nullptr && other != this)
            other->removeSquadronToNotAvoid(this);
    }
    // Squadrons that do not avoid this one forget it too.
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap())
            entry.second->removeSquadronToNotAvoid(this);
    }
    // A successful remove is relied on to take the list out of m_lists. When it returns false the
    // entry is popped here, because otherwise the loop would ask the same list forever.
    while (!m_lists.empty()) {
        SquadronList* list = m_lists.back();
        if (!list->remove(this, false))
            m_lists.pop_back();
    }
    if (universe != nullptr)
        universe->removeSquadron(this);
    // The commands are deleted without their clean-up calls; cleanUpSquadron is the method that
    // runs those first.
    delete m_pActiveCommand;
    delete m_pInactiveCommand;
    delete m_pFrustratedCommand;
    delete m_pLatentCommand;
    // The slots must be null before removeInternals runs: leaving the strike group can pass the
    // new leader to m_pActiveCommand, which has just been deleted.
    m_pActiveCommand = m_pInactiveCommand = m_pFrustratedCommand = m_pLatentCommand = nullptr;
    removeInternals();
}

void Squadron::removeInternals()
{
    // Comes first, while m_ship is still set, because leaving the batch on the way out needs the
    // ship.
    removeFromStrikeGroup(true);
    while (!m_lists.empty()) {
        SquadronList* list = m_lists.back();
        if (!list->remove(this, false))
            m_lists.pop_back();
    }
    // A ship that already belongs to another squadron is left alone, so its new link is not
    // cleared by the old squadron going away.
    if (m_ship != nullptr && m_ship->getSquadron() == this) {
        // removeFromStrikeGroup returns early for a squadron without a group, so a batch can still
        // be set at this point. The squadron's own fields are cleared before delShip, so anything
        // called back from there finds it already out of the batch.
        if (m_batch != nullptr) {
            ShipBatch* batch = m_batch;
            m_batch = nullptr;
            m_batchLost = true;
            m_batchToken = -1;
            batch->delShip(m_ship);
        }
        m_ship->setSquadron(nullptr);
    }
    m_ship = nullptr;
    // The formation is an object of the universe: it goes with the next tick's dead.
    if (Formation* f = formation()) {
        f->detach();
        f->kill();
    }
    // Both the raw pointer and the handle are dropped, so neither m_formation nor formation()
    // leads to the killed object.
    m_formation = nullptr;
    m_formationHandle = EntID();
}

// ---- Identity --------------------------------------------------------------------------------

void Squadron::setPlayerOwner(Player* owner)
{
    if (m_ship != nullptr)
        m_ship->setPlayerOwner(owner);
}

void Squadron::retire()
{
    if (m_ship != nullptr && m_ship->getPlayerOwner() != nullptr)
        m_ship->retire();
}

// ---- Sleeping --------------------------------------------------------------------------------

void Squadron::anesthetize()
{
    m_sleeping = true;
    if (Player* owner = getPlayerOwner())
        owner->anesthetizeSquadronOnly(this);
    // The ship is put to sleep through the formation. A squadron without a formation changes only
    // its own flag and its owner's record here.
    anesthetizeFormation(m_formation);
}

void Squadron::anesthetizeFormation(Formation* f)
{
    // Only the squadron's own formation is accepted. Null or a foreign formation is ignored, so
    // the ship's sleep state is not changed on behalf of another squadron.
    if (f == nullptr || f != m_formation)
        return;
    anesthetizeSingleShip(m_ship);
    f->setSleepingFlag(true);
}

void Squadron::anesthetizeSingleShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    if (Player* owner = ship->getPlayerOwner())
        owner->anesthetizeSingleShip(ship);
    if (universe != nullptr)
        universe->anesthetizeEnt(ship);
}

void Squadron::rouse()
{
    // Mirrors anesthetize step for step: the flag, the owner, then the ship and the formation. A
    // change to one of the two needs its counterpart in the other.
    m_sleeping = false;
    if (Player* owner = getPlayerOwner())
        owner->rouseSquadronOnly(this);
    rouseFormation(m_formation);
}

void Squadron::rouseFormation(Formation* f)
{
    if (f == nullptr || f != m_formation)
        return;
    rouseSingleShip(m_ship);
    f->setSleepingFlag(false);
}

void Squadron::rouseSingleShip(Ship* ship)
{
    if (ship == nullptr)
        return;
    Player* owner = ship->getPlayerOwner();
    if (owner != nullptr)
        owner->rouseSingleShip(ship);
    if (universe != nullptr)
        universe->rouseEnt(ship);
    // Waking also marks the ship as visually spotted by its owner. The index is checked first
    // because visualSpot takes an unsigned number and the -1 of an ownerless ship would turn into
    // a huge one. Before the game settings are started the player count is 0, so the step is
    // skipped.
    const int32_t index = owner != nullptr ? owner->m_playerIndex : -1;
    const int32_t players = GameSettings::Started() ? static_cast<int32_t>(GameSettings::Instance()->getMaxPlayers()) : 0;
    if (index >= 0 && index < players)
        ship->getVisibility().visualSpot(static_cast<uint32_t>(index));
}

// ---- Command slots ---------------------------------------------------------------------------

bool Squadron::addCommand(Command* command)
{
    // Takes ownership of the command whatever the result. It ends up in a slot, stays with the
    // waypoint path that holds it, or is deleted. A false result can mean either deleted or
    // waiting in the frustrated slot, so a caller must not use the pointer afterwards and looks at
    // the slots instead.
    if (command == nullptr)
        return false;
    const CommandType type = command->getCommandType();
    // Latent commands have a slot of their own and are settled here, so adding one never disturbs
    // the active command or the inactive one.
    if (command->isLatentCommand()) {
        if (m_pLatentCommand != nullptr && !m_pLatentCommand->canLatentBeInterrupted(type, command)) {
            delete command;
            return false;
        }
        if (m_pLatentCommand != nullptr) {
            // Clean-up runs before the delete, while the old command is still whole and still in
            // its slot.
            m_pLatentCommand->cleanUpCommand();
            delete m_pLatentCommand;
        }
        m_pLatentCommand = command;
        return true;
    }
    if (m_pActiveCommand != nullptr) {
        if (!m_pActiveCommand->canBeInterrupted(type, command)) {
            // A waypoint path keeps the command as the one to run at its end.
            if (m_pActiveCommand->getCommandType() == COMMAND_WaypointMove &&
                static_cast<const WaypointMoveCommand*>(m_pActiveCommand)->getFinalCommand() == command)
                return true;
            // A refused command of the running one's type is dropped. One of another type waits in
            // the frustrated slot, where the newest replaces any older one, and updateCommand
            // offers it again on the next tick.
            if (m_pActiveCommand->getCommandType() == type) {
                delete command;
            } else {
                delete m_pFrustratedCommand;
                m_pFrustratedCommand = command;
            }
            return false;
        }
        // The slot is overwritten right after this, so the outgoing command has to be settled by
        // this call.
        squadroncommands::GiveWay(m_pActiveCommand, command);
    }
    m_pActiveCommand = command;
    // An accepted command makes a waiting one obsolete: the squadron has been told something
    // newer.
    delete m_pFrustratedCommand;
    m_pFrustratedCommand = nullptr;
    if (m_pInactiveCommand != nullptr) {
        // The inactive command survives only an internal or salvage-capture command of another
        // type. An inactive guard command outlives an internal move, but is cleaned up and deleted
        // when the move is ordered by the player, or when an internal guard command arrives.
        const Command::CommandOrigin origin = command->getCommandOrigin();
        const bool keep = (origin == Command::CO_Internal || origin == Command::CO_SalCap) &&
                          m_pInactiveCommand->getCommandType() != type;
        if (!keep) {
            m_pInactiveCommand->cleanUpCommand();
            delete m_pInactiveCommand;
            m_pInactiveCommand = nullptr;
        }
    }
    return true;
}

void Squadron::updateCommand(float dt)
{
    if (m_pFrustratedCommand != nullptr) {
        Command* waiting = m_pFrustratedCommand;
        // The slot must be emptied before the retry. addCommand deletes whatever is in it, both
        // when it accepts a command and when it parks one, and would otherwise delete the very
        // command it was given.
        m_pFrustratedCommand = nullptr;
        // The second test is needed because addCommand also returns true when a waypoint path
        // already holds the command as its final one. It is not the active command then, and
        // nothing is announced.
        if (addCommand(waiting) && m_pActiveCommand == waiting)
            publishCommandGiven(nullptr);
    }
    // With nothing active the squadron returns to its inactive command, or else idles. may can
    // refuse the idle order, which is why the active slot is tested for null again further down.
    if (m_pActiveCommand == nullptr) {
        if (m_pInactiveCommand != nullptr) {
            m_pActiveCommand = m_pInactiveCommand;
            m_pInactiveCommand = nullptr;
        } else {
            orderIdleCommand(0, Command::CO_Internal);
        }
    }
    // A latent command reports its end by returning false. The slot is emptied before the
    // clean-up, so code run from there sees no latent command and may add a new one.
    if (m_pLatentCommand != nullptr && !m_pLatentCommand->update(dt)) {
        Command* finished = m_pLatentCommand;
        m_pLatentCommand = nullptr;
        finished->cleanUpCommand();
        delete finished;
    }
    Command* running = m_pActiveCommand;
    if (running == nullptr)
        return;
    // Taken before the update: a command may replace (and so delete) itself while it runs.
    const CommandType type = running->getCommandType();
    // True means the command wants to keep running; what follows is only for one that has ended.
    if (running->update(dt))
        return;
    PublishFromSquadron(GameEvent_CommandCompelete(getPlayerOwner(), type, this));
    // The slots may have changed while the command ran, so their present contents are passed
    // together with the pointer that was active before the update.
    squadroncommands::FollowFinished(*this, m_pActiveCommand, m_pInactiveCommand, m_pFrustratedCommand, running);
}

void Squadron::resumeInactiveCommand()
{
    // Swaps only when both slots are filled, so the squadron is not left without an active
    // command.
    if (m_pActiveCommand == nullptr || m_pInactiveCommand == nullptr)
        return;
    Command* replaced = m_pActiveCommand;
    replaced->cleanUpCommand();
    // The outgoing command is told which one takes over while both still exist. It is deleted
    // last, after the slots have moved on.
    replaced->itsNotYouItsMe(m_pInactiveCommand);
    m_pActiveCommand = m_pInactiveCommand;
    m_pInactiveCommand = nullptr;
    delete replaced;
}

void Squadron::killAllCommands()
{
    // The frustrated command is left out of the emergency clean-up, as it is still waiting for its
    // turn, but it is deleted with the rest below.
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pLatentCommand}) {
        if (*slot != nullptr)
            (*slot)->emergencyCleanUp();
    }
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pLatentCommand, &m_pFrustratedCommand}) {
        delete *slot;
        *slot = nullptr;
    }
}

void Squadron::cleanUpSquadron()
{
    // All clean-ups run before the first delete, so a clean-up that looks at another slot does not
    // meet a deleted command. Unlike killAllCommands, this includes the frustrated one and uses
    // the ordinary clean-up.
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand, &m_pLatentCommand}) {
        if (*slot != nullptr)
            (*slot)->cleanUpCommand();
    }
    for (Command** slot : {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand, &m_pLatentCommand}) {
        delete *slot;
        *slot = nullptr;
    }
}

void Squadron::disableCommands()
{
    if (m_ship != nullptr) {
        for (int32_t ability : kCommandAbilities)
            m_ship->setAbilityActive(ability, false);
    }
    // Leaves the strike group but stays in its batch, because the argument is false.
    removeFromStrikeGroup(false);
}

// ---- Tactics and stance ------------------------------------------------------------------------

bool Squadron::setTactics(SquadronTactics tactics)
{
    if (m_ship == nullptr)
        return false;
    // Published before the value changes and also when the same tactics are set again. Only the
    // return value tells whether anything changed.
    PublishFromSquadron(GameEvent_TacticsSet(getPlayerOwner(), tactics, this));
    const uint32_t before = m_tactics;
    // Tactics take the lowest four bits of the word and stance takes bits 8 to 11, so each setter
    // masks out only its own part. Setting tactics 1 on 0x102 gives 0x101 and leaves the stance at
    // 1.
    m_tactics = (m_tactics & ~0xFu) | (static_cast<uint32_t>(tactics) & 0xFu);
    // A running idle command has its time set back to zero, so time counted under the old tactics
    // does not carry over.
    if (auto* idle = static_cast<IdleCommand*>(tryToGetCommand(COMMAND_Idle)))
        idle->m_Time = 0.0f;
    return m_tactics != before;
}

bool Squadron::setStance(SquadronStance stance)
{
    if (m_ship == nullptr)
        return false;
    const uint32_t before = m_tactics;
    // Setting stance 2 on 0x101 clears 0x100 and puts in 0x200, which gives 0x201 with tactics 1
    // untouched.
    m_tactics = (m_tactics & ~0xF00u) | ((static_cast<uint32_t>(stance) & 0xFu) << 8);
    if (auto* idle = static_cast<IdleCommand*>(tryToGetCommand(COMMAND_Idle)))
        idle->m_Time = 0.0f;
    return m_tactics != before;
}

// ---- The tick --------------------------------------------------------------------------------

void Squadron::update(float dt)
{
    // Without a ship nothing is updated, and that includes the commands.
    if (m_ship == nullptr)
        return;
    if (universe != nullptr) {
        // Each player hears once in the squadron's life that it saw it fully.
        const Visibility& seen = m_ship->getVisibility();
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            if (seen.getVisibility(p) != VisFull)
                continue;
            if (p < m_everSpottedByPlayer.size() && m_everSpottedByPlayer[p] > 0.0f)
                continue;
            PublishFromSquadron(GameEvent_SquadronSpotted(universe->getPlayer(static_cast<int32_t>(p)), this));
            // The vector grows only as far as needed, filled with zeros. If player 2 is the first
            // to see the squadron, it becomes 0, 0, 1, and players 0 and 1 can still get their
            // event later.
            if (m_everSpottedByPlayer.size() <= p)
                m_everSpottedByPlayer.resize(p + 1, 0.0f);
            m_everSpottedByPlayer[p] = 1.0f;
        }
        // The two periodic checks fall on different ticks of a squadron: XOR and sum with its id.
        const uint32_t frame = universe->m_frameCount;
        // Each check runs once in 32 frames. Squadron 5 tests the bounds in frames 5, 37 and 69
        // and hyperspace in frames 27, 59 and 91, so the cost is spread over squadrons with
        // different ids.
        if (((frame ^ m_id) & 31u) == 0)
            checkAgainstWorldBounds();
        if (((frame + m_id) & 31u) == 0) {
            const bool can = universe->getHyperspaceManager().canHyperspace(*this);
            // Only the change from able to unable is announced; regaining the ability just updates
            // the flag.
            if (!can && m_canHyperspace)
                PublishFromSquadron(GameEvent_HyperspaceStatus(getPlayerOwner(), 5, this));
            m_canHyperspace = can;
        }
    }
    if (Formation* f = formation()) {
        // A restored formation learns its squadron here if its handle resolved only after the
        // squadron's own post-restore.
        if (f->getSquadron() == nullptr)
            f->attach(this);
        // A formation without ships is dissolved here, and the pointer and the handle are cleared
        // together so that later ticks do not find it.
        if (f->getShipsCount() == 0) {
            f->detach();
            f->kill();
            m_formation = nullptr;
            m_formationHandle = EntID();
        } else if (!f->isSleeping()) {
            // A sleeping formation is not moved, while the commands below run either way.
            f->update(dt);
        }
    }
    // The commands run after the formation's update, so a flight goal they set in this tick is
    // first seen by that update in the next one.
    updateCommand(dt);
    // Set back after the commands have run, so a speed scale has to be given again in each tick in
    // which it should hold.
    m_speedScale = 1.0f;
}

void Squadron::checkAgainstWorldBounds()
{
    if (universe == nullptr || m_ship == nullptr)
        return;
    // The clip call returns true for a point outside and moves that point, so the tests here work
    // on copies. If the running command already leads to a place inside the outer bounds, there is
    // nothing to correct. Without a command the zero vector is tested.
    vector3 destination = m_pActiveCommand != nullptr ? m_pActiveCommand->getDestinationDtrm() : vector3::zero;
    if (!universe->clipToWorldBoundsOuter(destination))
        return;
    vector3 position = m_ship->getPosition();
    // The probe is a second copy because position has to stay unclipped for the inner clip further
    // down.
    vector3 probe = position;
    if (!universe->clipToWorldBoundsOuter(probe)) {
        m_hasBeenInWorldBoundsDesignerHack = true;
        return;
    }
    // A ship that was never inside (placed outside by a level) is not pulled in.
    if (m_bIgnoreWorldBounds || !m_hasBeenInWorldBoundsDesignerHack)
        return;
    // The goal comes from the inner bounds, not from the outer ones that were tested. The internal
    // origin keeps the order from being announced as the player's and spares an inactive command
    // of another type.
    universe->clipToWorldBoundsInner(position);
    orderMoveCommand(position, 0, false, Command::CO_Internal);
}

void Squadron::updateCustomCode(float dt)
{
    if (m_ship != nullptr && m_ship->getCustomCodeManager() != nullptr)
        m_ship->getCustomCodeManager()->update(dt);
}

// ---- Strike groups ---------------------------------------------------------------------------

void Squadron::addToStrikeGroup(StrikeGroup* group)
{
    // A squadron is in one group at most, so it leaves the old one first while keeping its batch.
    // The member pointer and index follow through setStrikeGroupMember, which ignores the call
    // unless the group is already set.
    if (group != m_strikeGroup)
        removeFromStrikeGroup(false);
    m_strikeGroup = group;
}

void Squadron::setStrikeGroupMember(StrikeGroupMember* member, int32_t index)
{
    if (m_strikeGroup == nullptr)
        return;
    m_strikeGroupMember = member;
    m_strikeGroupMemIndex = index;
}

void Squadron::unsetStrikeGroupPointer(StrikeGroup* group)
{
    // Clears only the squadron's side and does not call into the group, unlike
    // removeFromStrikeGroup. A group the squadron is not in changes nothing.
    if (group == nullptr || group != m_strikeGroup)
        return;
    m_strikeGroup = nullptr;
    m_strikeGroupMember = nullptr;
    m_strikeGroupMemIndex = -1;
    m_strikeGroupFollow = EntID();
    m_attackStyleMovementDisabled = false;
}

void Squadron::removeFromStrikeGroup(bool alsoLeaveBatch)
{
    if (m_strikeGroup == nullptr)
        return;
    StrikeGroup* group = m_strikeGroup;
    Ship* newLeaderShip = nullptr;
    // Must be asked before the removal, while the squadron is still a member. newLeaderShip stays
    // null when no ship is named, and then the method ends after the links are cleared.
    group->needsLeaderMigrate(this, &newLeaderShip);
    group->removeSquadron(m_strikeGroupMember);
    // The links are cleared before the group is used again below, so this squadron no longer
    // counts itself as a member while the new leader is being looked up.
    m_strikeGroup = nullptr;
    m_strikeGroupMember = nullptr;
    m_strikeGroupMemIndex = -1;
    m_strikeGroupFollow = EntID();
    m_attackStyleMovementDisabled = false;
    if (alsoLeaveBatch && m_batch != nullptr) {
        ShipBatch* batch = m_batch;
        m_batch = nullptr;
        m_batchLost = true;
        m_batchToken = -1;
        if (m_ship != nullptr)
            batch->delShip(m_ship);
    }
    Squadron* newLeader = newLeaderShip != nullptr ? newLeaderShip->getSquadron() : nullptr;
    if (newLeader == nullptr)
        return;
    // The layout is flushed after the removal, because getLeadingMember below reads who follows
    // whom.
    group->flushLayout();
    StrikeGroupMember* own = nullptr;
    StrikeGroupMember* followed = newLeader->getLeadingMember(&own);
    // If the new leader itself follows another member, that member's squadron is the head. If it
    // follows nobody, followed is null and its own member entry is used, which makes the new
    // leader the head.
    StrikeGroupMember* member = followed != nullptr ? followed : own;
    Squadron* head = member != nullptr && member->shipPtr != nullptr ? member->shipPtr->getSquadron() : nullptr;
    // The second argument says whether this squadron shares the head's batch. It is worked out
    // after a possible leave above, so it describes the state after leaving.
    if (head != nullptr && m_pActiveCommand != nullptr)
        m_pActiveCommand->strikeGroupLeaderIsChanging(head, m_batch == head->m_batch);
}

void Squadron::setStrikeGroupFollow(const EntID& target, bool agile, const vector3& offset, bool force)
{
    // The formation's present motion is copied into the member entry on every call that is not
    // agile, even when the call then returns early as a repeat.
    if (m_strikeGroupMember != nullptr && !agile && m_formation != nullptr) {
        m_strikeGroupMember->leadPos = m_formation->getPosition();
        m_strikeGroupMember->leadRot = m_formation->getCoordSys();
        m_strikeGroupMember->leadVel = m_formation->getVelocity();
        m_strikeGroupMember->leadAng = m_formation->getAngularVelocity();
    }
    // Repeated calls are kept cheap. The same target, mode and offset change nothing, and in agile
    // mode a new offset is only stored. Outside agile mode a new offset goes on to give the
    // formation a new flight order. force skips these shortcuts.
    if (!force && target.getID() == m_strikeGroupFollow.getID() && agile == m_strikeGroupAgile) {
        if (offset == m_strikeGroupOffset)
            return;
        if (agile) {
            m_strikeGroupOffset = offset;
            return;
        }
    }
    // Kept for the end of the method, which has to know whom the formation was following before.
    const EntID before = m_strikeGroupFollow;
    m_strikeGroupFollow = target;
    m_strikeGroupAgile = agile;
    m_strikeGroupOffset = offset;
    if (m_formation == nullptr)
        return;
    // An agile follower does not fly its own formation; getRootFormation answers with the leader's
    // instead. Its own is therefore stopped.
    if (agile) {
        m_formation->stop();
        return;
    }
    Ent* followed = target.getAliveEntPtr();
    if (followed != nullptr) {
        Ship* ship = target.getShipPtr();
        // A ship with a squadron is followed as that squadron, and anything else as a single
        // object.
        if (ship != nullptr && ship->getSquadron() != nullptr)
            m_formation->flyTo(FlyToSquadron(ship->getSquadron(), offset));
        else
            m_formation->flyTo(FlyToSpaceObject(followed, offset, true));
        return;
    }
    // Reached when there is no live target, so the squadron is on its own again. A command that
    // asks for it starts over and can set its own course.
    if (m_pActiveCommand != nullptr && m_pActiveCommand->shouldResetWhenOnStrikeGroupFollow())
        m_pActiveCommand->resetCommand();
    if (before.getID() != target.getID() && m_formation != nullptr) {
        const FormationTargetInfo* flying = m_formation->getFlightTarget();
        // The formation is idled only if it still flies towards the target just given up. A flight
        // to somewhere else, such as one set by the command's reset, is left alone.
        if (flying != nullptr && flying->getDynamicPoint().m_EntID.getID() == before.getID() && before.getID() != 0)
            m_formation->Idle();
    }
}

StrikeGroupMember* Squadron::getLeadingMember(StrikeGroupMember** own, StrikeGroupGroup** group) const
{
    // Outside a group both outputs are set to null, so callers may read them without testing the
    // result first. Either output pointer may itself be null when the caller does not need it.
    if (m_strikeGroup == nullptr || m_strikeGroupMember == nullptr) {
        if (own != nullptr)
            *own = nullptr;
        if (group != nullptr)
            *group = nullptr;
        return nullptr;
    }
    if (own != nullptr)
        *own = m_strikeGroupMember;
    if (group != nullptr)
        *group = m_strikeGroup->getMemberGroup(m_strikeGroupMember);
    // Null means that this member follows nobody, and isLeadingMember relies on that. A squadron
    // without a group also gets null and so counts as leading.
    return m_strikeGroup->getMemberWithIndex(m_strikeGroupMember->getFollow());
}

StrikeGroupMember* Squadron::getFollowingMember(StrikeGroupMember** own, StrikeGroupGroup** group) const
{
    StrikeGroupMember* leading = getLeadingMember(own, group);
    // Fills the outputs as getLeadingMember does, but returns the member ahead only if this one
    // carries the Follows flag.
    if (m_strikeGroupMember == nullptr || (m_strikeGroupMember->m_flags & StrikeGroupMember::Follows) == 0)
        return nullptr;
    return leading;
}

bool Squadron::isLeadingMember() const { return getLeadingMember(nullptr) == nullptr; }

bool Squadron::hasFollowers() const { return getFollowingMember(nullptr) == nullptr; }

void Squadron::warmForFollowCheck() const
{
    // Prefetching only hints to the processor's cache; no state changes, so leaving these calls
    // out would cost time but not alter a result.
    Prefetch::Line(&m_ship);
    Prefetch::Line(&m_strikeGroup);
    Prefetch::Line(&m_strikeGroupMember);
}

void Squadron::warmForUpdate(int stage) const
{
    // The stages build on each other and are meant to be called in rising order with other work
    // between them. Stage 0 fetches the squadron, stage 1 reads its pointers to fetch what they
    // lead to, and the last stage follows the ship pointer. Running a later stage at once would
    // wait for the very memory it should warm.
    switch (stage) {
    case 0:
        Prefetch::Object(this);
        break;
    case 1:
        Prefetch::Object(m_ship);
        Prefetch::Object(m_formation);
        m_formationHandle.warm();
        Prefetch::Range(m_everSpottedByPlayer.data(), m_everSpottedByPlayer.size() * sizeof(float));
        Prefetch::Range(m_pActiveCommand, 2 * Prefetch::kLine);
        break;
    default:
        if (m_ship != nullptr)
            m_ship->warmForUpdate();
        break;
    }
}

bool Squadron::ignoreAttackStyleDistance() const
{
    return m_strikeGroup != nullptr && m_strikeGroup->ignoreAttackStyleDistance(m_strikeGroupMember);
}

Formation* Squadron::getRootFormation() const
{
    StrikeGroupMember* leading = getLeadingMember(nullptr);
    // Only an agile follower whose leader has a squadron answers with the leader's formation; in
    // every other case it is the squadron's own, which may be null.
    if (leading != nullptr && m_strikeGroupAgile && leading->shipPtr != nullptr &&
        leading->shipPtr->getSquadron() != nullptr)
        return leading->shipPtr->getSquadron()->m_formation;
    return m_formation;
}

Squadron* Squadron::getBatchLeader() const { return getBatchLeader(m_batch); }

Squadron* Squadron::getBatchLeader(ShipBatch* batch)
{
    if (batch == nullptr)
        return nullptr;
    Squadron* leader = nullptr;
    uint32_t leaderNumber = 0;
    Squadron* lowest = nullptr;
    // Starts at the upper limit, so a member whose follow value is 65535 is not picked by this
    // route.
    int32_t lowestValue = 65535;
    for (uint32_t i = 0; i < batch->m_count; ++i) {
        Ship* ship = batch->m_ships[i];
        Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
        if (squadron == nullptr || squadron->m_strikeGroup == nullptr || squadron->m_strikeGroupMember == nullptr)
            continue;
        // A strike group leader beats any other ship of the batch. Between several leaders the
        // lowest entity number wins, so the choice does not depend on the order in the batch.
        if (squadron->m_strikeGroup->isLeader(squadron)) {
            const uint32_t number = ship->getEntID().getNumberPartOfID();
            if (leader == nullptr || number < leaderNumber) {
                leader = squadron;
                leaderNumber = number;
            }
            continue;
        }
        // Used only if no leader turns up. Of members with follow values 3 and 1, the one with 1
        // is returned, and on a tie the first in the batch.
        const int32_t value = squadron->m_strikeGroupMember->getFollow();
        if (value < lowestValue) {
            lowest = squadron;
            lowestValue = value;
        }
    }
    return leader != nullptr ? leader : lowest;
}

void Squadron::assignBatch(ShipBatch* batch, bool addShip)
{
    // Assigning the same batch again does nothing, so the ship is not added twice.
    if (batch == m_batch)
        return;
    m_batch = batch;
    // The token is copied from the batch because it is the token, not the pointer, that has a save
    // row. -1 marks a squadron without a batch.
    if (batch != nullptr) {
        m_batchLost = false;
        m_batchToken = batch->m_token;
    } else {
        m_batchLost = true;
        m_batchToken = -1;
    }
    if (addShip && batch != nullptr && m_ship != nullptr)
        batch->addShip(m_ship);
}

// This is the size the batch is expected to have, not the number of ships it holds at the moment.
uint32_t Squadron::batchShipCount() const { return m_batch != nullptr ? m_batch->m_expectedSize : 0; }

void Squadron::addSquadronToNotAvoid(const Squadron* other)
{
    if (other == nullptr || other == this)
        return;
    // Each squadron is stored once, which lets removeSquadronToNotAvoid stop after erasing a
    // single entry.
    if (std::find(m_squadsToNotAvoid.begin(), m_squadsToNotAvoid.end(), other) == m_squadsToNotAvoid.end())
        m_squadsToNotAvoid.push_back(const_cast<Squadron*>(other));
}

void Squadron::removeSquadronToNotAvoid(const Squadron* other)
{
    const auto it = std::find(m_squadsToNotAvoid.begin(), m_squadsToNotAvoid.end(), other);
    if (it != m_squadsToNotAvoid.end())
        m_squadsToNotAvoid.erase(it);
}

void Squadron::resetSquadronToNotAvoid() { m_squadsToNotAvoid.clear(); }

bool Squadron::isSquadronToNotAvoid(const Squadron* other) const
{
    if (other == nullptr)
        return false;
    const StrikeGroupMember* mine = m_strikeGroupMember;
    const StrikeGroupMember* theirs = other->m_strikeGroupMember;
    // Within one strike group the answer comes from the members' places first. If none of these
    // rules applies, the explicit list at the end still decides.
    if (m_strikeGroup != nullptr && m_strikeGroup == other->m_strikeGroup && mine != nullptr && theirs != nullptr) {
        const uint16_t myGroup = static_cast<uint16_t>(mine->group);
        const uint16_t theirGroup = static_cast<uint16_t>(theirs->group);
        // Members of different groups inside the strike group ignore each other only when they
        // share a batch.
        if (myGroup != theirGroup) {
            if (m_batch != nullptr && m_batch == other->m_batch)
                return true;
        } else if (!m_strikeGroupAgile) {
            // A squadron that is not agile does not avoid an agile one that follows it directly.
            if (other->m_strikeGroupAgile && theirs->getFollow() == m_strikeGroupMemIndex)
                return true;
        } else {
            // Agile squadrons compare the indices they follow, and a gap of up to two places
            // counts as close. Follow values 4 and 6 give true, while 4 and 7 go on to the list.
            // The casts to a signed type keep the difference correct when it is negative.
            const int32_t difference = static_cast<int32_t>(mine->getFollow()) - static_cast<int32_t>(theirs->getFollow());
            if (difference >= -2 && difference <= 2)
                return true;
        }
    }
    return std::find(m_squadsToNotAvoid.begin(), m_squadsToNotAvoid.end(), other) != m_squadsToNotAvoid.end();
}

// ---- Forwarding queries ------------------------------------------------------------------------

void Squadron::setInHyperspace(bool inHyperspace)
{
    if (m_ship != nullptr)
        m_ship->setInHyperspace(inHyperspace);
}

void Squadron::setHyperspaceTransitionState(bool on)
{
    if (m_ship != nullptr)
        m_ship->setLocalFlag(Ent::LF_HyperspaceFX, on);
}

void Squadron::updateHyperspace(float dt)
{
    if (m_ship == nullptr) {
        // With no ship there is nothing to wait for, so the progress is reported as complete.
        m_hyperspaceProgress = 1.0f;
        return;
    }
    float time = 0.0f;
    // The ship type's own time comes first, then the race's effect time, then 1. The last step
    // also prevents a division by zero below.
    if (const ShipStatic* type = TypeOf(m_ship))
        time = type->alternativeHyperspaceTime;
    if (time == 0.0f) {
        const Player* owner = m_ship->getPlayerOwner();
        time = Race::GetHyperspaceEffectTime(owner != nullptr ? owner->m_raceID : 0);
    }
    if (time == 0.0f)
        time = 1.0f;
    // Progress is a share of the whole time: with a time of 4, a dt of 0.1 adds 0.025. It is
    // capped at 1.
    m_hyperspaceProgress = std::min(1.0f, m_hyperspaceProgress + dt / time);
}

bool Squadron::isAttacking() const { return m_ship != nullptr && m_ship->isAttacking(); }

bool Squadron::isBeingAttacked() const { return m_ship != nullptr && m_ship->isBeingAttacked(); }

bool Squadron::isKamikaze() const
{
    // The command is looked up by its type, which is what makes the static cast valid. Null means
    // the squadron has no attack command.
    const auto* attack = static_cast<const AttackCommand*>(tryToGetCommand(COMMAND_Attack));
    return attack != nullptr && attack->isKamikaze();
}

bool Squadron::isBeingSalCap() const { return m_ship != nullptr && m_ship->m_beingSalCap; }

bool Squadron::isNISSquad() const { return m_ship != nullptr && (m_ship->getDeterministicFlags() & Ent::DF_NIS) != 0; }

Ship* Squadron::getHeldSalCapShip() const { return m_ship != nullptr ? m_ship->getHeldSalCapShip().getShipPtr() : nullptr; }

// A squadron holds one ship, so the count is 0 or 1.
uint32_t Squadron::numAliveShips() const { return m_ship != nullptr && m_ship->getCurrentHealth() > 0.0f ? 1u : 0u; }

float Squadron::getTotalHealth(bool wholeBatch) const
{
    if (m_ship == nullptr)
        return 0.0f;
    if (wholeBatch && m_batch != nullptr) {
        float total = 0.0f;
        for (uint32_t i = 0; i < m_batch->m_count; ++i) {
            // Health below zero counts as zero, so a destroyed ship does not reduce the sum of the
            // others.
            if (const Ship* ship = m_batch->m_ships[i])
                total += std::max(0.0f, ship->getCurrentHealth());
        }
        return total;
    }
    return std::max(0.0f, m_ship->getCurrentHealth());
}

float Squadron::getTotalMaxHealth(bool wholeBatch) const
{
    if (m_ship == nullptr)
        return 0.0f;
    if (wholeBatch && m_batch != nullptr)
        return m_ship->getMaxHealth() * static_cast<float>(m_batch->m_expectedSize);
    return m_ship->getMaxHealth();
}

void Squadron::setHealth(float health)
{
    if (m_ship == nullptr)
        return;
    // Zero or less goes through the damage path with the largest float value, so the ship dies as
    // it would from a hit. A positive value is capped at the ship's maximum.
    if (health <= 0.0f)
        m_ship->takeDamage(3.4028235e38f, static_cast<WeaponFire*>(nullptr));
    else
        m_ship->setCurrentHealth(std::min(health, m_ship->getMaxHealth()));
}

void Squadron::takeDamage(float damage)
{
    if (m_ship != nullptr)
        m_ship->takeDamage(damage, static_cast<WeaponFire*>(nullptr));
}

void Squadron::setHidden(bool hidden)
{
    if (m_ship != nullptr)
        m_ship->setHidden(hidden);
}

void Squadron::setFOWVisible(bool visible)
{
    if (m_ship != nullptr)
        m_ship->setFOWVisible(visible);
}

void Squadron::setEnableDisableWeapon(const char* name, bool enable)
{
    if (m_ship != nullptr)
        m_ship->setEnableDisableWeapon(name, enable);
}

void Squadron::instantlyBuildSubSystem(uint32_t typeId)
{
    if (m_ship != nullptr)
        m_ship->getHardPointManager().buildSubSystem(typeId);
}

SubSystem* Squadron::getSubSystem(const char* name) const
{
    if (m_ship == nullptr || name == nullptr)
        return nullptr;
    for (SubSystem* subSystem : m_ship->getSubSystems()) {
        // The name is compared without regard to case, and the first match is returned.
        if (subSystem->getStatic() != nullptr && strcasecmp(subSystem->getStatic()->name.c_str(), name) == 0)
            return subSystem;
    }
    return nullptr;
}

void Squadron::getListOfAllUpgrades(std::list<ResearchData*>& out) const
{
    if (m_ship != nullptr)
        m_ship->getListOfAllUpgrades(out);
}

void Squadron::setAutoLaunch(int32_t setting)
{
    if (m_ship != nullptr && m_ship->getShipHold() != nullptr)
        m_ship->getShipHold()->setAutoLaunch(static_cast<AutoLaunchSetting>(setting));
}

void Squadron::setSpeedMultiplier(float multiplier)
{
    if (m_ship != nullptr)
        m_ship->m_speedMultiplierTotal += std::max(multiplier, 0.0f) - getSpeedMultiplier();
}

void Squadron::setMaxSpeedMultiplier(float multiplier)
{
    if (m_ship != nullptr)
        m_ship->m_maxSpeedMultiplier = std::max(multiplier, 0.0f);
}

int32_t Squadron::getResources() const { return m_ship != nullptr ? m_ship->getResources().Whole() : 0; }

void Squadron::setEventID(int32_t id)
{
    if (m_ship != nullptr)
        m_ship->setEventID(id);
}

vector3 Squadron::getPositionDtrm() const { return m_ship != nullptr ? m_ship->getPosition() : vector3::zero; }

vector3 Squadron::getPositionVis() const
{
    // This is the interpolated position for display; simulation code uses getPositionDtrm.
    return m_ship != nullptr ? m_ship->getInterpolData().getInterpolPosition() : vector3::zero;
}

matrix3 Squadron::getOrientationDtrm() const { return m_ship != nullptr ? m_ship->getCoordSys() : matrix3::ident; }

bool Squadron::getExactExtents(vector3& min, vector3& max) const
{
    // The box starts inside out, so the first point added sets both corners. Callers should look
    // at the result before using it, because without a ship the corners keep these values.
    min = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    max = vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (m_ship == nullptr)
        return false;
    if (m_formation != nullptr)
        m_formation->getExactFormationExtents(min, max);
    return true;
}

bool Squadron::FormationsFinishedMovementGoals(bool heading, float toleranceSquared) const
{
    // No formation counts as finished, so a caller waiting for the movement to end does not wait
    // forever.
    return m_formation == nullptr || m_formation->finishedMovementGoals(heading, toleranceSquared, false);
}

bool Squadron::FormationFinishedMovementCommands() const
{
    const FormationCommand* running = m_formation != nullptr ? m_formation->getFormationCommand() : nullptr;
    return running == nullptr || running->getType() != FormationCommand::Move;
}

void Squadron::stopFormations()
{
    if (m_formation != nullptr)
        m_formation->stop();
}

float Squadron::calcMultiplier(const Squadron* squadron, int32_t kind)
{
    // Only kind 2 looks at the attack style of the running formation command; the neutral factor 1
    // is the answer everywhere else.
    if (kind != 2 || squadron == nullptr || squadron->m_formation == nullptr)
        return 1.0f;
    const FormationCommand* running = squadron->m_formation->getFormationCommand();
    return running != nullptr && running->hasAttackStyle() ? running->attackStyleMultiplier() : 1.0f;
}

bool Squadron::inWorldBoundInner() const
{
    if (m_ship == nullptr || universe == nullptr)
        return false;
    vector3 position = m_ship->getPosition();
    // The clip returns true for a point outside, hence the negation. It also moves the point, so
    // it is given a copy.
    return !universe->clipToWorldBoundsInner(position);
}

bool Squadron::inWorldBoundOuter() const
{
    if (m_ship == nullptr || universe == nullptr)
        return false;
    vector3 position = m_ship->getPosition();
    return !universe->clipToWorldBoundsOuter(position);
}

// ---- Order entry points --------------------------------------------------------------------------

void Squadron::publishCommandGiven(const Selection* targets)
{
    const int32_t type = m_pActiveCommand != nullptr ? m_pActiveCommand->getCommandType() : 0;
    if (targets != nullptr) {
        PublishFromSquadron(GameEvent_CommandGiven(getPlayerOwner(), type, this, targets));
    } else {
        // The event is always given a selection, so an order without targets passes an empty one
        // that lives until the event is published.
        const Selection none(SelectionFlagMask(2));
        PublishFromSquadron(GameEvent_CommandGiven(getPlayerOwner(), type, this, &none));
    }
}

bool Squadron::offer(Command* command, Command::CommandOrigin origin, const Selection* targets)
{
    const bool accepted = addCommand(command);
    // Only an accepted order is announced, not one the squadron gave itself. This comes after
    // addCommand because publishCommandGiven reads the type from the active slot.
    if (accepted && origin == Command::CO_Order)
        publishCommandGiven(targets);
    return accepted;
}

void Squadron::orderIdleCommand(int32_t, Command::CommandOrigin origin)
{
    // Read before the idle command goes in, because accepting it replaces the active one.
    const int32_t before = m_pActiveCommand != nullptr ? m_pActiveCommand->getCommandType() : 0;
    // may is tested first, so no command is created when idling is not allowed.
    if (may(OrderType::Idle) && addCommand(new IdleCommand(this, origin)) && m_ship != nullptr)
        m_ship->clearAttackingMeList();
    if (origin != Command::CO_Order)
        return;
    // A different active command at this point means the idle order did not take effect, so the
    // event names what is really running.
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() != COMMAND_Idle) {
        publishCommandGiven(nullptr);
        return;
    }
    // Only a move or an attack is named as cancelled; other types are reported as 0. Stopping an
    // attacking squadron gives COMMAND_Attack, and stopping a guarding one gives 0.
    const int32_t cancelled = before == COMMAND_Move || before == COMMAND_Attack ? before : 0;
    PublishFromSquadron(GameEvent_CommandCancelled(getPlayerOwner(), cancelled, this));
}

void Squadron::orderMoveCommand(const vector3& position, int32_t, bool attackMove, Command::CommandOrigin origin)
{
    if (!may(OrderType::Move))
        return;
    // The running command may take over the new point itself. Then no move command is created and
    // the running command keeps its place.
    if (m_pActiveCommand != nullptr && m_pActiveCommand->handleMoveRequest(position)) {
        // The running command's flight takes the new point; an attack says so.
        if (m_pActiveCommand->getCommandType() == COMMAND_Attack)
            PublishCombat(this, nullptr, 9);
        return;
    }
    // An attack move needs the right to attack as well. Without it the squadron still goes, with a
    // plain move.
    Command* move = attackMove && may(OrderType::Attack)
                        ? static_cast<Command*>(new AttackMoveCommand(this, position, origin))
                        : static_cast<Command*>(new MoveCommand(this, position, origin));
    offer(move, origin, nullptr);
}

void Squadron::orderMoveCommand(const vector3& position, const vector3& heading, int32_t player, bool attackMove,
                                Command::CommandOrigin origin)
{
    if (!may(OrderType::Move))
        return;
    orderMoveCommand(position, player, attackMove, origin);
    // After the call the active command can be of another kind, because the order was refused or a
    // running command took the point. The checked cast then leaves the heading unused.
    if (auto* move = dynamic_cast<MoveCommand*>(m_pActiveCommand))
        move->useHeading(heading);
}

void Squadron::orderRotateCommand(const vector3& direction, const vector3& origin, int32_t,
                                  Command::CommandOrigin commandOrigin)
{
    offer(new RotateCommand(this, direction, origin, commandOrigin), commandOrigin, nullptr);
}

void Squadron::orderRepairCommand(const Selection& targets, int32_t, Command::CommandOrigin origin, const vector3& offset)
{
    if (may(OrderType::Repair))
        offer(new RepairByLatchingCommand(this, targets, origin, offset), origin, &targets);
}

void Squadron::orderSalvageCommand(const EntID& target, int32_t, Command::CommandOrigin origin)
{
    if (!may(OrderType::Salvage))
        return;
    // The selection is only for the event. If the target no longer exists it stays empty, while
    // the command still gets the id. The other orders aimed at a single object work the same way.
    Selection one(SelectionFlagMask(2));
    if (Ent* object = target.getEntPtr())
        one.push_back(object);
    offer(new SalvageCommand(this, target, origin), origin, &one);
}

void Squadron::orderMoveToEntCommand(const EntID& target, const vector3& offset, int32_t, Command::CommandOrigin origin)
{
    if (!may(OrderType::MoveToEnt))
        return;
    Selection one(SelectionFlagMask(2));
    if (Ent* object = target.getEntPtr())
        one.push_back(object);
    offer(new MoveToEntCommand(this, target, offset, origin), origin, &one);
}

void Squadron::orderMoveToEntCommand(const EntID& target, const vector3& offset, const vector3& subDestination,
                                     int32_t player, Command::CommandOrigin origin)
{
    if (!may(OrderType::MoveToEnt))
        return;
    orderMoveToEntCommand(target, offset, player, origin);
    // The order may have been refused, so the type is checked before the cast.
    if (m_pActiveCommand != nullptr && m_pActiveCommand->getCommandType() == COMMAND_MoveToEnt)
        static_cast<MoveToEntCommand*>(m_pActiveCommand)->useSubDestination(subDestination);
}

void Squadron::orderHyperspaceCommand(const vector3& destination, const vector3& forward, const vector3& up, int32_t,
                                      Command::CommandOrigin origin)
{
    if (may(OrderType::Hyperspace))
        offer(new HyperSpaceCommand(this, destination, forward, up, origin), origin, nullptr);
}

void Squadron::orderHyperspaceViaGateCommand(const EntID& gate, int32_t, Command::CommandOrigin origin)
{
    if (!may(OrderType::HyperspaceViaGate))
        return;
    Selection one(SelectionFlagMask(2));
    if (Ent* object = gate.getEntPtr())
        one.push_back(object);
    offer(new HyperSpaceViaGateCommand(this, gate, origin), origin, &one);
}

void Squadron::orderOffMapHyperspaceCommand(int32_t, Command::CommandOrigin origin, bool useEffects)
{
    if (may(OrderType::HyperspaceOffMap))
        offer(new HyperSpaceCommand(this, origin, useEffects), origin, nullptr);
}

void Squadron::orderFormHyperspaceGateCommand(Squadron* partner, int32_t, Command::CommandOrigin origin)
{
    if (may(OrderType::FormHyperspaceGate))
        offer(new FormHyperspaceGateCommand(partner, this, origin), origin, nullptr);
}

void Squadron::orderAttackCommand(const Selection& targets, int32_t, Command::CommandOrigin origin, bool retaliating,
                                  bool specialAttack, const vector3& groupOffset, bool kamikaze)
{
    // There are three ways to be allowed: the right to attack, the right to move for a special
    // attack, or a ship currently able to do a kamikaze attack.
    const bool able = may(OrderType::Attack) || (specialAttack && may(OrderType::Move)) ||
                      (kamikaze && m_ship != nullptr && m_ship->isCurrentlyAble(AB_Kamikaze));
    if (able)
        offer(new AttackCommand(this, targets, origin, retaliating, specialAttack, groupOffset, kamikaze), origin, &targets);
}

void Squadron::orderGuardCommand(const Selection& targets, int32_t, Command::CommandOrigin origin, const vector3& offset)
{
    if (may(OrderType::Guard))
        offer(new GuardCommand(this, targets, origin, offset), origin, &targets);
}

void Squadron::orderCaptureCommand(const Selection& targets, int32_t, Command::CommandOrigin origin)
{
    if (targets.empty() || m_ship == nullptr)
        return;
    // A squadron able to salvage-capture is given the whole selection. Otherwise only the first
    // target is used, and the event names just that ship.
    if (may(OrderType::SalCap)) {
        offer(new SalCapCommand(this, targets, origin), origin, &targets);
        return;
    }
    Ent* first = targets[0];
    if (!may(OrderType::Capture) || first == nullptr)
        return;
    Selection one(SelectionFlagMask(2));
    if (Ship* ship = first->getEntID().getShipPtr())
        one.push_back(ship);
    offer(new CaptureCommand(this, first->getEntID(), origin), origin, &one);
}

bool Squadron::orderRetireCommand(int32_t, Command::CommandOrigin origin)
{
    if (!may(OrderType::Retire))
        return false;
    // Bypasses offer, so no event is published even for a player's order. The caller learns the
    // outcome from the result; orderDockCommand works in the same way.
    return addCommand(new RetireCommand(this, origin));
}

void Squadron::orderDespawnCommand(int32_t, Command::CommandOrigin origin)
{
    if (may(OrderType::Despawn))
        offer(new DeSpawnCommand(this, origin), origin, nullptr);
}

void Squadron::orderLayMinesCommand(const std::list<vector3>& points, int32_t, Command::CommandOrigin origin)
{
    if (may(OrderType::LayMines))
        offer(new LayMinesCommand(this, points, origin), origin, nullptr);
}

bool Squadron::orderDockCommand(const EntID& carrier, int32_t, Command::CommandOrigin origin, bool stayDocked,
                                bool stopAtShip, bool ignoreAllegiance, bool orderedToSpecificShip,
                                int32_t dockPathFailCount)
{
    if (!may(OrderType::Dock))
        return false;
    return addCommand(new DockCommand(this, carrier, stayDocked, origin, stopAtShip, ignoreAllegiance,
                                      orderedToSpecificShip, dockPathFailCount));
}

void Squadron::instantDockWith(const EntID& carrier, bool stayDocked, bool stopAtShip, bool ignoreAllegiance,
                               bool putInHold)
{
    // Skips the permission check, because the squadron is placed and not sent. The command is then
    // looked up by type, since addCommand may have refused the new one and the pointer must not be
    // used after the call.
    addCommand(new DockCommand(this, carrier, stayDocked, Command::CO_Internal, stopAtShip, ignoreAllegiance, false, -1));
    if (auto* dock = static_cast<DockCommand*>(tryToGetCommand(COMMAND_Dock)))
        dock->setAsDocked(putInHold);
}

bool Squadron::orderLaunchCommand(const EntID& carrier, int32_t, Command::CommandOrigin origin,
                                  bool inactiveAfterLaunch, float launchDelay)
{
    if (!may(OrderType::Launch))
        return false;
    // A launch needs a squadron that has finished docking, and with exactly the carrier named.
    // Being on the way to it, or docked elsewhere, refuses the order before a command is created.
    const auto* dock = static_cast<const DockCommand*>(tryToGetCommand(COMMAND_Dock));
    if (dock == nullptr || !dock->isDocked())
        return false;
    const Ship* docked = dock->getDockWithShip();
    if (docked == nullptr || docked->getEntID() != carrier || carrier.getShipPtr() == nullptr)
        return false;
    const bool accepted = addCommand(new LaunchCommand(this, carrier, origin, inactiveAfterLaunch, launchDelay));
    Selection target(SelectionFlagMask(2));
    if (accepted && origin == Command::CO_Order)
        target.push_back(carrier.getShipPtr());
    // Every launch is told, whoever gave it.
    publishCommandGiven(&target);
    return accepted;
}

void Squadron::orderResourceCommand(const Selection& targets, int32_t, Command::CommandOrigin origin)
{
    if (may(OrderType::Resource))
        offer(new ResourceCommand(this, targets, origin), origin, &targets);
}

void Squadron::orderWaypointMoveCommand(int32_t, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                                        bool looped, bool attackMove, const EntID& finalTarget,
                                        Command::CommandOrigin origin)
{
    if (may(OrderType::WaypointMove))
        offer(new WaypointMoveCommand(this, path, forward, startIndex, looped, attackMove, finalTarget, origin), origin,
              nullptr);
}

void Squadron::orderParadeCommand(const EntID& ship, int32_t, Command::CommandOrigin origin, int32_t mode)
{
    if (may(OrderType::Parade))
        offer(new ParadeCommand(this, ship, static_cast<ParadeCommand::ParadeMode>(mode), origin), origin, nullptr);
}

void Squadron::orderRallyParadeCommand(const EntID& ship, int32_t, Command::CommandOrigin origin)
{
    // A rally parade has no permission of its own and shares the one for parades.
    if (may(OrderType::Parade))
        offer(new RallyParadeCommand(this, ship, origin), origin, nullptr);
}

void Squadron::orderCustomCommand(const EntID& target, int32_t, Command::CommandOrigin origin)
{
    if (may(OrderType::Custom))
        offer(new CustomCommand(this, target, origin), origin, nullptr);
}

// ---- Retaliation ---------------------------------------------------------------------------------

bool Squadron::badRetaliationTarget(const Ent* object, const Player* owner)
{
    // False means that the object stays a possible target, so missing arguments filter nothing
    // out.
    if (owner == nullptr || object == nullptr)
        return false;
    if ((object->getDeterministicFlags() & (Ent::DF_NIS | Ent::DF_DoNotRetaliate)) != 0)
        return true;
    // A subsystem is judged by the ship that carries it.
    const Ship* ship = nullptr;
    if (object->getEntType() == EntType::SubSystem)
        ship = static_cast<const SubSystem*>(object)->getShip();
    else if (object->getEntType() == EntType::Ship)
        ship = static_cast<const Ship*>(object);
    // Objects that are neither ships nor subsystems have passed the flag test above and are not
    // judged further.
    if (ship == nullptr)
        return false;
    const auto alliedWithOwner = [&](const Ship* other) {
        const Player* theirs = other != nullptr ? other->getPlayerOwner() : nullptr;
        return theirs != nullptr && Alliance::isAllied(theirs->m_playerIndex, owner->m_playerIndex);
    };
    // A ship that an ally of the owner is capturing must not be shot at, as that would work
    // against the ally. The salvage-capture manager below is treated alike, but only while that
    // capture is under way.
    if (const LatchPointManager* capture = ship->getCaptureManager()) {
        for (const EntID& id : capture->m_registeredShips) {
            if (alliedWithOwner(id.getShipPtr()))
                return true;
        }
    }
    if (ship->m_beingSalCap) {
        if (const LatchPointManager* salCap = ship->getSalCapManager()) {
            for (const EntID& id : salCap->m_registeredShips) {
                if (alliedWithOwner(id.getShipPtr()))
                    return true;
            }
        }
    }
    if (const Squadron* squadron = ship->getSquadron()) {
        const Command* active = squadron->m_pActiveCommand;
        if (active != nullptr && active->getCommandType() == COMMAND_FormHyperspaceGate) {
            // A ship forming a hyperspace gate with an ally's ship is spared too.
            const Squadron* partner = static_cast<const FormHyperspaceGateCommand*>(active)->getPartner();
            if (partner != nullptr && alliedWithOwner(partner->m_ship))
                return true;
        }
    }
    return false;
}

void Squadron::getShipsInRetaliationRange(Selection& out, uint32_t kind) const
{
    if (m_ship != nullptr)
        m_ship->getShipsInRetaliationRange(out, kind);
    const Player* owner = getPlayerOwner();
    // The filter runs over the whole selection, including what the caller had put in before. The
    // owner passes through an untyped pointer, which is the reason for the const cast; the
    // predicate turns it back into a const one.
    out.makeElementsNotParam(
        [](const Ent* object, void* param) { return badRetaliationTarget(object, static_cast<const Player*>(param)); },
        const_cast<Player*>(owner));
}

void Squadron::getRetaliationTargets(Selection& out) const
{
    getRetaliationTargets(out, static_cast<SquadronTactics>(getTactics()));
}

void Squadron::getRetaliationTargets(Selection& out, SquadronTactics tactics) const
{
    // A cloaked ship gets no targets, so it is not drawn into a fight by this route. The active
    // command is required because the final filter judges every target by it.
    if (m_ship == nullptr || m_pActiveCommand == nullptr || m_ship->getVisibility().isCloaked())
        return;
    Selection nearby(SelectionFlagMask(2));
    // A ship able to lay mines considers the missiles in range, whatever its retaliation level.
    if (m_ship->isCurrentlyAble(AB_Mine)) {
        getShipsInRetaliationRange(nearby, 4);
        for (Ent* object : nearby) {
            if (object->getEntType() == EntType::Missile)
                out.push_back(object);
        }
    }
    const auto addAttackers = [&](const Ship* ship) {
        for (Ent* attacker : ship->getShipsAttacking())
            out.push_back(attacker);
    };
    // The lower the level, the wider the choice. Level 2 answers only the ship's own attackers,
    // level 1 adds those attacking ships nearby, and level 0 takes everything found in range.
    // Other levels add nothing.
    switch (getRetaliationLevelFor(tactics)) {
    case 2:
        addAttackers(m_ship);
        break;
    case 1:
        addAttackers(m_ship);
        getShipsInRetaliationRange(nearby, 3);
        // The nearby ships are not targets themselves here; the ones attacking them are.
        for (Ent* object : nearby) {
            if (object->getEntType() == EntType::Ship)
                addAttackers(static_cast<const Ship*>(object));
        }
        break;
    case 0:
        getShipsInRetaliationRange(nearby, 4);
        for (Ent* object : nearby)
            out.push_back(object);
        addAttackers(m_ship);
        break;
    default:
        break;
    }
    const Command* active = m_pActiveCommand;
    // Runs last so that it covers every source above and keeps only what the active command can
    // attack.
    out.makeElementsParam(
        [](const Ent* object, void* command) { return AttackCommand::isAttackable(object, static_cast<const Command*>(command)); },
        const_cast<Command*>(active));
}

// ---- Home --------------------------------------------------------------------------------------

void Squadron::setLastHomeLoc(const vector3& location, const vector3& heading)
{
    if (!MayRecordHome(*this))
        return;
    m_lastHomeLoc = location;
    m_lastHomeDir = heading;
    // The object id is cleared so that the location is read as a place in the world and not as an
    // offset from an earlier object.
    m_lastHomeEnt = EntID();
    m_lastHomeSet = true;
}

void Squadron::setLastHomeEnt(const EntID& object, const vector3& offset)
{
    if (!MayRecordHome(*this))
        return;
    m_lastHomeEnt = object;
    // With an object as home this field holds an offset from it, not a position. Code that reads
    // m_lastHomeLoc has to look at m_lastHomeEnt first.
    m_lastHomeLoc = offset;
    m_lastHomeSet = true;
}

bool Squadron::shouldMoveToHome() const
{
    if (m_ship == nullptr || !m_lastHomeSet)
        return false;
    // Only a squadron that follows nobody goes home by itself, so followers do not break away from
    // their strike group.
    if (getLeadingMember(nullptr) != nullptr)
        return false;
    const ShipStatic* type = TypeOf(m_ship);
    // A home distance of zero or less in the ship type turns the return off.
    if (type == nullptr || !(type->autoHomeDistance > 0.0f))
        return false;
    if (m_ship->m_beingSalCap || m_ship->isShipBeingCaptured())
        return false;
    const Ent* home = m_lastHomeEnt.getEntPtr();
    const vector3 point = home != nullptr ? home->getPosition() : m_lastHomeLoc;
    // The limit is 100 squared, which saves a square root. At a distance of 90 the value is 8100
    // and the ship stays; at 120 it is 14400 and it goes. With an object as home the distance is
    // measured to the object, without the offset.
    return (m_ship->getPosition() - point).lengthSquared() > 10000.0f;
}

float Squadron::getHomingDelay() const
{
    if (m_ship == nullptr)
        return -1.0f;
    const Player* owner = getPlayerOwner();
    // Under the story rules an owner with an index above 0 gets -1, the same answer as for a
    // missing ship or type.
    if (RulesFormat() == 0 && owner != nullptr && owner->m_playerIndex > 0)
        return -1.0f;
    const ShipStatic* type = TypeOf(m_ship);
    return type != nullptr ? type->autoHomeDelay : -1.0f;
}

bool Squadron::doMoveToHome()
{
    if (!m_lastHomeSet || m_formation == nullptr)
        return false;
    // A live home object is followed as it moves. The offset is applied along the world's axes, so
    // the goal does not swing around when the object turns.
    if (Ent* home = m_lastHomeEnt.getAliveEntPtr()) {
        FormationTargetInfo target;
        DynamicPoint point;
        point.UseSpaceObject(home);
        point.m_Offset = m_lastHomeLoc;
        point.m_OffsetInBodySpace = false;
        // Called once the object and the offset are set, so nothing worked out from earlier values
        // is used.
        point.invalidate();
        target.setDynamicPoint(point);
        target.setMatchGoalHeading(false);
        target.setMoveInfinitelyClose(true);
        target.setDoPathFinding(true);
        m_formation->flyTo(target);
        return true;
    }
    vector3 goal = m_lastHomeLoc;
    if (m_ship != nullptr) {
        const ShipStatic* type = TypeOf(m_ship);
        const float reach = type != nullptr ? type->autoHomeDistance : 0.0f;
        const vector3 from = m_ship->getPosition();
        vector3 toward = goal - from;
        const float distance = toward.length();
        // One leg covers at most the type's home distance. With home 5000 away and a distance of
        // 2000, the goal lies 2000 along the straight line, and a later call can carry on from
        // there. The test for a distance above zero guards the division.
        if (distance > reach && distance > 0.0f)
            goal = from + toward * (reach / distance);
    }
    FlyToPoint target(goal);
    // At a fixed home the squadron also takes up the stored heading, whereas the branch for a home
    // object leaves the heading free.
    target.getDynamicPoint().m_orientation = moveGoalFrame(m_lastHomeDir);
    target.getDynamicPoint().invalidate();
    target.setMatchGoalHeading(true);
    target.setDoPathFinding(true);
    target.setMoveInfinitelyClose(true);
    m_formation->flyTo(target);
    return true;
}

