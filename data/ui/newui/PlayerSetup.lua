-- The player setup: the team and stripe colours picked on the hue and saturation field
-- "colorpicker" and the value bar "greyscale" (each with its "cursor"), the colour being edited
-- chosen by "teamcolor" and "stripecolor" (a double click swaps them), sixteen swatches copied from
-- "colorSwatch" into "colorSwatches", four race presets, the emblem previews, the chat name, and
-- accept, cancel and restore buttons. "btnEmblem" opens the emblem list.
PlayerSetup =
{
	stylesheet = "DemoStyles",
	[1] =
	{
		type = "Frame",
		name = "m_frmPlayerSetup",
		style = "FramedPanel",
		-- Below the backdrop's title; children lie inside the frame's margins (584 x 464).
		x = 100, y = 88, width = 600, height = 480,
		[1] = { type = "TextLabel", name = "txtLblTITLE", x = 8, y = 4, width = 568, height = 28, text = "Player setup",
		        Text = { textStyle = "TitleText" } },
		[2] = { type = "TextLabel", name = "lblChatName", x = 8, y = 40, width = 124, height = 24, text = "Chat name",
		        Text = { textStyle = "SmallText" } },
		[3] =
		{
			type = "TextInput", name = "chatname", x = 136, y = 40, width = 220, height = 24,
			backgroundColor = { 8, 12, 24, 255 }, borderColor = "frameGold", borderWidth = 1,
			Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center", offset = { 4, 0 } },
			cursorColor = "frameGold", cursorWidth = 2, maxTextLength = 32,
		},
		[4] =
		{
			type = "Button", name = "colorpicker", x = 8, y = 76, width = 256, height = 128,
			backgroundColor = { 160, 160, 160, 255 }, borderColor = "frameGold", borderWidth = 1,
			[1] = { type = "Frame", name = "cursor", x = 0, y = 0, width = 7, height = 7, borderColor = { 0, 0, 0, 255 }, borderWidth = 1 },
		},
		[5] =
		{
			type = "Button", name = "greyscale", x = 272, y = 76, width = 20, height = 128,
			backgroundColor = { 110, 110, 110, 255 }, borderColor = "frameGold", borderWidth = 1,
			[1] = { type = "Frame", name = "cursor", x = 0, y = 0, width = 20, height = 5, borderColor = { 0, 0, 0, 255 }, borderWidth = 1 },
		},
		-- Each shows its colour; the text's shadow keeps it readable on a light one.
		[6] = { type = "RadioButton", name = "teamcolor", style = "RadioRow", x = 304, y = 76, width = 136, height = 26, text = "Team colour",
		        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center", dropShadow = 1 }, pressed = 1 },
		[7] = { type = "RadioButton", name = "stripecolor", style = "RadioRow", x = 304, y = 108, width = 136, height = 26, text = "Stripe colour",
		        Text = { textStyle = "SmallText", hAlign = "Center", vAlign = "Center", dropShadow = 1 } },
		[8] = { type = "Frame", name = "shipteamcolor", x = 456, y = 76, width = 60, height = 26, backgroundColor = { 128, 128, 128, 255 } },
		[9] = { type = "Frame", name = "shipstripecolor", x = 516, y = 76, width = 20, height = 26, backgroundColor = { 128, 128, 128, 255 } },
		[10] = { type = "Frame", name = "emblemback", x = 456, y = 110, width = 64, height = 64, backgroundColor = { 128, 128, 128, 255 },
		         [1] = { type = "Frame", name = "emblem", x = 8, y = 8, width = 48, height = 48 } },
		[11] = { type = "Frame", name = "emblemstripes", x = 524, y = 110, width = 12, height = 64, backgroundColor = { 128, 128, 128, 255 } },
		[12] = { type = "TextButton", name = "btnEmblem", style = "PlainButton", x = 456, y = 180, width = 128, height = 30, text = "Emblem",
		         onMouseClicked = "UI_HideScreen('PlayerSetup'); UI_ShowScreen('EmblemSelect', 0)" },
		[13] = { type = "Frame", name = "colorSwatches", x = 8, y = 216, width = 568, height = 64, arrangetype = "flow" },
		[14] = { type = "TextButton", name = "aldessanPresetButton", style = "PlainButton", x = 8, y = 292, width = 136, height = 28, text = "Aldessan" },
		[15] = { type = "TextButton", name = "morthPresetButton", style = "PlainButton", x = 152, y = 292, width = 136, height = 28, text = "Morth" },
		[16] = { type = "TextButton", name = "tavrelPresetButton", style = "PlainButton", x = 296, y = 292, width = 136, height = 28, text = "Tavrel" },
		[17] = { type = "TextButton", name = "velmariPresetButton", style = "PlainButton", x = 440, y = 292, width = 136, height = 28, text = "Velmari" },
		[18] = { type = "TextButton", name = "restoreDefaults", style = "PlainButton", x = 8, y = 424, width = 180, height = 32, text = "Restore defaults" },
		[19] = { type = "TextButton", name = "acceptbutton", style = "PlainButton", x = 316, y = 424, width = 124, height = 32, text = "Accept" },
		[20] = { type = "TextButton", name = "m_btnCancel", style = "PlainButton", x = 452, y = 424, width = 124, height = 32, text = "Cancel" },
	},
	[2] =
	{
		type = "Frame", name = "colorSwatch", width = 70, height = 30, visible = 0, backgroundColor = { 128, 128, 128, 255 },
		[1] = { type = "Button", name = "pickcolor", x = 2, y = 2, width = 40, height = 26, backgroundColor = { 0, 0, 0, 0 } },
		[2] = { type = "TextButton", name = "savecolor", style = "PlainButton", x = 44, y = 2, width = 24, height = 26, text = "+" },
	},
}
