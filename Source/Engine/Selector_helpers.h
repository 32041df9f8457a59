// The small answers the selector's files share: the view's aspect, an object as a ship and its
// type's selection priority.
#pragma once

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ship.h"

namespace SelectorParts {

// The view's width over its height (1 when unknown); each edition asks its own display
// (Selector_screen.cpp).
float ViewAspect();

inline Ship* ShipOf(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

inline float TypePriority(const Ent* ent) { return ent->getStatic() != nullptr ? ent->getStatic()->selectionPriority : 0.0f; }

}  // namespace SelectorParts
