// The latch points of a ship that other ships latch onto to capture, salvage or repair it: one
// slot per point, each held by at most one visiting ship. The common base of the ship's capture,
// salvage, salvage-capture and repair abilities, which give it their points.
//
// Ships are held by handle: a ship that has left the simulation frees its slots at the next
// update. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LatchPointManagerStatic.h"
#include "Source/Engine/SaveGameData.h"

class EntWithMeshStatic;
class Ship;

class LatchPointManager : public Saveable {
public:
    using LatchPoint = LatchManager::LatchPoint;

    // One free slot per point; a capacity of -1 takes as many ships as there are points.
    explicit LatchPointManager(Ship* managed, std::vector<LatchPoint> points = {}, int32_t capacity = -1);
    ~LatchPointManager() override = default;

    // Replaces the points; every slot becomes free.
    void setLatchPoints(std::vector<LatchPoint> points);
    // After a load: the ship and its type's points; the slots read keep their holders when the
    // points still match them (or the type gives none).
    void rebindPoints(Ship* ship, std::vector<LatchPoint> points);

    // The nearest slot (its point carried into world space by the managed ship) among those free
    // or already the ship's; ties keep the earlier. False when the managed ship refuses passive
    // actions, no slot suits, or (with samePlayerOnly) a ship of another player is registered.
    bool registerShip(Ship* ship, bool samePlayerOnly = false);
    // Frees every slot of the ship; the managed ship lets go of it when it is latched there.
    void unRegisterShip(Ship* ship);
    // Every registered ship lets go and is let go of; with orderIdle their commands are reset and
    // they are ordered to idle, except beam healers.
    void detatchAll(bool orderIdle);
    bool isShipRegistered(const Ship* ship) const;
    // The slot nearest the ship (its point carried into world space by the managed ship) among the
    // free ones, and the ship's own with `ownToo`; only a strictly nearer one replaces, so equals
    // keep the lower index. -1 when none suits.
    int32_t nearestSlot(const Ship* ship, bool ownToo) const;
    // The slots of ships gone from the simulation are free again.
    void freeSlotsOfGoneShips();
    bool hasAllSlotsLatched() const;
    int32_t numUnlatchedSlots() const;
    // The point of the slot the ship holds; null when it holds none.
    const LatchPoint* getPointFor(const Ship* ship) const;
    int32_t capacity() const { return m_capacity >= 0 ? m_capacity : static_cast<int32_t>(m_shipSlots.size()); }
    // The first registered ship exists and belongs to the player or an ally.
    bool isLatchedToPlayerOrAllyShip(int32_t playerIndex) const;
    int32_t registeredCount() const { return static_cast<int32_t>(m_registeredShips.size()); }

    // Drops the ships that are neither latched nor on their way, then releases everything when the
    // managed ship no longer allows passive actions.
    virtual void update(float dt);
    // Beam healers count as latched without being so (the repair ability says which).
    virtual bool isVirtuallyLatched(const Ship*) const { return false; }
    void updateList();
    // A ship removed from the simulation frees its slots.
    void Notify_Removal(const Ent* ent);

    // "LatchPointManager": the managed ship, the registered ships, the slots.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "LatchPointManager"; }
    bool isDeterministic() const override { return true; }

    // Custom save rows over a std::vector<EntID>: a count, then each id.
    static bool SaveIds(void* member, SaveGameData* data, SaveType type);
    static bool LoadIds(void* member, SaveGameData* data);

    Ship* m_managedShip;
    std::vector<EntID> m_shipSlots;
    std::vector<EntID> m_registeredShips;
    std::vector<LatchPoint> m_points;
    int32_t m_capacity = -1;

private:
    int32_t latchedCount() const;

    static const SaveData s_rows[3];
};
