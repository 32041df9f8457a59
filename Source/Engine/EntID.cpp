/*
 * Hands out object ids and keeps the map from id to the shared record through which handles reach
 * their object. New objects go through AssignID, restored ones through explicitlySetID, and saved
 * handles through SetLoadID, which may run before the object exists. The map holds a reference of
 * its own, so a record stays alive without handles until IDEntDied or Shutdown removes its entry.
 */
#include "Source/Engine/EntID.h"

#include <map>
#include <new>

#include "Source/Engine/Ent.h"
#include "Source/Engine/FixedSizeObjAllocator.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The pool is declared before the map so that it outlives the records the map still holds at
// exit.
struct IdModule {
    FixedSizeObjAllocator<EntIDShared, 2000> s_EntIDSharedAllocator{"EntIDShared"};
    std::map<uint32_t, boost::intrusive_ptr<EntIDShared>> idtoSharedPtrMap;
    // Holds the last number handed out per kind, not the next one; 0 means none yet.
    uint32_t l_nextID[NUMBER_EntTypes] = {};
};

IdModule& Module()
{
    static IdModule module;
    return module;
}

}  // namespace

void intrusive_ptr_add_ref(EntIDShared* shared) { ++shared->refs; }

void intrusive_ptr_release(EntIDShared* shared)
{
    if (--shared->refs == 0) {
        // The record was built by placement new in a pool slot, so it is destroyed by hand and the
        // slot goes back to the pool.
        shared->~EntIDShared();
        Module().s_EntIDSharedAllocator.release(shared);
    }
}

EntID::EntID(uint32_t id)
{
    if (id == 0)
        return;
    auto& map = Module().idtoSharedPtrMap;
    const auto it = map.find(id);
    if (it == map.end())
        return;
    m_shared = it->second;
    m_id = id;
}

Ent* EntID::getEntPtr() const
{
    if (m_id == 0 || !m_shared)
        return nullptr;
    return m_shared->ent;
}

Ent* EntID::getAliveEntPtr() const
{
    Ent* ent = getEntPtr();
    if (ent == nullptr || ent->isDead())
        return nullptr;
    return ent;
}

Ship* EntID::getShipPtr() const
{
    Ent* ent = getEntPtr();
    return ent != nullptr ? ent->getShipPtr() : nullptr;
}

EntWithMesh* EntID::getEntMeshPtr() const
{
    Ent* ent = getEntPtr();
    return ent != nullptr ? ent->getEntMeshPtr() : nullptr;
}

bool EntID::CreateShared(uint32_t id, Ent* ent)
{
    void* slot = Module().s_EntIDSharedAllocator.allocate();
    if (slot == nullptr)
        return false;
    auto* record = new (slot) EntIDShared;
    record->ent = ent;
    m_shared = record;
    m_id = id;
    // The handle and the map now hold one reference each. A record replaced here lives on while
    // other handles share it.
    Module().idtoSharedPtrMap[id] = m_shared;
    return true;
}

bool EntID::AssignID(Ent* ent)
{
    const int32_t type = toIndex(ent->getEntType());
    if (type < 0 || type >= NUMBER_EntTypes) {
        dbFatalfAux("EntID: object of unknown kind %d", type);
        return false;
    }
    uint32_t& counter = Module().l_nextID[type];
    // One more would be 1 << 28, which no longer fits above the four kind bits of a 32-bit id.
    if (counter >= kMaxNumberPart) {
        dbFatalfAux("EntID: every id of kind %s is used up", entTypeName(ent->getEntType()));
        return false;
    }
    // For kind index 3 the first id is (1 << 4) | 3 = 19, the second 35.
    const uint32_t id = ((counter + 1) << 4) | static_cast<uint32_t>(type);
    if (!CreateShared(id, ent))
        return false;
    // Raised only after success, so a failed attempt uses up no number.
    ++counter;
    return true;
}

bool EntID::explicitlySetID(uint32_t id, Ent* ent)
{
    m_id = id;
    auto& map = Module().idtoSharedPtrMap;
    const auto it = map.find(id);
    if (it != map.end()) {
        m_shared = it->second;
        // Handles read earlier share this record, so filling in the pointer connects them all at
        // once.
        m_shared->ent = ent;
    } else if (!CreateShared(id, ent)) {
        m_id = 0;
        return false;
    }
    const uint32_t type = id & 0xF;
    if (type < static_cast<uint32_t>(NUMBER_EntTypes)) {
        uint32_t& counter = Module().l_nextID[type];
        // Id 83 is kind 3, number 5: a counter at 2 rises to 5, one at 9 stays.
        if (counter < (id >> 4))
            counter = id >> 4;
    }
    return true;
}

bool EntID::SetLoadID(uint32_t id)
{
    if (id == 0) {
        m_shared.reset();
        m_id = 0;
        return true;
    }
    auto& map = Module().idtoSharedPtrMap;
    const auto it = map.find(id);
    if (it != map.end()) {
        m_shared = it->second;
        m_id = id;
        return true;
    }
    // The null placeholder yields no object until explicitlySetID fills it.
    if (!CreateShared(id, nullptr)) {
        m_id = 0;
        return false;
    }
    return true;
}

void EntID::IDEntDied()
{
    if (m_id == 0)
        return;
    // This handle's own reference keeps the record valid for the write below.
    Module().idtoSharedPtrMap.erase(m_id);
    if (m_shared)
        m_shared->ent = nullptr;
}

bool EntID::Initialize()
{
    // Resets the counters only; map entries stay until Shutdown clears them.
    for (uint32_t& counter : Module().l_nextID)
        counter = 0;
    return true;
}

bool EntID::Shutdown()
{
    Initialize();
    Module().idtoSharedPtrMap.clear();
    return true;
}

uint32_t EntID::lastNumberPart(EntType type) { return Module().l_nextID[toIndex(type)]; }

void EntID::setLastNumberPart(EntType type, uint32_t value) { Module().l_nextID[toIndex(type)] = value; }

uint32_t EntID::registeredCount() { return static_cast<uint32_t>(Module().idtoSharedPtrMap.size()); }

uint32_t EntID::recordsInUse() { return Module().s_EntIDSharedAllocator.inUse(); }

uint32_t EntID::recordBlocks() { return Module().s_EntIDSharedAllocator.blockCount(); }
