// Inside the research popup's class: this edition's placing (the right edge at x, centred on y;
// the third argument is not used) and the description's format. No include guard: read once,
// inside the class.
public:
    // Shows the research with that id (of the current player) with the popup's right edge at x,
    // centred on y; the third argument is not used.
    static void Popup(int x, int y, int, uint32_t researchId);

    std::wstring m_descriptionFormat;
