-- Column: one squadron behind the other; a longer group goes on growing the line.
strikegroup = {
    Name = "Head",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital, Fighter, Corvette, Utility",
    Children = {
        {
            Name = "Second",
            OffsetFromParent = { 0, 0, -1 },
            DesiredShipTypes = "Frigate, Capital, Fighter, Corvette, Utility",
        },
    },
}
