// Inside the sync checker's class: this edition's out-of-sync dump, named after the match, the
// frame, this machine, the reason ("Self" or "Kick") and the player.
// No include guard: read once, inside the class.
public:
    void dumpOutOfSync(uint64_t localId, const char* reason);
    void generateSaveGameOutOfSyncFile(uint64_t localId, const char* reason);
