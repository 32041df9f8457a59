// Inside the research popup's class: this edition's placing (the right edge at x, the top at y, a
// height of 0 keeping the popup's own) and its result. No include guard: read once, inside the
// class.
public:
    // The current player's research of that id shown with the popup's right edge at x and its top
    // at y; false without the popup or the research.
    static bool Popup(int x, int y, int height, unsigned researchId);
