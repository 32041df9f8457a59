-- Font files by interface font name, one map per font resolution: the game takes the largest map
-- whose number does not exceed the smaller of the window width and 4/3 of its height. Each file
-- holds faces for several resolutions (tools/demodata.sh writes them), and the font picks the one
-- that fits the window.
FontMap768 =
{
	default = "data:UI\\Font\\default.tgf",
	title = "data:UI\\Font\\title.tgf",
}
FontMap1024 =
{
	default = "data:UI\\Font\\default.tgf",
	title = "data:UI\\Font\\title.tgf",
}
FontMap1440 =
{
	default = "data:UI\\Font\\default.tgf",
	title = "data:UI\\Font\\title.tgf",
}
