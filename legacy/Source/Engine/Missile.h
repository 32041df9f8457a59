// A legacy missile as far as the fog of war reaches it: whether it was fired without a target
// object (such a missile shows only to those sharing its owner's vision, and is spotted like a
// ship). Its flight, mines, damage and save come with the legacy weapons. Game thread only.
#pragma once

#include "Source/Engine/EntWithMesh.h"

// stand-in: qv_weapons_prevel
class Missile : public EntWithMesh {
public:
    Missile(const char* name, Player* owner, bool withoutTarget)
        : EntWithMesh(EntType::Missile, name, true, owner), m_createdWithoutTarget(withoutTarget)
    {
    }
    const char* saveToken() const override { return "Missile"; }
    bool createdWithoutTarget() const { return m_createdWithoutTarget; }

private:
    bool m_createdWithoutTarget = false;
};
