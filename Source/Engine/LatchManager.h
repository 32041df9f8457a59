// The objects latched to one object (docked fighters on a carrier's hull, harvesters on a resource,
// salvage craft on their prize): each is carried with the owner every tick, sliding smoothly from
// where it was when it latched to its latch offset and rotation in the owner's body space.
//
// Owned by the owner (EntWithMesh), which deletes it when it leaves the simulation: the destructor
// clears the latched mark of every latched object still there. Latched objects are held by handle,
// so one that has left the simulation loses its record at the next update. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;
class EntWithMeshStatic;

class LatchManager : public SaveObject {
public:
    // A point an object latches to: position and orientation (rows left, up, heading) in the
    // owner's body space.
    struct LatchPoint {
        vector3 position;
        matrix3 orientation = matrix3::ident;
    };

    explicit LatchManager(EntWithMesh* owner);
    explicit LatchManager(SaveGameData* data);
    ~LatchManager() override;

    // "LatchManager": the owner, the latched objects, the latch records.
    bool save(SaveGameData* data, SaveType type) override;
    uint32_t saveSpan() const override { return sizeof(*this); }
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "LatchManager"; }
    bool isDeterministic() const override { return true; }

    // Latches `other` with its final place: `offset` in the owner's body space and `orientation`
    // relative to the owner's (times the owner's gives the object's). It slides there from where
    // it is now over the latch interpolation time, or is there at once when `instant`.
    void latchObject(EntWithMesh* other, const vector3& offset, const matrix3& orientation, bool instant);
    void unLatchObject(EntWithMesh* other);
    // Moves the final place of the object's first record by `delta`.
    void moveLatchedObject(EntWithMesh* other, const vector3& delta);
    bool isLatchedToEnt(const EntWithMesh* other) const;
    // The first record of the object has slid at least 0.99 of the way; false without one.
    bool hasObjectFinishedInterpolation(const EntID& id) const;
    // Carries every latched object with the owner (dropping those gone) and slides it on.
    void update(float dt);
    std::vector<EntWithMesh*> getLatchedObjects() const;
    EntWithMesh* getOwner() const { return m_owner; }
    size_t recordCount() const { return m_latchedEnts.size(); }
    // Whether any record or latched object is held: without one, an update and every latch
    // question have nothing to do.
    bool holdsAny() const { return !m_latchedEnts.empty() || m_latchedSel.count() != 0; }

    // Latch points from the model's joints "<base><i>", "<base><i>Heading" and "<base><i>Left"
    // for i from 0 to 19; an index missing any of the three is skipped. Whether any was found.
    static bool initialiseLatchPoints(const char* baseName, std::vector<LatchPoint>& points, const EntWithMeshStatic* type);
    // Latch points from the type's named latch-point list: each joint J of the list with "JHeading"
    // and "JLeft". False when the list is absent or gives no point.
    static bool initializeLatchPointsFromList(const char* listName, std::vector<LatchPoint>& points,
                                              const EntWithMeshStatic* type);
    // A point from its position joint and the joints it heads to and has on its left.
    static LatchPoint MakeLatchPoint(const vector3& position, const vector3& heading, const vector3& left);

    struct LatchData {
        EntID object;
        vector3 targetOffset;
        quat targetRotation;
        vector3 startOffset;
        quat startRotation;
        float progress = 0.0f;
    };
    const std::vector<LatchData>& records() const { return m_latchedEnts; }

private:
    static bool SaveLatched(void* member, SaveGameData* data, SaveType type);
    static bool LoadLatched(void* member, SaveGameData* data);

    EntWithMesh* m_owner = nullptr;
    Selection m_latchedSel;
    std::vector<LatchData> m_latchedEnts;

    static const SaveData s_rows[3];
};
