-- The events screen's texts: an event's name in upper case (as the speech players and the
-- interface scripts' UI_AddToEventScreen give it, matched after upper-casing) and the text id its
-- entry shows. A name missing here adds no entry. The texts are the game's localised strings.
EventText =
{
	UNDERATTACK = "$4201",
	SHIPLOST = "$4202",
	SHIPBUILT = "$4203",
	RESEARCHCOMPLETE = "$4204",
	ENEMYSIGHTED = "$4205",
	REINFORCEMENTS = "$4206",
}
