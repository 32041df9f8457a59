// The objects latched to one legacy mesh object, as far as the object core reaches them: made for
// their owner, which deletes the manager with itself. The latch points, the latched list and
// selection, their save and the carrying come with the legacy latching commands. Game thread only.
#pragma once

class EntWithMesh;

// stand-in: qv_orders_prevel
class LatchManager {
public:
    explicit LatchManager(EntWithMesh* owner);
    ~LatchManager();
    LatchManager(const LatchManager&) = delete;
    LatchManager& operator=(const LatchManager&) = delete;

    EntWithMesh* getOwner() const { return m_owner; }

private:
    EntWithMesh* m_owner;
};
