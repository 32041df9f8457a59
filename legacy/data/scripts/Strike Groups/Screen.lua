-- Screen: fighters in a line ahead of the centre, above and below it (offsets as in Wedge.lua).
strikegroup = {
    Name = "Centre",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital, Utility",
    Children = {
        { Name = "Ahead", OffsetFromParent = { 0, 0, 0.01 }, DesiredShipTypes = "Fighter, Corvette" },
        { Name = "Above", OffsetFromParent = { 0, 0.01, 0.005 }, DesiredShipTypes = "Fighter" },
        { Name = "Below", OffsetFromParent = { 0, -0.01, 0.005 }, DesiredShipTypes = "Fighter" },
    },
}
