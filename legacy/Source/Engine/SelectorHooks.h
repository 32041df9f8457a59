// The legacy interface's answers to the simulation's hot-key group words (SimHooks::Interface's
// shipLeavesGroups and shipJoinsGroupsOf) over one selector: a ship handed to another player
// leaves every group and the selection; a ship built to bring a squadron back to strength joins
// every group 1 to 19 that holds the squadron's lead ship. Installed by whoever owns the local
// interface's selector, and put back to the neutral forms before that selector goes. View only.
#pragma once

class Selector;

void installSelectorHooks(Selector* selector);
void uninstallSelectorHooks();
