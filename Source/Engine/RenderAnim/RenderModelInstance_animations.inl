// The effect animations an instance of a render model plays, as both editions declare them inside
// `RenderModelInstance` (RenderModel_events.cpp defines them): by name in the model, their events
// fired into the instance's sink, and the updaters those events add. Included in the class's
// public part; it leaves the class in its private part.

    // Takes ownership of the sink (null allowed).
    explicit RenderModelInstance(AnimEventSink* sink = nullptr);
    ~RenderModelInstance();
    RenderModelInstance(const RenderModelInstance&) = delete;
    RenderModelInstance& operator=(const RenderModelInstance&) = delete;

    // By name in the model; nothing without a model or an animation of that name.
    bool hasEffectAnimation(const char* name) const;
    void startEffectAnimation(const char* name, float time);
    bool runningEffectAnimation(const char* name) const;
    void stopEffectAnimation(const char* name);
    void setEffectVariable(const char* name, float value, float time);
    // Hides (1), shows (0) what the playing animations started.
    void postModeChange(AnimEventContext::ModeChange change) { m_animations.postAll(change); }
    EffectAnimationList& animations() { return m_animations; }

    void addExtUpdate(ExtUpdate* update);
    size_t extUpdateCount() const { return m_externals.size(); }
    void updateExternals();

private:
    // Fires the model's events of the playing animations into the sink.
    class TriggerAnimEvent : public EffectAnimationList::StateUpdate {
    public:
        explicit TriggerAnimEvent(RenderModelInstance* instance) : m_instance(instance) {}
        bool start(const EffectAnimation& animation, AnimEventContext* context) override;
        void update(const EffectAnimation& animation, AnimEventContext* context, float from, float to) override;

    private:
        RenderModelInstance* m_instance;
    };

    const EffectAnimation* animation(const char* name) const;
