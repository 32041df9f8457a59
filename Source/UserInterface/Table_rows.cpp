// The table's and its rows' members both editions share: a row's cells replaced, looked up and
// cleared, a row copied; the table made (parts, default cells, the default style, then its
// description), copied and destroyed, its default cells, a column inserted into the titles, the
// widths, the sort orders and every row, the rows cleared, the table emptied, rows looked up and a
// row selected by its frame's colour.
#include <algorithm>

#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/Table.h"

namespace UI {

namespace {

// The clone() overrides of both cell classes return a cell of the same class, so the cast holds
// and a text cell stays a text cell.
TableCell* CopyOfCell(const TableCell* cell) { return static_cast<TableCell*>(cell->clone()); }

}  // namespace

TableRow::~TableRow()
{
    // The title leaves the frame before it is deleted because the row owns it, while the frame
    // owns the other cells. Deleting the frame with the title still among its children would free
    // the title twice.
    m_frame->RemoveChildR(m_title);
    delete m_title;
    if (InterfaceElement* parent = m_frame->GetParent())
        parent->RemoveChildR(m_frame);
    delete m_frame;
}

TableRow& TableRow::operator=(const TableRow& other)
{
    if (&other == this)
        return *this;
    // The old cells go first, so the copies can be inserted from index 0 upwards in the source's
    // order.
    ClearRow();
    unsigned int i = 0;
    for (TableCell* cell : other.m_cells)
        InsertCell(CopyOfCell(cell), i++);
    SetTitle(*other.m_title);
    return *this;
}

void TableRow::ResetCell(TableCell* cell, unsigned int index)
{
    // An index past the last cell has nothing to replace, so the call is then a plain insertion.
    // The old cell leaves both the list and the frame before it is deleted.
    if (index < m_cells.size()) {
        TableCell* old = m_cells[index];
        m_cells.erase(m_cells.begin() + index);
        m_frame->RemoveChildR(old);
        delete old;
    }
    InsertCell(cell, index);
}

TableCell* TableRow::GetCellAt(unsigned int index) const { return index < m_cells.size() ? m_cells[index] : nullptr; }

void TableRow::ClearRow()
{
    // Taking the title out first keeps it alive through DestroyAllChildren, because SetTitle still
    // reads it afterwards. The pointers in m_cells point at destroyed cells until the list is
    // emptied.
    m_frame->RemoveChildR(m_title);
    m_frame->DestroyAllChildren();
    if (m_table->m_showRowTitles)
        SetTitle(*m_title);
    m_cells.clear();
}

Table::Table(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
    // The parts and three plain prototypes must exist before the style is assigned, since
    // assignment empties the table's parts and replaces the prototypes. Without a style sheet the
    // plain prototypes stay. Load runs last, so the description is applied on top of the style.
    Init();
    m_defaultCell = new TableCell(nullptr);
    m_defaultRowTitle = new TableCell(nullptr);
    m_defaultColTitle = new TableCell(nullptr);
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (Table* style = sheet->DefaultTableStyle())
            if (style != this)
                *this = *style;
    Load(config);
}

Table::Table(const Table& other) : InterfaceElement(nullptr, nullptr)
{
    // The base starts empty and the assignment does the copying, so the source's children are not
    // cloned next to the parts Init makes.
    Init();
    m_defaultCell = new TableCell(nullptr);
    m_defaultRowTitle = new TableCell(nullptr);
    m_defaultColTitle = new TableCell(nullptr);
    *this = other;
}

Table::~Table()
{
    DestroyTable();
    delete m_defaultCell;
    delete m_defaultRowTitle;
    delete m_defaultColTitle;
}

// The table takes ownership of the three cells. The current prototypes are deleted first, so none
// of them may be passed back in.
void Table::SetDefaultCells(TableCell* cell, TableCell* columnTitle, TableCell* rowTitle)
{
    delete m_defaultCell;
    delete m_defaultColTitle;
    delete m_defaultRowTitle;
    m_defaultCell = cell, m_defaultColTitle = columnTitle, m_defaultRowTitle = rowTitle;
}

Table& Table::operator=(const Table& o)
{
    if (&o == this)
        return *this;
    CopyNoChildren(o);
    // DestroyTable clears the row heights and resets the selection to -1, so both are copied only
    // after it.
    DestroyTable();
    SetDefaultCells(new TableCell(*o.m_defaultCell), new TableCell(*o.m_defaultColTitle), new TableCell(*o.m_defaultRowTitle));
    m_rowHeights = o.m_rowHeights;
    m_defaultRowHeight = o.m_defaultRowHeight;
    m_defaultColWidth = o.m_defaultColWidth;
    m_titleHeight = o.m_titleHeight;
    m_titleWidth = o.m_titleWidth;
    m_showRowTitles = o.m_showRowTitles;
    m_showColumnTitles = o.m_showColumnTitles;
    m_cellPadding[0] = o.m_cellPadding[0], m_cellPadding[1] = o.m_cellPadding[1];
    m_cellSpacing[0] = o.m_cellSpacing[0], m_cellSpacing[1] = o.m_cellSpacing[1];
    m_headerSpacing = o.m_headerSpacing;
    m_selectedRow = o.m_selectedRow;
    m_selectedRowColor = o.m_selectedRowColor;
    m_defaultRowColor = o.m_defaultRowColor;
    // No rows exist yet, so InsertCol adds titles without creating row cells.
    for (unsigned int i = 0; i < o.m_colTitles.size(); ++i) {
        TableCell* title = CopyOfCell(m_defaultColTitle);
        *title = *o.m_colTitles[i];
        InsertCol(i, title);
    }
    // InsertCol gave the new columns the default width; the source's widths replace them here.
    m_colWidths = o.m_colWidths;
    // Copied rows are appended directly: their frames answer no clicks.
    for (const TableRow* source : o.m_rows) {
        auto* row = new TableRow(this, nullptr);
        *row = *source;
        m_rows.push_back(row);
    }
    Refresh();
    return *this;
}

// Inserts before index, or appends when index equals the column count. A larger index or a null
// title changes nothing, and the title then stays with the caller.
void Table::InsertCol(unsigned int index, TableCell* titleCell)
{
    if (index > m_colTitles.size() || titleCell == nullptr)
        return;
    m_colTitles.insert(m_colTitles.begin() + index, titleCell);
    // The width list can be shorter than the title list, so the position is limited to its end:
    // index 3 with one stored width inserts at 1. An empty sort entry reads as TSO_Toggle.
    m_colWidths.insert(m_colWidths.begin() + std::min<size_t>(index, m_colWidths.size()), m_defaultColWidth);
    m_sortOrders.insert(m_sortOrders.begin() + std::min<size_t>(index, m_sortOrders.size()), nullptr);
    for (TableRow* row : m_rows)
        row->InsertCell(CopyOfCell(m_defaultCell), index);
    AddColTitleCell(titleCell, index);
}

void Table::ClearTable()
{
    for (TableRow* row : m_rows) {
        m_contents->RemoveChildR(row->Frame());
        delete row;
    }
    m_rows.clear();
    m_rowHeights.clear();
    // No row is left for the old index to refer to.
    m_selectedRow = -1;
}

void Table::DestroyTable()
{
    ClearTable();
    for (TableCell* title : m_colTitles) {
        m_colHeaders->RemoveChildR(title);
        delete title;
    }
    m_colTitles.clear();
    m_sortOrders.clear();
    m_contents->ClearContents();
}

TableRow* Table::GetRow(unsigned int index) const { return index < m_rows.size() ? m_rows[index] : nullptr; }

TableRow* Table::GetSelectedRow() const
{
    // -1 stands for no selection; a stored index past the last row also gives null, through
    // GetRow.
    return m_selectedRow >= 0 ? GetRow(static_cast<unsigned int>(m_selectedRow)) : nullptr;
}

bool Table::SelectRow(unsigned int index)
{
    if (index >= m_rows.size())
        return false;
    if (static_cast<int>(index) == m_selectedRow)
        return true;
    // The old row is looked up through m_selectedRow, so its colour must be restored before the
    // new index is stored.
    if (TableRow* old = GetSelectedRow())
        old->Frame()->m_backgroundColor = m_defaultRowColor;
    m_selectedRow = static_cast<int>(index);
    m_rows[index]->Frame()->m_backgroundColor = m_selectedRowColor;
    return true;
}

}  // namespace UI
