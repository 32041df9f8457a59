// Inside the events screen's class: this edition's own members, the list rebuilt from every entry
// at each change and the screen kept on its bottom line. No include guard: read once, inside the
// class.
public:
    // Keeps the screen's bottom on the bottom line.
    void OnResize(const Size& old) override;
    // A new event entry in front; the list is not rebuilt.
    void AddEvent(const wchar_t* text, bool hasPosition, const vector3& position);

private:
    void Rebuild();
