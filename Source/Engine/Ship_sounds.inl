// The ship's sound members both editions' ships declare, included inside the class where they fall
// (their bodies are both editions', ShipSound_slots.cpp).
    // The type's sound markers resolved to the visual's marker ids.
    void resolveSoundMarkers();
    // The looping ship sounds started at construction and stopped on leaving the simulation.
    void startLoopingSounds();
    void stopAllSounds();
    // The slot's emitter, registered with the visual (replacing the one the slot had);
    // INVALID_EMITTER without a visual, an emitter container or a valid patch for the slot.
    SoundEntityHandle internalShipPlaySound(int slot);
    void internalShipStopSound(int slot);
    // Step 4 of the update: the engine sounds follow the engines, the loops the ship, while the
    // local player sees it fully; all are stopped otherwise.
    void updateSounds(float dt);
