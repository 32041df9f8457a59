-- The logo movie's screen: data/animatics/logo.webm (two seconds of 320 x 240 made by the movie
-- writer, tools/webmtool, from tools/demodata.sh) over the whole screen with its shape kept and
-- black bars beside it, fading out over its last half second. The intro movie follows it.
MovieScreen =
{
	[1] = { type = "Movie", name = "MyMovie", x = 0, y = 0, width = 800, height = 600, fitScreen = 1,
	        filenameV = "data:animatics/logo.webm", fadeOutStart = 1.5, fadeOutEnd = 2 },
}
