-- The player setup screen: the colour picker (hue from left to right, saturation from bottom to
-- top) and the grey scale (value from bottom to top), each with its "cursor"; the two colour buttons
-- choose which colour they edit; the ship pictures and the badge show both colours; sixteen copies
-- of "colorSwatch" keep colours ("savecolor" stores the colour being edited, "pickcolor" takes it
-- back); the chat name; accept and cancel.
PlayerSetup =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	[1] =
	{
		type = "Frame", name = "frmPlayerSetup", style = "panel", position = { 150, 90 }, size = { 500, 420 },
		[1] = { type = "TextLabel", name = "txtLblTitle", position = { 8, 6 }, size = { 484, 24 }, text = "Player setup",
		        Text = { textStyle = "title" } },
		[2] =
		{
			type = "Frame", name = "colorpicker", position = { 20, 40 }, size = { 256, 128 },
			BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 256, 128 } },
			[1] = { type = "Frame", name = "cursor", size = { 7, 7 }, backgroundColor = { 255, 255, 255, 255 } },
		},
		[3] =
		{
			type = "Frame", name = "greyscale", position = { 286, 40 }, size = { 16, 128 },
			BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 16, 128 } },
			[1] = { type = "Frame", name = "cursor", size = { 16, 5 }, backgroundColor = { 255, 255, 255, 255 } },
		},
		[4] = { type = "RadioButton", name = "teamcolor", position = { 320, 40 }, size = { 160, 24 }, text = "Team colour" },
		[5] = { type = "RadioButton", name = "stripecolor", position = { 320, 70 }, size = { 160, 24 }, text = "Stripe colour" },
		[6] = { type = "Frame", name = "shipteamcolor", position = { 320, 104 }, size = { 70, 30 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 70, 30 } } },
		[7] = { type = "Frame", name = "shipstripecolor", position = { 320, 136 }, size = { 70, 8 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 70, 8 } } },
		[8] = { type = "Frame", name = "vshipteamcolor", position = { 400, 104 }, size = { 70, 30 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 70, 30 } } },
		[9] = { type = "Frame", name = "vshipstripecolor", position = { 400, 136 }, size = { 70, 8 },
		        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 70, 8 } } },
		[10] = { type = "Frame", name = "emblemback", position = { 20, 184 }, size = { 64, 64 },
		         BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 64, 64 } } },
		[11] = { type = "Frame", name = "emblemstripes", position = { 20, 248 }, size = { 64, 6 },
		         BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 64, 6 } } },
		[12] = { type = "Frame", name = "emblem", position = { 28, 192 }, size = { 48, 48 },
		         BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 48, 48 } } },
		[13] = { type = "Frame", name = "colorSwatches", style = "plain", position = { 100, 184 }, size = { 380, 70 },
		         autoarrange = 1, autoarrangeWidth = 380, autoarrangeSpace = 2 },
		[14] = { type = "TextLabel", name = "txtLblChatName", position = { 20, 272 }, size = { 120, 20 }, text = "Chat name" },
		[15] = { type = "TextInput", name = "chatname", position = { 140, 272 }, size = { 200, 20 } },
		[16] = { type = "TextButton", name = "restoreDefaults", position = { 20, 320 }, size = { 140, 24 }, text = "Defaults" },
		[17] = { type = "TextButton", name = "acceptbutton", position = { 220, 380 }, size = { 120, 24 }, text = "Accept" },
		[18] = { type = "TextButton", name = "cancelbutton", position = { 360, 380 }, size = { 120, 24 }, text = "Cancel" },
	},
	[2] =
	{
		type = "Frame", name = "colorSwatch", style = "plain", size = { 44, 32 }, visible = 0,
		[1] = { type = "Button", name = "pickcolor", position = { 0, 0 }, size = { 44, 20 }, backgroundColor = { 255, 255, 255, 255 } },
		[2] = { type = "TextButton", name = "savecolor", position = { 0, 20 }, size = { 44, 12 }, text = "" },
	},
}
