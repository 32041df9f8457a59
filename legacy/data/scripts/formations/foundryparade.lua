-- Where the Foundry's new ships wait once built: fighters in a column above its bow, frigates in a
-- line beside it, anything else below.
paradeSlot("LANCER", {0, 250, 600}, {0, 0, 1}, {0, 0, 1}, 120)
paradeSlot("BASTION", {900, 0, 0}, {0, 0, 1}, {0, 0, -1}, 500)
paradeSlot("MISC", {0, -400, 0}, {0, 0, 1}, {0, 0, 1}, 300)
