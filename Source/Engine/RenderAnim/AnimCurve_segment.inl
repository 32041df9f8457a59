// The segment members of AnimCurve (included inside the class): the last Hermite segment built
// and its coefficients; a weighted segment is solved afresh at every time asked.
private:
    float evaluateSegment(int index, float t);

    int m_lastSegment = -1;
    bool m_segmentIsStep = false;
    float m_segmentStart = 0.0f;
    float m_coeff[4] = {0.0f, 0.0f, 0.0f, 0.0f};
