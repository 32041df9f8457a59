// The render model's effect events as both editions declare them inside `RenderModel`
// (RenderModel_events.cpp defines them): the event file, the effect animations it names and the
// events at their times. Included in the class's public part.

    // Reads the model's event file (a Lua table `effects` with `animations` and `events`); false,
    // leaving the model without events, when it is missing or malformed, and false after the
    // events before an entry that is no table. An event whose markers resolve to nothing is
    // reported and skipped.
    bool loadEvents(const char* path);
    // The start both editions' loadEvents share: the events emptied, the file read, its "effects"
    // table pushed and its effect animations read (postAnimationLoad run); false (nothing left
    // pushed) for a missing file, a file without effects (an empty one is reported) or animations
    // that do not read.
    bool openEventFile(LuaConfig& config, const char* path);
    // At most `limit` names of a comma-separated list, in order.
    static std::vector<std::string> splitEventList(const std::string& text, size_t limit);
    bool loadEffectAnimations(LuaConfig& config);
    void readAnimation(LuaConfig& config, EffectAnimation* animation);
    // Takes ownership.
    void addEffectAnimation(const EffectAnimation* animation);
    // Makes each animation with a parent name a child of the first animation of that name (any case).
    void postAnimationLoad();
    // The index of the effect animation of that name, -1 when none.
    int findEffectAnimation(const char* name) const;
    EffectAnimation* getEffectAnimation(int index) const;
    int getEffectAnimationCount() const { return static_cast<int>(m_effectAnimations.size()); }
    // Adds an effect animation by name alone (one second, not looping); its index.
    int addEffectEvent(const char* name);
    const AnimEventContainer& getEvents() const { return m_events; }
