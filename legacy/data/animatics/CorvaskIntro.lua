-- The intro movie's screen: data/animatics/CorvaskIntro.webm in the middle of the interface, its
-- width kept to the movie's shape on any window, between black side frames sized to the rest and
-- fading with it. Listed in the movie list as "CORVASK INTRO" with the tip "INTRO MOVIE & LOGO".
MovieScreen =
{
	size = { 0, 0, 800, 600 },
	[1] = { type = "Frame", name = "leftFrame", position = { 0, 0 }, size = { 0, 600 }, backgroundColor = { 0, 0, 0, 255 } },
	[2] = { type = "Frame", name = "rightFrame", position = { 800, 0 }, size = { 0, 600 }, backgroundColor = { 0, 0, 0, 255 } },
	[3] = { type = "Movie", name = "MyMovie", position = { 100, 75 }, size = { 600, 450 },
	        filenameV = "data:animatics/CorvaskIntro.webm", fadeOutStart = 2.5, fadeOutEnd = 3 },
}
