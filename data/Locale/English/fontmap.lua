-- Font files by interface font name, one map per font resolution: the game takes the largest map
-- whose number does not exceed the smaller of the window width and 4/3 of its height.
FontMap768 =
{
	default = "Fonts/Sans_12.tgf",
	title = "Fonts/Sans_Bold_16.tgf",
}
FontMap1024 =
{
	default = "Fonts/Sans_14.tgf",
	title = "Fonts/Sans_Bold_20.tgf",
}
FontMap1440 =
{
	default = "Fonts/Sans_18.tgf",
	title = "Fonts/Sans_Bold_26.tgf",
}
