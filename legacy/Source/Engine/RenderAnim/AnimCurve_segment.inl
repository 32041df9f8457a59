// The segment members of the legacy AnimCurve (included inside the class): the key cache, the
// segment built from the four control points of its two keys (Bezier with the weighted flag,
// else Hermite) and its coefficients, and whether its inner controls sat exactly at a third and
// two thirds of its span (a straight-timed segment, not adjusted).
public:
    // The segment of the four control points (times x[0..3], values y[0..3]); the inner controls
    // are pulled in where they would make time run backwards (x and y are changed then).
    void bezierCreate(float* x, float* y);
    void hermiteCreate(const float* x, const float* y);
    // The built Bezier segment's value at t, its time cubic solved for the curve parameter.
    float bezierEvaluate(float t) const;
    bool isLinear() const { return m_isLinear; }
    // The key the last evaluation used (-1 before any), and the first key of the current segment.
    int lastKeyUsed() const { return m_lastKey; }
    int segmentKey() const { return m_segmentKey; }
    bool segmentIsStep() const { return m_segmentIsStep; }

private:
    float valueOfSegment(int key, float t);

    int m_lastKey = -1;
    int m_segmentKey = -1;
    bool m_segmentIsStep = false;
    bool m_isLinear = false;
    float m_segmentStart = 0.0f;
    float m_segmentEnd = 0.0f;
    // Bezier: the time cubic in normalised time; Hermite: the value cubic in time from the start.
    float m_timeCoeff[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Bezier: the value cubic in the curve parameter.
    float m_valueCoeff[4] = {0.0f, 0.0f, 0.0f, 0.0f};
