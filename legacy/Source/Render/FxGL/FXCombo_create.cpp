// A combo's start in this edition: every named child, in order, with no budget between them. A
// missing name gives the fall-back effect under that name (the manager's lookup); a combo nested
// too deep in itself starts nothing rather than recursing without end.
#include "Source/Render/FxGL/FXCombo.h"

namespace FXCombo {

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    const FXNestingGuard guard(type_);
    if (guard.TooDeep())
        return;
    FXManager* manager = FXManager::Instance();
    for (const std::string& name : type_->fx) {
        if (name.empty())
            continue;
        if (manager->ObjectCreateLink(name.c_str(), nullptr, self, 0.0f) != FXManager::InvalidHandle)
            ++count;
    }
}

Obj::~Obj() = default;

}  // namespace FXCombo
