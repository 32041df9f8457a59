// Inside the destination input's class: this edition's own members, its type name and its text
// entry.
// No include guard: read once, inside the class.
public:
    // A copy is a plain text input.
    const char* GetType() const override { return "DestinationTextInput"; }
    // A character that arrives as text rather than as a key (another keyboard layout, an input
    // method, a script) completes a name as a typed key does.
    void OnTextEntry(int character, int keyCode) override;
