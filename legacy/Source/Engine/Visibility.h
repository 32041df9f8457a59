// The legacy object's visibility record as far as the object core reaches it: the object it
// belongs to and the clearing of its cloak. The per-player levels, spotting and their save come
// with the legacy fog of war. Game thread only.
#pragma once

#include "Source/Engine/EntID.h"

// stand-in: qv_sim_prevel
class Visibility {
public:
    void setManagedEntID(const EntID& id) { m_managedEntID = id; }
    const EntID& getManagedEntID() const { return m_managedEntID; }
    void clearCloaking() { m_cloaked = false; }
    bool isCloaked() const { return m_cloaked; }

private:
    EntID m_managedEntID;
    bool m_cloaked = false;
};
