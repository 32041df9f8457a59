// Inside the table's class: the legacy table's geometry in interface units. Columns start after the
// row titles (when shown) and the column spacing, each after the earlier columns' widths and
// spacing; rows stack with the row spacing; the contents view sits below the title row.
// No include guard: read once, inside the class.
public:
    // Sizes the contents view to the table less the header spacing and, when shown, the titles.
    void OnResize(int width, int height) override;
    // The x of a column; only the columns there are count.
    int GetColPosition(unsigned int column) const;
    TableCell* ColumnTitle(unsigned int column) const { return column < m_colTitles.size() ? m_colTitles[column] : nullptr; }
    int ColumnWidth(unsigned int column) const { return column < m_colWidths.size() ? m_colWidths[column] : m_defaultColWidth; }
    int RowHeight(unsigned int row) const
    {
        return row < m_rowHeights.size() ? static_cast<int>(m_rowHeights[row]) : m_defaultRowHeight;
    }

    int32_t m_defaultColWidth = 50;

private:
    std::vector<int32_t> m_colWidths;

public:
