-- Column: one squadron behind the other; a longer group goes on growing the line. Offsets as in
-- Wedge.lua: 0.01 is a squadron one and a half summed half widths behind its parent.
strikegroup = {
    Name = "Head",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital, Fighter, Corvette, Utility",
    Children = {
        {
            Name = "Second",
            OffsetFromParent = { 0, 0, -0.01 },
            DesiredShipTypes = "Frigate, Capital, Fighter, Corvette, Utility",
        },
    },
}
