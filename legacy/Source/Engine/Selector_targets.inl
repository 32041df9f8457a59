// Inside class Selector: the frame's group targets, projected through the camera given (the
// selection is not read), and the band box's eligibility test.

    void updateSelTargs(const Camera* camera, const Selection& unused, SensorsBlobArray* blobs, bool inSensorsManager);
    void buildSelTargs(const Camera* camera, SensorsBlobArray* blobs, bool inSensorsManager);
    void buildMetaSelTargs(const Camera* camera, const Selection* group);
    bool isBandBoxable(Ent* ent, uint32_t mask) const;
    // The pings' group targets through the frame's camera (the game session installs it); none
    // without. The pings offer them back through addMetaSelTarg.
    static void (*s_addCameraPingTargets)(const Camera* camera, bool inSensorsManager);
