-- The sound manager's tuning. MusicTuning holds one record per music kind, in kind order: level,
-- ambient, battle, stinger. The front end plays FEMusic; this program has no front-end battle music.
MusicTuning = {
  { volMax = 1.0, volMin = 0.5, volMinActive = 0.3, distanceMax = 10000, distanceMin = 500, fadeTime = 5.0 },
  { volMax = 0.9, volMin = 0.5, volMinActive = 0.3, distanceMax = 10000, distanceMin = 500, fadeTime = 5.0 },
  { volMax = 1.0, volMin = 0.7, volMinActive = 0.6, distanceMax = 8000, distanceMin = 500, fadeTime = 2.0 },
  { volMax = 1.0, volMin = 1.0, volMinActive = 1.0, distanceMax = 10000, distanceMin = 500, fadeTime = 1.0 },
}
SensorsVolFactor = 0.5
CameraMaxVelocity = 1000
SpeechVolDuckingLevel = 0.7
FEMusic = "data:sound/music/frontend"
FEmusicVol = 1.0
EnableAmbient = 1
EnableMusic = 1
MaxAmbients = 24
SpeechQueueTimeout = 5.0
SpeechQueueInterruptPriority = 100
