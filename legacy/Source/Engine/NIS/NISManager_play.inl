// This edition's ways of playing a cinematic and of entering movie mode (members of NISManager).

    // Plays a loaded cinematic at a world origin; it, or null (not loaded, or another plays).
    NIS* play(const char* name, const vector3& position, const matrix3& orientation);
    // Plays by handle at the world origin, the game's ordinary pause released first (the animatic
    // and movie screens).
    void play(uint32_t handle, bool keepInterface);
    // On: the game in movie mode for the playing cinematic; off: exitMovieMode.
    void movieMode(bool on, bool keepInterface, bool widescreenAtEnd, bool stayFaded);
    // A card's alpha at the render time: its values are the alpha from and to, the start time and
    // the fade time; without a fade time the final alpha at once.
    static float cardAlpha(const NISCard& card, float renderTime);
    // The game camera's whole orbit record as movie mode found it; the four orbit values the end
    // gives back are taken from it.
    const OrbitParameters& getSavedOrbitParameters() const { return m_savedOrbitParameters; }

private:
    OrbitParameters m_savedOrbitParameters;

public:
