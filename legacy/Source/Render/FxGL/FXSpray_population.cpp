// This edition has no effect budgets: a spray is no one's population. It destroys its object base
// only; its particles are effects of their own, linked to it, and live on.
#include "Source/Render/FxGL/FXSpray.h"

namespace FXSpray {

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
}

Obj::~Obj() = default;

}  // namespace FXSpray
