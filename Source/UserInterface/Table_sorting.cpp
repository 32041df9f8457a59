// The table's sorting, which both editions share: a column's last order, the rows ordered by a
// comparison of their cells in a column (alphabetically by the cells' "lblDefaultCell" labels, a
// toggle turning the last ascending order into descending), the frames put in the new order.
#include <cwchar>
#include <list>

#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/Table.h"

namespace UI {

namespace {

constexpr const char* kSortLabelName = "lblDefaultCell";

// Compares the texts of the cells' "lblDefaultCell" labels, code point by code point.
class AlphabeticalSort : public Table::SortPred {
public:
    int operator()(TableCell* a, TableCell* b) const override
    {
        auto* la = dynamic_cast<NewTextLabel*>(a->FindNamedElement(kSortLabelName));
        auto* lb = dynamic_cast<NewTextLabel*>(b->FindNamedElement(kSortLabelName));
        const wchar_t* ta = la != nullptr ? la->Text().GetText().c_str() : L"";
        const wchar_t* tb = lb != nullptr ? lb->Text().GetText().c_str() : L"";
        return std::wcscmp(ta, tb);
    }
};

}  // namespace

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
