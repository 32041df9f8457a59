// Inside the text field's class: this edition's own members. Text comes as text entry while the
// field has the focus; every other key as a key press, handled through the US key table. It draws
// its text scrolled to keep the cursor in view through its base, tells its handlers where the
// mouse pressed it and which character was typed, and can hand its keys and characters to them
// without editing its text (SetProcessKeyDirectly). Copies take the settings, the text and the
// cursor, never the signals.
// No include guard: read once, inside the class.
public:
    const char* GetType() const override { return "NewTextInput"; }
    void OnTextEntry(int character, int keyCode) override;
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    void SetTextc(const char* text, bool fancy) override;
    virtual void ConnectOnMouseCursorUpdate(void (*handler)(InterfaceElement*, int, int, unsigned int)) { m_mouseCursorUpdateSignal.Connect(handler); }
    virtual void ConnectOnCharTyped(void (*handler)(InterfaceElement*, wchar_t)) { m_charTypedSignal.Connect(handler); }
    virtual void DisconnectOnAccept() { m_acceptSignal = UISignal(); }
    void SetProcessKeyDirectly(bool on) { m_processKeyDirectly = on; }

    // The US layout's characters of a virtual key: unshifted, shifted (0: none).
    static wchar_t KeyCharacter(unsigned char key, bool shift);

    bool m_processKeyDirectly = false;

protected:
    // Whether one more character fits the length limit.
    bool Fits() const { return m_maxTextLength < 0 || static_cast<int32_t>(m_realText.size()) < m_maxTextLength; }

    // The text's own offset (from its description); the horizontal scroll is added to it.
    int32_t m_textOffset[2] = {0, 0};
    int32_t m_scrollX = 0;
    UIMouseSignal m_mouseCursorUpdateSignal;
    UICharSignal m_charTypedSignal;
