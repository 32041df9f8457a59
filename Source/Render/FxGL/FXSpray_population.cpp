// The sprays count themselves in the population of their budget class while they live.
#include "Source/Render/FxGL/FXSpray.h"

namespace FXSpray {

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    ++FXManager::popCounts[0];
}

Obj::~Obj() { --FXManager::popCounts[0]; }

}  // namespace FXSpray
