// The legacy table's geometry and loading: cells sized to their column and row and their elements
// to the cell less the padding, rows placed one under another with the row spacing, columns after
// the row titles with the column spacing, the contents view below the title row, the row click,
// and the description's keys in their order.
#include "Source/UserInterface/Table.h"

#include <algorithm>
#include <string>

#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The cast is unchecked, so clone() must return a TableCell or a class derived from it; the cell
// itself must not be null.
TableCell* CloneOf(const TableCell* cell) { return static_cast<TableCell*>(cell->clone()); }

}  // namespace

// ---- cells ----

void TableCell::AddElement(InterfaceElement* element)
{
    if (element == nullptr)
        return;
    AddChildR(element);
    if (m_resizeChildren)
        ResizeChildren();
    // The offset matches the padding that ResizeChildren takes off both sides, which centres the
    // element: a 50 by 10 cell with padding 2 and 1 holds a 46 by 8 element at 2, 1.
    if (m_table != nullptr)
        element->Move(m_table->m_cellPadding[0], m_table->m_cellPadding[1]);
}

void TableCell::ResizeChildren()
{
    int width = m_size.width, height = m_size.height;
    if (m_table != nullptr) {
        width -= 2 * m_table->m_cellPadding[0];
        height -= 2 * m_table->m_cellPadding[1];
    }
    // Each child gets the whole inner area, so several elements in one cell lie over each other.
    for (InterfaceElement* child : GetChildren())
        child->Resize(width, height);
}

// The arguments are ignored; ResizeChildren reads m_size, which must hold the new size by then.
void TableCell::OnResize(int, int)
{
    if (m_resizeChildren)
        ResizeChildren();
}

// ---- rows ----

TableRow::TableRow(Table* table, TableCell* title) : m_table(table)
{
    // A given title is kept as it is, without a copy, so the caller must not go on to delete it or
    // share it between rows.
    m_title = title != nullptr ? title : CloneOf(table->DefaultRowTitleCell());
    // The frame has to exist before the cells, because InsertCell takes its height from the frame
    // and adds the cell to it.
    m_frame = new NewFrame(nullptr, "m_rowFrame");
    table->Contents()->AddChildR(m_frame);
    m_frame->Resize(table->m_size.width, table->m_defaultRowHeight);
    // One default cell for each column the table has now, so columns should be in place before
    // rows are made. The row is not yet in the table's list; InsertRow puts it there.
    for (unsigned int column = 0; column < table->GetColumnCount(); ++column)
        InsertCell(CloneOf(table->DefaultCell()), column);
}

void TableRow::InsertCell(TableCell* cell, unsigned int column)
{
    // Set before the Resize below, as a cell without a table fits its children with no padding
    // taken off.
    cell->m_table = m_table;
    // A column past the end appends the cell. Cells to its right keep their old positions until
    // Refresh.
    m_cells.insert(column < m_cells.size() ? m_cells.begin() + column : m_cells.end(), cell);
    cell->Resize(m_table->ColumnWidth(column), m_frame->m_size.height);
    m_frame->AddChildR(cell);
    cell->Move(m_table->GetColPosition(column), 0);
}

// Changes the frame and the cells but not the table's own record of the height, so the next
// Table::Refresh sets the row back to RowHeight unless that record is changed too.
void TableRow::SetRowHeight(unsigned int height)
{
    const int h = static_cast<int>(height);
    m_frame->Resize(m_frame->m_size.width, h);
    for (TableCell* cell : m_cells)
        cell->Resize(cell->m_size.width, h);
}

void TableRow::Refresh()
{
    // The frame's height is the one the row goes by, so SetRowHeight must come before this call
    // when the height changes.
    const int h = m_frame->m_size.height;
    if (m_table->m_showRowTitles)
        m_title->Resize(m_table->m_titleWidth, h);
    for (size_t j = 0; j < m_cells.size(); ++j) {
        m_cells[j]->Move(m_table->GetColPosition(static_cast<unsigned int>(j)), 0);
        m_cells[j]->Resize(m_table->ColumnWidth(static_cast<unsigned int>(j)), h);
    }
}

void TableRow::SetTitle(const TableCell& source)
{
    m_title->m_table = m_table;
    // With the row's own title there is nothing to copy, and the call only attaches or detaches it
    // to suit m_showRowTitles.
    if (&source != m_title)
        *m_title = source;
    // Taken off first, so that a repeated call does not add the title twice and a hidden title
    // does not stay in the frame.
    m_frame->RemoveChildR(m_title);
    if (m_table->m_showRowTitles) {
        m_frame->AddChildR(m_title);
        m_title->Move(0, 0);
    }
}

// ---- the table ----

void Table::Init()
{
    m_defaultRowHeight = 10;
    m_defaultColWidth = 50;
    m_titleHeight = 10;
    m_titleWidth = 50;
    // -1 is no row's index, so a new table starts with nothing selected.
    m_selectedRow = -1;
    m_colHeaders = this;
    // Needed before the first row, whose constructor hangs its frame in the contents.
    m_contents = new ScrollView(nullptr, "m_contents");
    InterfaceElement::AddChildR(m_contents);
    m_contents->EnableHorizontalScrollbar(false);
    m_contents->Move(0, 0);
}

// The left edge of a column, past the row titles and the columns before it. With titles 50 wide,
// spacing 2 and widths 50 and 30, columns 0 and 1 start at 52 and 104; column 2, past the end,
// gives 136, where the next one would go.
int Table::GetColPosition(unsigned int column) const
{
    int x = m_showRowTitles ? m_cellSpacing[0] + m_titleWidth : 0;
    for (unsigned int k = 0; k < column && k < m_colWidths.size(); ++k)
        x += m_colWidths[k] + m_cellSpacing[0];
    return x;
}

void Table::AddColTitleCell(TableCell* cell, unsigned int column)
{
    // The slot is only assigned, so m_colTitles must already be long enough for this column.
    m_colTitles[column] = cell;
    cell->m_table = this;
    cell->Resize(ColumnWidth(column), m_titleHeight);
    cell->Move(GetColPosition(column), 0);
    AddChildR(cell);
}

TableRow* Table::InsertRow(TableRow* row, unsigned int index, bool refresh)
{
    row->Frame()->m_mouseClickedCallbacks.push_back(&Table::OnRowClicked);
    // Taken before the row is added, so when the row is appended this is the index it ends up
    // with.
    size_t at = m_rows.size();
    if (index > m_rows.size()) {
        m_rows.push_back(row);
        m_rowHeights.push_back(static_cast<uint32_t>(m_defaultRowHeight));
    } else {
        at = index;
        m_rows.insert(m_rows.begin() + index, row);
        // Heights are kept in step with the rows, index for index, so that inserting in the middle
        // does not give later rows their neighbour's height.
        m_rowHeights.insert(m_rowHeights.begin() + std::min<size_t>(index, m_rowHeights.size()),
                            static_cast<uint32_t>(m_defaultRowHeight));
    }
    // The row's top is the sum of the rows above with their spacing: at index 2, after heights 10
    // and 20 with spacing 2, y is 34. Rows below it are not moved here; without refresh they wait
    // for the next Refresh.
    int y = 0;
    for (size_t k = 0; k < at; ++k)
        y += RowHeight(static_cast<unsigned int>(k)) + m_cellSpacing[1];
    row->Frame()->Resize(m_size.width, RowHeight(static_cast<unsigned int>(at)));
    row->Frame()->Move(0, y);
    if (refresh)
        Refresh();
    return row;
}

void Table::Refresh()
{
    if (m_showColumnTitles)
        for (unsigned int j = 0; j < m_colTitles.size(); ++j) {
            m_colTitles[j]->Resize(ColumnWidth(j), m_titleHeight);
            m_colTitles[j]->Move(GetColPosition(j), 0);
        }
    // Hidden column titles still shift the rows down by the title height.
    m_contents->Move(0, m_headerSpacing + m_titleHeight);
    int y = 0;
    for (size_t j = 0; j < m_rows.size(); ++j) {
        TableRow* row = m_rows[j];
        row->Frame()->Move(0, y);
        // The height goes on before row->Refresh(), which reads it back from the frame to size the
        // cells and the title.
        row->SetRowHeight(static_cast<unsigned int>(RowHeight(static_cast<unsigned int>(j))));
        y += RowHeight(static_cast<unsigned int>(j)) + m_cellSpacing[1];
        row->Frame()->Resize(m_size.width, row->Frame()->m_size.height);
        row->Refresh();
    }
    // y has the spacing after the last row in it: heights 10 and 20 with spacing 2 give a contents
    // height of 34.
    m_contents->SetContentsRect(Rect_i{0, 0, m_contents->m_size.width, y});
    // Called directly because the view's height also depends on the header spacing and the column
    // titles, which can change while the table keeps its size.
    OnResize(m_size.width, m_size.height);
}

// Hidden column titles do not shrink the contents view.
void Table::OnResize(int, int)
{
    if (m_contents == nullptr)
        return;
    const int titles = m_showColumnTitles ? m_titleHeight : 0;
    // For a table 200 high with header spacing 5 and titles 10 high, the view gets 185, or 195
    // with the titles hidden.
    m_contents->Resize(m_size.width, m_size.height - m_headerSpacing - titles);
}

// The callback is handed only the clicked element, so it climbs to the table: row frame, contents,
// scroll view, table. Should a layer be put between these, the casts give null and the click is
// ignored.
void Table::OnRowClicked(InterfaceElement* element, int, int, unsigned int)
{
    if (element == nullptr || dynamic_cast<NewFrame*>(element) == nullptr)
        return;
    InterfaceElement* contents = element->GetParent();
    auto* view = contents != nullptr ? dynamic_cast<ScrollView*>(contents->GetParent()) : nullptr;
    auto* table = view != nullptr ? dynamic_cast<Table*>(view->GetParent()) : nullptr;
    if (table == nullptr)
        return;
    for (size_t i = 0; i < table->m_rows.size(); ++i)
        if (table->m_rows[i]->Frame()->GetID() == element->GetID()) {
            table->SelectRow(static_cast<unsigned int>(i));
            return;
        }
}

void Table::Load(LuaConfig& config)
{
    std::string text;
    // The style is copied over the whole table before any key is read, so the description's own
    // keys win over it. A style that is not found falls back to the default one.
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        Table* style = nullptr;
        if (ReadString(config, "tableStyle", text, 254))
            style = sheet->FindTableStyle(config, text.c_str());
        if (style == nullptr)
            style = sheet->DefaultTableStyle();
        // A table that is itself the style is not copied onto itself.
        if (style != nullptr && style != this)
            *this = *style;
    }
    LoadNoChildren(config);
    ReadBool(config, "showColumnTitles", m_showColumnTitles);
    ReadBool(config, "showRowTitles", m_showRowTitles);
    float a = 0.0f, b = 0.0f;
    // The pair is read as floats and cut towards zero, so 2.7 becomes 2.
    if (ReadPair(config, "cellPadding", a, b))
        m_cellPadding[0] = static_cast<int32_t>(a), m_cellPadding[1] = static_cast<int32_t>(b);
    if (ReadPair(config, "cellSpacing", a, b))
        m_cellSpacing[0] = static_cast<int32_t>(a), m_cellSpacing[1] = static_cast<int32_t>(b);
    const struct {
        const char* key;
        TableCell** slot;
    } defaults[] = {{"DefaultCell", &m_defaultCell},
                    {"DefaultRowTitleCell", &m_defaultRowTitle},
                    {"DefaultColTitleCell", &m_defaultColTitle}};
    // Read before the columns and rows, which clone these cells. The table owns them, so the old
    // cell is deleted when its slot is refilled; a missing key leaves the slot alone.
    for (const auto& d : defaults) {
        if (!IsTable(config, d.key))
            continue;
        config.PushTable(d.key);
        TableCell* made = TableCell::Create(config, this);
        config.PopTable();
        delete *d.slot;
        *d.slot = made;
    }
    // Also ahead of the rows, as a new row takes the default height when it is inserted.
    ReadInt(config, "defaultRowHeight", m_defaultRowHeight);
    ReadInt(config, "defaultColWidth", m_defaultColWidth);
    ReadInt(config, "titleHeight", m_titleHeight);
    ReadInt(config, "titleWidth", m_titleWidth);
    ReadInt(config, "headerSpacing", m_headerSpacing);
    if (config.DoesExist("selectedRowColor"))
        LoadColor(config, "selectedRowColor", m_selectedRowColor);
    if (config.DoesExist("defaultRowColor"))
        LoadColor(config, "defaultRowColor", m_defaultRowColor);
    // Columns come before rows because a row makes its cells from the column count, and described
    // cells beyond that count are dropped.
    if (IsTable(config, "Columns")) {
        config.PushTable("Columns");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(it.name.c_str());
            TableCell* title = nullptr;
            if (IsTable(config, "TitleCell")) {
                config.PushTable("TitleCell");
                title = TableCell::Create(config, this);
                config.PopTable();
            } else {
                title = CloneOf(m_defaultColTitle);
            }
            // The count before the insertion is the new column's index, used again for its width.
            const unsigned int column = GetColumnCount();
            InsertCol(column, title);
            int width = 0;
            if (ReadInt(config, "width", width)) {
                m_colWidths[column] = width;
                // Rows already present must shift their cells to the new width; the column titles
                // wait for the Refresh at the end.
                for (TableRow* row : m_rows)
                    row->Refresh();
            }
            config.PopTable();
        }
        config.PopTable();
    }
    if (IsTable(config, "Rows")) {
        config.PushTable("Rows");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(it.name.c_str());
            // Equal to the row count, so the row goes last and the same number indexes its height
            // below.
            const unsigned int position = GetRowCount();
            TableRow* row = InsertRow(new TableRow(this, nullptr), position, true);
            if (config.DoesExist("TitleCell"))
                dbWarningfAux(0, "There is currently no support for loading row titles from LuaConfig");
            if (IsTable(config, "Cells")) {
                int height = 0;
                if (ReadInt(config, "height", height)) {
                    // Recorded in the table as well as put on the row, because every later Refresh
                    // sets the heights anew from the table.
                    m_rowHeights[position] = static_cast<uint32_t>(height);
                    row->SetRowHeight(static_cast<unsigned int>(height));
                }
                config.PushTable("Cells");
                unsigned int column = 0;
                LuaConfig::Iterator cellIt;
                while (config.NextEntry(cellIt)) {
                    if (cellIt.type != LuaConfig::LT_Table)
                        continue;
                    config.PushTable(cellIt.name.c_str());
                    std::string type;
                    ReadString(config, "type", type, 254);
                    // Descriptions spell the text cell's type "TextTabelCell"; that spelling is the
                    // one that makes a text cell here.
                    TableCell* cell = nullptr;
                    // No cell is made for an entry past the last column or of another type.
                    if (column < GetColumnCount()) {
                        if (type == "TableCell")
                            cell = new TableCell(this);
                        else if (type == "TextTabelCell")
                            cell = new TextTableCell(this);
                    }
                    if (cell != nullptr) {
                        // The column advances only when a cell was made: types TableCell, Other,
                        // TableCell fill columns 0 and 1, with no gap for the middle entry.
                        row->ResetCell(cell, column++);
                        cell->Load(config);
                        // A text cell's button takes the loaded button's size with its look: the
                        // cell's elements are made to fit the cell again.
                        if (cell->m_resizeChildren)
                            cell->ResizeChildren();
                    }
                    config.PopTable();
                }
                config.PopTable();
            }
            config.PopTable();
        }
        config.PopTable();
    }
    // These counts add to what the tables above described; zero or negative ones add nothing.
    int rows = 0, columns = 0;
    ReadInt(config, "rows", rows);
    ReadInt(config, "columns", columns);
    if (rows != 0 || columns != 0) {
        // Columns first again, so that each new row starts with a cell for all of them.
        for (int c = 0; c < columns; ++c)
            InsertCol(GetColumnCount(), CloneOf(m_defaultColTitle));
        // Rows go in from index 0, ahead of the described ones: with two described and rows = 3,
        // the new rows take 0 to 2 and the described ones move to 3 and 4.
        for (int r = 0; r < rows; ++r)
            InsertRow(new TableRow(this, CloneOf(m_defaultRowTitle)), static_cast<unsigned int>(r), true);
    }
    // Lays out everything once more, since column widths and titles may have changed after the
    // last row was inserted, or there may be no rows at all.
    Refresh();
}

}  // namespace UI
