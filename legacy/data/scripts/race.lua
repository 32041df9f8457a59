-- The legacy edition's races, by position: the race id is the entry's index from 0. Each entry is
-- { name, display name (a localisation id or plain text), the race's hyperspace window (an effect
-- of art/fx), its jump sound, the default hyperspace time in seconds, playable (1 or 0), the name
-- the race hash is made of }.
-- Entry 0 is reserved: no player slot offers it. The playable races' ship types are shared and
-- carry no race prefix in their names, so these races name none (an empty hash name): their
-- builders pass the build menu's race check.
races = {
    { "Neutral", "Neutral", "", "", 10, 0, "NEUTRAL" },
    { "Kesh", "Kesh Concord", "hyperspace_gate", "KSH", 10, 1, "" },
    { "Vannar", "Vannar Reach", "hyperspace_gate_plain", "VNR", 12, 1, "" },
}
