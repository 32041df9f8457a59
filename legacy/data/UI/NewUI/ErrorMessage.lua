-- The message box: a title and subtitle over a bordered part that the code fills for each message
-- (the text, the do-not-show-again choice, the more-info part, the buttons) and centres in the
-- 800 x 600 interface. The accept and more-info buttons go to jRight and jLeft when both are
-- shown, the more-info button alone to jCenter; accept alone is the wide button. A warning shows
-- warningTitle and warningSubTitle in place of the two labels' own texts.
ErrorMessage =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 0, 800, 600 },
	jRight = 212, jCenter = 128, jLeft = 20,
	warningTitle = "Warning", warningSubTitle = "Something needs your attention",
	[1] =
	{
		type = "Frame", name = "m_frmDialogRoot", style = "panel", size = { 360, 196 },
		[1] = { type = "TextLabel", name = "m_lblTitle", position = { 8, 6 }, size = { 344, 22 }, text = "Error",
		        Text = { textStyle = "title" } },
		[2] = { type = "TextLabel", name = "m_lblSubTitle", position = { 8, 28 }, size = { 344, 16 },
		        text = "Something went wrong", Text = { textStyle = "centred" } },
		[3] =
		{
			type = "Frame", name = "m_frmBorderRoot", position = { 8, 50 }, size = { 344, 138 },
			autoarrange = 1, autoarrangeWidth = 344, autoarrangeSpace = 4,
			[1] =
			{
				type = "Frame", name = "m_frmMessageLabel", size = { 344, 84 },
				autoarrange = 1, autoarrangeWidth = 344, autoarrangeSpace = 2,
				[1] = { type = "TextLabel", name = "m_lblErrorMessage", size = { 344, 60 }, wrapping = 1,
				        Text = { textStyle = "centred" } },
				[2] =
				{
					type = "Frame", name = "m_frmDontShowAgain", size = { 344, 20 },
					[1] = { type = "Button", name = "m_chkDontShowAgain", position = { 100, 2 }, size = { 16, 16 },
					        toggleButton = 1, backgroundColor = { 30, 40, 70, 255 }, borderWidth = 1,
					        borderColor = { 170, 190, 220, 255 }, pressedColor = { 255, 210, 90, 255 } },
					[2] = { type = "TextLabel", name = "m_lblDontShowAgain", position = { 122, 0 }, size = { 200, 20 },
					        text = "Do not show again" },
				},
			},
			[2] =
			{
				type = "Frame", name = "m_frmMoreInfoRoot", size = { 344, 60 },
				[1] = { type = "Frame", name = "m_frmMoreInfo", size = { 344, 60 }, backgroundColor = { 8, 12, 26, 220 } },
			},
			[3] =
			{
				type = "Frame", name = "m_frmButtons", size = { 344, 30 },
				[1] = { type = "TextButton", name = "m_btnAccept", position = { 212, 3 }, size = { 112, 24 }, text = "OK" },
				[2] = { type = "TextButton", name = "m_btnAcceptWide", position = { 20, 3 }, size = { 304, 24 }, text = "OK" },
				[3] = { type = "TextButton", name = "m_btnMoreInfo", position = { 20, 3 }, size = { 112, 24 },
				        text = "More info" },
			},
		},
	},
}
