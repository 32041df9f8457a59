-- Music streams from its files and loops.
destination = DT_Stream
patch = PT_Stream
loopCount = 0
