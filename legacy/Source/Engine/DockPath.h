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
    static DockPath* create(Ship* carrier, const DockPathStatic* info);
    explicit DockPath(SaveGameData*) : SaveObject(true) {}
    ~DockPath() override = default;
    DockPath(const DockPath&) = delete;
    DockPath& operator=(const DockPath&) = delete;

    void reserve() { m_reserved = true; }
    void clearReservation() { m_reserved = false; }
    bool isReserved() const { return m_reserved; }
    void setLastUser(const EntID& ship) { m_lastUser = ship; }
    // Not saved: set again from the carrier's type after a restore.
    void setStaticInfo(const DockPathStatic* info) { m_staticInfo = info; }
    const DockPathStatic* getStaticInfo() const { return m_staticInfo; }

    // Chunk "DockPath": the reservation, the carrier, the last user.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "DockPath"; }
    bool isDeterministic() const override { return true; }

    bool m_reserved = false;
    Ship* m_owner = nullptr;
    EntID m_lastUser;

private:
    DockPath(Ship* carrier, const DockPathStatic* info) : SaveObject(true), m_owner(carrier), m_staticInfo(info) {}

    const DockPathStatic* m_staticInfo = nullptr;
};
