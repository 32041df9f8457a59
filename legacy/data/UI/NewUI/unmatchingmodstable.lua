-- The data archives that differ from the host's, shown in the message box's more-information
-- part: this installation's on the left, the host's on the right, a missing one in
-- "MissingModColor".
UnmatchingModsTable =
{
	type = "Frame",
	size = { 344, 60 },
	MissingText = "(missing)",
	MissingModColor = { 255, 0, 0, 255 },
	[1] =
	{
		type = "Table",
		name = "tableMods",
		size = { 344, 60 },
		defaultRowHeight = 16,
		Columns =
		{
			{ width = 170 },
			{ width = 170 },
		},
	},
}
