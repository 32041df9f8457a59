/*
 * Turns latched boarders into capture progress and carries out the result when it reaches 1.
 * update() counts the boarders that are really latched, scales a fixed step by health, crew and
 * multipliers, and passes it to updateCaptureProgress(), which speaks, transfers the squadron or
 * disables the ship. applyCaptureSlowDown() reads the same progress, boarder list and disabled
 * time to restrict the ship's speed and abilities. The boarder list comes from LatchPointManager,
 * whose update has to run before the count.
 */
#include "Source/Engine/CaptureManager.h"

#include <algorithm>
#include <cstdio>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// Speech kinds of a boarding.
constexpr int32_t kSpeechBoardingStarted = 2;
// Goes to the owner of the boarded ship; the other three kinds go to the boarders' player.
constexpr int32_t kSpeechBeingBoarded = 3;
constexpr int32_t kSpeechHalfway = 4;
constexpr int32_t kSpeechNoUnitsLeft = 5;

// The fallback values are given by position, so they must follow the member order of
// CaptureTweaks. The instance is looked up on every call, so the fallback serves only while none
// exists.
const ITweak::CaptureTweaks& Tuning()
{
    static const ITweak::CaptureTweaks defaults = {0.25f, 0.1f, 0.05f, 4u, 0.1f, 2.0f, 0.5f, 2.0f, 600.0f};
    return ITweak::i() != nullptr ? ITweak::i()->Capture : defaults;
}

void Speak(Player* player, int32_t kind, const Ship* speaker, const Ent* other)
{
    if (player != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_SpecialSpeech(player, kind, speaker, other));
}

bool IsLocal(const Player* player)
{
    return player != nullptr && universe != nullptr && universe->getCurrentPlayer() == player;
}

float ValueAt(const CaptureStatic* data, size_t index, float fallback)
{
    return data != nullptr && index < data->values.size() ? data->values[index] : fallback;
}

}  // namespace

constexpr SaveData CaptureManager::s_rows[4] = {
    SaveRow::Plain("m_captureProgess", QV_SAVE_OFFSET(CaptureManager, m_captureProgess), 4, 1, SDF_Determ),
    SaveRow::Plain("m_activationState", QV_SAVE_OFFSET(CaptureManager, m_activationState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_disabledTime", QV_SAVE_OFFSET(CaptureManager, m_disabledTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_captureAlwaysDisables", QV_SAVE_OFFSET(CaptureManager, m_captureAlwaysDisables), 1, 1, SDF_Determ),
};

// Static because the constructor needs the points before the object exists. Returns a copy, empty
// when the type has no capture data.
std::vector<LatchManager::LatchPoint> CaptureManager::PointsOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr && type->captureData != nullptr ? type->captureData->m_latchPoints
                                                            : std::vector<LatchManager::LatchPoint>();
}

namespace {

// Without points built from the model (joints without their heading and left joints) the ship
// still takes as many boarders as the model names points.
int32_t CapacityOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const CaptureStatic* data = type != nullptr ? type->captureData.get() : nullptr;
    // A type that names 3 points but has none built gives 3. With built points, or without data,
    // -1 is passed to the base instead of a count.
    return data != nullptr && data->m_latchPoints.empty() && data->latchPointCount > 0 ? data->latchPointCount : -1;
}

}  // namespace

CaptureManager::CaptureManager(Ship* ship) : LatchPointManager(ship, PointsOf(ship), CapacityOf(ship)) {}

// Starts without a ship, so rebind() has to supply the ship and its points after the load.
CaptureManager::CaptureManager(SaveGameData*) : LatchPointManager(nullptr) {}

void CaptureManager::rebind(Ship* ship) { rebindPoints(ship, PointsOf(ship)); }

const CaptureStatic* CaptureManager::getStaticData() const
{
    const ShipStatic* type = m_managedShip != nullptr ? m_managedShip->getShipStatic() : nullptr;
    return type != nullptr ? type->captureData.get() : nullptr;
}

float CaptureManager::getProgressPerUpdate() const
{
    const float time = ValueAt(getStaticData(), 0, 0.0f);
    // The step is per update and ignores dt, so it fits updates a tenth of a second apart: a
    // capture time of 60 gives about 0.00167, or some 600 updates at a modifier of 1. A time of 0
    // gives no progress.
    return time > 0.0f ? 0.1f / time : 0.0f;
}

float CaptureManager::getSpeedFactor() const { return ValueAt(getStaticData(), 1, 1.0f); }

bool CaptureManager::isBeingCaptured() const { return m_captureProgess > 0.0f && !m_registeredShips.empty(); }

void CaptureManager::enableController(bool on) const
{
    ShipController* controller = m_managedShip != nullptr ? m_managedShip->getShipController() : nullptr;
    if (controller != nullptr)
        controller->m_enabled = on;
}

float CaptureManager::progressModifier(int32_t latched) const
{
    const ITweak::CaptureTweaks& tuning = Tuning();
    const Ship* ship = m_managedShip;
    const float most = ship != nullptr ? ship->getMaxHealth() : 0.0f;
    // A maximum health of 0 counts as undamaged, which also avoids the division.
    const float fraction = most > 0.0f ? ship->getCurrentHealth() / most : 1.0f;
    // Goes from 1 at full health to zeroHealthMultiplier at none. With a multiplier of 2 and a
    // quarter of the health left it is 1.75; a multiplier below 1 would make damage slow the
    // capture instead.
    const float health = 1.0f + (1.0f - fraction) * (tuning.zeroHealthMultiplier - 1.0f);
    const auto n = static_cast<float>(latched);
    const auto high = static_cast<float>(tuning.highShips);
    // Boarders up to highShips each add the low rate, and those beyond it the high rate. With
    // highShips 4 and rates 0.1 and 0.05, three boarders give 1.2 and six give 1 + 0.3 + 0.1 =
    // 1.4.
    const float crew = latched <= static_cast<int32_t>(tuning.highShips)
                           ? 1.0f + (n - 1.0f) * tuning.lowShipsPerShipMultiplier
                           : 1.0f + (high - 1.0f) * tuning.lowShipsPerShipMultiplier +
                                 (n - high) * tuning.highShipsPerShipMultiplier;
    const float multiplier = ship != nullptr ? ship->getMultiplier(CAPTURE) : 1.0f;
    // std::clamp requires minModifier not to exceed maxModifier.
    return std::clamp(multiplier * health * crew, tuning.minModifier, tuning.maxModifier);
}

void CaptureManager::update(float dt)
{
    // May end slightly below 0, which is why the users of this timer test for above 0 and not for
    // equality.
    if (m_disabledTime > 0.0f)
        m_disabledTime -= dt;
    LatchPointManager::update(dt);
    Ship* ship = m_managedShip;
    if (ship == nullptr)
        return;
    if (!m_registeredShips.empty()) {
        Squadron* squadron = ship->getSquadron();
        if (squadron != nullptr && squadron->m_strikeGroup != nullptr)
            squadron->removeFromStrikeGroup(false);
        if (m_captureProgess > Tuning().immobilisedCaptureProgress)
            enableController(false);
        const LatchManager* latches = ship->getLatchManager();
        int32_t latched = 0;
        for (const EntID& id : m_registeredShips) {
            const Ship* boarder = id.getShipPtr();
            // A registered craft may still be on its way, so only one the latch manager confirms
            // adds to the count.
            if (boarder != nullptr && latches != nullptr && latches->isLatchedToEnt(boarder))
                ++latched;
        }
        if (latched > 0) {
            updateCaptureProgress(getProgressPerUpdate() * progressModifier(latched) * UniverseDOTMultiplier);
            return;
        }
    }
    const ShipController* controller = ship->getShipController();
    // Looks at the progress before it is cleared below, so a controller that was switched off on a
    // ship without any capture progress is left alone.
    if (m_captureProgess > 0.0f && controller != nullptr && !controller->m_enabled && ship->isCurrentlyAble(AB_Steering))
        enableController(true);
    // Reached whenever no boarder is latched, so progress does not fade but is lost at once: 0.8
    // becomes 0 in a single update.
    m_captureProgess = 0.0f;
}

void CaptureManager::updateCaptureProgress(float amount)
{
    Ship* ship = m_managedShip;
    const float before = m_captureProgess;
    m_captureProgess += amount;
    // The first registered craft stands for all boarders: its owner gets the ship and the speech,
    // even if others joined in.
    Ship* boarder = m_registeredShips.empty() ? nullptr : m_registeredShips.front().getShipPtr();
    Player* player = boarder != nullptr ? boarder->getPlayerOwner() : nullptr;
    if (m_captureProgess >= 1.0f) {
        const float units = player != nullptr ? player->getUnitCapsLeftForShip(ship->getStatic()) : 0.0f;
        // Three outcomes: always-disable keeps the owner whatever the unit caps, free caps
        // transfer the squadron, and no caps only brings the speech. The owner test further down
        // then disables the ship in the cases without a transfer.
        if (m_captureAlwaysDisables) {
            if (units <= 0.0f)
                Speak(player, kSpeechNoUnitsLeft, boarder, ship);
        } else if (units > 0.0f) {
            // Published before the transfer, so listeners still find the old owner on the ship.
            if (GameEventSys::Instance() != nullptr)
                GameEventSys::Instance()->PublishEvent(GameEvent_ShipCaptured(player, boarder, ship));
            setSquadronOwner(player);
        } else {
            Speak(player, kSpeechNoUnitsLeft, boarder, ship);
        }
        // A platform statistic only: it never comes back into the simulation.
        const auto count = SimHooks::session().countStatistic;
        if (count != nullptr && IsLocal(ship->getPlayerOwner()) && ship->getStatic() != nullptr) {
            char name[32];
            std::snprintf(name, sizeof name, "%s_Captured", ship->getStatic()->name.c_str());
            count(name);
        }
        // Read after any transfer, so it is true only if the ship did not go to the capturer. The
        // abilities are switched off here at once, and applyCaptureSlowDown() repeats this while
        // the timer runs.
        if (ship->getPlayerOwner() != player) {
            m_disabledTime = Tuning().disableTime;
            for (int32_t ability : {AB_Builder, AB_Steering, AB_Targeting, AB_Lights})
                ship->m_tempAbilityDisabled[ability] = true;
            ship->m_tempAbilitiesSet = true;
        }
        detatchAll(true);
        // An activation state of 2 lasts for one capture only. Progress is not cleared here; the
        // next update() that finds no latched boarder does that.
        m_activationState = 1;
        return;
    }
    // Comparing the values before and after the step makes this fire on the crossing only, such as
    // from 0.49 to 0.51.
    if (before < 0.5f && m_captureProgess >= 0.5f)
        Speak(player, kSpeechHalfway, boarder, ship);
    // The exact comparison works because update() resets progress to exactly 0 when boarding
    // stops.
    if (before == 0.0f) {
        if (IsLocal(player))
            Speak(player, kSpeechBoardingStarted, boarder, ship);
        else if (IsLocal(ship->getPlayerOwner()))
            Speak(ship->getPlayerOwner(), kSpeechBeingBoarded, ship, boarder);
    }
}

void CaptureManager::setSquadronOwner(Player* player)
{
    Ship* ship = m_managedShip;
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    if (squadron == nullptr || player == nullptr)
        return;
    // A ship without an owner skips the transfer but still gets its home and the idle order. That
    // order carries the new player's index, so it follows the transfer.
    if (owner != nullptr)
        owner->transferOneOfOurSquadronsTo(squadron, player);
    squadron->setLastHomeLoc(ship->getPosition(), ship->getCoordSys().GetRow(2));
    squadron->orderIdleCommand(player->m_playerIndex, Command::CO_Internal);
}

void CaptureManager::applyCaptureSlowDown()
{
    Ship* ship = m_managedShip;
    if (ship == nullptr)
        return;
    // Registration is enough here: the ship slows and cannot dock or retire before the first craft
    // has latched.
    if (!m_registeredShips.empty()) {
        ship->getMultiplierContainer().addTemporaryMultiplier(MAXSPEED, getSpeedFactor());
        for (int32_t ability : {AB_Retire, AB_Dock})
            ship->m_tempAbilityDisabled[ability] = true;
        ship->m_tempAbilitiesSet = true;
        if (m_captureProgess > Tuning().immobilisedCaptureProgress) {
            for (int32_t ability : {AB_Hyperspace, AB_HyperspaceViaGate, AB_Scuttle, AB_Targeting, AB_Lights})
                ship->m_tempAbilityDisabled[ability] = true;
        }
    }
    // Separate from the boarder test, because the boarders are detached at the moment the disabled
    // time begins.
    if (m_disabledTime > 0.0f) {
        for (int32_t ability : {AB_Builder, AB_Steering, AB_Targeting, AB_Lights})
            ship->m_tempAbilityDisabled[ability] = true;
        ship->m_tempAbilitiesSet = true;
    }
}

bool CaptureManager::save(SaveGameData* data, SaveType type)
{
    // Writes its own record first and the base's second, and restore() reads them in the same
    // order. If the first fails, the base is not tried.
    return SaveTable::saveOf<CaptureManager::s_rows>(data, *this, "CaptureManager", this, type) && LatchPointManager::save(data, type);
}

bool CaptureManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "CaptureManager", this, s_rows) && LatchPointManager::restore(data);
}
