// The live dock and launch paths of one carrier: one per static path of its type (same index),
// made by the carrier's hold, which owns them. A path is held by one docking or launching squadron
// at a time, remembers the last ship that booked it and owns the queue of squadrons waiting for
// it; a path with a door counts as taken while its door is not closed. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/DockQueue.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class DockPathStatic;
class DockPath;
class Ship;
class ShipHoldStatic;
class Squadron;

// The carrier type's hold data, or null.
const ShipHoldStatic* holdStaticOf(const Ship* carrier);
// A squadron let out of its carrier by a command that ends: out of the hold's list, its lead ship
// let go from the hull, its formation and itself awake.
void releaseSquadronFromCarrier(Ship* carrier, Squadron* squadron);
// A dock or launch command killed on the way: the squadron leaves the path's queue, the path's
// reservation it made (`reserved`, cleared) and the carrier.
void abandonCarrierPath(Ship* carrier, Squadron* squadron, DockPath* path, bool& reserved);

// A live point of a path: the ship that occupies it.
class DockPathPoint : public SaveObject {
public:
    static DockPathPoint* create() { return new DockPathPoint(); }
    explicit DockPathPoint(SaveGameData*) : SaveObject(true) {}

    // Chunk "DockPathPoint": m_busyingShip.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "DockPathPoint"; }
    bool isDeterministic() const override { return true; }

    EntID m_busyingShip;

private:
    DockPathPoint() : SaveObject(true) {}
};

class DockPath : public SaveObject {
public:
    // Empty point list and queue, not reserved, no last user; the hold makes the points.
    static DockPath* create(Ship* carrier, const DockPathStatic* info);
    explicit DockPath(SaveGameData*);
    ~DockPath() override;
    DockPath(const DockPath&) = delete;
    DockPath& operator=(const DockPath&) = delete;

    void reserve() { m_reserved = true; }
    // Closes an animated path's door when it is open: reason 1 always, reason 0 unless the path
    // keeps its door open after use; the reservation ends in every case.
    void clearReservation(int32_t reason);
    // Taken: an animated path whose door is not closed, a linked path of the carrier's hold that
    // is reserved, or this one reserved.
    bool isReserved() const;
    void setLastUser(const Ship* ship);
    // Not saved: set again from the carrier's type after a restore.
    void setStaticInfo(const DockPathStatic* info) { m_staticInfo = info; }
    const DockPathStatic* getStaticInfo() const { return m_staticInfo; }
    DockQueue& getDockQueue() { return m_dockQueue; }
    const DockQueue& getDockQueue() const { return m_dockQueue; }

    // Chunk "DockPath": the points, the queue, the reservation, the carrier, the last user.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "DockPath"; }
    bool isDeterministic() const override { return true; }

    std::vector<DockPathPoint*> m_dockPathPoints;  // owned
    DockQueue m_dockQueue;
    bool m_reserved = false;
    Ship* m_owner = nullptr;
    EntID m_lastUser;

private:
    DockPath(Ship* carrier, const DockPathStatic* info);
    // Whether the carrier's closed-door state of this path's door is set.
    bool isDoorClosed() const;

    const DockPathStatic* m_staticInfo = nullptr;
};
