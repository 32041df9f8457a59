-- Screen: fighters in a line ahead of the centre, above and below it.
strikegroup = {
    Name = "Centre",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital, Utility",
    Children = {
        { Name = "Ahead", OffsetFromParent = { 0, 0, 1 }, DesiredShipTypes = "Fighter, Corvette" },
        { Name = "Above", OffsetFromParent = { 0, 1, 0.5 }, DesiredShipTypes = "Fighter" },
        { Name = "Below", OffsetFromParent = { 0, -1, 0.5 }, DesiredShipTypes = "Fighter" },
    },
}
