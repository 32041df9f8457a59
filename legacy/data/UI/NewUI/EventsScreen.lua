-- The events screen: the newest events and new objectives above the bottom line "bottomYPos" (the
-- screen's bottom stays there while its height follows the list). Each entry is a copy of
-- "listItem" (events) or "listObjectiveItem" (objectives), both with the button "icon" (a click
-- shows the event's place or opens the objective) and the label "text". The list shows what fits
-- its maximum height: three entries of 32.
EventsScreen =
{
	stylesheet = "DefaultStyleSheet",
	size = { 8, 350, 360, 96 },
	bottomYPos = 446,
	[1] =
	{
		type = "ListBox", name = "listEvents", position = { 0, 0 }, size = { 360, 96 }, maxSize = { 360, 96 },
		backgroundColor = { 0, 0, 0, 0 },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, size = { 340, 32 }, backgroundColor = { 10, 16, 30, 200 },
		[1] = { type = "Button", name = "icon", position = { 4, 8 }, size = { 16, 16 },
		        backgroundColor = { 200, 160, 60, 255 }, overColor = { 240, 210, 120, 255 } },
		[2] = { type = "TextLabel", name = "text", position = { 26, 0 }, size = { 312, 32 }, text = "" },
	},
	[3] =
	{
		type = "ListBoxItem", name = "listObjectiveItem", visible = 0, size = { 340, 32 }, backgroundColor = { 10, 30, 16, 200 },
		[1] = { type = "Button", name = "icon", position = { 4, 8 }, size = { 16, 16 },
		        backgroundColor = { 80, 200, 100, 255 }, overColor = { 140, 240, 160, 255 } },
		[2] = { type = "TextLabel", name = "text", position = { 26, 0 }, size = { 312, 32 }, text = "",
		        textColor = { 160, 240, 170, 255 } },
	},
}
