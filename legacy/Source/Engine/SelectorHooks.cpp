/*
 * Connects the simulation's two hot-key group hooks to one selector, held in a file-wide pointer
 * that install sets and uninstall clears. The selector is borrowed, so it must outlive the
 * installed hooks. While the pointer is null, both functions do nothing.
 */
#include "Source/Engine/SelectorHooks.h"

#include "Source/Engine/Selection.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Interface.h"

namespace {

Selector* g_selector = nullptr;

void ShipLeavesGroups(Ship* ship)
{
    if (g_selector == nullptr || ship == nullptr)
        return;
    g_selector->removeFromAllHotKeyGroups(ship);
    g_selector->removeFromSelected(ship);
}

// The groups a replacement ship may join: 1 to 19.
constexpr int32_t kJoinedGroups = 19;

void ShipJoinsGroupsOf(const Ship* lead, Ship* added)
{
    if (g_selector == nullptr || lead == nullptr || added == nullptr)
        return;
    // A group that already holds the added ship is passed over, so calling this twice changes
    // nothing more.
    for (int32_t group = 1; group <= kJoinedGroups; ++group) {
        const Selection* members = g_selector->getHotKeyGroup(group);
        if (members != nullptr && members->has(lead) && !members->has(added))
            g_selector->addToHotKeyGroup(group, added);
    }
}

}  // namespace

void installSelectorHooks(Selector* selector)
{
    g_selector = selector;
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.shipLeavesGroups = &ShipLeavesGroups;
    hooks.shipJoinsGroupsOf = &ShipJoinsGroupsOf;
}

void uninstallSelectorHooks()
{
    // A freshly built Interface carries the default hooks; only the two set by install are put
    // back.
    const SimHooks::Interface neutral;
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.shipLeavesGroups = neutral.shipLeavesGroups;
    hooks.shipJoinsGroupsOf = neutral.shipJoinsGroupsOf;
    g_selector = nullptr;
}
