// Inside the ping base's class: this edition's update and draw, timed by the ping clock.
// No include guard: read once, inside the class.
public:
    // True while the ping lives at `time`.
    virtual bool update(float time);
    // Draws the ping with `flags` (the manager's base flags and the hover bit); true when a pulse
    // sound was played.
    virtual bool render(float time, float, uint32_t flags);
