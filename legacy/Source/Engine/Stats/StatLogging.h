// The game's statistics as far as the tick reaches them: the running game's recorder and its
// per-frame record. What is recorded, the statistics file and the save come with the legacy
// statistics. Game thread only.
#pragma once

class Universe;

// stand-in: qv_savegame_prevel
class StatLogging {
public:
    static StatLogging* Instance() { return s_instance; }
    static bool Startup();
    static bool Shutdown();
    void RecordFrame(const Universe* universe);

private:
    static StatLogging* s_instance;
};
