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

constexpr const char* kCellLabelName = "lblDefaultCell";

TableCell* CloneCell(const TableCell* cell) { return static_cast<TableCell*>(cell->clone()); }

// Compares the texts of the cells' "lblDefaultCell" labels, code point by code point.
class AlphabeticalSort : public Table::SortPred {
public:
    int operator()(TableCell* a, TableCell* b) const override
    {
        auto* la = dynamic_cast<NewTextLabel*>(a->FindNamedElement(kCellLabelName));
        auto* lb = dynamic_cast<NewTextLabel*>(b->FindNamedElement(kCellLabelName));
        const wchar_t* ta = la != nullptr ? la->Text().GetText().c_str() : L"";
        const wchar_t* tb = lb != nullptr ? lb->Text().GetText().c_str() : L"";
        return std::wcscmp(ta, tb);
    }
};

void SetParWidth(InterfaceElement* e, float width)
{
    e->Layout().size.x = width, e->Layout().size.xUnit = REL_Par;
    e->AddLayoutStatus(1);
}

}  // namespace

// ---- cells ----

TableCell::TableCell(Table* table) : InterfaceElement(nullptr, nullptr), m_table(table) {}

TableCell::TableCell(const TableCell& other)
    : InterfaceElement(other), m_table(other.m_table), m_resizeChildren(other.m_resizeChildren)
{
}

TableCell& TableCell::operator=(const TableCell& other)
{
    if (&other == this)
        return *this;
    CopyNoChildren(other);
    DestroyAllChildren();
    for (InterfaceElement* child : other.GetChildren())
        AddChildR(child->clone());
    m_resizeChildren = other.m_resizeChildren;
    return *this;
}

void TableCell::Load(LuaConfig& config)
{
    LoadNoChildren(config);
    if (ReadBool(config, "resizeChildren", m_resizeChildren) && m_resizeChildren)
        ResizeChildren();
    // Every sub-table naming a type is an element of the cell, in the order the table walks.
    std::vector<std::string> keys;
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        if (it.type == LuaConfig::LT_Table)
            keys.push_back(it.name);
    for (const std::string& key : keys) {
        if (!IsTable(config, key.c_str()))
            continue;
        config.PushTable(key.c_str());
        std::string type;
        InterfaceElement* made = nullptr;
        if (ReadString(config, "type", type, 254))
            made = InterfaceElement::NewCreate(config, type.c_str());
        config.PopTable();
        if (made != nullptr)
            AddElement(made);
    }
}

TableCell* TableCell::Create(LuaConfig& config, Table* table)
{
    std::string type;
    TableCell* cell = nullptr;
    if (!ReadString(config, "type", type, 254) || type == "TableCell") {
        cell = new TableCell(table);
    } else if (type == "TextTableCell") {
        cell = new TextTableCell(table);
    } else {
        dbWarningfAux(0, "Invalid table cell type %s", type.c_str());
        cell = new TableCell(table);
    }
    cell->Load(config);
    return cell;
}

void TableCell::AddElement(InterfaceElement* element)
{
    if (element == nullptr)
        return;
    AddChildR(element);
    if (m_resizeChildren)
        ResizeChildren();
    if (m_table != nullptr)
        element->SetPosPixels(Vector_2i{m_table->m_cellPadding[0], m_table->m_cellPadding[1]});
}

void TableCell::ResizeChildren()
{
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
    InterfaceElement::Layout_AbsRectAdjusted(previousOuter, previousScale);
    const Rect_i& now = m_layout.outerRect;
    if (m_resizeChildren && (now.x != previousOuter.x || now.y != previousOuter.y || now.width != previousOuter.width ||
                             now.height != previousOuter.height))
        ResizeChildren();
}

TextTableCell::TextTableCell(Table* table) : TableCell(table)
{
    m_button = new TextButton(this, "m_btnText", false);
}

TextTableCell::TextTableCell(const TextTableCell& other) : TableCell(other)
{
    m_button = dynamic_cast<TextButton*>(FindNamedElement("m_btnText"));
}

TextTableCell& TextTableCell::operator=(const TextTableCell& other)
{
    if (&other == this)
        return *this;
    TableCell::operator=(other);
    m_button = dynamic_cast<TextButton*>(FindNamedElement("m_btnText"));
    return *this;
}

void TextTableCell::Load(LuaConfig& config)
{
    if (m_button != nullptr && IsTable(config, "TextButton")) {
        config.PushTable("TextButton");
        TextButton made(config);
        config.PopTable();
        // The cell's button keeps its name and place; it takes the made one's look and text.
        const std::string name = m_button->GetName();
        *m_button = made;
        m_button->SetName(name.c_str());
    }
    TableCell::Load(config);
}

// ---- rows ----

TableRow::TableRow(Table* table, TableCell* title) : m_table(table)
{
    m_frame = new NewFrame(table->Contents(), "m_rowFrame");
    m_frame->Layout().size = Vector_2Rel{1.0f, 0.013333334f, REL_Par, REL_Scr};
    m_frame->SetAutoArrangeType(InterfaceElement::AT_Horizontal);
    m_frame->AddLayoutStatus(3);
    m_title = title != nullptr ? title : CloneCell(table->DefaultRowTitleCell());
    for (unsigned int i = 0; i < table->GetColumnCount(); ++i)
        InsertCell(CloneCell(table->DefaultCell()), i);
}

TableRow::~TableRow()
{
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
    ClearRow();
    unsigned int i = 0;
    for (TableCell* cell : other.m_cells)
        InsertCell(CloneCell(cell), i++);
    SetTitle(*other.m_title);
    return *this;
}

void TableRow::InsertCell(TableCell* cell, unsigned int index)
{
    cell->m_table = m_table;
    m_cells.insert(index < m_cells.size() ? m_cells.begin() + index : m_cells.end(), cell);
    m_frame->AddChildR(cell);
    cell->Layout().size = Vector_2Rel{m_table->ColumnWidth(index), 1.0f, REL_Par, REL_Par};
    cell->AddLayoutStatus(1);
}

void TableRow::ResetCell(TableCell* cell, unsigned int index)
{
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
    m_frame->RemoveChildR(m_title);
    m_frame->DestroyAllChildren();
    if (m_table->m_showRowTitles)
        SetTitle(*m_title);
    m_cells.clear();
}

void TableRow::SetTitle(const TableCell& source)
{
    m_title->m_table = m_table;
    if (&source != m_title)
        *m_title = source;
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
    m_title->SetSizePixels(Vector_2i{static_cast<int>(static_cast<float>(m_table->m_titleWidth) / 800.0f * sector.width), frame.y});
}

// ---- table ----

Table::Table(LuaConfig& config) : InterfaceElement(nullptr, nullptr)
{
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

void Table::Init()
{
    // The header row over the rows, the rows taking the rest of the height.
    SetAutoArrangeType(AT_Vertical);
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
    for (unsigned int i = 0; i < o.m_colTitles.size(); ++i) {
        TableCell* title = CloneCell(m_defaultColTitle);
        *title = *o.m_colTitles[i];
        InsertCol(i, title);
    }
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

void Table::Load(LuaConfig& config)
{
    std::string styleName;
    Table* style = nullptr;
    if (StyleSheet* sheet = StyleSheet::Existing()) {
        if (ReadString(config, "tableStyle", styleName, 255))
            style = sheet->FindTableStyle(config, styleName.c_str());
        if (style == nullptr)
            style = sheet->DefaultTableStyle();
    }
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
            const unsigned int column = GetColumnCount();
            InsertCol(column, title);
            float width = 0.0f;
            if (ReadFloat(config, "width", width)) {
                m_colWidths[column] = width;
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
            TableRow* row = InsertRow(new TableRow(this, nullptr), position, true);
            if (config.DoesExist("TitleCell"))
                dbWarningfAux(0, "There is currently no support for loading row titles from LuaConfig");
            if (IsTable(config, "Cells")) {
                int height = 0;
                if (ReadInt(config, "height", height) && height != 0) {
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
        for (int c = 0; c < columns; ++c)
            InsertCol(static_cast<unsigned int>(c), CloneCell(m_defaultColTitle));
        for (int r = 0; r < rows; ++r)
            InsertRow(new TableRow(this, CloneCell(m_defaultRowTitle)), static_cast<unsigned int>(r), true);
    }
    int sortByColumn = 0;
    ReadInt(config, "sortByColumn", sortByColumn);
    Refresh();
}

void Table::InsertCol(unsigned int index, TableCell* titleCell)
{
    if (index > m_colTitles.size() || titleCell == nullptr)
        return;
    m_colTitles.insert(m_colTitles.begin() + index, titleCell);
    m_colWidths.insert(m_colWidths.begin() + std::min<size_t>(index, m_colWidths.size()), m_defaultColWidth);
    m_sortOrders.insert(m_sortOrders.begin() + std::min<size_t>(index, m_sortOrders.size()), nullptr);
    for (TableRow* row : m_rows)
        row->InsertCell(CloneCell(m_defaultCell), index);
    AddColTitleCell(titleCell, index);
}

void Table::AddColTitleCell(TableCell* cell, unsigned int index)
{
    m_colTitles[index] = cell;
    cell->m_table = this;
    cell->Layout().size = Vector_2Rel{ColumnWidth(index), static_cast<float>(m_titleHeight) / 600.0f, REL_Par, REL_ScrMin};
    cell->SetName("Column");
    m_colHeaders->AddChildR(cell);
}

TableRow* Table::InsertRow(TableRow* row, unsigned int index, bool refresh)
{
    row->Frame()->MouseSignalOf(MS_Clicked).Connect(&Table::OnRowClicked);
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
    m_contents->RemoveChildR(row->Frame());
    delete row;
    m_rows.erase(m_rows.begin() + index);
    if (m_selectedRow >= static_cast<int>(index))
        m_selectedRow = m_selectedRow == static_cast<int>(index) ? -1 : m_selectedRow - 1;
    Refresh();
    return true;
}

void Table::ClearTable()
{
    for (TableRow* row : m_rows) {
        m_contents->RemoveChildR(row->Frame());
        delete row;
    }
    m_rows.clear();
    m_rowHeights.clear();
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
    return m_selectedRow >= 0 ? GetRow(static_cast<unsigned int>(m_selectedRow)) : nullptr;
}

bool Table::SelectRow(unsigned int index)
{
    if (index >= m_rows.size())
        return false;
    if (static_cast<int>(index) == m_selectedRow)
        return true;
    if (TableRow* old = GetSelectedRow())
        old->Frame()->m_backgroundColor = m_defaultRowColor;
    m_selectedRow = static_cast<int>(index);
    m_rows[index]->Frame()->m_backgroundColor = m_selectedRowColor;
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
    InterfaceElement* contents = frame->GetParent();
    InterfaceElement* contentParent = contents != nullptr ? contents->GetParent() : nullptr;
    auto* view = contentParent != nullptr ? dynamic_cast<ScrollView*>(contentParent->GetParent()) : nullptr;
    auto* table = view != nullptr ? dynamic_cast<Table*>(view->GetParent()) : nullptr;
    if (table == nullptr)
        return;
    for (size_t i = 0; i < table->m_rows.size(); ++i)
        if (table->m_rows[i]->Frame()->GetSerial() == frame->GetSerial()) {
            table->SelectRow(static_cast<unsigned int>(i));
            table->m_rowSelectedSignal.Fire(static_cast<InterfaceElement*>(table));
            return;
        }
}

void Table::SetSortOrder(unsigned int column, TableSortOrder order)
{
    if (column >= m_sortOrders.size())
        return;
    if (m_sortOrders[column] == nullptr)
        m_sortOrders[column] = std::make_unique<Sorting>();
    m_sortOrders[column]->order = order;
}

int Table::GetSortOrder(unsigned int column) const
{
    return column < m_sortOrders.size() && m_sortOrders[column] != nullptr ? m_sortOrders[column]->order : TSO_Toggle;
}

void Table::SortByColAlphabetically(unsigned int column, TableSortOrder order)
{
    if (column >= m_colTitles.size())
        return;
    if (order == TSO_Toggle)
        order = GetSortOrder(column) == TSO_Ascending ? TSO_Descending : TSO_Ascending;
    SortByColPred(column, order, AlphabeticalSort());
}

void Table::SortByColPred(unsigned int column, TableSortOrder order, const SortPred& pred)
{
    if (order == TSO_Toggle)
        return;
    std::list<TableRow*> rows(m_rows.begin(), m_rows.end());
    rows.sort([&](TableRow* a, TableRow* b) {
        TableCell* ca = a->GetCellAt(column);
        TableCell* cb = b->GetCellAt(column);
        if (ca == nullptr || cb == nullptr)
            return false;
        const int c = pred(ca, cb);
        if (order == TSO_Ascending)
            return c <= 0;
        if (order == TSO_Descending)
            return c > 0;
        return true;
    });
    m_rows.assign(rows.begin(), rows.end());
    // The frames are drawn in child order: put them in the rows' new order.
    for (TableRow* row : m_rows) {
        m_contents->RemoveChildR(row->Frame());
        m_contents->AddChildR(row->Frame());
    }
    Refresh();
    SetSortOrder(column, order);
}

}  // namespace UI
