-- The legacy edition's races, by position: the race id is the entry's index from 0. Each entry is
-- { name, display name (a localisation id or plain text), the race's hyperspace window (an effect
-- of art/fx), its jump sound, the default hyperspace time in seconds, playable (1 or 0), the name
-- the race hash is made of }.
-- Entry 0 is reserved: no player slot offers it.
races = {
    { "Neutral", "Neutral", "", "", 10, 0, "NEUTRAL" },
    { "Kesh", "Kesh Concord", "hyperspace_gate", "KSH", 10, 1, "KESH" },
    { "Vannar", "Vannar Reach", "hyperspace_gate_plain", "VNR", 12, 1, "VANNAR" },
}
