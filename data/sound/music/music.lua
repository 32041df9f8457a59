-- Music tracks loop and stream from their files.
destination = DT_Stream
patch = PT_Stream
loopCount = 0
