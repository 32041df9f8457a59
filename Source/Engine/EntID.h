// Object ids and handles.
//
// An id is (per-kind creation counter << 4) | EntType; 0 means no object. Ids are handed out in
// creation order per kind, so peers that create the same objects in the same order agree on them.
//
// Lifetime: every copy of a handle shares one small record (EntIDShared) that points at the object.
// When the object leaves the simulation (IDEntDied) the record's pointer is cleared, so every copy
// yields no object from then on; the record itself lives until its last handle goes. Records come
// from a block pool and are counted intrusively, so copying handles never allocates. A record is
// never dereferenced for an empty handle. Game thread only.
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "Source/Engine/EntType.h"
#include "Source/Engine/Prefetch.h"

class Ent;
class EntWithMesh;
class Ship;

struct EntIDShared {
    Ent* ent = nullptr;
    uint32_t refs = 0;
};

void intrusive_ptr_add_ref(EntIDShared* shared);
void intrusive_ptr_release(EntIDShared* shared);

class EntID {
public:
    EntID() = default;
    // The handle of a registered id; an unregistered id (or 0) gives an empty handle with id 0.
    explicit EntID(uint32_t id);
    EntID(const EntID&) = default;
    EntID& operator=(const EntID&) = default;

    uint32_t getID() const { return m_id; }
    uint32_t getNumberPartOfID() const { return m_id >> 4; }
    Ent* getEntPtr() const;
    // As getEntPtr, but also null while the object carries the dead flag.
    Ent* getAliveEntPtr() const;
    Ship* getShipPtr() const;
    EntWithMesh* getEntMeshPtr() const;
    // Fetches the record the handle reads its object through into the caches; changes nothing.
    void warm() const { Prefetch::Line(m_shared.get()); }

    // Gives a newly constructed object its id. False (after a fatal report) when the kind's ids
    // are used up or no record can be had; the handle then stays empty.
    bool AssignID(Ent* ent);
    // A new record for the object (may be null), entered under the id, replacing any entry.
    bool CreateShared(uint32_t id, Ent* ent);
    // A restored object takes its saved id back; handles read earlier find it from now on, and
    // the kind's counter continues above it.
    bool explicitlySetID(uint32_t id, Ent* ent);
    // A saved handle read back, possibly before its object exists (a placeholder then).
    bool SetLoadID(uint32_t id);
    // The object has left the simulation: the id is forgotten and every copy yields null.
    void IDEntDied();

    // The "EntID" entry of the game start-up list: counters to 0 (and the map emptied).
    static bool Initialize();
    static bool Shutdown();

    // The largest number part a kind can hand out (28 bits).
    static constexpr uint32_t kMaxNumberPart = (1u << 28) - 1;
    // For tests and diagnostics: the last number part handed out for a kind, and the number of
    // ids in the map.
    static uint32_t lastNumberPart(EntType type);
    static void setLastNumberPart(EntType type, uint32_t value);
    static uint32_t registeredCount();
    // The record pool, for tests.
    static uint32_t recordsInUse();
    static uint32_t recordBlocks();

    friend bool operator==(const EntID& a, const EntID& b) { return a.m_id == b.m_id; }
    friend bool operator!=(const EntID& a, const EntID& b) { return a.m_id != b.m_id; }

private:
    boost::intrusive_ptr<EntIDShared> m_shared;
    uint32_t m_id = 0;
};
