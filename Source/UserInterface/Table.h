// The table: column title cells in a header row and rows of cells below them inside a scroll
// view. A click selects a row and recolours it; rows sort by a column, alphabetically or with any
// comparison. Also the rows and the cells.
//
// Both editions declare the table here; what each edition's own geometry adds is read inside the
// classes from TableCellSizing.h (how a cell follows its size), TableRowSizing.h (a row's own
// sizing) and TableGeometry.h (the table's layout members and column widths), which the legacy
// edition overlays. The members both editions share are in Table_cells.cpp, Table_rows.cpp and
// Table_sorting.cpp; each edition's own in its Table.cpp.
//
// Ownership: the table owns its rows and its three prototype cells; a row owns its title cell,
// and its frame (a child of the table's scroll view) owns the row's cells.
#pragma once

#include <memory>
#include <vector>

#include "Source/UserInterface/Controls.h"

namespace UI {

class ScrollView;
class Table;

// A cell of a table: its children are stretched to the cell, less the table's padding on each side.
class TableCell : public InterfaceElement {
public:
    explicit TableCell(Table* table);
    TableCell(const TableCell& other);
    TableCell& operator=(const TableCell& other);
    InterfaceElement* clone() const override { return new TableCell(*this); }
#include "Source/UserInterface/TableCellSizing.h"
    virtual void Load(LuaConfig& config);
    // A cell of the type "type" names, loaded from the table; an unknown type is warned about and
    // makes a plain cell.
    static TableCell* Create(LuaConfig& config, Table* table);
    void AddElement(InterfaceElement* element);
    void ResizeChildren();

    Table* m_table = nullptr;
    bool m_resizeChildren = true;
};

// A cell showing a text button ("m_btnText").
class TextTableCell : public TableCell {
public:
    explicit TextTableCell(Table* table);
    TextTableCell(const TextTableCell& other);
    TextTableCell& operator=(const TextTableCell& other);
    InterfaceElement* clone() const override { return new TextTableCell(*this); }
    void Load(LuaConfig& config) override;
    TextButton* Button() const { return m_button; }

private:
    TextButton* m_button = nullptr;
};

class TableRow {
public:
    TableRow(Table* table, TableCell* title);
    virtual ~TableRow();
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow& other);
    void InsertCell(TableCell* cell, unsigned int index);
    void ResetCell(TableCell* cell, unsigned int index);
    TableCell* GetCellAt(unsigned int index) const;
    void ClearRow();
    void SetTitle(const TableCell& source);
    void Refresh();
#include "Source/UserInterface/TableRowSizing.h"
    InterfaceElement* Frame() const { return m_frame; }
    TableCell* Title() const { return m_title; }
    size_t CellCount() const { return m_cells.size(); }

private:
    Table* m_table;
    TableCell* m_title = nullptr;
    InterfaceElement* m_frame = nullptr;
    std::vector<TableCell*> m_cells;
};

class Table : public InterfaceElement {
public:
    enum TableSortOrder { TSO_Toggle = 0, TSO_Ascending = 1, TSO_Descending = 2 };
    struct Sorting {
        int32_t order = TSO_Toggle;
        std::shared_ptr<void> data;
    };
    // Compares two cells: negative, zero or positive.
    class SortPred {
    public:
        virtual ~SortPred() = default;
        virtual int operator()(TableCell* a, TableCell* b) const = 0;
    };

    explicit Table(LuaConfig& config);
    Table(const Table& other);
    Table& operator=(const Table& other);
    ~Table() override;
    InterfaceElement* clone() const override { return new Table(*this); }
    void OnUpdate(unsigned int) override {}

    void Load(LuaConfig& config);
    void SetDefaultCells(TableCell* cell, TableCell* columnTitle, TableCell* rowTitle);
    void InsertCol(unsigned int index, TableCell* titleCell);
    void AddColTitleCell(TableCell* cell, unsigned int index);
    TableRow* InsertRow(TableRow* row, unsigned int index, bool refresh);
    void ClearTable();
    void DestroyTable();
    unsigned int GetRowCount() const { return static_cast<unsigned int>(m_rows.size()); }
    unsigned int GetColumnCount() const { return static_cast<unsigned int>(m_colTitles.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    TableRow* GetRow(unsigned int index) const;
    TableRow* GetSelectedRow() const;
    int GetSelectedIndex() const { return m_selectedRow; }
    bool SelectRow(unsigned int index);
    void Refresh();
    static void OnRowClicked(InterfaceElement* frame, int, int, unsigned int);
    void SetSortOrder(unsigned int column, TableSortOrder order);
    int GetSortOrder(unsigned int column) const;
    void SortByColAlphabetically(unsigned int column, TableSortOrder order);
    void SortByColPred(unsigned int column, TableSortOrder order, const SortPred& pred);

    ScrollView* Contents() const { return m_contents; }
    TableCell* DefaultCell() const { return m_defaultCell; }
    TableCell* DefaultRowTitleCell() const { return m_defaultRowTitle; }
    TableCell* DefaultColTitleCell() const { return m_defaultColTitle; }
#include "Source/UserInterface/TableGeometry.h"

    int32_t m_defaultRowHeight = 10;
    int32_t m_titleHeight = 10;
    int32_t m_titleWidth = 50;
    bool m_showRowTitles = true;
    bool m_showColumnTitles = true;
    int32_t m_cellPadding[2] = {0, 0};
    int32_t m_cellSpacing[2] = {0, 0};
    int32_t m_headerSpacing = 0;
    Color_4b m_selectedRowColor;
    Color_4b m_defaultRowColor;

private:
    void Init();

    std::vector<TableRow*> m_rows;
    std::vector<TableCell*> m_colTitles;
    std::vector<uint32_t> m_rowHeights;
    std::vector<std::unique_ptr<Sorting>> m_sortOrders;
    TableCell* m_defaultCell = nullptr;
    TableCell* m_defaultRowTitle = nullptr;
    TableCell* m_defaultColTitle = nullptr;
    ScrollView* m_contents = nullptr;
    // Where the column title cells live.
    InterfaceElement* m_colHeaders = nullptr;
    int32_t m_selectedRow = -1;
};

}  // namespace UI
