// Inside class Selector: the frame's group targets, projected through the view's own camera, and
// the band box's eligibility test.

    void updateSelTargs(const Selection& unused, SensorsBlobArray* blobs, bool inSensorsManager);
    void buildSelTargs(SensorsBlobArray* blobs, bool inSensorsManager);
    void buildMetaSelTargs(const Selection* group);
    static bool isBandBoxable(Ent* ent, uint32_t mask);
