// Inside the ping base's class: this edition's update and draw, each given its camera.
// No include guard: read once, inside the class.
public:
    // True while the ping lives at `time`.
    virtual bool update(const Camera* camera, float time);
    // Draws the ping for the camera at `time` with `flags` (the manager's base flags and the hover
    // bit); `pulse` is the frame's. True when a pulse sound was played.
    virtual bool render(const Camera* camera, float time, float pulse, unsigned flags);
