-- The mods that differ from the host's, shown in the message box's more-information panel: this
-- program's mods on the left, the host's on the right, a missing one in "MissingModColor".
UnmatchingModsTable =
{
	type = "Frame",
	width = 392, height = 72,
	MissingText = "(missing)",
	MissingModColor = { 255, 0, 0, 255 },
	[1] =
	{
		type = "Table",
		name = "tableMods",
		width = 392, height = 72,
		defaultRowHeight = 18,
		Columns =
		{
			{ width = 0.5 },
			{ width = 0.5 },
		},
	},
}
