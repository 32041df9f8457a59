// The order feedback's members both editions declare alike, read inside class
// OrderFeedbackManager (public): the fade value with its range, the per-kind values and the list of
// recent orders with its timing.
    void setFadeValue(unsigned value) { m_fadeValue = value < kMaxFadeValue ? value : kMaxFadeValue; }
    unsigned getFadeValue() const { return m_fadeValue; }
    static unsigned getMinFadeValue() { return kMinFadeValue; }
    static unsigned getMaxFadeValue() { return kMaxFadeValue; }
    static const OrderFeedbackValue& orderFeedbackValueGet(uint32_t kind);

    struct Entry {
        // Squadron ids: a squadron that goes simply stops being found.
        std::vector<uint32_t> squadrons;
        float time = 0.0f;
    };
    const std::vector<Entry>& recent() const { return m_recent; }
    float fadeTime() const { return m_fadeTime; }
    float pingLifetime() const { return m_pingLifetime; }
