// The members both editions' pointer screens share, read inside the class body of Pointer.h: the
// screen's life, its switch and drawing, and the line's colour and ship. Each edition's header
// adds where its line starts.
public:
    explicit Pointer(const char* name);
    ~Pointer() override;
    // Nothing at all while hidden; otherwise the screen, then the line when the ship still exists
    // and may be selected (and, in an edition that anchors it, the anchor is known).
    void Draw() override;

    // Switches the line on or off (nothing without the screen).
    static void SetPointerVisible(bool visible);

    bool IsPointerVisible() const { return m_visible; }
    const vector4& Colour() const { return m_colour; }
    const EntID& Target() const { return m_target; }

    static Pointer* ms_screen;

private:
    vector4 m_colour;
    EntID m_target;
    bool m_visible = false;
