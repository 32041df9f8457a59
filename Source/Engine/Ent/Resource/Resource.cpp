/*
 * Keeps what a resource holds and passes it on to the ships working it. Latching resources are
 * drained a little each tick into the ships' holds; hauled salvage is carried to a dock and
 * credited whole to the player. update() runs the tick for the resource's kind, which walks
 * m_shipsResourcingMe through workingShipAt() and drops ships that have turned to other work.
 * Value changes in play go through setResourceValue() or adjustResourceValue(), which keep the
 * universe's total of unharvested RUs in step. The spawn functions record the call, then build,
 * place and file the object.
 */
#include "Source/Engine/Ent/Resource/Resource.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "Source/Engine/Command.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

// PlayerResourceType values of the income this file credits.
namespace {
// Harvest income goes into the ship's own hold, salvage income straight to the player when the
// hauler docks.
constexpr int32_t kIncomeHarvest = 2;
constexpr int32_t kIncomeSalvage = 4;
// A resource that is finished with dies this long after.
constexpr float kResourceDieTime = 0.1f;

// The ship's harvest command when it has one (current or parked).
ResourceCommand* HarvestCommandOf(Ship* ship)
{
    // A null ship, a ship without a squadron and a squadron without the command all come out as
    // null, so callers need one check.
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    return squadron != nullptr ? dynamic_cast<ResourceCommand*>(squadron->tryToGetCommand(COMMAND_Resource)) : nullptr;
}

// The craft's salvage-capture command works this object.
bool SalvagingThis(Ship* ship, const Resource* resource)
{
    // The target is compared by address: a craft capturing some other salvage does not count.
    Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    const Command* command = squadron != nullptr ? squadron->tryToGetCommand(COMMAND_SalCap) : nullptr;
    return command != nullptr && command->getTargetEnt() == resource;
}

// x × y in RU fixed point (64-bit product).
QV2_Fixed<10> FixedProduct(QV2_Fixed<10> x, QV2_Fixed<10> y) { return x * y; }

// Ten fractional bits, cut off toward zero: 0.1 becomes raw 102, about 0.0996, and anything
// smaller than 1/1024 becomes 0.
QV2_Fixed<10> FixedFromFloat(float value) { return QV2_Fixed<10>::FromRaw(static_cast<int32_t>(value * 1024.0f)); }

}  // namespace

// Resource: construction and saving ---------------------------------------------------------------

struct ResourceSaveAccess {
    static const SaveData rows[7];
};

// Shared by save() and restore(). The harvest hits and the glow have no row here.
constexpr SaveData ResourceSaveAccess::rows[7] = {
    SaveRow::Embedded<Selection>("m_shipsResourcingMe", QV_SAVE_OFFSET(Resource, m_shipsResourcingMe), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_shipsInterestedInMe", QV_SAVE_OFFSET(Resource, m_shipsInterestedInMe), 1,
                                 SDF_Determ),
    SaveRow::Plain("m_resourceValue", QV_SAVE_OFFSET(Resource, m_resourceValue), 4, 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Ship*>>("m_shipSlots", QV_SAVE_OFFSET(Resource, m_shipSlots), SDT_VectorPtrs,
                                          SDF_Determ),
    SaveRow::Pointer<ResourceController>("m_resourceController", QV_SAVE_OFFSET(Resource, m_resourceController), 1,
                                         SDF_Determ),
    SaveRow::Plain("m_canBeToppedUpByReactiveFleet", QV_SAVE_OFFSET(Resource, m_canBeToppedUpByReactiveFleet), 1, 1,
                   SDF_Determ),
    SaveRow::Plain("m_resCeiling", QV_SAVE_OFFSET(Resource, m_resCeiling), 4, 1, SDF_Determ),
};

Resource::Resource(EntType type, const char* typeName, bool canBeToppedUp)
    : EntWithMesh(type, typeName, nullptr, true), m_canBeToppedUpByReactiveFleet(canBeToppedUp)
{
    const ResourceStatic* record = getResourceStatic();
    // One slot per latch point, slot i belonging to point i, which harvesterLatch() relies on.
    // This must come before setResourceValue(), which gives a resource without slots no value.
    m_shipSlots.assign(record != nullptr ? record->latchPoints.size() : 0, nullptr);
    m_resourceController = AttachResourceController(m_rigidBody, record);
    m_shipsResourcingMe.Register_Observer(this);
    // Starts from zero so that the call below adds the full amount, not a difference from garbage,
    // to the universe's total.
    m_resourceValue = QV2_Fixed<10>();
    setResourceValue(QV2_Fixed<10>(record != nullptr ? static_cast<int32_t>(record->resourceValue) : 0));
}

// The slots, value and controller come from restore(), and the universe's total is brought up to
// date in postRestore().
Resource::Resource(EntType type, SaveGameData* data) : EntWithMesh(type, data)
{
    m_resourceValue = QV2_Fixed<10>();
    m_shipsResourcingMe.Register_Observer(this);
}

bool Resource::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ResourceSaveAccess::rows>(data, "Resource", this, type) && EntWithMesh::save(data, type);
}

// Reads the resource's own chunk before the base's, in the order save() wrote them.
bool Resource::restore(SaveGameData* data)
{
    return data->readChunks("Resource", this, ResourceSaveAccess::rows) && EntWithMesh::restore(data);
}

void Resource::postRestore(SaveGameData* data)
{
    EntWithMesh::postRestore(data);
    // The universe does not save its total of unharvested RUs: each restored resource adds what
    // it holds, as its spawn did.
    if (universe != nullptr)
        universe->AdjustTotalUnharvestedRUs(m_resourceValue);
    // The pointer to the controller comes back with the save, but the body may not have it
    // attached; the check keeps it from being added twice.
    if (m_resourceController != nullptr && m_rigidBody != nullptr && !m_resourceController->isControllingRigidBody())
        m_rigidBody->addController(m_resourceController);
}

// Value ---------------------------------------------------------------------------------------

void Resource::setResourceValue(const QV2_Fixed<10>& value)
{
    QV2_Fixed<10> next = value;
    // A resource no ship can latch onto could never be emptied: it holds nothing.
    if (next.Raw() > 0 && m_shipSlots.empty())
        next = QV2_Fixed<10>();
    // Only the difference is reported, so this has to run while m_resourceValue still holds the
    // old amount: going from 300 to 500 adds 200.
    if (universe != nullptr)
        universe->AdjustTotalUnharvestedRUs(next - m_resourceValue);
    m_resourceValue = next;
    // The ceiling is the amount last set, in whole RUs. Harvesting leaves it alone, which lets
    // displayFraction() compare what is left with it. Setting the value to zero also zeroes the
    // ceiling.
    m_resCeiling = static_cast<float>(m_resourceValue.Whole());
}

// For gradual changes: a negative delta takes away, and the ceiling stays as it was. The amount is
// not limited here, so the caller must not take more than is left.
void Resource::adjustResourceValue(const QV2_Fixed<10>& delta)
{
    const QV2_Fixed<10> old = m_resourceValue;
    if (universe != nullptr)
        universe->AdjustTotalUnharvestedRUs(delta);
    m_resourceValue += delta;
    // Counts drops in value only, not top-ups; update() turns the count into the glow.
    if (old.ToFloat() - m_resourceValue.ToFloat() > 0.0f)
        ++m_harvestHits;
}

// Latching -----------------------------------------------------------------------------------

bool Resource::harvesterLatch(Ship* ship)
{
    if (ship == nullptr)
        return false;
    const ResourceStatic* record = getResourceStatic();
    // The two kinds latch in opposite directions: here the ship takes hold of the resource,
    // further down the resource takes hold of the ship at one of its latch points.
    if (isHaulingResource()) {
        // Salvage has one hauler at a time, so a second ship is refused.
        if (isLatched())
            return false;
        for (Ship* slot : m_shipSlots) {
            if (slot != ship)
                continue;
            ship->latchObject(this, false);
            ResourceCommand* command = HarvestCommandOf(ship);
            // Without a harvest command that accepts docking the ship would hold the salvage with
            // nowhere to bring it, so the latch is undone and the attempt reported as failed.
            if (command == nullptr || !command->dock(true)) {
                ship->unLatchObject(this);
                return false;
            }
        }
        return true;
    }
    const EntWithMeshStatic* shipType = dynamic_cast<const EntWithMeshStatic*>(ship->getStatic());
    if (record == nullptr || shipType == nullptr)
        return true;
    matrix3 turn;
    // Half a turn about Z, put between the ship's latch frame and the resource's latch point.
    turn.MakeRotateZ(-3.14159265f);
    // Bounded by both sizes, since the slots may come from a save while the latch points come from
    // the type's data.
    for (size_t i = 0; i < m_shipSlots.size() && i < record->latchPoints.size(); ++i) {
        if (m_shipSlots[i] != ship)
            continue;
        const LatchManager::LatchPoint& point = record->latchPoints[i];
        const matrix3 turned = turn * point.orientation;
        const matrix3 orientation = shipType->latchOrientation * turned;
        // The transpose serves as the inverse, which holds only while latchOrientation is a pure
        // rotation.
        matrix3 inverse = shipType->latchOrientation;
        inverse.Transpose();
        // Subtracts the ship's own latch offset, turned to match the point. With an identity
        // latchOrientation the ship's latch position, not its origin, lands on the point; with a
        // zero offset the two are the same.
        const vector3 position = point.position - (shipType->latchPosition * inverse) * turned;
        latchObject(ship, position, orientation, false);
    }
    return true;
}

// The tick -------------------------------------------------------------------------------------

bool Resource::harvestersUpdate(float dt)
{
    // False comes back only when the time of death has passed and no ship stayed at work; update()
    // hands that answer on.
    if (isHaulingResource())
        return haulingUpdate(dt);
    if (isLatchingResource())
        return latchingUpdate(dt);
    dbFatalfAux("Resource %s is neither a latching, nor a hauling resource.  Not much of a resource at all!",
                getEntName().c_str());
    return true;
}

// Finds the next ship still working this resource, starting at index. Dropping a ship moves the
// later ones down, so the index is not advanced here and callers advance it only for a ship that
// stays: of A, B and C with A kept and B dropped, C is found at index 1. Null ends the walk. A
// null command with a non-null ship marks a salvage-capture craft.
Ship* Resource::workingShipAt(uint32_t index, ResourceCommand*& command)
{
    while (index < m_shipsResourcingMe.count()) {
        Ship* ship = m_shipsResourcingMe[index]->getShipPtr();
        command = HarvestCommandOf(ship);
        if (command != nullptr && command->getResourceTarget() == this)
            return ship;
        // A salvage-capture craft carrying this salvage keeps it; its command credits it.
        if (SalvagingThis(ship, this)) {
            command = nullptr;
            return ship;
        }
        unRegisterShip(ship);
    }
    return nullptr;
}

bool Resource::haulingUpdate(float dt)
{
    // Counted down once per tick, before the ships are looked at; the answer matters only if none
    // of them stays.
    const bool alive = updateTimeOfDeath(dt);
    // Looked up only for a ship hauling it: most salvage lies with none, tick after tick.
    const auto speedFraction = [this] {
        const SalvageStatic* salvageType = dynamic_cast<const SalvageStatic*>(m_static);
        return salvageType != nullptr ? salvageType->salvageSpeedFraction : 1.0f;
    };
    bool anyStayed = false;
    ResourceCommand* command = nullptr;
    for (uint32_t i = 0;;) {
        Ship* ship = workingShipAt(i, command);
        if (ship == nullptr)
            break;
        // Not picked up yet. The ship counts as staying, so the salvage cannot expire while a
        // hauler is on its way.
        if (!isLatched()) {
            anyStayed = true;
            ++i;
            continue;
        }
        Squadron* squadron = ship->getSquadron();
        Formation* formation = ship->getFormation();
        // Falls back on the squadron's root formation, so a ship without a formation of its own is
        // slowed as well.
        if (formation == nullptr && squadron != nullptr)
            formation = squadron->getRootFormation();
        if (formation != nullptr)
            formation->setMaxSpeed(speedFraction());
        const DockCommand* docking =
            squadron != nullptr ? dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)) : nullptr;
        // Keeps hauling until docked. A salvage-capture craft has no harvest command and so stays
        // here too, without being credited by this function.
        if (command == nullptr || docking == nullptr || docking->m_dockState != DOCKSTATE_Docked) {
            anyStayed = true;
            ++i;
            continue;
        }
        // The player must be credited before the next step clears the value; the other way round
        // the payment would be zero.
        if (Player* owner = ship->getPlayerOwner())
            owner->increaseResourceUnits(m_resourceValue, kIncomeSalvage);
        // Also takes the delivered amount out of the universe's total of unharvested RUs.
        setResourceValue(QV2_Fixed<10>());
        makeDead(RD_None, 0, nullptr);
        setMyEntDieTime(kResourceDieTime);
        // The index stays put, because the next ship moves into this place.
        unRegisterShip(ship);
    }
    if (!anyStayed && !alive) {
        makeDead(RD_None, 0, nullptr);
        setMyEntDieTime(kResourceDieTime);
        return false;
    }
    return true;
}

bool Resource::latchingUpdate(float dt)
{
    const bool alive = updateTimeOfDeath(dt);
    bool anyStayed = false;
    ResourceCommand* command = nullptr;
    for (uint32_t i = 0;;) {
        Ship* ship = workingShipAt(i, command);
        if (ship == nullptr)
            break;
        // A ship still approaching takes nothing but keeps the resource from expiring.
        if (!ship->isLatched()) {
            anyStayed = true;
            ++i;
            continue;
        }
        // What the ship can collect this tick: a rate of 10 over 0.1 s is 10240 × 102 in raw
        // values, which gives raw 1020, about 0.996 RU.
        QV2_Fixed<10> take = FixedProduct(FixedFromFloat(ship->getResourceCollectionRate()), FixedFromFloat(dt));
        // The take is cut to what is left, then to the room in the hold. A wish for 8 with 3 left
        // and room for 5 takes 3, so neither the resource goes below zero nor the ship above its
        // capacity.
        if (m_resourceValue < take)
            take = m_resourceValue;
        const QV2_Fixed<10> room = QV2_Fixed<10>(ship->getResourceCapacity()) - ship->getResources();
        if (room < take)
            take = room;
        // Zero minus the take makes the negative delta; the same amount then goes into the ship,
        // so no RUs appear or vanish between the two.
        adjustResourceValue(QV2_Fixed<10>() - take);
        ship->increaseResources(take, kIncomeHarvest);
        // Measured again after loading, so a ship filled by this very tick leaves now instead of
        // idling for another one.
        const bool roomLeft = QV2_Fixed<10>(ship->getResourceCapacity()) - ship->getResources() > QV2_Fixed<10>();
        if (roomLeft && !isEmpty()) {
            anyStayed = true;
            ++i;
            continue;
        }
        unRegisterShip(ship);
        command->resourcingDone();
    }
    if (!anyStayed && !alive) {
        makeDead(RD_None, 0, nullptr);
        return false;
    }
    return true;
}

// stand-in: none
bool Resource::update(float dt)
{
    StandIn::record("Resource::update", getID());
    const bool result = harvestersUpdate(dt);
    // The glow rises by half a unit per hit and second up to 2: two hits at a dt of 0.1 add 0.1.
    // In a tick without hits it sinks at 0.35 per second, so a full glow takes about 5.7 s to
    // fade.
    if (m_harvestHits > 0) {
        m_harvestGlow = std::min(2.0f, m_harvestGlow + static_cast<float>(m_harvestHits) * dt * 0.5f);
        m_harvestHits = 0;
    } else {
        m_harvestGlow = std::max(0.0f, m_harvestGlow - 0.35f * dt);
    }
    // Sends off the ships still registered once harvesting has emptied the resource, including
    // those that had not latched yet. The ceiling test leaves out a resource whose value was set
    // to zero.
    if (isEmpty() && m_resCeiling > 0.0f) {
        while (!m_shipsResourcingMe.empty()) {
            Ship* ship = m_shipsResourcingMe[0]->getShipPtr();
            // Removed directly so that the list shrinks on each pass and the loop ends.
            m_shipsResourcingMe.remove(ship);
            unRegisterShip(ship);
            if (ResourceCommand* command = HarvestCommandOf(ship))
                command->resourcingDone();
        }
    }
    EntWithMesh::update(dt);
    return result;
}

// Passes on whole RUs; a fraction that is left over is dropped.
void Resource::spawnDebris() { spawnResources(0.0f, 0.0f, static_cast<float>(m_resourceValue.Whole())); }

// True means the salvage lives on. The countdown stands still while it is latched or already dead,
// and a die time of zero or less on entry means there is none to run.
bool Salvage::updateTimeOfDeath(float dt)
{
    if (isDead() || isLatched() || getEntDieTime(nullptr) <= 0.0f)
        return true;
    m_entDieTime -= dt;
    return m_entDieTime > 0.0f;
}

float Salvage::getSalvageSpeedFraction() const
{
    const SalvageStatic* record = dynamic_cast<const SalvageStatic*>(m_static);
    return record != nullptr ? record->salvageSpeedFraction : 1.0f;
}

// Display ----------------------------------------------------------------------------------------

float Resource::displayFraction() const
{
    // Nothing was set, so it shows as full; this also avoids dividing by zero below.
    if (m_resCeiling <= 0.0f)
        return 1.0f;
    // Shows full until a tenth is gone: with a ceiling of 1000, 900 left gives 1.0 and 450 left
    // gives 0.5. A top-up past the ceiling is held at 1.
    const float fraction = static_cast<float>(m_resourceValue.Whole()) / (m_resCeiling * 0.9f);
    return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
}

// Spawning ---------------------------------------------------------------------------------------

std::vector<ResourceSpawnCall>& resourceSpawnCalls()
{
    // One list for the whole process, made on first use. It is handed out by reference, so callers
    // can read and clear it; nothing here empties it.
    static std::vector<ResourceSpawnCall> calls;
    return calls;
}

namespace {

// The call's common part; the kinds add theirs.
ResourceSpawnCall MakeCall(const char* function, const char* type, const vector3& position, const vector3& velocity,
                           int32_t amount, bool flag1, bool flag2)
{
    ResourceSpawnCall call;
    call.function = function;
    // The call stores a string, which cannot be built from null, so a missing type is kept as
    // empty text.
    call.type = type != nullptr ? type : "";
    call.position = position;
    call.velocity = velocity;
    call.amount = amount;
    call.flag1 = flag1;
    call.flag2 = flag2;
    return call;
}

// stand-in: none
void ReportSpawn(const ResourceSpawnCall& call)
{
    resourceSpawnCalls().push_back(call);
    StandIn::record(call.function.c_str(), static_cast<uint32_t>(call.amount));
}

void RecordSpawn(const char* function, const char* type, const vector3& position, const vector3& velocity,
                 const matrix3& orientation, const vector3& angles, int32_t amount, bool flag1, bool flag2)
{
    ResourceSpawnCall call = MakeCall(function, type, position, velocity, amount, flag1, flag2);
    call.orientation = orientation;
    call.angles = angles;
    ReportSpawn(call);
}

// Places the new resource, gives it its value and files it awake; deletes it and answers null when
// it has no type or no id.
template <class T>
T* FileResource(T* made, const vector3& position, const vector3& velocity, const matrix3& orientation,
                const vector3& angularVelocity, int32_t amount, bool amountIsPercent)
{
    const ResourceStatic* record = made->getResourceStatic();
    // Takes over the new object: on refusal it is deleted here, so callers must use the returned
    // pointer and not the one passed in.
    if (!made->hasValidID() || record == nullptr || universe == nullptr) {
        delete made;
        return nullptr;
    }
    made->setTransform(position, orientation);
    made->setVelocity(velocity);
    made->setAngularVelocity(angularVelocity);
    // Sets the interpolation data to the new place as well, so that it holds no earlier transform.
    made->getInterpolData().resetTransform(position, orientation);
    made->changedPosition();
    // A percentage is of the type's value and is multiplied in 64 bits to avoid overflow, then
    // rounded down: 25 percent of 150 is 37. Otherwise the amount is in RUs.
    const int64_t units =
        amountIsPercent ? static_cast<int64_t>(amount) * static_cast<int64_t>(record->resourceValue) / 100 : amount;
    // Replaces the full value the constructor gave; the universe's total is corrected by the
    // difference.
    made->setResourceValue(QV2_Fixed<10>(static_cast<int32_t>(units)));
    // Filed last, so the universe receives a resource already placed and valued.
    universe->addAwakeEnt(made);
    return made;
}

float MaxTurnOf(const Resource* made)
{
    const ResourceStatic* record = made != nullptr ? made->getResourceStatic() : nullptr;
    return record != nullptr ? record->maxAngularVelocity : 0.0f;
}

}  // namespace

// Records the call only; no cloud is made here.
void recordCloudSpawn(const char* function, const char* name, const char* type, const vector3& position,
                      const vector3& velocity, const vector4& colour, float angle, float size, int32_t amount,
                      bool flag1, bool flag2)
{
    ResourceSpawnCall call = MakeCall(function, type, position, velocity, amount, flag1, flag2);
    call.name = name != nullptr ? name : "";
    call.colour = colour;
    call.angle = angle;
    call.size = size;
    ReportSpawn(call);
}

Asteroid* SpawnAsteroid(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                        const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp)
{
    // Recorded before the attempt, so a spawn that is then refused is in the list too.
    RecordSpawn("SpawnAsteroid", type, position, velocity, orientation, angularVelocity, amount, amountIsPercent,
                canBeToppedUp);
    return FileResource(new Asteroid(type, canBeToppedUp), position, velocity, orientation, angularVelocity, amount,
                        amountIsPercent);
}

Salvage* SpawnSalvage(const char* type, const vector3& position, const vector3& velocity, const matrix3& orientation,
                      const vector3& angularVelocity, int32_t amount, bool amountIsPercent, bool canBeToppedUp)
{
    RecordSpawn("SpawnSalvage", type, position, velocity, orientation, angularVelocity, amount, amountIsPercent,
                canBeToppedUp);
    Salvage* made = FileResource(new Salvage(type, canBeToppedUp), position, velocity, orientation, angularVelocity,
                                 amount, amountIsPercent);
    // Gives this piece its own die time, which updateTimeOfDeath() then runs down while it is not
    // latched.
    if (made != nullptr)
        made->setMyEntDieTime(made->getEntDieTime(nullptr));
    return made;
}

Asteroid* SpawnAsteroidRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                           const matrix3& orientation, int32_t amount, bool amountIsPercent,
                                           bool canBeToppedUp)
{
    // Spawned without spin because the turn limit is read from the new object's type; the recorded
    // call therefore shows zero angles.
    Asteroid* made =
        SpawnAsteroid(type, position, velocity, orientation, vector3::zero, amount, amountIsPercent, canBeToppedUp);
    if (made != nullptr)
        made->setRandomAngularVelocity(MaxTurnOf(made));
    return made;
}

Salvage* SpawnSalvageRandomRotationSpeed(const char* type, const vector3& position, const vector3& velocity,
                                         const matrix3& orientation, int32_t amount, bool canBeToppedUp)
{
    // The amount is a percentage here, with no choice as for asteroids: 50 means half the type's
    // value.
    Salvage* made = SpawnSalvage(type, position, velocity, orientation, vector3::zero, amount, true, canBeToppedUp);
    if (made != nullptr)
        made->setRandomAngularVelocity(MaxTurnOf(made));
    return made;
}
