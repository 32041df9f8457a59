// Inside the ping manager's class: this edition's drawing, for a given camera, with the renderer's
// state set and put back through its table.
// No include guard: read once, inside the class.
public:
    // Draws every ping for the camera at the frame's `pulse` (the sensors view's when above 0, the
    // main view's otherwise) with the depth test and writes off and blending on; afterwards
    // blending, its factors, texturing of unit 0 and lighting are as they were and the depth test
    // and writes are on. The hovered ping (one of the interface's mouse-over selection, else the
    // nearest whose pulse sphere holds the cursor while the camera stands still) draws with
    // PVF_MouseOver. The first float is not read.
    void render(const Camera* camera, float, float pulse);
    // Offers each selection ping on the camera's screen as a group click target (kind 8) with the
    // template's priority of the view (none at 0 or below).
    void addMetaSelTargs(const Camera* camera, bool inSensorsManager);
