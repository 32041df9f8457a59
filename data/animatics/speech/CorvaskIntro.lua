-- The intro movie's speech and subtitles. Times are seconds and frames (30 a second): 0.15 is half a
-- second. The speech lines are data/sound/speech/animatic/*.wav, made by tools/demodata.sh.
SetSpeechFolder("Data:Sound/Speech/Animatic")
AddSpeechEvent(0.15, "intro_01")
AddSubtitleEvent(0.15, Actor_FleetCommand, "The fleet stands ready.", 1.5)
AddSpeechEvent(1.15, "intro_02")
AddSubtitleEvent(1.15, Actor_FleetIntel, "Hyperspace coordinates received.", 1.5)
