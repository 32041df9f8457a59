// A legacy carrier's live dock and launch paths as far as its hold reaches them: one per static
// path of the carrier's type (same index), made by the hold, which owns them; whether a squadron
// holds the path and the last ship that used it. Queues, doors and the flight along the points
// come with the legacy dock commands. Game thread only.
#pragma once

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

class DockPathStatic;
class Ship;

// stand-in: qv_orders_prevel
class DockPath : public SaveObject {
public:
    static DockPath* create(Ship* carrier, const DockPathStatic* info) { return new DockPath(carrier, info); }
    // The restoring construction (chunk "DockPath": reservation, carrier, last user).
    explicit DockPath(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "DockPath"; }
    bool isDeterministic() const override { return true; }

    bool isReserved() const { return m_reserved; }
    void reserve() { m_reserved = true; }
    void clearReservation() { m_reserved = false; }
    void setLastUser(const EntID& ship) { m_lastUser = ship; }
    // Bound again to the carrier type's path of the same index after a restore (not saved).
    const DockPathStatic* getStaticInfo() const { return m_staticInfo; }
    void setStaticInfo(const DockPathStatic* info) { m_staticInfo = info; }

    bool m_reserved = false;
    Ship* m_owner = nullptr;
    EntID m_lastUser;

private:
    DockPath(Ship* carrier, const DockPathStatic* info) : SaveObject(true), m_owner(carrier), m_staticInfo(info) {}
    const DockPathStatic* m_staticInfo = nullptr;
};
