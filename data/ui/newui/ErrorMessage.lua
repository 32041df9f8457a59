-- The message box, in the middle of the demo's screen: a window whose title is the box's title,
-- the message in "m_lblErrorMessage", a "do not show again" tick ("m_chkDontShowAgain"), a panel
-- for more information ("m_frmMoreInfo") and the buttons: one wide accept button alone, or accept
-- and more information side by side. The code shows and hides the parts a message asks for.
ErrorMessage =
{
	stylesheet = "DemoStyles",
	warningTitle = "Warning",
	[1] =
	{
		type = "Frame",
		name = "m_frmDialogRoot",
		x = 212, y = 200, width = 416, height = 300,
		[1] =
		{
			type = "NxWindow",
			name = "m_frmDialogWindow",
			style = "FramedPanel",
			width = 416, height = 300,
			TitleText = "Message",
			WindowTemplate =
			{
				TitleTextName = "m_lblWindowTitle", DragItemName = "m_drgWindow", ContentAreaName = "m_frmWindowContent",
				[1] = { type = "TextLabel", name = "m_lblWindowTitle", width = 400, height = 28, Text = { textStyle = "TitleText" } },
				[2] = { type = "DragHandle", name = "m_drgWindow", width = 400, height = 28 },
				[3] = { type = "Frame", name = "m_frmWindowContent", y = 32, width = 400, height = 252 },
			},
			[1] =
			{
				type = "Frame",
				name = "m_frmBorderRoot",
				width = 400, height = 252,
				[1] =
				{
					type = "Frame", name = "m_frmMessageLabel", x = 4, y = 4, width = 392, height = 96,
					[1] = { type = "TextLabel", name = "m_lblErrorMessage", width = 392, height = 96, wrapping = 1,
					        Text = { textStyle = "BodyText", hAlign = "Center", vAlign = "Center" } },
				},
				[2] =
				{
					type = "Frame", name = "m_frmDontShowAgain", x = 4, y = 104, width = 392, height = 24,
					-- A plain button takes no state colours from a style: the tick carries its own.
					[1] = { type = "Button", name = "m_chkDontShowAgain", toggleButton = 1, width = 20, height = 20,
					        backgroundColor = { 60, 84, 132, 255 }, borderColor = "frameGold", borderWidth = 1,
					        overColor = { 90, 120, 180, 255 }, pressedColor = { 214, 178, 92, 255 } },
					[2] = { type = "TextLabel", name = "m_lblDontShowAgain", x = 28, width = 360, height = 20,
					        text = "Do not show this again", Text = { textStyle = "SmallText" } },
				},
				[3] =
				{
					type = "Frame", name = "m_frmMoreInfoRoot", x = 4, y = 132, width = 392, height = 72,
					[1] = { type = "Frame", name = "m_frmMoreInfo", width = 392, height = 72 },
				},
				[4] = { type = "TextButton", name = "m_btnAcceptWide", style = "PlainButton", x = 100, y = 212, width = 200, height = 32,
				        text = "OK" },
				[5] = { type = "TextButton", name = "m_btnAccept", style = "PlainButton", x = 8, y = 212, width = 184, height = 32,
				        text = "OK" },
				[6] = { type = "TextButton", name = "m_btnMoreInfo", style = "PlainButton", x = 208, y = 212, width = 184, height = 32,
				        text = "More" },
			},
		},
	},
}
