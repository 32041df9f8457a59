-- The build queue panel (section "BuildQueueMenu"): one row per production ship of the local
-- player, made from "buildQueueItem" into "buildQueueFrame" (which stacks them), and a last row made
-- from "researchQueueItem". A ship row shows the ship's current ship job (bar "buildProgress",
-- label "buildText", "pauseButton", "cancelButton") and current subsystem job (the "subsystem"
-- parts); "btnOpenBuildMgr" opens the build menu on that ship. "fstringBuild" gets the job's name
-- and the number of jobs of its kind in a row; "regionWidth" is the panel's width.
BuildQueueMenu =
{
	stylesheet = "DefaultStyleSheet",
	size = { 0, 40, 304, 400 },
	fstringBuild = "%s x%d",
	regionWidth = 304,
	[1] =
	{
		type = "Frame", name = "buildQueueFrame", position = { 0, 0 }, size = { 304, 400 },
		autoarrange = 1, autoarrangeWidth = 304, autoarrangeSpace = 2,
	},
	[2] =
	{
		type = "Frame", name = "buildQueueItem", position = { 0, 0 }, size = { 304, 44 }, visible = 0,
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 200, 160, 60, 255 }, borderWidth = 1,
		[1] = { type = "TextLabel", name = "shipName", position = { 34, 2 }, size = { 200, 12 },
		        textColor = { 235, 235, 240, 255 }, text = "" },
		[2] = { type = "TextButton", name = "btnOpenBuildMgr", position = { 2, 2 }, size = { 28, 40 }, text = "B",
		        backgroundColor = { 40, 62, 104, 255 }, helpTip = "Build menu" },
		[3] =
		{
			type = "ProgressBar", name = "buildProgress", position = { 34, 15 }, size = { 220, 12 },
			backgroundColor = { 40, 48, 60, 255 }, progressColor = { 230, 200, 60, 255 },
			[1] = { type = "TextLabel", name = "buildText", position = { 2, 0 }, size = { 216, 12 },
			        textColor = { 235, 235, 240, 255 }, text = "" },
		},
		[4] = { type = "TextButton", name = "pauseButton", position = { 258, 15 }, size = { 20, 12 }, text = "||",
		        backgroundColor = { 40, 62, 104, 255 }, flashColor = { 220, 200, 80, 255 } },
		[5] = { type = "TextButton", name = "cancelButton", position = { 280, 15 }, size = { 20, 12 }, text = "x",
		        backgroundColor = { 104, 40, 40, 255 } },
		[6] =
		{
			type = "ProgressBar", name = "subsystemBuildProgress", position = { 34, 29 }, size = { 220, 12 },
			backgroundColor = { 40, 48, 60, 255 }, progressColor = { 90, 170, 230, 255 },
			[1] = { type = "TextLabel", name = "subsystemBuildText", position = { 2, 0 }, size = { 216, 12 },
			        textColor = { 235, 235, 240, 255 }, text = "" },
		},
		[7] = { type = "TextButton", name = "subsystemPauseButton", position = { 258, 29 }, size = { 20, 12 }, text = "||",
		        backgroundColor = { 40, 62, 104, 255 }, flashColor = { 220, 200, 80, 255 } },
		[8] = { type = "TextButton", name = "subsystemCancelButton", position = { 280, 29 }, size = { 20, 12 }, text = "x",
		        backgroundColor = { 104, 40, 40, 255 } },
	},
	[3] =
	{
		type = "Frame", name = "researchQueueItem", position = { 0, 0 }, size = { 304, 30 }, visible = 0,
		backgroundColor = { 14, 22, 42, 230 }, borderColor = { 90, 170, 230, 255 }, borderWidth = 1,
		[1] = { type = "TextButton", name = "btnOpenResearchMgr", position = { 2, 2 }, size = { 28, 26 }, text = "R",
		        backgroundColor = { 40, 62, 104, 255 }, helpTip = "Research menu" },
		[2] =
		{
			type = "ProgressBar", name = "researchProgress", position = { 34, 9 }, size = { 220, 12 },
			backgroundColor = { 40, 48, 60, 255 }, progressColor = { 90, 200, 90, 255 },
			[1] = { type = "TextLabel", name = "researchText", position = { 2, 0 }, size = { 216, 12 },
			        textColor = { 235, 235, 240, 255 }, text = "" },
		},
		[3] = { type = "TextButton", name = "pauseButton", position = { 258, 9 }, size = { 20, 12 }, text = "||",
		        backgroundColor = { 40, 62, 104, 255 }, flashColor = { 220, 200, 80, 255 } },
		[4] = { type = "TextButton", name = "cancelButton", position = { 280, 9 }, size = { 20, 12 }, text = "x",
		        backgroundColor = { 104, 40, 40, 255 } },
	},
	[4] =
	{
		type = "Frame", name = "subsystemQueueItem", position = { 0, 0 }, size = { 304, 16 }, visible = 0,
		[1] = { type = "TextLabel", name = "subsystemText", position = { 34, 2 }, size = { 220, 12 }, text = "" },
	},
}
