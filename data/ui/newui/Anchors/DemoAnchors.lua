-- Anchors the demo's screens share: the status panel's place, saved in the profile with its
-- visibility.
Anchor_Options =
{
	{ anchorName = "hudPanel", defPos = { 620, 420 }, defDim = { 164, 120 }, defVis = 1, saveOptions = "pos vis" },
}
