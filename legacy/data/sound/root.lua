-- The legacy program's sound parameters: the defaults of every sound under data/sound (a folder's
-- own file and a sound's own file change them). Distances are world units: full volume to 1000,
-- half at 2000, silent from 4000.
priority = 50
volume = 1.0
destination = DT_2D
patch = PT_2D
loopCount = 1
maxPolyphony = 4
envelope = {
  { distance = 0, volume = 1 },
  { distance = 1000, volume = 1 },
  { distance = 2000, volume = 0.5 },
  { distance = 3000, volume = 0.25 },
  { distance = 4000, volume = 0 },
}
