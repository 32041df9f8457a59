/*
 * Keeps one list of hooks that add fills without nulls or repeats and notify walks; a hook must
 * not add another, which could reallocate the list mid-walk.
 */
#include "Source/Engine/EntGoneHooks.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<EntGoneHooks::Hook>& Hooks()
{
    static std::vector<EntGoneHooks::Hook> hooks;
    return hooks;
}

}  // namespace

namespace EntGoneHooks {

void add(Hook hook)
{
    std::vector<Hook>& hooks = Hooks();
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void notify(Ent* gone)
{
    for (Hook hook : Hooks())
        hook(gone);
}

}  // namespace EntGoneHooks
