/*
 * Gives a rigid body its mesh side: owner and colours, joint hierarchy, animation state, latched
 * objects, death timing, spawned resources and effect events. A new object builds all its parts in
 * the constructor, while a restored one gets them in three steps: the restore constructor, the
 * saved rows, then postRestore. On death makeDead either starts a countdown, which
 * updateTimeOfDeath runs down before the debris is spawned, or hands the object to the zombie list
 * at once. Random placement draws from the shared game stream, so the number and order of draws
 * are part of the behaviour. The view and the effects are told of changes through SimHooks.
 */
#include "Source/Engine/EntWithMesh.h"

#include <cfloat>
#include <cstdio>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

bool EntWithMesh::s_useOriginalTeamColour = false;

// The mad state has its own save and restore functions because it is a separate object behind a
// pointer. The latch flag m_latchesMayHold has no row, so restore sets it by hand.
constexpr SaveData EntWithMesh::s_rows[10] = {
    SaveRow::Pointer<Player>("m_playerOwner", QV_SAVE_OFFSET(EntWithMesh, m_playerOwner), 1, SDF_Determ),
    SaveRow::Plain("m_entDieTime", QV_SAVE_OFFSET(EntWithMesh, m_entDieTime), 4, 1, SDF_Determ),
    SaveRow::Pointer<LatchManager>("m_latchManager", QV_SAVE_OFFSET(EntWithMesh, m_latchManager), 1, SDF_Determ),
    SaveRow::Custom("m_madState", QV_SAVE_OFFSET(EntWithMesh, m_madState), &EntWithMesh::saveMadState,
                    &EntWithMesh::restoreMadState, SDF_Determ),
    SaveRow::Plain("m_origTeamColourHandle", QV_SAVE_OFFSET(EntWithMesh, m_origTeamColourHandle), 4, 1, SDF_None),
    SaveRow::Plain("m_renderedDistance", QV_SAVE_OFFSET(EntWithMesh, m_renderedDistance), 4, 1, SDF_None),
    SaveRow::Plain("m_beingSalCap", QV_SAVE_OFFSET(EntWithMesh, m_beingSalCap), 1, 1, SDF_Determ),
    SaveRow::Plain("m_bProductsSpawned", QV_SAVE_OFFSET(EntWithMesh, m_bProductsSpawned), 1, 1, SDF_Determ),
    SaveRow::Plain("m_entDieMax", QV_SAVE_OFFSET(EntWithMesh, m_entDieMax), 4, 1, SDF_Determ),
    SaveRow::Kind("m_shaderProps", QV_SAVE_OFFSET(EntWithMesh, m_shaderProps), SDT_VectorFloat, 1,
                  sizeof(std::vector<float>), SDF_None),
};

namespace {

// The lower limit is tested first.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Null for a null record and for a record that is not a mesh type, so callers need just one test.
const EntWithMeshStatic* MeshStatic(const EntStatic* record) { return dynamic_cast<const EntWithMeshStatic*>(record); }

}  // namespace

// The order matters: the shader values are filled before the view is told of them, and the mad
// state gets its owner before its first state. The hierarchy made here is an empty one that
// initComponents replaces with a mirror of the model's.
EntWithMesh::EntWithMesh(EntType type, const char* name, Player* owner, bool saveable)
    : EntRigidBody(type, name, saveable), m_shaderProps(32, 0.0f), m_playerOwner(owner),
      m_origTeamColourHandle(kNoTeamColour)
{
    m_presentation = SimHooks::visuals().createMesh(this);
    m_hierarchy = new HierarchyDynamic;
    copyTypeShaderValues();
    SimHooks::visuals().meshShadersMade(this);
    initComponents();
    entVisInit();
    m_madState = new MadState;
    m_madState->setOwner(this);
    m_madState->setState(MADSTATE_Normal);
    m_latchManager = new LatchManager(this);
    // Without an owner the handle stays kNoTeamColour. setPlayerOwner later compares this handle
    // with the old owner's to tell an inherited colour from one of the object's own.
    if (owner != nullptr)
        m_origTeamColourHandle = owner->m_teamColourHandle;
    SetDotColour();
    m_renderedDistance = FLT_MAX;
}

// Makes just the presentation and an empty hierarchy. The latch manager and the mad state come
// from the saved rows, and the model's joints, dot colour and shader hook wait for postRestore.
EntWithMesh::EntWithMesh(EntType type, SaveGameData* data)
    : EntRigidBody(type, data), m_shaderProps(32, 0.0f), m_origTeamColourHandle(kNoTeamColour)
{
    m_presentation = SimHooks::visuals().createMesh(this);
    m_hierarchy = new HierarchyDynamic;
    m_renderedDistance = FLT_MAX;
}

// The presentation goes first, while the hierarchy and the shader values it may refer to still
// exist. The latch manager may already be gone through RemoveFromSimulation, which leaves a null
// pointer that is harmless to delete.
EntWithMesh::~EntWithMesh()
{
    SimHooks::visuals().destroyMesh(m_presentation);
    m_presentation = nullptr;
    delete m_latchManager;
    m_latchManager = nullptr;
    delete m_madState;
    m_madState = nullptr;
    delete m_hierarchy;
    for (auto& entry : m_extraJointStacks)
        delete entry.second;
}

// Asking twice for one name gives the same stack, so callers can share it. The object owns the
// stacks and frees them in its destructor; callers must not delete them.
JointAnimStack* EntWithMesh::addExtraJointStack(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (JointAnimStack* held = findExtraJointStack(name))
        return held;
    m_extraJointStacks.emplace_back(name, new JointAnimStack);
    return m_extraJointStacks.back().second;
}

JointAnimStack* EntWithMesh::findExtraJointStack(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& entry : m_extraJointStacks) {
        if (entry.first == name)
            return entry.second;
    }
    return nullptr;
}

void EntWithMesh::SetDotColour()
{
    // A colour with all four channels at zero counts as no colour, the same as having no record.
    // One channel above zero, alpha included, is enough to get a dot colour.
    const float* colour = m_static != nullptr ? m_static->pixelColour : nullptr;
    if (colour == nullptr || (colour[0] == 0.0f && colour[1] == 0.0f && colour[2] == 0.0f && colour[3] == 0.0f))
        m_uniquePixelColour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    else
        uniquePixelColour(0.5f, 1.2f);
}

void EntWithMesh::initComponents()
{
    // A fresh mirror: after a restore the saved animators push onto it again.
    delete m_hierarchy;
    m_hierarchy = new HierarchyDynamic;
    // A type without a model passes null here, so the object still has a hierarchy, though one
    // without a static tree behind it.
    m_hierarchy->mirrorStatic(m_static != nullptr && m_static->model != nullptr ? m_static->model->hierarchy : nullptr);
    SimHooks::visuals().meshComponentsMade(this);
}

// Takes ownership of the new hierarchy and frees the old one; pointers to the old one or its parts
// are invalid afterwards.
void EntWithMesh::setHierarchy(HierarchyDynamic* hierarchy)
{
    // Handing back the current hierarchy must do nothing, or the delete below would free the very
    // object being kept.
    if (hierarchy == m_hierarchy)
        return;
    delete m_hierarchy;
    m_hierarchy = hierarchy;
    // The selection targets held the old hierarchy.
    SimHooks::visuals().meshHierarchyChanged(this);
}

void EntWithMesh::copyTypeShaderValues()
{
    // The view's data set points into the values: they keep their 32 slots from here on.
    if (m_shaderProps.size() < 32)
        m_shaderProps.resize(32, 0.0f);
    // With a record of another type the values stay as they were.
    if (const auto* type = dynamic_cast<const EntWithMeshStatic*>(m_static)) {
        for (int i = 0; i < 32; ++i)
            m_shaderProps[i] = type->shaderChannels[i];
    }
}

bool EntWithMesh::save(SaveGameData* data, SaveType type)
{
    // The object's own chunk comes before the rigid body's, and restore reads them in that order.
    // If the first fails, the second is not written.
    return SaveTable::saveOf<EntWithMesh::s_rows>(data, *this, "EntWithMesh", this, type) && EntRigidBody::save(data, type);
}

bool EntWithMesh::restore(SaveGameData* data)
{
    // A value row appends what it reads: the saved shader values take the place of the restore
    // constructor's 32 zeros (a full save holds them), so a restored game saves the same bytes.
    if (!data->isDeterministic())
        m_shaderProps.clear();
    // The restored manager may hold objects, so the flag is raised and the first update asks it.
    m_latchesMayHold = true;
    return data->readChunksOf(*this, "EntWithMesh", this, s_rows) && EntRigidBody::restore(data);
}

// Runs once the rows are read. The joint mirror must be rebuilt before the mad state's turn, since
// the saved animators attach to it, and the shader values must have their full 32 slots before the
// view is told of them.
void EntWithMesh::postRestore(SaveGameData* data)
{
    EntRigidBody::postRestore(data);
    initComponents();
    if (m_madState != nullptr)
        m_madState->postRestore(data);
    SetDotColour();
    // A save with fewer values is padded with zeros at the end; those it did hold are kept.
    if (m_shaderProps.size() < 32)
        m_shaderProps.resize(32, 0.0f);
    SimHooks::visuals().meshShadersMade(this);
}

void EntWithMesh::prefetchSaveParts() const
{
    Ent::prefetchSaveParts();
    // Merely a hint to the processor's cache: it changes no state, and saving works the same
    // without it.
    if (m_madState != nullptr)
        __builtin_prefetch(m_madState);
}

// The row passes the address of the member, which is itself a pointer, hence the double
// indirection. A four-byte marker goes first, 1 when a state follows and 0 when none does, so that
// the reader knows whether to expect one.
bool EntWithMesh::saveMadState(void* member, SaveGameData* data, SaveType type)
{
    MadState* state = *static_cast<MadState**>(member);
    const uint32_t marker = state != nullptr ? 1 : 0;
    data->getStream()->writeEntry(&marker, 4);
    return state == nullptr || state->save(data, type);
}

bool EntWithMesh::restoreMadState(void* member, SaveGameData* data)
{
    MadState*& state = *static_cast<MadState**>(member);
    uint32_t marker = 0;
    data->getStream()->readEntry(&marker, 4);
    // Tested before the marker is used: a short read could leave it at 0, which would pass for a
    // valid save without a state.
    if (data->getStream()->overran())
        return false;
    // No state was saved; whatever the member holds stays.
    if (marker == 0)
        return true;
    if (marker != 1) {
        dbFatalfAux("\nSaved mesh animation state marker %u is neither 0 nor 1", marker);
        return false;
    }
    // The new state is read in full before it replaces the old one, so a failed read frees just
    // the new object and leaves the member as it was.
    MadState* restored = new MadState(data);
    if (!restored->restore(data)) {
        delete restored;
        return false;
    }
    delete state;
    state = restored;
    return true;
}

bool EntWithMesh::update(float dt)
{
    // The body moves first, so latches and animators work from this step's placement. Its result
    // is what the caller gets; the steps below do not alter it.
    const bool result = EntRigidBody::update(dt);
    // Nearly every object holds nothing and runs no animation: an empty manager and a hierarchy
    // with only its hold animator are passed over without reading them, which their updates would
    // leave as they are.
    if (m_latchManager != nullptr && m_latchesMayHold) {
        m_latchManager->update(dt);
        // Once the manager reports that it holds nothing, later updates skip it, and
        // shouldNotCollideWithEnt answers false without asking it.
        m_latchesMayHold = m_latchManager->holdsAny();
    }
    if (m_hierarchy != nullptr && m_hierarchy->isAnimating())
        m_hierarchy->updateAnimators(dt);
    SimHooks::visuals().meshTicked(this);
    return result;
}

void EntWithMesh::RemoveFromSimulation()
{
    // First, so that the objects latched to this one are released.
    delete m_latchManager;
    // From here on the latch methods find no manager: latching fails, unlatching does nothing and
    // the list of latched objects is empty.
    m_latchManager = nullptr;
    EntRigidBody::RemoveFromSimulation();
}

void EntWithMesh::setPlayerOwner(Player* owner)
{
    // The original colour follows a change of owner unless the object was given a colour of its
    // own: a captured ship takes its captor's colours in either colour mode.
    Player* const previous = m_playerOwner;
    m_playerOwner = owner;
    // For example, with handle 3 taken from the old owner and a new owner with 5, the object goes
    // to 5; with a handle of its own, say 9, it keeps 9. If either owner is null the handle also
    // stays.
    if (owner != nullptr && previous != nullptr && m_origTeamColourHandle == previous->m_teamColourHandle)
        m_origTeamColourHandle = owner->m_teamColourHandle;
}

const wchar_t* EntWithMesh::getPlayerName() const
{
    // The pointer leads into the owner's own string, so use it at once and do not keep it past a
    // change of that name or the owner's end.
    return m_playerOwner != nullptr ? m_playerOwner->m_name.c_str() : L"";
}

bool EntWithMesh::isAlliedWith(const Player* player) const
{
    // An object without an owner is allied with nobody.
    if (player == nullptr || m_playerOwner == nullptr)
        return false;
    return Alliance::isAllied(player->m_playerIndex, m_playerOwner->m_playerIndex);
}

bool EntWithMesh::shouldNotCollideWithEnt(Ent* other) const
{
    // The cheap flag settles the common case before the other object is looked at, which matters
    // in a test made for pairs of objects.
    if (!m_latchesMayHold)
        return false;
    EntWithMesh* mesh = other != nullptr ? other->getEntMeshPtr() : nullptr;
    return m_latchManager != nullptr && mesh != nullptr && m_latchManager->isLatchedToEnt(mesh);
}

bool EntWithMesh::shouldNotAvoidEnt(Ent* other) const { return shouldNotCollideWithEnt(other); }

// Death and die time ---------------------------------------------------------------------------

void EntWithMesh::makeDead(ReasonDied reason, uint32_t attackerPlayer, const char* name)
{
    // A second call for a dead object changes nothing, so the event is not published again and the
    // countdown is not restarted.
    if (isDead())
        return;
    // Set before the event goes out, so that its listeners already find the object dead.
    setDead(true);
    if (m_entType == EntType::Ship && m_playerOwner != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_ShipRemoved(m_playerOwner, reason, this,
                                                                     static_cast<int32_t>(attackerPlayer),
                                                                     getDeterministicFlags()));
    const bool playsDieTime = reason == RD_None || reason == RD_Damage || reason == RD_Scuttle || reason == 7;
    // The call without a name asks whether there is a die time at all; the one below asks for the
    // time that belongs to this name. A sleeping object, another reason or a time of zero skips
    // the countdown.
    if (playsDieTime && !isSleeping() && getEntDieTime(nullptr) > 0.0f) {
        setMyEntDieTime(getEntDieTime(name));
        return;
    }
    // No countdown: the object goes straight to the zombie list, and this method spawns no debris.
    if (universe != nullptr)
        universe->addToZombieList(this);
}

void EntWithMesh::setMyEntDieTime(float seconds)
{
    // A negative time means none is set. After that a call can shorten the time but not lengthen
    // it: starting unset, 4, then 6, then 2 seconds give 4, 4 and 2.
    if (m_entDieTime < 0.0f || seconds < m_entDieTime)
        m_entDieTime = seconds;
    // Remembers the longest time held, the whole that getMyEntDieRatio divides by.
    if (m_entDieTime > m_entDieMax)
        m_entDieMax = m_entDieTime;
}

void EntWithMesh::updateMyEntDieTime(float dt)
{
    const float left = m_entDieTime - dt;
    // Stops at zero, because a negative value would read as no time set. Unlike updateTimeOfDeath,
    // this spawns nothing.
    m_entDieTime = left > 0.0f ? left : 0.0f;
}

// The share of the die time still left: 2 seconds of 4 give 0.5. With no maximum the answer is 1,
// which also avoids dividing by zero.
float EntWithMesh::getMyEntDieRatio() const { return m_entDieMax <= 0.0f ? 1.0f : m_entDieTime / m_entDieMax; }

// Returns true while the object should stay and false once its time is up. A living object is left
// alone.
bool EntWithMesh::updateTimeOfDeath(float dt)
{
    if (!isDead())
        return true;
    const float left = m_entDieTime - dt;
    // Landing exactly on zero still counts as time left: with 0.25 left and steps of 0.25, the
    // first call returns true and the second false.
    if (left >= 0.0f) {
        m_entDieTime = left;
        return true;
    }
    m_entDieTime = 0.0f;
    // The flag is set before spawning and is saved, so further calls, or a game restored at this
    // point, do not spawn the products twice. Objects marked DF_NIS expire without leaving any.
    if ((m_deterministicFlags & DF_NIS) == 0 && !m_bProductsSpawned) {
        m_bProductsSpawned = true;
        spawnDebris();
        spawnSkeleton();
    }
    return false;
}

// Resources left behind ------------------------------------------------------------------------

void EntWithMesh::spawnResourceTotals(float* build, float* held, float* parent, float* absolute) const
{
    // Each entry counts once per item, so the percentages act as weights and need not add up to
    // 100. Two items of weight 0.5 and one of weight 1 total 2; of a build cost of 1000 they
    // receive 250, 250 and 500.
    float totals[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (const EntWithMeshStatic* record = MeshStatic(m_static)) {
        for (const EntWithMeshStatic::SpawnResource& entry : record->deathSpawns) {
            const float number = static_cast<float>(entry.number);
            totals[0] += number * entry.buildCostPercent;
            totals[1] += number * entry.heldResourcePercent;
            totals[2] += number * entry.parentResourcePercent;
            totals[3] += number * entry.absoluteResources;
        }
    }
    *build = totals[0];
    *held = totals[1];
    *parent = totals[2];
    *absolute = totals[3];
}

vector3 EntWithMesh::generateRandomVector(float maxLength)
{
    RandomStream& stream = randomStreams->m_diceyGame;
    // Separate statements fix the order of the draws, which C++ would leave open inside the
    // constructor call below.
    const float ux = randomUnit(stream.hashRandom());
    const float uy = randomUnit(stream.hashRandom());
    const float uz = randomUnit(stream.hashRandom());
    // 2u − 0.5: the directions lean towards the positive octant, as the game has always drawn them.
    vector3 direction(2.0f * ux - 0.5f, 2.0f * uy - 0.5f, 2.0f * uz - 0.5f);
    // A zero vector has no direction and cannot be normalised, so it falls back to forward.
    if (direction.lengthSquared() == 0.0f)
        direction = vector3(0.0f, 0.0f, 1.0f);
    else
        direction.normalize();
    // Drawn even when maxLength is zero: each call takes four numbers, whatever the result, so
    // later draws do not shift.
    const float length = randomUnit(stream.hashRandom()) * maxLength;
    return direction * length;
}

// Each item takes 13 draws, four for each of the three random vectors and one unused, and a dust
// cloud that is spawned takes one more. They are made even for items that then spawn nothing, so a
// change in their number or order alters everything drawn afterwards.
void EntWithMesh::spawnResources(float buildCost, float heldRU, float parentRU)
{
    const EntWithMeshStatic* record = MeshStatic(m_static);
    if (record == nullptr)
        return;
    float total[4];
    spawnResourceTotals(&total[0], &total[1], &total[2], &total[3]);
    RandomStream& stream = randomStreams->m_diceyGame;
    const matrix3 orientation = getCoordSys();
    for (const EntWithMeshStatic::SpawnResource& entry : record->deathSpawns) {
        for (uint32_t item = 0; item < entry.number; ++item) {
            // The entry's offset is in the object's axes and is turned into world space; the
            // random part is added in world axes, unturned.
            const vector3 position =
                getPosition() + entry.position * orientation + generateRandomVector(entry.positionRandom);
            const vector3 angles = entry.rotation + generateRandomVector(entry.rotationRandom);
            matrix3 rotation;
            rotation.MakeRotateXYZ(angles.x, angles.y, angles.z);
            // Vectors are rows here, so the left factor acts first: the entry's own rotation, then
            // the object's.
            const matrix3 spawnOrientation = rotation * orientation;
            // Items inherit the object's velocity.
            const vector3 velocity =
                getVelocity() + entry.velocity * orientation + generateRandomVector(entry.velocityRandom);
            stream.hashRandom();  // drawn and not used, as the game always has
            float amount = 0.0f;
            // The first source that applies wins: build cost, held resources, parent resources,
            // then the fixed amount. An entry with a build weight stays with the build cost even
            // if that is 0. The fixed amount is shared by the entry's items, so 300 over 3 gives
            // 100 each.
            if (entry.buildCostPercent > 0.0f && total[0] > 0.0f)
                amount = entry.buildCostPercent * buildCost / total[0];
            else if (entry.heldResourcePercent > 0.0f && total[1] > 0.0f)
                amount = entry.heldResourcePercent * heldRU / total[1];
            else if (parentRU > 0.0f && entry.parentResourcePercent > 0.0f)
                amount = entry.parentResourcePercent * parentRU / total[2];
            else if (entry.absoluteResources > 0.0f)
                amount = entry.absoluteResources / static_cast<float>(entry.number);
            // The fraction is dropped. The tests below look at the amount before rounding, so 0.6
            // still spawns an object, with 0 units.
            const int32_t units = static_cast<int32_t>(amount);
            switch (entry.kind) {
            // Asteroids appear even when they carry nothing; salvage and dust clouds need an
            // amount above zero.
            case EntType::Asteroid:
                SpawnAsteroid(entry.typeName.c_str(), position, velocity, spawnOrientation, angles, units, false, false);
                break;
            case EntType::Salvage:
                if (amount > 0.0f)
                    SpawnSalvage(entry.typeName.c_str(), position, velocity, spawnOrientation, angles, units, false,
                                 false);
                break;
            case EntType::DustCloud:
                if (amount > 0.0f) {
                    const float size = entry.size + randomUnit(stream.hashRandom()) * entry.sizeRandom;
                    char text[16];
                    // The low four bits of an id are the object's kind, so the shift leaves the
                    // rest: id 291 gives the name 18. The buffer has room for any 32-bit number
                    // with its sign.
                    std::snprintf(text, sizeof text, "%d", static_cast<int>(getID() >> 4));
                    const vector4 colour(entry.colour[0], entry.colour[1], entry.colour[2], entry.colour[3]);
                    DustCloud::Spawn(text, entry.typeName.c_str(), position, velocity, colour, angles.x, size, units,
                                     false, false);
                }
                break;
            default:
                break;
            }
        }
    }
}

// Hull target point ----------------------------------------------------------------------------

void EntWithMesh::getTargetOnEnt(const vector3& from, vector3& offset, vector3& normal, float margin,
                                 float centreBias) const
{
    const Collision::OBB box =
        m_static != nullptr && m_static->model != nullptr ? m_static->model->GetLocalOBB() : Collision::OBB();
    // These stand as the answer when no target box can be used. The offset is in model space,
    // while the normal is in world space.
    offset = box.Center;
    normal = getUp();
    const EntWithMeshStatic* record = MeshStatic(m_static);
    if (record == nullptr)
        return;
    const matrix3 orientation = getCoordSys();
    const vector3 position = getPosition();
    // Box space (units of the half extents along the box axes) to model space.
    auto toModel = [&box](const vector3& q) {
        // A value of 1 or -1 lies on a face of the hull box and 0 at its centre, so (1, 0, 0) is
        // the middle of the positive x face.
        return box.Center + (q.x * box.Extents.x) * box.Axis(0) + (q.y * box.Extents.y) * box.Axis(1) +
               (q.z * box.Extents.z) * box.Axis(2);
    };
    int chosen = -1;
    float nearest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const vector3& lo = record->targetBoxes[i][0];
        const vector3& hi = record->targetBoxes[i][1];
        // A box without thickness on some axis is not a target.
        if (lo.x == hi.x || lo.y == hi.y || lo.z == hi.z)
            continue;
        const vector3 centre = position + toModel(0.5f * (lo + hi)) * orientation;
        // Squared distance is enough for comparing and saves the root. On a tie the box with the
        // lower index stays.
        const float distance = (centre - from).lengthSquared();
        if (chosen < 0 || distance < nearest) {
            chosen = i;
            nearest = distance;
        }
    }
    // Every box flat (or none): the box centre and the up axis of the first step stand.
    if (chosen < 0)
        return;
    const vector3& lo = record->targetBoxes[chosen][0];
    const vector3& hi = record->targetBoxes[chosen][1];
    // Undoes the object's placement, so the viewpoint can be measured along the hull box's axes
    // from its centre.
    const vector3 local = mulTranspose(from - position, orientation) - box.Center;
    // A margin of 0 selects 0.2. It is in units of the half extents, so the spread grows with the
    // hull.
    const float m = margin != 0.0f ? margin : 0.2f;
    vector3 p;
    RandomStream& stream = randomStreams->m_diceyGame;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = box.Extents[axis];
        // An axis without extent would divide by zero; its middle is used instead.
        const float along = extent != 0.0f ? dot(local, box.Axis(axis)) / extent : 0.0f;
        // The point of the target box nearest to the viewpoint, around which the aim is spread.
        // With limits -1 and 1, a viewpoint at 3 gives 1, and a margin of 0.2 leaves the range 0.8
        // to 1.
        const float c = Clamp(along, lo[axis], hi[axis]);
        float low = Clamp(c - m, lo[axis], hi[axis]);
        float high = Clamp(c + m, lo[axis], hi[axis]);
        // Draws the range towards the box's middle: a bias of 0.5 turns 0.8 to 1 around a middle
        // of 0 into 0.4 to 0.5, and a bias of 1 leaves just the middle.
        if (centreBias > 0.0f) {
            const float centre = 0.5f * (lo[axis] + hi[axis]);
            low = low * (1.0f - centreBias) + centre * centreBias;
            high = high * (1.0f - centreBias) + centre * centreBias;
        }
        // One draw per axis, in x, y, z order, even when the range is a single point.
        p[axis] = low + randomUnit(stream.hashRandom()) * (high - low);
    }
    offset = toModel(p);
    // The face nearest to the point: x before y before z, the minimum face before the maximum.
    int faceAxis = 0;
    float faceSign = -1.0f;
    // Starts from the minimum x face; the strict comparisons below keep the earlier face on a tie.
    float best = p.x - lo.x;
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = p[axis] - lo[axis];
        const float toMax = hi[axis] - p[axis];
        if (toMin < best) {
            best = toMin;
            faceAxis = axis;
            faceSign = -1.0f;
        }
        if (toMax < best) {
            best = toMax;
            faceAxis = axis;
            faceSign = 1.0f;
        }
    }
    const vector3 faceNormal = (faceSign * box.Axis(faceAxis)) * orientation;
    const vector3 boxNormal = record->targetAxes[chosen].axis * orientation;
    // The face normal is kept while it agrees well enough with the box's own axis. With a limit of
    // 0.5, a face along the axis gives 1 and keeps its normal, while one at a right angle gives 0
    // and takes the box's axis.
    normal = dot(boxNormal, faceNormal) < record->targetAxes[chosen].value ? boxNormal : faceNormal;
}

// Latching -------------------------------------------------------------------------------------

bool EntWithMesh::latchObject(EntWithMesh* other, bool flag)
{
    if (m_latchManager == nullptr || other == nullptr)
        return false;
    // Works out the other object's present placement in this object's axes, so that latching does
    // not make it jump.
    const matrix3 orientation = getCoordSys();
    const vector3 relativePosition = mulTranspose(other->getPosition() - getPosition(), orientation);
    matrix3 inverse = orientation;
    // For a rotation the transpose is the inverse. The product below is the orientation which,
    // followed by this object's own, gives the other's back.
    inverse.Transpose();
    const matrix3 relativeOrientation = other->getCoordSys() * inverse;
    m_latchManager->latchObject(other, relativePosition, relativeOrientation, flag);
    SimHooks::effects().latchStart(other, nullptr);
    return true;
}

bool EntWithMesh::latchObject(EntWithMesh* other, const vector3& position, const matrix3& orientation, bool flag)
{
    // Here the caller gives the placement relative to this object, and it is passed on unchanged.
    if (m_latchManager == nullptr || other == nullptr)
        return false;
    m_latchManager->latchObject(other, position, orientation, flag);
    SimHooks::effects().latchStart(other, nullptr);
    return true;
}

void EntWithMesh::moveLatchedObject(EntWithMesh* other, const vector3& position)
{
    if (m_latchManager != nullptr)
        m_latchManager->moveLatchedObject(other, position);
}

void EntWithMesh::unLatchObject(EntWithMesh* other)
{
    // After removal from the simulation there is nothing to release, and no end effect is played.
    if (m_latchManager == nullptr)
        return;
    m_latchManager->unLatchObject(other);
    SimHooks::effects().latchEnd(other, nullptr);
}

std::vector<EntWithMesh*> EntWithMesh::getAllLatchedObjects() const
{
    // The list is returned by value, so a caller can unlatch objects while walking it. The objects
    // in it are not the caller's to delete.
    return m_latchManager != nullptr ? m_latchManager->getLatchedObjects() : std::vector<EntWithMesh*>();
}

// Joints and animations ------------------------------------------------------------------------

MadHeader* EntWithMesh::getMadHeader() const
{
    const EntWithMeshStatic* record = MeshStatic(m_static);
    return record != nullptr && record->meshModel != nullptr ? record->meshModel->madHeader : nullptr;
}

void EntWithMesh::updateJointTxfm()
{
    if (m_hierarchy != nullptr)
        m_hierarchy->updateJointTxfm(false);
}

bool EntWithMesh::startAnimation(const char* name)
{
    // Fails without side effects when the type has no animation set, the name is unknown or there
    // is no hierarchy to take the animator. When the animation ends, the callback leads to
    // animationFinished on this object.
    MadHeader* set = getMadHeader();
    MadAnimation* animation = set != nullptr ? set->findAnimationByName(name) : nullptr;
    if (animation == nullptr || m_hierarchy == nullptr)
        return false;
    // The hierarchy owns the animator from here on.
    new AnimatorMad(animation, this, &EntWithMeshAnimationFinishedCallBack);
    return true;
}

namespace {

const HierarchyStatic* StaticHierarchy(const EntStatic* record)
{
    return record != nullptr && record->model != nullptr ? record->model->hierarchy : nullptr;
}

}  // namespace

// A model-space joint position carried by the current or the interpolated placement.
vector3 EntWithMesh::jointInWorld(const vector3& position, bool interpolated) const
{
    // Turned first, then moved: the joint at (0, 0, 5) of an unturned object at (10, 0, 0) lies at
    // (10, 0, 5).
    return interpolated ? position * m_interpolData.getInterpolCoordSys() + m_interpolData.getInterpolPosition()
                        : position * getCoordSys() + getPosition();
}

bool EntWithMesh::jointPosition(const char* joint, vector3& out, bool world, bool interpolated) const
{
    const HierarchyStatic* hierarchy = StaticHierarchy(m_static);
    vector3 position;
    // On failure the caller's output is left untouched. The name is looked up in the type's tree,
    // whereas the overload below asks a given stack for its position.
    if (hierarchy == nullptr || !hierarchy->getJointPosition(joint, position))
        return false;
    out = world ? jointInWorld(position, interpolated) : position;
    return true;
}

bool EntWithMesh::jointPosition(const JointAnimStack* stack, vector3& out, bool world, bool interpolated) const
{
    if (stack == nullptr)
        return false;
    out = world ? jointInWorld(stack->getPosition(), interpolated) : stack->getPosition();
    return true;
}

bool EntWithMesh::getJointPosition(const char* joint, vector3& out, bool world) const
{
    return jointPosition(joint, out, world, false);
}

bool EntWithMesh::getJointPosition(const JointAnimStack* stack, vector3& out, bool world) const
{
    return jointPosition(stack, out, world, false);
}

bool EntWithMesh::getInterpolatedJointPosition(const char* joint, vector3& out, bool world) const
{
    return jointPosition(joint, out, world, true);
}

bool EntWithMesh::getInterpolatedJointPosition(const JointAnimStack* stack, vector3& out, bool world) const
{
    return jointPosition(stack, out, world, true);
}

bool EntWithMesh::getInterpolatedJointOrientation(const char* joint, matrix3& out, bool world) const
{
    const HierarchyStatic* hierarchy = StaticHierarchy(m_static);
    matrix3 orientation;
    if (hierarchy == nullptr || !hierarchy->getJointOrientation(joint, orientation))
        return false;
    // An orientation has no place, so the interpolated position plays no part.
    out = world ? orientation * m_interpolData.getInterpolCoordSys() : orientation;
    return true;
}

// Effect events -----------------------------------------------------------------------------

void EntWithMesh::startEffectEvent(const char* name, float time)
{
    if (name == nullptr)
        return;
    // Each start is recorded here with its time, but a name is listed as running just once. Two
    // starts of one effect give two records and one running entry, which a single stop removes.
    m_startedEffects.push_back({name, time});
    if (!runningEffectEvent(name))
        m_runningEffects.emplace_back(name);
    SimHooks::effects().eventStarted(this, name, time);
}

bool EntWithMesh::runningEffectEvent(const char* name) const
{
    for (const std::string& running : m_runningEffects) {
        if (name != nullptr && running == name)
            return true;
    }
    return false;
}

void EntWithMesh::stopEffectEvent(const char* name)
{
    for (auto it = m_runningEffects.begin(); it != m_runningEffects.end(); ++it) {
        if (name != nullptr && *it == name) {
            // Erasing invalidates the iterator, so the search must end here. A name that is not
            // running reaches no hook.
            m_runningEffects.erase(it);
            SimHooks::effects().eventStopped(this, name);
            return;
        }
    }
}

void EntWithMeshAnimationFinishedCallBack(EntWithMesh* owner, AnimatorMad* animator, AnimatorMad::CallbackEvent event)
{
    // Carries the animator's plain function callback over to a method of the object; without an
    // owner the event is dropped.
    if (owner != nullptr)
        owner->animationFinished(animator, event);
}
