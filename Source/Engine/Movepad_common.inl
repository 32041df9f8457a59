// Inside class Movepad (Movepad.h), at the end of its public part: what both editions' discs
// declare alike (their life, modes, getters and setters, the data and the drawing buffers). It
// ends in the class's private part.
    // Reads the settings (the first disc starts with the built-in maximum distance; later ones
    // with the file's, as the settings are read after the data is made).
    Movepad();
    ~Movepad();
    Movepad(const Movepad&) = delete;
    Movepad& operator=(const Movepad&) = delete;

    void setSelection(const Selection& selection);
    void setMode(int32_t mode) { m_data->mode = mode; }
    int32_t getMode() const { return m_data->mode; }
    bool isMode(int32_t mode) const { return m_data->mode == mode; }
    bool isOn() const { return m_data->mode != Mode_Off; }
    // The height and depth modifiers; in the current edition a change makes the cursor report
    // relative movement while either is held.
    void setHeightMode(bool on);
    void setDepthMode(bool on);
    bool isHeightMode() const { return m_data->heightMode; }
    bool isDepthMode() const { return m_data->depthMode; }
    // Switching it on keeps the plane point at its present offset from the origin (camera motion
    // moves the origin on screen, not the destination's relation to it).
    void setOffsetFromOriginMode(bool on);
    bool isOffsetFromOriginMode() const { return m_data->offsetFromOriginMode; }
    void setAllowMouseOver(bool on) { m_data->allowMouseOver = on; }
    bool getAllowMouseOver() const { return m_data->allowMouseOver; }
    void setFocused(bool on) { m_data->focused = on; }
    void setShape(int32_t shape) { m_data->shape = shape; }
    void setMaxMovementDistance(float distance) { m_data->maxMovementDistance = distance; }
    float getMaxMovementDistance() const { return m_data->maxMovementDistance; }
    void setCommand(int32_t orderType) { m_data->command = orderType; }
    int32_t getCommand() const { return m_data->command; }
    void setHyperspaceCost(const QV2_Fixed<10>& cost) { m_data->hyperspaceCost = cost; }
    // Grow (true) or shrink the inner disc from the start.
    void enableEffect(bool grow);
    void enableLock(bool on, float x, float z);
    const vector3& getMoveTo() const { return m_data->destination; }
    const vector3& getOrigin() const { return m_data->origin; }
    // The origin, for callers that place the disc without a selection (the sensors view's tests).
    void setOrigin(const vector3& origin) { m_data->origin = origin; }
    // The box's upper corner: the destination's offset from the origin turned by the box angle.
    vector3 getBoxCorner() const;
    bool invalidDestination() const { return m_data->invalidDestination; }
    void resetHeight() { m_data->height = 0.0f; }
    void incHeight(float amount) { m_data->height += amount; }
    void reset();
    void tryToSnapToSquadFoot();
    void update();
    // The distance readout's text.
    std::string readoutText() const;
    Data& data() { return *m_data; }
    const Data& data() const { return *m_data; }
    // The highlight sound's plays (what this machine heard).
    uint32_t m_highlightPlays = 0;
    // The cursor's relative movement in normalised units, read and cleared (the platform input's,
    // or a test's).
    static bool (*s_cursorDelta)(float& dx, float& dy);

private:
    // The drawing buffers live with the drawing code; made and freed there.
    class Renderer;
    struct RendererDeleter {
        void operator()(Renderer* renderer) const;
    };
    static Renderer* createRenderer(Data* data);
    std::unique_ptr<Data> m_data;
    std::unique_ptr<Renderer, RendererDeleter> m_renderer;
