-- The research information popup: the upgrade's name and description, each through the format its
-- label holds, placed by the research menu beside the upgrade button under the mouse.
ResearchInfo =
{
	eventOpaque = 0,
	[1] =
	{
		type = "Frame", name = "frmResearchInfo", width = 220, height = 80, backgroundColor = { 24, 20, 44, 230 },
		[1] = { type = "TextLabel", name = "lblName", x = 6, y = 4, width = 208, height = 14, eventOpaque = 0, text = "%s" },
		[2] = { type = "TextLabel", name = "lblDescription", x = 6, y = 20, width = 208, height = 56, eventOpaque = 0, text = "%s" },
	},
}
