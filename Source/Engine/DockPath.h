// The live dock and launch paths of one carrier, one per static path of its type, in the same
// order. Stand-in of what the drawing reads while a ship docks or launches (the path's points and
// its carrier); the dock and launch commands' issue completes it (reservations, queues, points,
// saving). The carrier owns its paths through its hold. Game thread only.
#pragma once

class DockPathStatic;
class Ship;

class DockPath {
public:
    static DockPath* create(Ship* carrier, const DockPathStatic* info);
    // Not saved: set again from the carrier's type after a restore.
    void setStaticInfo(const DockPathStatic* info) { m_staticInfo = info; }
    const DockPathStatic* getStaticInfo() const { return m_staticInfo; }

    Ship* m_owner = nullptr;

private:
    DockPath(Ship* carrier, const DockPathStatic* info) : m_owner(carrier), m_staticInfo(info) {}

    const DockPathStatic* m_staticInfo = nullptr;
};
