/*
 * Lays out a grid as a header frame above a scroll view whose contents hold one frame per row.
 * Load copies a style, applies the table's own settings, then adds columns and rows whose cells
 * are cloned from prototype cells. Column widths are shares of the parent, while row heights are
 * kept in a list beside the rows, from which Refresh sets the frames again. Prototypes and default
 * sizes must therefore be in place before rows and columns are added. A click on a row frame finds
 * its way back to the table through the frame's parents.
 */
#include "Source/UserInterface/Table.h"

#include <algorithm>
#include <cwchar>
#include <list>

#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The cast relies on clone() of a cell giving a cell. `cell` must not be null, so the prototypes
// have to exist before rows or columns are made.
TableCell* CloneCell(const TableCell* cell) { return static_cast<TableCell*>(cell->clone()); }

// Sets the width as a share of the parent, 1.0 being all of it, and leaves the height alone.
void SetParWidth(InterfaceElement* e, float width)
{
    e->Layout().size.x = width, e->Layout().size.xUnit = REL_Par;
    e->AddLayoutStatus(1);
}

}  // namespace

// ---- cells ----

void TableCell::AddElement(InterfaceElement* element)
{
    if (element == nullptr)
        return;
    AddChildR(element);
    if (m_resizeChildren)
        ResizeChildren();
    // Children start inside the padding, matching ResizeChildren, which takes the padding off both
    // sides.
    if (m_table != nullptr)
        element->SetPosPixels(Vector_2i{m_table->m_cellPadding[0], m_table->m_cellPadding[1]});
}

void TableCell::ResizeChildren()
{
    // A 100 by 20 cell with padding 4 and 12 gives 92 by -4, which the limits below turn into 92
    // by 0. Every child gets this same size.
    Vector_2i size = CalcSizePixels();
    if (m_table != nullptr) {
        size.x -= 2 * m_table->m_cellPadding[0];
        size.y -= 2 * m_table->m_cellPadding[1];
    }
    // A cell smaller than its padding leaves its children no room, not a negative size.
    size.x = size.x < 0 ? 0 : size.x;
    size.y = size.y < 0 ? 0 : size.y;
    for (InterfaceElement* child : GetChildren())
        child->SetSizePixels(size);
}

void TableCell::Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale)
{
    // The base class goes first. The children are resized only when the cell's position or size
    // really differs from the earlier rectangle.
    InterfaceElement::Layout_AbsRectAdjusted(previousOuter, previousScale);
    const Rect_i& now = m_layout.outerRect;
    if (m_resizeChildren && (now.x != previousOuter.x || now.y != previousOuter.y || now.width != previousOuter.width ||
                             now.height != previousOuter.height))
        ResizeChildren();
}

// ---- rows ----

TableRow::TableRow(Table* table, TableCell* title) : m_table(table)
{
    // The frame goes into the scroll view's contents, a place in the parent chain that
    // OnRowClicked depends on. The height given here is provisional: Table::Refresh replaces it
    // with the row's stored height.
    m_frame = new NewFrame(table->Contents(), "m_rowFrame");
    m_frame->Layout().size = Vector_2Rel{1.0f, 0.013333334f, REL_Par, REL_Scr};
    m_frame->SetAutoArrangeType(InterfaceElement::AT_Horizontal);
    m_frame->AddLayoutStatus(3);
    m_title = title != nullptr ? title : CloneCell(table->DefaultRowTitleCell());
    // A new row has a default cell for each column that exists now, so columns made beforehand
    // need no further work on the row.
    for (unsigned int i = 0; i < table->GetColumnCount(); ++i)
        InsertCell(CloneCell(table->DefaultCell()), i);
}

void TableRow::InsertCell(TableCell* cell, unsigned int index)
{
    cell->m_table = m_table;
    // An index past the end appends.
    m_cells.insert(index < m_cells.size() ? m_cells.begin() + index : m_cells.end(), cell);
    m_frame->AddChildR(cell);
    cell->Layout().size = Vector_2Rel{m_table->ColumnWidth(index), 1.0f, REL_Par, REL_Par};
    cell->AddLayoutStatus(1);
}

void TableRow::SetTitle(const TableCell& source)
{
    m_title->m_table = m_table;
    // Copies into the row's own title cell, so the caller keeps `source`. Passing the title itself
    // skips the copy and only redoes its place in the frame.
    if (&source != m_title)
        *m_title = source;
    // Taken out first so that repeated calls do not add the title twice, and so that it stays out
    // when row titles are hidden.
    m_frame->RemoveChildR(m_title);
    if (m_table->m_showRowTitles) {
        m_frame->AddChildR(m_title);
        m_title->SetPosPixels(Vector_2i{});
    }
}

void TableRow::Refresh()
{
    if (!m_table->m_showRowTitles)
        return;
    const Rect_i sector = GetSectorInfoFor(m_frame->Layout().sector).rect;
    const Vector_2i frame = m_frame->CalcSizePixels();
    // The title width is counted in 800ths of the sector's width: 200 in a sector 1600 pixels wide
    // gives 200 / 800 * 1600 = 400 pixels. The height follows the row frame.
    m_title->SetSizePixels(Vector_2i{static_cast<int>(static_cast<float>(m_table->m_titleWidth) / 800.0f * sector.width), frame.y});
}

// ---- table ----

void Table::Init()
{
    // The header row over the rows, the rows taking the rest of the height.
    SetAutoArrangeType(AT_Vertical);
    // Made before the scroll view so that the vertical arrangement has the headers first.
    m_colHeaders = new NewFrame(this, "m_colHeaders");
    m_colHeaders->SetAutoSize(true);
    SetParWidth(m_colHeaders, 1.0f);
    m_colHeaders->SetAutoArrangeType(AT_Horizontal);
    m_contents = new ScrollView(this, "m_contents");
    m_contents->m_autoHide = false;
    m_contents->EnableHorizontalScrollbar(false);
    m_contents->EnableVerticalScrollbar(true);
    SetParWidth(m_contents, 1.0f);
    m_contents->SetAutoArrangeWeight(1.0f);
}

void Table::Load(LuaConfig& config)
{
    std::string styleName;
    Table* style = nullptr;
    // Existing() is used so that loading a table never creates the style sheet. A named style that
    // is not found falls back to the default one.
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        if (ReadString(config, "tableStyle", styleName, 255))
            style = sheet->FindTableStyle(config, styleName.c_str());
        if (style == nullptr)
            style = sheet->DefaultTableStyle();
    }
    // The style is copied before anything else is read, so the keys below override it and absent
    // keys keep its values.
    if (style != nullptr && style != this)
        *this = *style;
    LoadNoChildren(config);
    ReadBool(config, "showColumnTitles", m_showColumnTitles);
    ReadBool(config, "showRowTitles", m_showRowTitles);
    float a = 0.0f, b = 0.0f;
    if (ReadPair(config, "cellPadding", a, b))
        m_cellPadding[0] = static_cast<int32_t>(a), m_cellPadding[1] = static_cast<int32_t>(b);
    if (ReadPair(config, "cellSpacing", a, b))
        m_cellSpacing[0] = static_cast<int32_t>(a), m_cellSpacing[1] = static_cast<int32_t>(b);
    const struct {
        const char* key;
        TableCell** slot;
    } prototypes[] = {{"DefaultCell", &m_defaultCell}, {"DefaultRowTitleCell", &m_defaultRowTitle}, {"DefaultColTitleCell", &m_defaultColTitle}};
    // A key without a table keeps the present prototype. The new cell is made before the old one
    // is deleted, and the loop has to run before the columns and rows that clone these cells.
    for (const auto& p : prototypes) {
        if (!IsTable(config, p.key))
            continue;
        config.PushTable(p.key);
        TableCell* made = TableCell::Create(config, this);
        config.PopTable();
        delete *p.slot;
        *p.slot = made;
    }
    ReadInt(config, "defaultRowHeight", m_defaultRowHeight);
    ReadFloat(config, "defaultColWidth", m_defaultColWidth);
    ReadInt(config, "titleHeight", m_titleHeight);
    ReadInt(config, "titleWidth", m_titleWidth);
    ReadInt(config, "headerSpacing", m_headerSpacing);
    if (config.DoesExist("selectedRowColor"))
        LoadColor(config, "selectedRowColor", m_selectedRowColor);
    if (config.DoesExist("defaultRowColor"))
        LoadColor(config, "defaultRowColor", m_defaultRowColor);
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
                title = CloneCell(m_defaultColTitle);
            }
            // Read before the insertion, since it is the index the new column will have; the width
            // below is stored under it.
            const unsigned int column = GetColumnCount();
            InsertCol(column, title);
            float width = 0.0f;
            if (ReadFloat(config, "width", width)) {
                m_colWidths[column] = width;
                // Rows that came with the copied style may already have a cell in this column, so
                // their widths are set too.
                for (TableRow* row : m_rows)
                    if (TableCell* cell = row->GetCellAt(column))
                        SetParWidth(cell, width);
                SetParWidth(title, width);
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
            const unsigned int position = GetRowCount();
            // A null title makes the row clone the default row title.
            TableRow* row = InsertRow(new TableRow(this, nullptr), position, true);
            if (config.DoesExist("TitleCell"))
                dbWarningfAux(0, "There is currently no support for loading row titles from LuaConfig");
            if (IsTable(config, "Cells")) {
                int height = 0;
                if (ReadInt(config, "height", height) && height != 0) {
                    // Stored as well as set on the frame, because Refresh sets every frame again
                    // from this list and would otherwise undo the height.
                    if (position < m_rowHeights.size())
                        m_rowHeights[position] = static_cast<uint32_t>(height);
                    row->Frame()->Layout().size.y = static_cast<float>(height) / 800.0f;
                    row->Frame()->Layout().size.yUnit = REL_Scr;
                    row->Frame()->AddLayoutStatus(1);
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
                    // Descriptions write the text cell's type as "TextTabelCell"; that is the name
                    // that makes one here.
                    TableCell* cell = nullptr;
                    if (column < GetColumnCount()) {
                        if (type == "TableCell")
                            cell = new TableCell(this);
                        else if (type == "TextTabelCell")
                            cell = new TextTableCell(this);
                    }
                    if (cell != nullptr) {
                        // The column moves on only when a cell was made. Types "TableCell", "Foo",
                        // "TextTabelCell" fill columns 0 and 1, and columns not reached keep their
                        // default cells.
                        row->ResetCell(cell, column++);
                        cell->Load(config);
                    }
                    config.PopTable();
                }
                config.PopTable();
            }
            config.PopTable();
        }
        config.PopTable();
    }
    int rows = 0, columns = 0;
    ReadInt(config, "rows", rows);
    ReadInt(config, "columns", columns);
    if (rows != 0 || columns != 0) {
        // Columns come first so that each new row is built with cells for all of them. Rows are
        // inserted from index 0, ahead of any loaded above: with two of those and `rows` 3, the
        // new ones take 0 to 2 and the older move to 3 and 4.
        for (int c = 0; c < columns; ++c)
            InsertCol(static_cast<unsigned int>(c), CloneCell(m_defaultColTitle));
        for (int r = 0; r < rows; ++r)
            InsertRow(new TableRow(this, CloneCell(m_defaultRowTitle)), static_cast<unsigned int>(r), true);
    }
    int sortByColumn = 0;
    ReadInt(config, "sortByColumn", sortByColumn);
    Refresh();
}

void Table::AddColTitleCell(TableCell* cell, unsigned int index)
{
    // The slot at `index` must already exist in m_colTitles; this only fills it. A title height of
    // 30 becomes 30 / 600 = 0.05 of the REL_ScrMin unit.
    m_colTitles[index] = cell;
    cell->m_table = this;
    cell->Layout().size = Vector_2Rel{ColumnWidth(index), static_cast<float>(m_titleHeight) / 600.0f, REL_Par, REL_ScrMin};
    cell->SetName("Column");
    m_colHeaders->AddChildR(cell);
}

TableRow* Table::InsertRow(TableRow* row, unsigned int index, bool refresh)
{
    row->Frame()->MouseSignalOf(MS_Clicked).Connect(&Table::OnRowClicked);
    // An index past the end appends: 10 in a table of four rows becomes 4. The default height goes
    // in at the matching place, so later rows keep their own heights.
    const size_t at = std::min<size_t>(index, m_rows.size());
    m_rows.insert(m_rows.begin() + at, row);
    m_rowHeights.insert(m_rowHeights.begin() + std::min(at, m_rowHeights.size()), static_cast<uint32_t>(m_defaultRowHeight));
    if (refresh)
        Refresh();
    return row;
}

bool Table::RemoveRow(unsigned int index)
{
    if (index >= m_rows.size())
        return false;
    TableRow* row = m_rows[index];
    // The frame leaves the scroll view while the row still exists, as the row is what gives access
    // to it.
    m_contents->RemoveChildR(row->Frame());
    delete row;
    m_rows.erase(m_rows.begin() + index);
    // Keeps the selection on the same row. With row 3 selected, removing row 1 makes it 2,
    // removing row 3 clears it to -1, and removing row 5 changes nothing.
    if (m_selectedRow >= static_cast<int>(index))
        m_selectedRow = m_selectedRow == static_cast<int>(index) ? -1 : m_selectedRow - 1;
    Refresh();
    return true;
}

void Table::EnableVerticalScroll(bool on) { m_contents->EnableVerticalScrollbar(on); }

void Table::Refresh()
{
    if (m_showColumnTitles)
        for (unsigned int i = 0; i < m_colTitles.size(); ++i)
            SetParWidth(m_colTitles[i], ColumnWidth(i));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const uint32_t height = i < m_rowHeights.size() ? m_rowHeights[i] : static_cast<uint32_t>(m_defaultRowHeight);
        UILayout& f = m_rows[i]->Frame()->Layout();
        // Heights are in 800ths of the REL_Scr unit, so 32 gives 0.04.
        f.size.y = static_cast<float>(height) / 800.0f, f.size.yUnit = REL_Scr;
        m_rows[i]->Frame()->AddLayoutStatus(1);
    }
    m_contents->UpdateScrollView();
    DoLayout(nullptr, nullptr, 3);
}

void Table::OnRowClicked(InterfaceElement* frame, int, int, unsigned int)
{
    if (frame == nullptr || dynamic_cast<NewFrame*>(frame) == nullptr)
        return;
    // The handler gets only the clicked frame, so it climbs to the table: contents frame, that
    // frame's parent, scroll view, table. Another layer between them would make a cast fail and
    // the click be ignored.
    InterfaceElement* contents = frame->GetParent();
    InterfaceElement* contentParent = contents != nullptr ? contents->GetParent() : nullptr;
    auto* view = contentParent != nullptr ? dynamic_cast<ScrollView*>(contentParent->GetParent()) : nullptr;
    auto* table = view != nullptr ? dynamic_cast<Table*>(view->GetParent()) : nullptr;
    if (table == nullptr)
        return;
    for (size_t i = 0; i < table->m_rows.size(); ++i)
        if (table->m_rows[i]->Frame()->GetSerial() == frame->GetSerial()) {
            // The row is selected before the signal fires, so listeners already see the new
            // selection.
            table->SelectRow(static_cast<unsigned int>(i));
            table->m_rowSelectedSignal.Fire(static_cast<InterfaceElement*>(table));
            return;
        }
}

}  // namespace UI
