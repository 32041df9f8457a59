-- Where ships wait beside a carrier of the match fleet once launched: any kind ("MISC") in a row
-- across its bow, 150 apart.
paradeSlot("MISC", { 0, 0, 400 }, { 0, 0, 1 }, { 1, 0, 0 }, 150)
