/*
 * Runs the capture of one ship from the victim's side. Craft register and then latch through
 * outside calls; update drops those that are gone, adds progress while a latched one remains and
 * calls completeCapture once progress reaches 1. The capturer list, its latched flags and the
 * latch-point registry describe the same ships, so they have to change together.
 * applyCaptureSlowDown reads the same state in a separate step to hold the ship back. Saving
 * stages the live lists in the m_saved fields; restore reads them back, and postRestore has to
 * follow because it rebuilds the registry.
 */
#include "Source/Engine/CaptureManager.h"

#include <algorithm>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchPointRows.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// The capturer, latched and slot rows point at staging fields, not at the live vectors: save fills
// them just before writing, and restore and postRestore copy them back.
constexpr SaveData kCaptureManagerRows[8] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(CaptureManager, m_managedShip), SDF_Determ),
    SaveRow::Plain("m_captureProgess", QV_SAVE_OFFSET(CaptureManager, m_captureProgess), 4, 1, SDF_Determ),
    SaveRow::Plain("m_activationState", QV_SAVE_OFFSET(CaptureManager, m_activationState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_disabledTime", QV_SAVE_OFFSET(CaptureManager, m_disabledTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_captureAlwaysDisables", QV_SAVE_OFFSET(CaptureManager, m_captureAlwaysDisables), 1, 1, SDF_Determ),
    SaveRow::Plain("m_capturers", QV_SAVE_OFFSET(CaptureManager, m_savedCapturers), 4, CaptureManager::kMostCapturers,
                   SDF_Determ),
    SaveRow::Plain("m_latched", QV_SAVE_OFFSET(CaptureManager, m_savedLatched), 4, 1, SDF_Determ),
    SaveRow::Custom("m_shipSlots", QV_SAVE_OFFSET(CaptureManager, m_savedSlots), &LatchPointManager::SaveIds,
                    &LatchPointManager::LoadIds, SDF_Determ),
};

// Speech codes of a capture.
constexpr int32_t kSpeechCaptureStarted = 2;
constexpr int32_t kSpeechBeingCaptured = 3;
constexpr int32_t kSpeechHalfway = 4;
constexpr int32_t kSpeechNoUnitsLeft = 5;

// Falls back to a fixed set while no ITweak instance exists. The set is static, so the returned
// reference stays valid after the call.
const ITweak::CaptureTweaks& CaptureTuning()
{
    static const ITweak::CaptureTweaks defaults = {0.25f, 0.1f, 0.05f, 4u, 0.1f, 2.0f, 0.5f, 2.0f, 600.0f};
    return ITweak::i() != nullptr ? ITweak::i()->Capture : defaults;
}

void CaptureSpeech(Player* player, int32_t code, const Ship* speaker, const Ent* other)
{
    if (player != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_SpecialSpeech(player, code, speaker, other));
}

bool IsLocalPlayer(const Player* player) { return player != nullptr && universe != nullptr && universe->getCurrentPlayer() == player; }

void SwitchController(Ship* ship, bool on)
{
    if (ShipController* controller = ship->getShipController())
        controller->m_enabled = on;
}

}  // namespace

namespace {

// Used by the constructor and by postRestore, so a new ship and a loaded one take their points
// from the same type data. A null ship or type passes null on to PointsOf.
std::vector<LatchManager::LatchPoint> CapturePointsOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return LatchPointRows::PointsOf(type != nullptr ? type->captureData.get() : nullptr);
}

}  // namespace

CaptureManager::CaptureManager(Ship* ship)
    : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()), m_latchPoints(ship, CapturePointsOf(ship))
{
}

// Leaves the managed ship and the latch points empty; restore supplies the ship's id and
// postRestore the points.
CaptureManager::CaptureManager(SaveGameData*) : SaveObject(true) {}

// Resolves the ship from its id on every call, so the result turns null once the ship is gone. The
// callers each handle null with their own neutral value.
const CaptureStatic* CaptureManager::getStaticData() const
{
    const Ship* ship = m_managedShip.getShipPtr();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->captureData.get() : nullptr;
}

// The step is per update and takes no account of dt. With m_values[0] at 50 it is 0.002, so a
// capture at modifier 1 takes about 500 updates.
float CaptureManager::getProgressPerUpdate() const
{
    const CaptureStatic* data = getStaticData();
    return data != nullptr && data->m_values[0] > 0.0f ? 0.1f / data->m_values[0] : 0.0f;
}

float CaptureManager::getSpeedFactor() const
{
    const CaptureStatic* data = getStaticData();
    return data != nullptr ? data->m_values[1] : 1.0f;
}

uint32_t CaptureManager::freeCapturePoints() const
{
    const CaptureStatic* data = getStaticData();
    // A type with 6 points and 2 registered ships has 4 free; one with 25 points counts as 20, and
    // one with none also as 20.
    const size_t points = data != nullptr && !data->m_latchPoints.empty() ? data->m_latchPoints.size() : kMostCapturers;
    const size_t most = std::min<size_t>(points, kMostCapturers);
    // Comparing before subtracting keeps the unsigned difference from wrapping when more ships are
    // registered than there are points.
    return m_capturingShips.size() < most ? static_cast<uint32_t>(most - m_capturingShips.size()) : 0u;
}

bool CaptureManager::registerShip(Ship* ship)
{
    if (ship == nullptr || isShipRegistered(ship))
        return false;
    if (freeCapturePoints() == 0)
        return false;
    // The registry is asked before the lists grow, so a refusal leaves them unchanged. A type
    // without points skips it, and its ships hold no point.
    if (!m_latchPoints.m_points.empty() && !m_latchPoints.registerShip(ship))
        return false;
    m_capturingShips.push_back(ship->getEntID());
    m_latched.push_back(false);
    return true;
}

bool CaptureManager::latchShip(Ship* ship)
{
    // Only a registered ship can latch. Latching one twice does no harm and returns true again.
    for (size_t i = 0; i < m_capturingShips.size(); ++i) {
        if (ship != nullptr && m_capturingShips[i].getShipPtr() == ship) {
            m_latched[i] = true;
            return true;
        }
    }
    return false;
}

void CaptureManager::unRegisterShip(Ship* ship)
{
    // The same index is erased from both vectors, or the remaining flags would belong to the wrong
    // ships. Later capturers move up, so the next one in line may become the first, whose player
    // receives the ship.
    for (size_t i = 0; i < m_capturingShips.size(); ++i) {
        if (ship != nullptr && m_capturingShips[i].getShipPtr() == ship) {
            m_capturingShips.erase(m_capturingShips.begin() + static_cast<std::ptrdiff_t>(i));
            m_latched.erase(m_latched.begin() + static_cast<std::ptrdiff_t>(i));
            m_latchPoints.unRegisterShip(ship);
            return;
        }
    }
}

bool CaptureManager::isShipRegistered(const Ship* ship) const
{
    return ship != nullptr && std::any_of(m_capturingShips.begin(), m_capturingShips.end(),
                                          [ship](const EntID& id) { return id.getShipPtr() == ship; });
}

bool CaptureManager::isShipLatched(const Ship* ship) const
{
    for (size_t i = 0; i < m_capturingShips.size(); ++i) {
        if (ship != nullptr && m_capturingShips[i].getShipPtr() == ship)
            return m_latched[i];
    }
    return false;
}

int32_t CaptureManager::latchedCount() const
{
    int32_t count = 0;
    // A latched ship that no longer resolves is not counted, so the result holds even before
    // updateLatchers has removed it.
    for (size_t i = 0; i < m_capturingShips.size() && i < m_latched.size(); ++i) {
        if (m_latched[i] && m_capturingShips[i].getShipPtr() != nullptr)
            ++count;
    }
    return count;
}

void CaptureManager::detatchAll()
{
    m_capturingShips.clear();
    m_latched.clear();
    m_latchPoints.m_registeredShips.clear();
    // The slots are emptied but the vector keeps its length, since a slot's index stands for its
    // capture point.
    std::fill(m_latchPoints.m_shipSlots.begin(), m_latchPoints.m_shipSlots.end(), EntID());
}

// A capturer is latched once it says so (latchShip): the capture command does when its ship is
// latched on.
void CaptureManager::updateLatchers()
{
    m_latched.resize(m_capturingShips.size(), false);
    m_latchPoints.freeSlotsOfGoneShips();
    // Walks backwards so that erasing an entry shifts only those already checked.
    for (size_t i = m_capturingShips.size(); i-- > 0;) {
        if (m_capturingShips[i].getShipPtr() == nullptr) {
            m_capturingShips.erase(m_capturingShips.begin() + static_cast<std::ptrdiff_t>(i));
            m_latched.erase(m_latched.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

float CaptureManager::progressModifier(int32_t latched) const
{
    const ITweak::CaptureTweaks& tuning = CaptureTuning();
    const Ship* ship = m_managedShip.getShipPtr();
    const float most = ship != nullptr ? ship->getMaxHealth() : 0.0f;
    // The lost share of health, 0 to 1. A ship without maximum health counts as undamaged, which
    // also avoids dividing by zero. With zeroHealthMultiplier at 2, half health gives a health
    // factor of 1.5.
    const float damage = most > 0.0f ? (most - ship->getCurrentHealth()) / most : 0.0f;
    const float health = (tuning.zeroHealthMultiplier - 1.0f) * damage + 1.0f;
    const auto n = static_cast<float>(latched);
    const auto high = static_cast<float>(tuning.highShips);
    // One ship gives 1; further ones add the low step up to highShips and the high step beyond it.
    // With highShips 4 and steps of 0.1 and 0.05, six ships give 1 + 3 * 0.1 + 2 * 0.05 = 1.4.
    const float ships = latched <= static_cast<int32_t>(tuning.highShips)
                            ? (n - 1.0f) * tuning.lowShipsPerShipMultiplier + 1.0f
                            : (high - 1.0f) * tuning.lowShipsPerShipMultiplier + 1.0f +
                                  (n - high) * tuning.highShipsPerShipMultiplier;
    const float multiplier = ship != nullptr ? ship->getMultiplier(CAPTURE) : 1.0f;
    return std::clamp(health * multiplier * ships, tuning.minModifier, tuning.maxModifier);
}

void CaptureManager::update(float dt)
{
    if (m_disabledTime > 0.0f)
        m_disabledTime -= dt;
    // Pruning comes first so that the capturer at the front, who is credited below, is one that
    // still exists.
    updateLatchers();
    Ship* ship = m_managedShip.getShipPtr();
    if (ship == nullptr)
        return;
    if (!m_capturingShips.empty()) {
        if (m_captureProgess > CaptureTuning().immobilisedCaptureProgress)
            SwitchController(ship, false);
        const int32_t latched = latchedCount();
        if (latched > 0) {
            // The value before the step is kept so that the speeches below fire on a crossing:
            // going from 0.499 to 0.501 announces halfway once, and later updates do not.
            const float before = m_captureProgess;
            m_captureProgess += getProgressPerUpdate() * progressModifier(latched);
            Ship* first = m_capturingShips.front().getShipPtr();
            Player* capturer = first != nullptr ? first->getPlayerOwner() : nullptr;
            // completeCapture empties the capturer list, so the next update goes past this block
            // and resets the progress.
            if (m_captureProgess >= 1.0f) {
                completeCapture();
                return;
            }
            if (before < 0.5f && m_captureProgess >= 0.5f)
                CaptureSpeech(capturer, kSpeechHalfway, first, ship);
            // The exact comparison works because the reset at the end stores exactly 0. The
            // capturing side is tried first, so the owner is told only when the capturer is not
            // the local player.
            if (before == 0.0f) {
                if (IsLocalPlayer(capturer))
                    CaptureSpeech(capturer, kSpeechCaptureStarted, first, ship);
                else if (IsLocalPlayer(ship->getPlayerOwner()))
                    CaptureSpeech(ship->getPlayerOwner(), kSpeechBeingCaptured, ship, first);
            }
            return;
        }
    }
    const ShipController* controller = ship->getShipController();
    if (m_captureProgess > 0.0f && controller != nullptr && !controller->m_enabled && ship->isCurrentlyAble(AB_Steering))
        SwitchController(ship, true);
    // Reached when no latched capturer is left, even if some are still registered. All progress is
    // lost at once, and being back at 0 lets the next attempt announce its start again.
    m_captureProgess = 0.0f;
}

// Needs a managed ship that resolves and at least one registered capturer; update has checked both
// before calling.
void CaptureManager::completeCapture()
{
    Ship* ship = m_managedShip.getShipPtr();
    Ship* first = m_capturingShips.front().getShipPtr();
    Player* capturer = first != nullptr ? first->getPlayerOwner() : nullptr;
    const ShipStatic* type = ship->getShipStatic();
    // Without a capturer's player or a ship type the count is 0, which leads to the disabling
    // outcome and not to a transfer.
    const uint32_t left = capturer != nullptr && type != nullptr
                              ? capturer->getUnitCapsLeftForShip(type->GetUCFamilyIndex(), type->GetUCShipTypeIndex())
                              : 0u;
    if (m_captureAlwaysDisables) {
        if (left == 0)
            CaptureSpeech(capturer, kSpeechNoUnitsLeft, first, ship);
    } else if (left > 0) {
        setSquadronOwner(capturer);
    } else {
        CaptureSpeech(capturer, kSpeechNoUnitsLeft, first, ship);
    }
    // Asks who owns the ship now instead of relying on the branch above: setSquadronOwner returns
    // without a transfer when the ship has no squadron, and the ship is then disabled like any
    // other that stayed.
    if (capturer != nullptr && ship->getPlayerOwner() == capturer) {
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(GameEvent_ShipCaptured(capturer, first, ship));
    } else {
        m_disabledTime = CaptureTuning().disableTime;
        // Takes effect at once; applyCaptureSlowDown sets the same four abilities again while
        // m_disabledTime is above 0.
        for (int32_t ability : {AB_Builder, AB_Steering, AB_Targeting, AB_Lights})
            ship->setTempAbilityDisabled(ability, true);
    }
    detatchAll();
    // A scripted state of 2 does not outlast a completed capture.
    m_activationState = 1;
}

void CaptureManager::setSquadronOwner(Player* player)
{
    // The whole squadron changes hands, not just the captured ship. The idle order follows the
    // transfer and carries the new player's index, replacing what the old owner had ordered.
    Ship* ship = m_managedShip.getShipPtr();
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    if (squadron == nullptr || player == nullptr)
        return;
    if (Player* owner = ship->getPlayerOwner())
        owner->transferOneOfOurSquadronsTo(squadron, player);
    squadron->orderIdleCommand(static_cast<uint32_t>(player->m_playerIndex), Command::CO_Internal);
}

void CaptureManager::applyCaptureSlowDown()
{
    Ship* ship = m_managedShip.getShipPtr();
    if (ship == nullptr)
        return;
    // Registration alone is enough for the slowdown and for losing retire and dock; no ship has to
    // be latched yet. Passing the immobilised progress withdraws the further abilities on top.
    if (!m_capturingShips.empty()) {
        ship->getMultiplierContainer().addTemporaryMultiplier(MAXSPEED, getSpeedFactor());
        for (int32_t ability : {AB_Retire, AB_Dock})
            ship->setTempAbilityDisabled(ability, true);
        if (m_captureProgess > CaptureTuning().immobilisedCaptureProgress) {
            for (int32_t ability : {AB_Hyperspace, AB_HyperspaceViaGate, AB_Scuttle, AB_Targeting, AB_Lights})
                ship->setTempAbilityDisabled(ability, true);
        }
    }
    if (m_disabledTime > 0.0f) {
        for (int32_t ability : {AB_Builder, AB_Steering, AB_Targeting, AB_Lights})
            ship->setTempAbilityDisabled(ability, true);
    }
}

bool CaptureManager::save(SaveGameData* data, SaveType type)
{
    m_savedSlots = m_latchPoints.m_shipSlots;
    // Zeroes what an earlier save left behind. Restore stops at the first 0, so stale ids after
    // the last capturer would come back as capturers.
    std::fill(std::begin(m_savedCapturers), std::end(m_savedCapturers), 0u);
    m_savedLatched = 0;
    for (size_t i = 0; i < m_capturingShips.size() && i < kMostCapturers; ++i) {
        m_savedCapturers[i] = m_capturingShips[i].getID();
        // Bit i belongs to capturer i: with the first and third of three latched the value is 5.
        // The 20 possible capturers fit in the 32 bits.
        if (m_latched[i])
            m_savedLatched |= 1u << i;
    }
    return SaveTable::saveOf<kCaptureManagerRows>(data, *this, "CaptureManager", this, type);
}

bool CaptureManager::restore(SaveGameData* data)
{
    if (!data->readChunksOf(*this, "CaptureManager", this, kCaptureManagerRows))
        return false;
    // Clears the live lists but not the m_saved fields just read, which the loop below and
    // postRestore still need.
    detatchAll();
    for (uint32_t i = 0; i < kMostCapturers && m_savedCapturers[i] != 0; ++i) {
        EntID id;
        // The id is stored as a load id and is not resolved to a ship here.
        id.SetLoadID(m_savedCapturers[i]);
        m_capturingShips.push_back(id);
        m_latched.push_back((m_savedLatched & (1u << i)) != 0);
    }
    return true;
}

void CaptureManager::postRestore()
{
    Ship* ship = m_managedShip.getShipPtr();
    // The registry has no save row of its own for its ships, so its list is copied from the
    // restored capturers and its slots from the saved ones, before the points are bound to the
    // ship again.
    m_latchPoints.m_registeredShips = m_capturingShips;
    m_latchPoints.m_shipSlots = m_savedSlots;
    m_latchPoints.rebindPoints(ship, CapturePointsOf(ship));
}
