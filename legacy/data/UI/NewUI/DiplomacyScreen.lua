-- The diplomacy screen of a multiplayer game (class "DiplomacyScreen"): the other players on the
-- buttons "player1" to "player5" (each with its name, team colour and stripe, badge, and the icons
-- for an ally and for a request waiting), and the eight actions on the selected player: ask for or
-- accept an alliance, break or decline one, ignore the player, give the selected ships or resource
-- units. The screen fills and enables the buttons itself.
DiplomacyScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "m_frmDiplomacy", style = "panel", position = { 220, 120 }, size = { 360, 300 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 6, 6 }, size = { 348, 24 }, text = "Diplomacy",
		        Text = { textStyle = "title" } },
		[2] =
		{
			type = "Button", name = "player1", position = { 12, 40 }, size = { 180, 30 }, backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
			pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, flashColor = { 220, 200, 80, 255 },
			[1] = { type = "Frame", name = "teamcolor", position = { 4, 4 }, size = { 22, 22 }, backgroundColor = { 0, 0, 0, 255 } },
			[2] = { type = "Frame", name = "teamstripe", position = { 4, 22 }, size = { 22, 4 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 0, 0 } } },
			[3] = { type = "Frame", name = "emblem", position = { 30, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:badges\\Chevron.tga", size = { 0, 0 } } },
			[4] = { type = "TextLabel", name = "name", position = { 56, 4 }, size = { 90, 22 }, Text = { textStyle = "default" } },
			[5] = { type = "Frame", name = "iconallies", position = { 150, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 90, 210, 120, 255 } },
			[6] = { type = "Frame", name = "iconrequest", position = { 164, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 255, 210, 90, 255 } },
		},
		[3] =
		{
			type = "Button", name = "player2", position = { 12, 76 }, size = { 180, 30 }, backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
			pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, flashColor = { 220, 200, 80, 255 },
			[1] = { type = "Frame", name = "teamcolor", position = { 4, 4 }, size = { 22, 22 }, backgroundColor = { 0, 0, 0, 255 } },
			[2] = { type = "Frame", name = "teamstripe", position = { 4, 22 }, size = { 22, 4 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 0, 0 } } },
			[3] = { type = "Frame", name = "emblem", position = { 30, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:badges\\Chevron.tga", size = { 0, 0 } } },
			[4] = { type = "TextLabel", name = "name", position = { 56, 4 }, size = { 90, 22 }, Text = { textStyle = "default" } },
			[5] = { type = "Frame", name = "iconallies", position = { 150, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 90, 210, 120, 255 } },
			[6] = { type = "Frame", name = "iconrequest", position = { 164, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 255, 210, 90, 255 } },
		},
		[4] =
		{
			type = "Button", name = "player3", position = { 12, 112 }, size = { 180, 30 }, backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
			pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, flashColor = { 220, 200, 80, 255 },
			[1] = { type = "Frame", name = "teamcolor", position = { 4, 4 }, size = { 22, 22 }, backgroundColor = { 0, 0, 0, 255 } },
			[2] = { type = "Frame", name = "teamstripe", position = { 4, 22 }, size = { 22, 4 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 0, 0 } } },
			[3] = { type = "Frame", name = "emblem", position = { 30, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:badges\\Chevron.tga", size = { 0, 0 } } },
			[4] = { type = "TextLabel", name = "name", position = { 56, 4 }, size = { 90, 22 }, Text = { textStyle = "default" } },
			[5] = { type = "Frame", name = "iconallies", position = { 150, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 90, 210, 120, 255 } },
			[6] = { type = "Frame", name = "iconrequest", position = { 164, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 255, 210, 90, 255 } },
		},
		[5] =
		{
			type = "Button", name = "player4", position = { 12, 148 }, size = { 180, 30 }, backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
			pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, flashColor = { 220, 200, 80, 255 },
			[1] = { type = "Frame", name = "teamcolor", position = { 4, 4 }, size = { 22, 22 }, backgroundColor = { 0, 0, 0, 255 } },
			[2] = { type = "Frame", name = "teamstripe", position = { 4, 22 }, size = { 22, 4 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 0, 0 } } },
			[3] = { type = "Frame", name = "emblem", position = { 30, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:badges\\Chevron.tga", size = { 0, 0 } } },
			[4] = { type = "TextLabel", name = "name", position = { 56, 4 }, size = { 90, 22 }, Text = { textStyle = "default" } },
			[5] = { type = "Frame", name = "iconallies", position = { 150, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 90, 210, 120, 255 } },
			[6] = { type = "Frame", name = "iconrequest", position = { 164, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 255, 210, 90, 255 } },
		},
		[6] =
		{
			type = "Button", name = "player5", position = { 12, 184 }, size = { 180, 30 }, backgroundColor = { 40, 62, 104, 255 }, overColor = { 70, 100, 150, 255 },
			pressedColor = { 110, 150, 210, 255 }, disabledColor = { 30, 36, 48, 255 }, flashColor = { 220, 200, 80, 255 },
			[1] = { type = "Frame", name = "teamcolor", position = { 4, 4 }, size = { 22, 22 }, backgroundColor = { 0, 0, 0, 255 } },
			[2] = { type = "Frame", name = "teamstripe", position = { 4, 22 }, size = { 22, 4 },
			        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 0, 0 } } },
			[3] = { type = "Frame", name = "emblem", position = { 30, 4 }, size = { 22, 22 },
			        BackgroundGraphic = { texture = "data:badges\\Chevron.tga", size = { 0, 0 } } },
			[4] = { type = "TextLabel", name = "name", position = { 56, 4 }, size = { 90, 22 }, Text = { textStyle = "default" } },
			[5] = { type = "Frame", name = "iconallies", position = { 150, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 90, 210, 120, 255 } },
			[6] = { type = "Frame", name = "iconrequest", position = { 164, 8 }, size = { 12, 12 }, visible = 0,
			        backgroundColor = { 255, 210, 90, 255 } },
		},
		[7] = { type = "TextButton", name = "requestAlliance", position = { 208, 40 }, size = { 140, 24 }, text = "Request alliance" },
		[8] = { type = "TextButton", name = "breakAlliance", position = { 208, 70 }, size = { 140, 24 }, text = "Break alliance" },
		[9] = { type = "TextButton", name = "ignoreAlliance", position = { 208, 100 }, size = { 140, 24 }, text = "Ignore player" },
		[10] = { type = "TextButton", name = "transferShips", position = { 208, 130 }, size = { 140, 24 }, text = "Give ships" },
		[11] = { type = "TextButton", name = "donate500", position = { 208, 160 }, size = { 140, 24 }, text = "Give 500" },
		[12] = { type = "TextButton", name = "donate1000", position = { 208, 190 }, size = { 140, 24 }, text = "Give 1000" },
		[13] = { type = "TextButton", name = "donate5000", position = { 208, 220 }, size = { 140, 24 }, text = "Give 5000" },
		[14] = { type = "TextButton", name = "donateAll", position = { 208, 250 }, size = { 140, 24 }, text = "Give all" },
	},
}
