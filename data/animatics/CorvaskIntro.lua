-- The intro movie's screen: data/animatics/CorvaskIntro.webm (three seconds of 320 x 180 made by
-- the movie writer from tools/demodata.sh) between black side panels that fade with it, with its
-- timed speech and subtitles. Listed in the movie gallery under its file name.
MovieScreen =
{
	speechFilename = "data:animatics/speech/CorvaskIntro.lua",
	[1] = { type = "Frame", name = "leftFrame", x = 0, y = 0, width = 0, height = 600, backgroundColor = { 0, 0, 0, 255 } },
	[2] = { type = "Frame", name = "rightFrame", x = 800, y = 0, width = 0, height = 600, backgroundColor = { 0, 0, 0, 255 } },
	[3] = { type = "Movie", name = "MyMovie", x = 100, y = 0, width = 600, height = 600, fitScreen = 0,
	        filenameV = "data:animatics/CorvaskIntro.webm", fadeOutStart = 2.5, fadeOutEnd = 3 },
}
