-- The logo movie's screen: data/animatics/logo.webm over the whole frame buffer with its shape
-- kept, fading out over its last half second. The intro movie, data:animatics/CorvaskIntro.lua,
-- follows it.
MovieScreen =
{
	size = { 0, 0, 800, 600 },
	backgroundColor = { 0, 0, 0, 255 },
	[1] = { type = "Movie", name = "MyMovie", position = { 0, 0 }, size = { 800, 600 }, fitScreen = 1,
	        filenameV = "data:animatics/logo.webm", fadeOutStart = 1.5, fadeOutEnd = 2 },
}
