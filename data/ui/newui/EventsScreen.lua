-- The events screen: the game's notable events, newest at the bottom, and the objectives added
-- since the mission began. Event rows are copies of the hidden "listItem", objective rows of the
-- hidden "listObjectiveItem"; a row's icon moves the camera to the event or opens the objective.
-- The texts come from data:SoundScripts\SpeechLogic\EventText.lua. Positions and sizes are pixels
-- of an 800 x 600 reference screen.
EventsScreen =
{
	stylesheet = "DemoStyles",
	bottomYPos = 440,
	clickThrough = 0,
	[1] =
	{
		type = "ListBox", name = "listEvents", x = 540, y = 300, width = 252, height = 140, hugBottom = 1,
		backgroundColor = { 10, 16, 30, 180 },
	},
	[2] =
	{
		type = "ListBoxItem", name = "listItem", visible = 0, width = 252, height = 20,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Button", name = "icon", x = 2, y = 2, width = 16, height = 16,
		        backgroundColor = { 200, 160, 60, 255 } },
		[2] = { type = "TextLabel", name = "text", x = 22, width = 228, height = 20, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
	[3] =
	{
		type = "ListBoxItem", name = "listObjectiveItem", visible = 0, width = 252, height = 20,
		backgroundColor = { 0, 0, 0, 0 },
		[1] = { type = "Button", name = "icon", x = 2, y = 2, width = 16, height = 16,
		        backgroundColor = { 60, 160, 220, 255 } },
		[2] = { type = "TextLabel", name = "text", x = 22, width = 228, height = 20, eventOpaque = 0,
		        Text = { textStyle = "SmallText", hAlign = "Left", vAlign = "Center" } },
	},
}
