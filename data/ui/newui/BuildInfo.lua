-- The build information popup: the name (its label's text is the name's format) and the
-- description of the build row under the mouse, placed by the build menu beside the row.
BuildInfo =
{
	eventOpaque = 0,
	[1] =
	{
		type = "Frame", name = "frmBuildInfo", width = 220, height = 80, backgroundColor = { 16, 24, 44, 230 },
		[1] = { type = "TextLabel", name = "lblName", x = 6, y = 4, width = 208, height = 14, eventOpaque = 0, text = "%s" },
		[2] = { type = "TextLabel", name = "lblDescription", x = 6, y = 20, width = 208, height = 56, eventOpaque = 0, text = "" },
	},
}
