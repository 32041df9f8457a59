// Inside the sync checker's class: the legacy out-of-sync dump, which names neither the match nor
// the player: the save of the game and the snapshots of the frames kept, by frame and machine.
// No include guard: read once, inside the class.
public:
    void dumpOutOfSync();
    void generateSaveGameOutOfSyncFile();
