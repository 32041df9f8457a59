// Inside the style sheet's class: the legacy sheet keeps the nine kinds both editions share and
// tells its element loader when a style names itself.
// No include guard: read once, inside the class.
public:
    // Whether `name` is the style being built right now: a style that names itself, which its
    // loader skips. Any other style still being built is not found (a cycle).
    bool StyleNamesItself(const char* name) const;
    size_t ScrollViewStyleCount() const { return m_scrollViews.size(); }
    size_t ScrollBarStyleCount() const { return m_scrollBars.size(); }
    size_t ListBoxStyleCount() const { return m_listBoxes.size(); }
    size_t DropDownStyleCount() const { return m_dropDowns.size(); }
    size_t TextInputStyleCount() const { return m_textInputs.size(); }
    size_t TableStyleCount() const { return m_tables.size(); }
    bool PixelUVCoords() const { return m_pixelUV; }
