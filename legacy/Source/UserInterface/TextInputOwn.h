// Inside the text field's class: this edition's own members. Keys turn into characters through the
// key table (TextInputKeyTable.h) and the keyboard layout; the field draws itself, scrolling the
// text to keep the cursor in view; typing at the length limit inserts nothing and still calls the
// handlers. Copies take the settings, the text, the cursor and the handlers.
// No include guard: read once, inside the class.
public:
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    // Every key's handlers (the text input's own are connected here).
    void ConnectOnKey(void (*handler)(InterfaceElement*)) { m_keyPressSignal.Connect(handler); }

    // The keyboard as the input reads it: the layout's name (eight hexadecimal digits), a key's
    // localized name and the character it types. The legacy input's by default; tests put in a
    // layout of their own.
    static bool (*ms_layoutName)(char* name, int size);
    static bool (*ms_keyLocalizedName)(int key, wchar_t* text, int count);
    static bool (*ms_keyUnicode)(int key, wchar_t* text, int count);

protected:
    // The character a typed key gives, 0 for none.
    wchar_t TypedCharacter(unsigned char key, bool shift) const;
