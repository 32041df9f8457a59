// The objects latched to one carrier: each is held at a transform relative to the carrier and
// moved with it every tick; its own body is switched off while it is latched.
//
// Owned by the carrier (EntWithMesh), which deletes it when it leaves the simulation: the
// destructor releases every latched object still there. Latched objects are held by handle, so an
// object that has left the simulation is dropped. Stand-in of the orders subsystem's latch
// manager: the carrying and its saving; its issue completes it (latch points, docking latches).
// Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;
class EntWithMeshStatic;

// The unit vector along v; (0, 0, 1) for the zero vector.
vector3 unitOrForward(const vector3& v);

// A point where a ship latches: position and orientation (rows left, up, heading) in the owner's
// body space.
struct LatchPoint {
    vector3 position;
    matrix3 orientation = matrix3::ident;
};

// stand-in: qv_orders
class LatchManager : public SaveObject {
public:
    explicit LatchManager(EntWithMesh* owner);
    explicit LatchManager(SaveGameData* data);
    ~LatchManager() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "LatchManager"; }
    bool isDeterministic() const override { return true; }

    // Latches `other` at the transform relative to the owner (position in the owner's body space;
    // orientation that, times the owner's, gives the latched object's).
    void latchObject(EntWithMesh* other, const vector3& relativePosition, const matrix3& relativeOrientation,
                     bool flag);
    void unLatchObject(EntWithMesh* other);
    void moveLatchedObject(EntWithMesh* other, const vector3& relativePosition);
    bool isLatchedToEnt(const EntWithMesh* other) const;
    // Places every latched object at its transform from the owner and gives it the owner's
    // velocity.
    void update(float dt);
    std::vector<EntWithMesh*> getLatchedObjects() const;
    EntWithMesh* getOwner() const { return m_owner; }

    // The latch points of a model: for each index 0 to 19 the joints "<base><i>",
    // "<base><i>Heading" and "<base><i>Left" (an index missing one is skipped) give a point whose
    // heading and left axes point at the other two joints. Appends to `points`; whether any was
    // found.
    static bool initialiseLatchPoints(const char* baseName, std::vector<LatchPoint>& points,
                                      const EntWithMeshStatic* type);

    struct Latched {
        EntID id;
        vector3 position;
        matrix3 orientation = matrix3::ident;
        bool flag = false;
    };

private:
    static bool SaveLatched(void* member, SaveGameData* data, SaveType type);
    static bool LoadLatched(void* member, SaveGameData* data);

    EntWithMesh* m_owner = nullptr;
    std::vector<Latched> m_latched;

    static const SaveData s_rows[2];
};
