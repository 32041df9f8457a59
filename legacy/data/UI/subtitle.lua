-- The subtitle regions and the speakers' themes of the demo.
--
-- addRegion(region, text line, icon, narrow text line): the named lines and icon of the subtitle
-- screen that show a region. Regions: 0 spare, 1 dialogue, 2 spare, 3 location cards,
-- 4 the countdown, 5 messages, 6 movie speech.
addRegion(0, "Spare0Text", "", "")
addRegion(1, "DialogueText", "DialogueIcon", "DialogueNarrowText")
addRegion(2, "Spare2Text", "", "")
addRegion(3, "LocationCardText", "", "")
addRegion(4, "CountdownText", "", "")
addRegion(5, "MessageText", "", "")
addRegion(6, "MovieText", "", "")

-- addTheme(theme, {red, green, blue}, fade in, fade out, unused, icon name template, icon count):
-- themes 0 to 15 (the scripts' actor numbers; 15 shows location cards and messages). The first
-- '#' of the template is the icon's number (0 up); icons live in Data:UI/SpeechIcons/, the first
-- being the speaker's (tools/demodata.sh makes the two the demo has).
addTheme(0, {120, 200, 255}, 0.25, 0.5, 0, "fleetintel#.tga", 1)
addTheme(1, {255, 220, 120}, 0.25, 0.5, 0, "fleetcommand#.tga", 1)
addTheme(13, {255, 255, 255}, 0, 0, 0, "", 0)
addTheme(15, {255, 255, 200}, 0.5, 1.0, 0, "", 0)
