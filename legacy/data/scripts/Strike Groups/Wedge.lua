-- Wedge: the frigates at the centre, fighters on both flanks reaching forward, more frigates
-- behind. Offsets are directions from the parent's station (x right, y up, z forward), scaled by
-- the two squadrons' half widths added together and then by the strike-group spacing of the
-- tuning (150): an offset 0.01 long sets a squadron one and a half of those half widths from its
-- parent, a clear gap between them, where a unit offset would put it tens of kilometres out.
strikegroup = {
    Name = "Centre",
    OffsetFromParent = { 0, 0, 0 },
    DesiredShipTypes = "Frigate, Capital",
    Children = {
        {
            Name = "LeftFlank",
            OffsetFromParent = { -0.01, 0, 0.005 },
            DesiredShipTypes = "Fighter, Corvette",
            Children = {
                { Name = "LeftTip", OffsetFromParent = { -0.01, 0, 0.005 }, DesiredShipTypes = "Fighter" },
            },
        },
        {
            Name = "RightFlank",
            OffsetFromParent = { 0.01, 0, 0.005 },
            DesiredShipTypes = "Fighter, Corvette",
            Children = {
                { Name = "RightTip", OffsetFromParent = { 0.01, 0, 0.005 }, DesiredShipTypes = "Fighter" },
            },
        },
        { Name = "Rear", OffsetFromParent = { 0, 0, -0.01 }, DesiredShipTypes = "Frigate, Utility" },
    },
}
