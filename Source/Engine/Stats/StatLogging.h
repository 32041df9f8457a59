// Game statistics. Stand-in of the per-tick record; the statistics issue completes it.
#pragma once

class Universe;

class StatLogging {
public:
    static StatLogging* Instance();
    void RecordFrame(Universe* universe);
};
