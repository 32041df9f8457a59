/*
 * Runs the captured ship's side of a salvage capture or technology harvest as a state machine that
 * update advances. Craft register on the latch points kept by the base class, and
 * setSalvageCapturingState moves the ship from Idle or Latching into harvesting, flying itself
 * home or being carried. The homeward states watch a dock command, the ship's own or its
 * capturer's, then hand the ship over through changeOwner and return to Idle. Losing capturers
 * resets the capture to Latching or Idle. applySalCapSlowDown works beside this, taking abilities
 * and speed away according to the state and the harvest progress.
 */
#include "Source/Engine/SalCapManager.h"

#include <algorithm>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalCapManagerDockListener.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Speech kinds of a technology harvest.
constexpr int32_t kSpeechTheirTechTaken = 8;
constexpr int32_t kSpeechTechDone = 9;
constexpr int32_t kSpeechTechDoneLocal = 10;
constexpr int32_t kSpeechTechStarted = 11;
constexpr int32_t kSpeechTechHalfway = 12;
// Salvage-capture news from the captured ship's side.
constexpr int32_t kEventOwnerChanged = 19;
// Sent when the captured ship starts its own docking, and also when it is released in
// CapturerDocking.
constexpr int32_t kEventCaptureDocking = 22;

// The harvest progress above which applySalCapSlowDown takes docking and hyperspace away; 0.5 is
// used when there is no tweak data.
float ImmobilisedProgress()
{
    return ITweak::i() != nullptr ? ITweak::i()->Capture.immobilisedCaptureProgress : 0.5f;
}

void PublishSalCapEvent(const GameEventSys::Event& event)
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(event);
}

bool IsCurrentPlayer(const Player* player)
{
    return player != nullptr && universe != nullptr && universe->getCurrentPlayer() == player;
}

// Looks the dock up through the squadron. Null covers no ship, no squadron and no dock command
// alike, and callers read it as not docking.
DockCommand* DockOf(const Ship* ship)
{
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? dynamic_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
}

int32_t PlayerIndexOf(const Ent* ent)
{
    const auto* mesh = ent != nullptr ? const_cast<Ent*>(ent)->getEntMeshPtr() : nullptr;
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

void Disable(Ship* ship, std::initializer_list<int32_t> abilities)
{
    for (int32_t ability : abilities)
        ship->modifierAbility(ability, false);
}

// Returning to base: nothing of its own but its weapons, building and support.
void DisableTowed(Ship* ship)
{
    // AB_Move, AB_Dock and AB_Steering are not in this list because a ship in ReturningToBase
    // flies itself to its dock; the carried states switch them off separately.
    Disable(ship, {AB_Attack, AB_Guard, AB_Repair, AB_Cloak, AB_Harvest, AB_Mine, AB_Capture, AB_Builder, AB_Stop,
                   AB_Hyperspace, AB_HyperspaceViaGate, AB_SpecialAttack, AB_Retire, AB_DefenseField,
                   AB_DefenseFieldShield, AB_HyperspaceInhibitor, AB_Salvage, AB_Scuttle, AB_Targeting, AB_Lights});
}

}  // namespace

// ---- The type's data ----------------------------------------------------------------------------

constexpr SaveData SalCapManager::s_rows[8] = {
    SaveRow::Plain("m_techHarvestProgress", QV_SAVE_OFFSET(SalCapManager, m_techHarvestProgress), 4, 1, SDF_Determ),
    SaveRow::Plain("m_activationState", QV_SAVE_OFFSET(SalCapManager, m_activationState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_disabledTime", QV_SAVE_OFFSET(SalCapManager, m_disabledTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_salCapAlwaysDisables", QV_SAVE_OFFSET(SalCapManager, m_salCapAlwaysDisables), 1, 1, SDF_Determ),
    SaveRow::Plain("m_targetHandedOff", QV_SAVE_OFFSET(SalCapManager, m_targetHandedOff), 1, 1, SDF_Determ),
    SaveRow::Plain("m_state", QV_SAVE_OFFSET(SalCapManager, m_state), 4, 1, SDF_Determ),
    SaveRow::Kind("m_captureShip", QV_SAVE_OFFSET(SalCapManager, m_captureShip), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_dockState", QV_SAVE_OFFSET(SalCapManager, m_dockState), 2, 1, SDF_Determ),
};

// A ship whose type has no capture data gets an empty list of points, which
// updateCapturerReturnToBase has to allow for.
std::vector<LatchManager::LatchPoint> SalCapManager::PointsOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr && type->salCapData != nullptr ? type->salCapData->m_latchPoints
                                                           : std::vector<LatchManager::LatchPoint>();
}

SalCapManager::SalCapManager(Ship* ship) : LatchPointManager(ship, PointsOf(ship))
{
    if (SalCapManagerDockListener* listener = SalCapManagerDockListener::Instance())
        listener->RegisterListener(this);
}

SalCapManager::SalCapManager() : LatchPointManager(nullptr) {}

// The save data is not read here: restore fills the fields, and rebind supplies the ship and its
// points.
SalCapManager::SalCapManager(SaveGameData*) : LatchPointManager(nullptr) {}

SalCapManager::~SalCapManager()
{
    if (SalCapManagerDockListener* listener = SalCapManagerDockListener::Instance())
        listener->UnregisterListener(this);
}

// Completes a manager that was constructed without a ship. Until this runs it has no latch points
// and update returns at once.
void SalCapManager::rebind(Ship* ship)
{
    rebindPoints(ship, PointsOf(ship));
    if (SalCapManagerDockListener* listener = SalCapManagerDockListener::Instance())
        listener->RegisterListener(this);
}

const SalCapStatic* SalCapManager::getStaticData() const
{
    const ShipStatic* type = m_managedShip != nullptr ? m_managedShip->getShipStatic() : nullptr;
    return type != nullptr ? type->salCapData.get() : nullptr;
}

namespace {

// A technology harvest's record has one flag; a salvage capture's three.
bool IsTech(const SalCapStatic* data) { return data != nullptr && data->flags.size() == 1; }

// An index past the end of the record gives 0, which the callers treat as no time or no amount.
float SalCapValueAt(const SalCapStatic* data, size_t index)
{
    return data != nullptr && index < data->values.size() ? data->values[index] : 0.0f;
}

bool FlagAt(const SalCapStatic* data, size_t index)
{
    return data != nullptr && index < data->flags.size() && data->flags[index];
}

}  // namespace

// A harvest record has its amount at index 0 and its time at index 1; a capture record has its
// time at index 0. A time of 20 gives 0.1 / 20 = 0.005 a call, so progress reaches 1 after about
// 200 calls. A time of 0 or less gives no progress instead of a division by zero.
float SalCapManager::getProgressPerUpdate() const
{
    const SalCapStatic* data = getStaticData();
    const float time = SalCapValueAt(data, IsTech(data) ? 1 : 0);
    return time > 0.0f ? 0.1f / time : 0.0f;
}

float SalCapManager::getTechnologyAmount() const
{
    const SalCapStatic* data = getStaticData();
    return IsTech(data) ? SalCapValueAt(data, 0) : 0.0f;
}

const char* SalCapManager::getTechnologyName() const
{
    const SalCapStatic* data = getStaticData();
    return data != nullptr && !data->text.empty() ? data->text.c_str() : nullptr;
}

// A harvest counts as capturable at any time; for a capture the first flag decides, and a missing
// flag reads as false.
bool SalCapManager::alwaysCapturable() const
{
    const SalCapStatic* data = getStaticData();
    return IsTech(data) || FlagAt(data, 0);
}

bool SalCapManager::dockWithCapturer() const
{
    const SalCapStatic* data = getStaticData();
    return IsTech(data) || FlagAt(data, 1);
}

bool SalCapManager::allLatchPointsRequired() const
{
    const SalCapStatic* data = getStaticData();
    // The same setting sits at index 0 in a one-flag harvest record and at index 2 in a capture
    // record, so the kind has to be known before the flag is read.
    return FlagAt(data, IsTech(data) ? 0 : 2);
}

// ---- Helpers ------------------------------------------------------------------------------------

// The capturer that carries the ship when one holds it (whichever craft latched last takes it in
// tow), else the first registered.
Ship* SalCapManager::firstCapturer() const
{
    auto* holder = m_managedShip != nullptr ? dynamic_cast<Ship*>(m_managedShip->getWhatWeAreLatchedTo()) : nullptr;
    if (holder != nullptr && isShipRegistered(holder))
        return holder;
    return m_registeredShips.empty() ? nullptr : m_registeredShips.front().getShipPtr();
}

void SalCapManager::enableController(bool on) const
{
    ShipController* controller = m_managedShip != nullptr ? m_managedShip->getShipController() : nullptr;
    if (controller != nullptr)
        controller->m_enabled = on;
}

void SalCapManager::setLastHome() const
{
    Squadron* squadron = m_managedShip != nullptr ? m_managedShip->getSquadron() : nullptr;
    if (squadron != nullptr)
        squadron->setLastHomeLoc(m_managedShip->getPosition(), m_managedShip->getCoordSys().GetRow(2));
}

// Both events go out before the transfer, while the ship still belongs to its old owner. Ownership
// moves by squadron, so a ship without one is announced but not transferred.
void SalCapManager::changeOwner(Player* newOwner, const Ship* capturer)
{
    Ship* ship = m_managedShip;
    if (ship == nullptr || newOwner == nullptr)
        return;
    PublishSalCapEvent(GameEvent_SalCapEvent(newOwner, kEventOwnerChanged, capturer, ship));
    PublishSalCapEvent(GameEvent_ShipCaptured(newOwner, capturer, ship));
    ship->m_beingSalCap = false;
    Squadron* squadron = ship->getSquadron();
    Player* owner = ship->getPlayerOwner();
    if (squadron != nullptr && owner != nullptr)
        owner->transferOneOfOurSquadronsTo(squadron, newOwner);
}

void SalCapManager::unlinkHeldShip()
{
    Ship* holder = m_managedShip != nullptr ? dynamic_cast<Ship*>(m_managedShip->getWhatWeAreLatchedTo()) : nullptr;
    // The link is cleared only when the holder still names this ship, so a holder that has since
    // taken another one keeps it.
    if (holder != nullptr && holder->getHeldSalCapShip().getID() == m_managedShip->getID())
        holder->setHeldSalCapShip(nullptr);
}

void SalCapManager::putToSleep()
{
    Squadron* squadron = m_managedShip != nullptr ? m_managedShip->getSquadron() : nullptr;
    if (squadron != nullptr && !squadron->m_sleeping)
        squadron->anesthetize();
}

// ---- The craft's operations ----------------------------------------------------------------------

void SalCapManager::setSalvageCapturingState(int32_t state)
{
    Ship* ship = m_managedShip;
    switch (state) {
    case Latching:
        // The formation is stopped only on entering Latching; repeated calls while more craft
        // latch on do not stop it again.
        if (m_state != Latching && ship != nullptr && ship->getSquadron() != nullptr &&
            ship->getSquadron()->m_formation != nullptr)
            ship->getSquadron()->m_formation->stop();
        m_state = Latching;
        return;
    case ReturningToBase:
        // A ship that flies itself home drops its defense field first, then shares the entry steps
        // below with the carried states.
        if (ship != nullptr && ship->getDefenseFieldManager() != nullptr && ship->getDefenseFieldManager()->fieldActive())
            ship->getDefenseFieldManager()->shutDownField(true);
        [[fallthrough]];
    case CapturerDocking:
    case Held:
        // The entry steps run once, when the capture leaves Idle or Latching. Going from Latching
        // to Held clears the weapon targets and orders idle; going from Held to ReturningToBase
        // changes only m_state, so an order given since is not replaced.
        if ((m_state == Idle || m_state == Latching) && ship != nullptr) {
            // The controller stays on for ReturningToBase because that ship still steers itself;
            // in the other two states it is carried.
            if (state != ReturningToBase)
                enableController(false);
            ship->m_beingSalCap = true;
            ship->flushWeaponTargets();
            if (Squadron* squadron = ship->getSquadron())
                squadron->orderIdleCommand(PlayerIndexOf(ship), Command::CO_SalCap);
            m_dockState = 0;
        }
        m_state = state;
        return;
    default:
        m_state = state;
        return;
    }
}

// Chooses how the hand-over ends. A ship that is docking or can dock goes through
// startCaptureDocking and changes owner once docked. One that cannot dock but is still latched to
// a holder is handed over at once by updateCaptureDocking.
void SalCapManager::finishSalvageCapture(Ship* carrier)
{
    Ship* ship = m_managedShip;
    if (ship == nullptr)
        return;
    const bool docking = DockOf(ship) != nullptr;
    // Docking has to be allowed before canExecuteOrder is asked below, because AB_Dock is among
    // the abilities that applySalCapSlowDown switches off.
    if (!docking) {
        ship->m_overrideDock = true;
        ship->m_tempAbilityDisabled[AB_Dock] = false;
    }
    setLastHome();
    if (docking || ship->canExecuteOrder(OrderType::Dock)) {
        startCaptureDocking(carrier);
        return;
    }
    if (Ent* holder = ship->getWhatWeAreLatchedTo()) {
        m_captureShip = holder->getEntID();
        updateCaptureDocking();
    }
}

void SalCapManager::startCaptureDocking(Ship* carrier)
{
    Ship* ship = m_managedShip;
    Ship* capturer = firstCapturer();
    if (ship == nullptr || capturer == nullptr)
        return;
    // Kept as an id because updateCaptureHeld unregisters and unlatches the carrying craft right
    // after this, and firstCapturer could then no longer find it.
    m_captureShip = capturer->getEntID();
    if (Player* player = capturer->getPlayerOwner()) {
        PublishSalCapEvent(GameEvent_SalCapEvent(player, kEventCaptureDocking, capturer, ship));
        // A ship already on its way to a dock keeps that command; only a ship without one gets an
        // order.
        if (DockOf(ship) == nullptr) {
            Squadron* squadron = ship->getSquadron();
            if (carrier == nullptr) {
                ship->m_overrideDock = true;
                // The search starts from the capturer, since the captured ship still belongs to
                // its old owner at this point.
                carrier = DockCommand::getClosestShipToDockWith(capturer, DQO_InsideOnly, true, -1);
            } else {
                ship->m_tempAbilityDisabled[AB_Dock] = false;
            }
            if (carrier != nullptr && squadron != nullptr)
                squadron->orderDockCommand(carrier->getEntID(), player->m_playerIndex, Command::CO_SalCap, false, false,
                                           true, true, 10);
            const ShipStatic* type = ship->getShipStatic();
            if (type != nullptr && type->unavailableWhenCaptured)
                ship->m_inactiveWhenCaptured = true;
        }
    }
    // Set even when no carrier was found: updateCaptureDocking then sees no dock command and
    // completes the capture on a later update.
    m_state = CaptureDocking;
}

// Hands the ship to the owner of the craft holding it without waiting for a dock. Released is set
// even when there is no holder to take it, and the next update then cleans up, passing false to
// detatchAll where Finished passes true.
void SalCapManager::handleCaptureRelease()
{
    Ship* ship = m_managedShip;
    Ship* holder = ship != nullptr ? dynamic_cast<Ship*>(ship->getWhatWeAreLatchedTo()) : nullptr;
    Player* player = holder != nullptr ? holder->getPlayerOwner() : nullptr;
    if (player != nullptr && holder->getSquadron() != nullptr) {
        PublishSalCapEvent(GameEvent_SalCapEvent(player, kEventOwnerChanged, holder, ship));
        if (m_state == CapturerDocking) {
            PublishSalCapEvent(GameEvent_ShipCaptured(player, holder, ship));
            PublishSalCapEvent(GameEvent_SalCapEvent(player, kEventCaptureDocking, holder, ship));
        }
        ship->m_beingSalCap = false;
        setLastHome();
        Squadron* squadron = ship->getSquadron();
        Player* owner = ship->getPlayerOwner();
        if (squadron != nullptr && owner != nullptr)
            owner->transferOneOfOurSquadronsTo(squadron, player);
    }
    m_state = Released;
}

void SalCapManager::shipHasDocked(const EntID& docked, const EntID& carrier)
{
    // Dockings of other ships are ignored, and so are this ship's own until the capture is past
    // Latching. The test relies on enum order: a state placed below Latching would be ignored too.
    if (m_managedShip == nullptr || docked.getID() != m_managedShip->getID() || m_state <= Latching)
        return;
    const Ship* carrierShip = carrier.getShipPtr();
    if (carrierShip != nullptr && carrierShip->getPlayerOwner() != nullptr)
        changeOwner(carrierShip->getPlayerOwner(), firstCapturer());
}

// ---- The tick -----------------------------------------------------------------------------------

void SalCapManager::update(float dt)
{
    Ship* ship = m_managedShip;
    if (ship == nullptr)
        return;
    Squadron* squadron = ship->getSquadron();
    // Repeated on every update outside Idle, so a strike group joined during a capture does not
    // last.
    if (m_state != Idle && squadron != nullptr && squadron->m_strikeGroup != nullptr)
        squadron->removeFromStrikeGroup(false);
    switch (m_state) {
    case Latching:
        // Within update, Latching ends only when the last craft has left; setSalvageCapturingState
        // makes the move to a later state.
        if (m_registeredShips.empty()) {
            m_activationState = 1;
            enableController(true);
            m_state = Idle;
            m_captureShip = EntID();
        }
        return;
    case Waiting:
        return;
    case HarvestingTech: {
        const bool working = !m_registeredShips.empty() || (allLatchPointsRequired() && hasAllSlotsLatched());
        if (working) {
            if (getTechnologyAmount() > 0.0f)
                updateTechHarvestProgress(getProgressPerUpdate());
        } else {
            // Tested before the progress is cleared, because afterwards a harvest that had begun
            // could not be told from one that had not. Progress is not kept: a harvest broken off
            // at 0.8 starts again from 0.
            if (m_techHarvestProgress > 0.0f && ship->isCurrentlyAble(AB_Steering))
                enableController(true);
            m_techHarvestProgress = 0.0f;
            unlinkHeldShip();
            m_state = Idle;
            m_captureShip = EntID();
        }
        break;
    }
    case ReturningToBase:
        updateCapturerReturnToBase();
        return;
    case CapturerDocking:
        updateCapturerDockingProgress();
        break;
    case Held:
        updateCaptureHeld();
        return;
    case CaptureDocking:
        updateCaptureDocking();
        return;
    case Finished:
        cleanupSalvageCapture(true);
        return;
    case Released:
        cleanupSalvageCapture(false);
        return;
    default:
        break;
    }
    // m_state is read afresh because the calls above may have changed it. A reset from
    // CapturerDocking to Latching skips the base update this time, while a completed docking, now
    // Idle, still runs it.
    if (m_state == Idle || m_state == HarvestingTech || m_state == CapturerDocking) {
        if (m_disabledTime > 0.0f)
            m_disabledTime -= dt;
        LatchPointManager::update(dt);
    }
}

void SalCapManager::updateTechHarvestProgress(float amount)
{
    const float before = m_techHarvestProgress;
    m_techHarvestProgress += amount;
    Ship* harvester = firstCapturer();
    Player* player = harvester != nullptr ? harvester->getPlayerOwner() : nullptr;
    if (player == nullptr)
        return;
    // A mark is announced by the call that crosses it, so progress rising beyond 1 does not repeat
    // the speech. A step from 0.498 to 0.503 sends the halfway speech; a single step from 0.4 to
    // 1.1 sends only the done speech.
    if (before < 1.0f && m_techHarvestProgress >= 1.0f) {
        PublishSalCapEvent(GameEvent_SpecialSpeech(player, IsCurrentPlayer(player) ? kSpeechTechDoneLocal : kSpeechTechDone, harvester,
                                        m_managedShip));
        m_activationState = 1;
    } else if (before < 0.5f && m_techHarvestProgress >= 0.5f) {
        PublishSalCapEvent(GameEvent_SpecialSpeech(player, kSpeechTechHalfway, harvester, m_managedShip));
    }
    // The exact comparison works because a broken-off harvest is set back to exactly 0. If neither
    // side is the current player, no starting speech is sent.
    if (before == 0.0f) {
        Player* owner = m_managedShip->getPlayerOwner();
        if (IsCurrentPlayer(player))
            PublishSalCapEvent(GameEvent_SpecialSpeech(player, kSpeechTechStarted, harvester, m_managedShip));
        else if (IsCurrentPlayer(owner))
            PublishSalCapEvent(GameEvent_SpecialSpeech(owner, kSpeechTheirTechTaken, m_managedShip, harvester));
    }
}

// The ship tows itself home under its capturers: done once its dock is past the start of the dock
// path. A dock still on its way is waited for (resetting it would stop the tow every tick); without
// one the capture is done when every point holds a capturer, and reset when not.
void SalCapManager::updateCapturerReturnToBase()
{
    const DockCommand* docking = DockOf(m_managedShip);
    if (docking != nullptr) {
        if (docking->m_dockState > DOCKSTATE_FlyToDockPathStartPoint)
            finishSalvageCapture(nullptr);
        return;
    }
    // none_of is true for an empty list, so the second test keeps a ship without latch points from
    // counting as fully held. Slots of 5 and 9 finish the capture; slots of 5 and 0 reset it.
    if (std::none_of(m_shipSlots.begin(), m_shipSlots.end(), [](const EntID& id) { return id.getID() == 0; }) &&
        !m_shipSlots.empty())
        finishSalvageCapture(nullptr);
    else
        resetSalvageCapture();
}

void SalCapManager::updateCaptureDocking()
{
    Ship* ship = m_managedShip;
    const DockCommand* docking = DockOf(ship);
    // Without a dock command the hand-over goes ahead at once, which covers a ship that cannot
    // dock and one for which no carrier was found.
    if (docking != nullptr && docking->m_dockState != DOCKSTATE_Docked)
        return;
    Ship* capturer = m_captureShip.getShipPtr();
    // With the capturing craft dead there is nobody to hand the ship to, so the craft still
    // registered go back to waiting.
    if (capturer == nullptr || capturer->isDead()) {
        resetRegisteredShips();
        return;
    }
    if (Player* player = capturer->getPlayerOwner()) {
        changeOwner(player, capturer);
        if (docking == nullptr)
            setLastHome();
    }
    if (ship->m_inactiveWhenCaptured) {
        putToSleep();
        SimHooks::interface().shipTaken(ship);
    }
    // Clean-up is left to the next update, so updateCaptureHeld can still release its holder after
    // this returns.
    m_state = Finished;
}

void SalCapManager::updateCapturerDockingProgress()
{
    Ship* ship = m_managedShip;
    Ship* capturer = firstCapturer();
    if (ship == nullptr || capturer == nullptr) {
        resetSalvageCapture();
        return;
    }
    // A capturer lost (the tower among them) resets the others before anything waits for a dock.
    if (static_cast<int32_t>(m_shipSlots.size()) != registeredCount()) {
        resetRegisteredShips();
        return;
    }
    const DockCommand* docking = DockOf(capturer);
    if (docking == nullptr)
        return;
    if (docking->m_dockState != DOCKSTATE_Docked)
        return;
    if (Player* player = capturer->getPlayerOwner())
        changeOwner(player, capturer);
    putToSleep();
    SimHooks::interface().shipTaken(ship);
    const ShipStatic* type = ship->getShipStatic();
    Ship* carrier = docking->getDockWithShip();
    // Only a ship that stays usable after capture is put aboard, and only when the carrier has a
    // hold to take it.
    if (!ship->m_inactiveWhenCaptured && (type == nullptr || !type->unavailableWhenCaptured) && carrier != nullptr &&
        carrier->getShipHold() != nullptr && ship->getSquadron() != nullptr)
        ship->getSquadron()->instantDockWith(carrier->getEntID(), false, false, false, true);
    m_state = Idle;
    m_activationState = 1;
    m_captureShip = EntID();
    enableController(true);
}

void SalCapManager::updateCaptureHeld()
{
    Ship* ship = m_managedShip;
    Ship* holder = dynamic_cast<Ship*>(ship->getWhatWeAreLatchedTo());
    const DockCommand* docking = DockOf(holder);
    // DockOf accepts a null holder, so getting past this test also proves that holder is set. The
    // ship stays held until the holder's dock is past the start of the dock path.
    if (docking == nullptr || docking->m_dockState <= DOCKSTATE_FlyToDockPathStartPoint)
        return;
    Ship* carrier = docking->getDockWithShip();
    // This has to come before the holder is unregistered: startCaptureDocking finds the capturer
    // through firstCapturer, and with no craft left registered it would return without ordering a
    // dock.
    finishSalvageCapture(carrier);
    MadState* mad = holder->getMadState();
    if (mad != nullptr && (mad->getState(MADSTATE_ResourceStart) || mad->getState(MADSTATE_ResourceDo)))
        holder->setMadStateOn(MADSTATE_ResourceEnd);
    unRegisterShip(holder);
    holder->unLatchObject(ship);
    if (carrier != nullptr && holder->getSquadron() != nullptr)
        holder->getSquadron()->orderParadeCommand(carrier->getEntID(), PlayerIndexOf(holder), Command::CO_SalCap, 0);
}

void SalCapManager::cleanupSalvageCapture(bool detach)
{
    // The holder is found through the latch, so its link is cleared before detatchAll can break
    // that latch.
    unlinkHeldShip();
    detatchAll(detach);
    m_state = Idle;
    m_activationState = 1;
    m_captureShip = EntID();
    enableController(true);
    if (m_managedShip != nullptr)
        m_managedShip->m_beingSalCap = false;
}

// With craft still registered the capture falls back to Latching, so it can go on without them
// latching anew. Only when none are left does the ship get an idle order and forget its capturer.
void SalCapManager::resetSalvageCapture()
{
    m_activationState = 1;
    enableController(true);
    if (m_registeredShips.empty()) {
        m_state = Idle;
        if (m_managedShip != nullptr) {
            m_managedShip->m_beingSalCap = false;
            if (Squadron* squadron = m_managedShip->getSquadron())
                squadron->orderIdleCommand(PlayerIndexOf(m_managedShip), Command::CO_SalCap);
        }
        m_captureShip = EntID();
    } else {
        m_state = Latching;
    }
}

void SalCapManager::resetRegisteredShips()
{
    // A copy, so the loop stays valid if a command changes the registered list when it is
    // interrupted.
    const std::vector<EntID> registered = m_registeredShips;
    for (const EntID& id : registered) {
        Ship* craft = id.getShipPtr();
        Squadron* squadron = craft != nullptr ? craft->getSquadron() : nullptr;
        if (squadron == nullptr)
            continue;
        auto* salCap = dynamic_cast<SalCapCommand*>(squadron->tryToGetCommand(COMMAND_SalCap));
        if (salCap == nullptr)
            continue;
        // If a dock command has taken over from the capture command, the capture command is made
        // current again before it is told of the interruption.
        if (squadron->getActiveCommand() != salCap && squadron->tryToGetCommand(COMMAND_Dock) != nullptr)
            squadron->resumeInactiveCommand();
        salCap->dockingInterrupted();
    }
    resetSalvageCapture();
}

void SalCapManager::applySalCapSlowDown()
{
    Ship* ship = m_managedShip;
    if (ship == nullptr)
        return;
    if (!m_registeredShips.empty()) {
        switch (m_state) {
        case Latching:
            Disable(ship, {AB_Move, AB_Guard, AB_Repair, AB_Cloak, AB_Harvest, AB_Mine, AB_Capture, AB_Dock, AB_Stop,
                           AB_Hyperspace, AB_HyperspaceViaGate, AB_SpecialAttack, AB_Retire, AB_Salvage, AB_Scuttle});
            // A multiplier of 0 holds the ship still while craft take their points.
            ship->getMultiplierContainer().addTemporaryMultiplier(MAXSPEED, 0.0f);
            break;
        case ReturningToBase:
        case CaptureDocking:
            DisableTowed(ship);
            break;
        case CapturerDocking:
        case Held: {
            DisableTowed(ship);
            Disable(ship, {AB_Move, AB_Dock, AB_Steering});
            // Set back to 1 on each call while the ship is carried, so the countdown in update can
            // run out only after these calls stop.
            m_disabledTime = 1.0f;
            // The tower slows to the towed ship's top speed and is never sped up.
            Ship* capturer = firstCapturer();
            // A towed ship with a top speed of 60 under a tower with 150 gives 60 / 150 = 0.4; one
            // with 200 gives 1.33, cut to 1. A tower with no speed is left alone, which also
            // avoids dividing by zero.
            const float theirs = capturer != nullptr ? capturer->getMaxSpeedWithFormation() : 0.0f;
            if (capturer != nullptr && theirs > 0.0f)
                capturer->getMultiplierContainer().addTemporaryMultiplier(
                    MAXSPEED, std::min(1.0f, ship->getMaxSpeedWithFormation() / theirs));
            break;
        }
        default:
            break;
        }
    }
    // This stands outside the test for registered craft, so a ship harvested beyond the mark stays
    // restricted until update clears the progress. Progress exactly at the mark disables nothing.
    if (m_techHarvestProgress > ImmobilisedProgress())
        Disable(ship, {AB_Dock, AB_Hyperspace, AB_HyperspaceViaGate, AB_Retire, AB_Scuttle, AB_Targeting, AB_Lights});
}

bool SalCapManager::save(SaveGameData* data, SaveType type)
{
    // The class's own chunk comes first and the base's second, and restore has to read them in the
    // same order. If the first fails, the base's is not attempted.
    return SaveTable::saveOf<SalCapManager::s_rows>(data, *this, "SalCapManager", this, type) && LatchPointManager::save(data, type);
}

bool SalCapManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalCapManager", this, s_rows) && LatchPointManager::restore(data);
}

void SalCapManager::setInactiveWhenCaptured(Ship& ship, bool on) { ship.m_inactiveWhenCaptured = on; }

bool SalCapManager::isInactiveWhenCaptured(const Ship& ship) { return ship.m_inactiveWhenCaptured; }
