// A combo's start: its children by name, each within the budget of its class.
#include "Source/Render/FxGL/FXCombo.h"

namespace FXCombo {

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    // Counted before the depth test, so the destructor's decrement still balances when a combo
    // nested too deep returns without children.
    ++FXManager::popCounts[5];
    const FXNestingGuard guard(type_);
    if (guard.TooDeep())
        return;
    FXManager* manager = FXManager::Instance();
    for (const std::string& name : type_->fx) {
        if (name.empty())
            continue;
        const FXManager::Type* child = manager->TypeGet(name.c_str(), true);
        if (child == nullptr || manager->BudgetForType(child, 1) <= 0)
            continue;
        // Each child is created with this object as its parent; a failed creation is skipped, so
        // count rises only for children actually made.
        const FXManager::Handle h = manager->ObjectCreateLink(child, nullptr, self, 0.0f);
        if (h != FXManager::InvalidHandle)
            ++count;
    }
}

Obj::~Obj() { --FXManager::popCounts[5]; }

}  // namespace FXCombo
