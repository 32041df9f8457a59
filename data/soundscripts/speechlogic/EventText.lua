-- The texts of the events screen: a game event's name (in upper case, as the speech lines and the
-- interface scripts give it) and the localised text its row shows. A name not listed here adds no
-- row. The texts are in data:Locale\<language>\events.dat.
EventText =
{
	UNDERATTACK = "$4201",
	SHIPLOST = "$4202",
	SHIPBUILT = "$4203",
	RESEARCHCOMPLETE = "$4204",
	ENEMYSIGHTED = "$4205",
	REINFORCEMENTS = "$4206",
}
