// The table cells' members both editions share: the plain and the text cell made, copied and
// loaded (a cell's elements are its sub-tables that name a type; a text cell takes its button's
// look from its "TextButton" table), and the cell of a description's type, an unknown type being
// warned about and made a plain cell.
#include <string>
#include <vector>

#include "Source/UserInterface/Table.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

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

}  // namespace UI
