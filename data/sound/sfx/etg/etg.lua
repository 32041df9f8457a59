-- The ships' event sounds: engine hums loop while they play.
loopCount = 0
maxPolyphony = 8
