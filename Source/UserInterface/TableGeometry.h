// Inside the table's class: this edition's layout members (the table lays itself out, removes a
// row, switches its vertical scrolling) and its column widths, fractions of the parent's width, and
// the row-selected signal.
// No include guard: read once, inside the class.
public:
    const char* GetType() const override { return "Table"; }
    void Layout_AbsRectAdjusted(const Rect_i&, float) override {}
    bool RemoveRow(unsigned int index);
    void EnableVerticalScroll(bool on);
    InterfaceElement* ColumnHeaders() const { return m_colHeaders; }
    float ColumnWidth(unsigned int column) const { return column < m_colWidths.size() ? m_colWidths[column] : m_defaultColWidth; }

    UISignal m_rowSelectedSignal;
    float m_defaultColWidth = 0.1f;

private:
    std::vector<float> m_colWidths;

public:
