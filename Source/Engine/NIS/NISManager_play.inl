// This edition's ways of playing a cinematic and of entering movie mode (members of NISManager).

    // Plays a loaded cinematic at a world origin; its handle, or 0 (not loaded, or another plays).
    uint32_t play(const char* name, const vector3& position, const matrix3& orientation, bool keepSettings);
    // Plays by handle at the point's place (or the world origin), un-pausing the game first.
    void play(uint32_t handle, const QV2_Point* point, bool keepInterface, bool keepSettings);
    // Ends it without leaving movie mode, for the next cinematic of a chain.
    bool continueToNewNIS();
    void movieMode(bool enter, bool keepInterface, bool widescreenAtEnd, bool stayFaded, bool keepSettings);
