// Squadrons of the program's own ship types for the legacy tests: made by the factory for an
// owner, the ships 40 apart along x from a point and the formations set at their lead ships.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"

namespace LegacySquadronKit {

// Null when the factory makes none; `awake` rouses it.
inline Squadron* make(const std::string& name, const char* type, int32_t owner, const vector3& at, bool awake)
{
    Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), type, owner, 0);
    if (squadron == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
        squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
    for (Formation* formation : squadron->getFormations())
        formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
    if (awake)
        squadron->rouse();
    return squadron;
}

}  // namespace LegacySquadronKit
