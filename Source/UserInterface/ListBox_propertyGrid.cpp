// The property grid's list row, which keeps its value editor up to date with the property.
#include <cstdlib>
#include <cwchar>

#include "Source/Render/FxGL/VarMulti.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The base starts with an empty name and Load then fills in the row, running the base's Load
// before it looks up the two children.
PropertyGridListBoxItem::PropertyGridListBoxItem(LuaConfig& config) : ListBoxItem("") { Load(config, false); }

PropertyGridListBoxItem::PropertyGridListBoxItem(const PropertyGridListBoxItem& other) : ListBoxItem("")
{
    *this = other;
}

// The child pointers are looked up again in this row, because copied ones would point into the
// other row's children. Rows meant for cloning need children with these two names. The property
// pointer is shared and not owned.
PropertyGridListBoxItem& PropertyGridListBoxItem::operator=(const PropertyGridListBoxItem& other)
{
    ListBoxItem::operator=(other);
    m_nameLabel = FindNamedElement("m_label");
    m_valueEditor = dynamic_cast<NewTextInput*>(FindNamedElement("m_textedit"));
    m_property = other.m_property;
    return *this;
}

void PropertyGridListBoxItem::Load(LuaConfig& config, bool)
{
    ListBoxItem::Load(config);
    std::string name;
    if (ReadString(config, "NameLabel", name, 255))
        m_nameLabel = FindNamedElement(name.c_str());
    if (ReadString(config, "ValueEditor", name, 255))
        m_valueEditor = dynamic_cast<NewTextInput*>(FindNamedElement(name.c_str()));
}

void PropertyGridListBoxItem::OnUpdate(unsigned int)
{
    // The user's typing is not overwritten while the editor has the focus.
    if (m_valueEditor == nullptr || m_property == nullptr || NewUIScreenManager::ms_focusedElement == m_valueEditor)
        return;
    std::string narrow;
    m_property->GetValue().AsString(narrow);
    // One wide character per byte plus the terminator is enough: "12" gives a buffer of 3, n is 2
    // and the resize drops the terminator. Bytes that cannot be converted give -1 and an empty
    // text.
    std::wstring wide(narrow.size() + 1, L'\0');
    const size_t n = std::mbstowcs(wide.data(), narrow.c_str(), wide.size());
    wide.resize(n == static_cast<size_t>(-1) ? 0 : n);
    // SetText runs only on a change, not on each update.
    if (wide != m_valueEditor->Text().GetText())
        m_valueEditor->SetText(wide.c_str(), true);
}

}  // namespace UI
