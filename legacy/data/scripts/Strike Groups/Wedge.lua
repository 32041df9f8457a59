-- Wedge: the frigates at the centre, fighters on both flanks reaching forward, more frigates
-- behind. Offsets are directions from the parent's station (x right, y up, z forward), scaled by
-- the squadrons' widths and the strike-group spacing.
strikegroup = {
    Name = "Centre",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital",
    Children = {
        {
            Name = "LeftFlank",
            OffsetFromParent = { -1, 0, 0.5 },
            DesiredShipTypes = "Fighter, Corvette",
            Children = {
                { Name = "LeftTip", OffsetFromParent = { -1, 0, 0.5 }, DesiredShipTypes = "Fighter" },
            },
        },
        {
            Name = "RightFlank",
            OffsetFromParent = { 1, 0, 0.5 },
            DesiredShipTypes = "Fighter, Corvette",
            Children = {
                { Name = "RightTip", OffsetFromParent = { 1, 0, 0.5 }, DesiredShipTypes = "Fighter" },
            },
        },
        { Name = "Rear", OffsetFromParent = { 0, 0, -1 }, DesiredShipTypes = "Frigate, Utility" },
    },
}
