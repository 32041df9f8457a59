/*
 * Keeps objects attached to an owner and carries them along as it moves. latchObject records two
 * poses relative to the owner, the one the object has now and the one it should reach, and each
 * update blends from the first to the second and writes the resulting world transform. The
 * selection answers whether something is attached, while the records hold the poses and progress;
 * both are filled together and update prunes both. Records refer to objects by id and resolve it
 * at each use, so an object may vanish between updates.
 */
#include "Source/Engine/LatchManager.h"

#include <algorithm>

#include "Source/Engine/Directions.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"

namespace {

// Slightly under 1, so rounding in the summed steps cannot hold back completion. With a step of
// 0.1, nine updates reach about 0.9 and the tenth counts as finished.
constexpr float kFinishedProgress = 0.99f;

// This is progress per update, not per second; update ignores its time argument. The fallback of
// 0.1 completes a latch in ten updates.
float InterpolationStep()
{
    return ITweak::i() != nullptr ? ITweak::i()->Docking.latchInterpolationStep : 0.1f;
}

}  // namespace

// Both save and restore work from these rows. The records need their own pair of functions because
// their number varies.
constexpr SaveData LatchManager::s_rows[3] = {
    SaveRow::Pointer<EntWithMesh>("m_managedEnt", QV_SAVE_OFFSET(LatchManager, m_owner), 1, SDF_Determ),
    SaveRow::Embedded<Selection>("m_latchedSel", QV_SAVE_OFFSET(LatchManager, m_latchedSel), 1, SDF_Determ),
    SaveRow::Custom("m_latchedEnts", QV_SAVE_OFFSET(LatchManager, m_latchedEnts), &LatchManager::SaveLatched,
                    &LatchManager::LoadLatched, SDF_Determ),
};

LatchManager::LatchManager(EntWithMesh* owner) : SaveObject(owner == nullptr || owner->isSaveable()), m_owner(owner) {}

LatchManager::LatchManager(SaveGameData*) : SaveObject(true) {}

// Attached objects were marked through setLatched and may outlive this manager, so the mark is
// removed from those that still resolve.
LatchManager::~LatchManager()
{
    for (const LatchData& entry : m_latchedEnts) {
        Ent* ent = entry.object.getEntPtr();
        if (EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
            other->unSetLatched();
    }
}

bool LatchManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<LatchManager::s_rows>(data, *this, "LatchManager", this, type);
}

bool LatchManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "LatchManager", this, s_rows); }

// The field order and sizes here must stay in step with LoadLatched. Each record holds 64 bytes of
// fields: 4 for the id, two rotations of 16, two offsets of 12 and 4 for the progress.
bool LatchManager::SaveLatched(void* member, SaveGameData* data, SaveType)
{
    const auto& list = *static_cast<const std::vector<LatchData>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(list.size()));
    s->writeNewLine();
    for (const LatchData& entry : list) {
        s->writeToken("LatchData");
        const uint32_t id = entry.object.getID();
        s->writeEntry(&id, 4);
        s->writeEntry(&entry.targetRotation, 16);
        s->writeEntry(&entry.startRotation, 16);
        s->writeEntry(&entry.targetOffset, 12);
        s->writeEntry(&entry.startOffset, 12);
        s->writeEntry(&entry.progress, 4);
    }
    s->writeNewLine();
    return true;
}

bool LatchManager::LoadLatched(void* member, SaveGameData* data)
{
    auto& list = *static_cast<std::vector<LatchData>*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // Records are gathered aside and moved in at the end, so a failed read leaves the manager's
    // list as it was.
    std::vector<LatchData> read;
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        if (!data->seekToToken("LatchData"))
            return false;
        LatchData entry;
        uint32_t id = 0;
        s->readEntry(&id, 4);
        s->readEntry(&entry.targetRotation, 16);
        s->readEntry(&entry.startRotation, 16);
        s->readEntry(&entry.targetOffset, 12);
        s->readEntry(&entry.startOffset, 12);
        s->readEntry(&entry.progress, 4);
        entry.object.SetLoadID(id);
        read.push_back(entry);
    }
    if (s->overran())
        return false;
    list = std::move(read);
    return true;
}

void LatchManager::latchObject(EntWithMesh* other, const vector3& offset, const matrix3& orientation, bool instant)
{
    if (other == nullptr)
        return;
    m_latchedSel.push_back(other);
    LatchData entry;
    entry.object = other->getEntID();
    entry.targetOffset = offset;
    entry.targetRotation = quat::FromMatrix3(orientation);
    if (m_owner != nullptr && !m_owner->isZombie()) {
        const matrix3 frame = m_owner->getCoordSys();
        matrix3 inverse = frame;
        // For a pure rotation the transpose is the inverse, so no general inversion is needed.
        inverse.Transpose();
        entry.startOffset = mulTranspose(other->getPosition() - m_owner->getPosition(), frame);
        // Multiplying by the inverse on the right is undone by rotation * frame in update, so the
        // blend begins at the object's present orientation.
        entry.startRotation = quat::FromMatrix3(other->getCoordSys() * inverse);
    } else {
        // Without a usable owner there is no frame to measure in, so start and target coincide and
        // the blend has no effect.
        entry.startOffset = entry.targetOffset;
        entry.startRotation = entry.targetRotation;
    }
    // An instant latch still moves nothing here; the next update puts the object at its target.
    entry.progress = instant ? 1.0f : 0.0f;
    m_latchedEnts.push_back(entry);
    if (m_owner != nullptr) {
        m_owner->noteLatchHeld();
        other->setLatched(m_owner->getEntID());
    }
}

void LatchManager::moveLatchedObject(EntWithMesh* other, const vector3& delta)
{
    if (other == nullptr)
        return;
    for (LatchData& entry : m_latchedEnts) {
        if (entry.object.getID() == other->getID()) {
            // Progress is not restarted, so an object that has finished blending shifts by the
            // whole delta at the next update.
            entry.targetOffset += delta;
            return;
        }
    }
}

bool LatchManager::isLatchedToEnt(const EntWithMesh* other) const { return other != nullptr && m_latchedSel.has(other); }

// False covers both an object still on its way and an id that is not held.
bool LatchManager::hasObjectFinishedInterpolation(const EntID& id) const
{
    for (const LatchData& entry : m_latchedEnts) {
        if (entry.object.getID() == id.getID())
            return entry.progress >= kFinishedProgress;
    }
    return false;
}

void LatchManager::update(float)
{
    // Every object with a mesh has a manager and few hold anything: the owner's frame is read only
    // when needed.
    if (m_owner == nullptr || m_latchedEnts.empty())
        return;
    const matrix3 frame = m_owner->getCoordSys();
    const float step = InterpolationStep();
    size_t kept = 0;
    // Compacts the list in place. The write index never passes the read index, so no unread record
    // is overwritten, and records whose object no longer resolves are dropped by not being copied
    // back.
    for (size_t i = 0; i < m_latchedEnts.size(); ++i) {
        LatchData entry = m_latchedEnts[i];
        Ent* ent = entry.object.getEntPtr();
        EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (other == nullptr)
            continue;
        other->invalidateOrientationCache();
        if (RigidBody* body = other->getRigidBody())
            body->swapBodyStates();
        entry.progress = std::min(1.0f, entry.progress + step);
        const float t = entry.progress;
        // Blending happens in the owner's frame, so the path follows a moving owner. From a start
        // of 10 to a target of 0 on one axis, progress 0.1 gives 9.
        const vector3 offset = entry.startOffset * (1.0f - t) + entry.targetOffset * t;
        matrix3 rotation;
        quat(entry.startRotation, entry.targetRotation, t).ToMatrix3(rotation);
        other->setAngularVelocity(m_owner->getAngularVelocity());
        other->setVelocity(m_owner->getVelocity());
        other->setTransform(m_owner->getPositionOfBSPosition(offset), rotation * frame);
        // Comes after setTransform, so the formation is repositioned with the ship already in its
        // new place.
        if (Ship* ship = entry.object.getShipPtr()) {
            if (Formation* formation = ship->getFormation())
                formation->reposition(false);
        }
        m_latchedEnts[kept++] = entry;
    }
    m_latchedEnts.resize(kept);
    // Objects gone from the simulation leave the selection with their records.
    for (size_t i = m_latchedSel.count(); i-- > 0;) {
        Ent* ent = m_latchedSel[i];
        const bool recorded = ent != nullptr && std::any_of(m_latchedEnts.begin(), m_latchedEnts.end(), [ent](const LatchData& e) {
                                  return e.object.getID() == ent->getID();
                              });
        if (!recorded)
            m_latchedSel.remove(ent);
    }
}

std::vector<EntWithMesh*> LatchManager::getLatchedObjects() const
{
    std::vector<EntWithMesh*> out;
    for (const LatchData& entry : m_latchedEnts) {
        Ent* ent = entry.object.getEntPtr();
        EntWithMesh* other = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        // latchObject does not look for an earlier record of the same object, so one object can
        // have several; it is listed once.
        if (other != nullptr && std::find(out.begin(), out.end(), other) == out.end())
            out.push_back(other);
    }
    return out;
}

// The heading and left arguments are points, not directions, which is why the position is
// subtracted from each.
LatchManager::LatchPoint LatchManager::MakeLatchPoint(const vector3& position, const vector3& heading, const vector3& left)
{
    const vector3 forward = directionOrForward(heading - position);
    vector3 side = directionOrForward(left - position);
    const vector3 up = directionOrForward(cross(forward, side));
    // Recomputing the side makes it perpendicular to forward even when the left point is not. With
    // forward (0, 0, 1) and a left offset of (1, 0, 0.5), up points along (0, 1, 0) and the side
    // becomes (1, 0, 0).
    side = directionOrForward(cross(up, forward));
    LatchPoint point;
    point.position = position;
    point.orientation.PutVector3InRow(0, side);
    point.orientation.PutVector3InRow(1, up);
    point.orientation.PutVector3InRow(2, forward);
    return point;
}
