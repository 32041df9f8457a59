// Inside class EngineTrailStatic (EngineTrailSystem.h, either edition's), in its public part:
// one nozzle's record and what both editions ask of the records.

    struct Tweaks {
        float lingerTime = 1.0f;       // seconds a trail frame stays
        float bulgeFrequency = 0.95f;  // probability that a new frame is a bulge frame
        float uscrollFactor = 0.5f;
        float ufactor = 0.025f;
        float diameterFactor = 2.0f;
        Texture* texture = nullptr;  // referenced while held
        EngineTrailShape shape;
    };

    EngineTrailStatic(const EngineTrailStatic&) = delete;
    EngineTrailStatic& operator=(const EngineTrailStatic&) = delete;

    // The record of a nozzle, or null with the warning naming the index.
    Tweaks* getTweaks(unsigned long index);
    const Tweaks* getTweaks(unsigned long index) const;
    // The record's linger time; 0 with the warning when the index has no record.
    float getLingerTime(unsigned long index) const;
    // The shape of a nozzle, or null when the index has no record.
    EngineTrailShape* getShape(unsigned long index);
    // Holds a reference on the nozzle's texture (the one it replaces is released); nothing when the
    // index has no record.
    void setTexture(unsigned long index, Texture* texture);

    // Nothing when n is the count; 0 drops every record; otherwise n fresh records are appended.
    void setNumNozzles(unsigned long n);
    unsigned long getNumNozzles() const { return m_numNozzles; }

    // Seconds between two trail steps.
    float m_frameInterval = 0.1f;

private:
    std::vector<Tweaks*> m_nozzles;
    unsigned long m_numNozzles = 0;

public:
