// The edition's frame operations of FXManager, read inside its class. Everything runs on the game
// thread: the frame calls Update early and Display once, after the ships; nothing is deferred and
// nothing locks. Not a header of its own: FXManager.h includes it within the class.

    // Statistics, in the order StatsGet gives them.
    struct Stats {
        uint32_t types, typesMax;
        uint32_t live, liveMax;
        uint32_t updated, updatedMax;
        uint32_t rendered, renderedMax;
        uint32_t destroyed, destroyedMax;
        uint32_t distCull;
        uint32_t shaderApply;
    };
    // Culls the live effects against the frustum, fades the small ones, orders the rest by sort
    // order and type and draws them in one pass through the renderer table (FXGL::m_gl). The int
    // is passed along and not read.
    void Display(int, const Frustum& frustum, const Camera* camera);
    void StatsGet(Stats& out) const;
    float GetFadePointDistance() const;

private:
    mutable Stats m_stats{};

public:
