// A legacy carrier's live dock and launch paths: one per static path of the carrier's type (same
// index), made by the hold, which owns them. A path is booked by one docking or launching squadron
// at a time and owns the queue of squadrons waiting for it; an animated path counts as booked while
// the carrier's door is not shut, or while another animated path of the carrier is booked; a path
// linked with others counts as booked while any of them is. Game thread only.
#pragma once

#include "Source/Engine/DockQueue.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class DockPathStatic;
class Ship;

class DockPath : public SaveObject {
public:
    static DockPath* create(Ship* carrier, const DockPathStatic* info) { return new DockPath(carrier, info); }
    // The restoring construction (chunk "DockPath": queue, reservation, carrier, last user).
    explicit DockPath(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "DockPath"; }
    bool isDeterministic() const override { return true; }

    // See the class comment.
    bool isReserved() const;
    void reserve() { m_reserved = true; }
    // An animated path's door is shut (unless it shows shut already); the booking ends.
    void clearReservation();
    void setLastUser(const EntID& ship) { m_lastUser = ship; }
    DockQueue& getDockQueue() { return m_dockQueue; }
    const DockQueue& getDockQueue() const { return m_dockQueue; }
    // Bound again to the carrier type's path of the same index after a restore (not saved).
    const DockPathStatic* getStaticInfo() const { return m_staticInfo; }
    void setStaticInfo(const DockPathStatic* info) { m_staticInfo = info; }

    DockQueue m_dockQueue;
    bool m_reserved = false;
    Ship* m_owner = nullptr;
    EntID m_lastUser;

private:
    DockPath(Ship* carrier, const DockPathStatic* info) : SaveObject(true), m_owner(carrier), m_staticInfo(info) {}
    // Booked by its own flag or its links (the door left out).
    bool reservedByFlagOrLinks() const;
    const DockPathStatic* m_staticInfo = nullptr;
};
