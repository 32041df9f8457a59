-- The build queue panel at the left edge: a row per production ship of the local player with what
-- it builds now (and its current subsystem job for races that build subsystems apart), progress,
-- pause and cancel buttons and a button that opens the build menu on it; the research row last.
-- "fstringBuild" shows a run of one item: its name, then the count.
BuildQueueMenu =
{
	eventOpaque = 0,
	fstringBuild = "%s x%d",
	[1] =
	{
		type = "Frame", name = "buildQueueFrame", x = 4, y = 120, width = 200, height = 300, autoarrange = 1,
		[1] =
		{
			type = "Frame", name = "buildQueueItem", visible = 0, width = 200, height = 46, backgroundColor = { 20, 32, 60, 200 },
			[1] = { type = "TextLabel", name = "shipName", x = 20, y = 1, width = 176, height = 12, eventOpaque = 0, text = "" },
			[2] = { type = "Button", name = "btnOpenBuildMgr", DefaultGraphic = { texture = "ui/newui/art/taskbar/build.tga" }, helpTip = "Open the build menu", x = 2, y = 2, width = 16, height = 40, backgroundColor = { 60, 90, 140, 255 } },
			[3] = { type = "ProgressBar", name = "buildProgress", x = 20, y = 15, width = 136, height = 6 },
			[4] = { type = "TextLabel", name = "buildText", x = 20, y = 21, width = 136, height = 10, eventOpaque = 0, text = "" },
			[5] = { type = "Button", name = "pauseButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/pause.tga" }, helpTip = "Pause", x = 160, y = 14, width = 16, height = 14, backgroundColor = { 90, 120, 60, 255 } },
			[6] = { type = "Button", name = "cancelButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/retire.tga" }, helpTip = "Cancel", x = 180, y = 14, width = 16, height = 14, backgroundColor = { 140, 60, 50, 255 } },
			[7] = { type = "ProgressBar", name = "subsystemBuildProgress", x = 20, y = 32, width = 136, height = 4 },
			[8] = { type = "TextLabel", name = "subsystemBuildText", x = 20, y = 36, width = 136, height = 10, eventOpaque = 0, text = "" },
			[9] = { type = "Button", name = "subsystemPauseButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/pause.tga" }, helpTip = "Pause the subsystem", x = 160, y = 30, width = 16, height = 14, backgroundColor = { 90, 120, 60, 255 } },
			[10] = { type = "Button", name = "subsystemCancelButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/retire.tga" }, helpTip = "Cancel the subsystem", x = 180, y = 30, width = 16, height = 14, backgroundColor = { 140, 60, 50, 255 } },
		},
		[2] =
		{
			type = "Frame", name = "researchQueueItem", visible = 0, width = 200, height = 28, backgroundColor = { 30, 28, 60, 200 },
			[1] = { type = "Button", name = "btnOpenResearchMgr", DefaultGraphic = { texture = "ui/newui/art/taskbar/research.tga" }, helpTip = "Open the research menu", x = 2, y = 2, width = 16, height = 24, backgroundColor = { 100, 80, 150, 255 } },
			[2] = { type = "ProgressBar", name = "researchProgress", x = 20, y = 4, width = 136, height = 6 },
			[3] = { type = "TextLabel", name = "researchText", x = 20, y = 12, width = 136, height = 12, eventOpaque = 0, text = "" },
			[4] = { type = "Button", name = "pauseButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/pause.tga" }, helpTip = "Pause", x = 160, y = 6, width = 16, height = 14, backgroundColor = { 90, 120, 60, 255 } },
			[5] = { type = "Button", name = "cancelButton", DefaultGraphic = { texture = "ui/newui/art/taskbar/retire.tga" }, helpTip = "Cancel", x = 180, y = 6, width = 16, height = 14, backgroundColor = { 140, 60, 50, 255 } },
		},
	},
}
