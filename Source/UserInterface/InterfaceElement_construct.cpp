// The element's constructors, which both editions share: each starts from the defaults and a new
// id; from a table it loads the settings and then the children; a copy takes the other's settings
// and clones of its children; with a parent and a name it starts from the style sheet's default
// element style, takes the name and joins the parent.
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/StyleSheet.h"

namespace UI {

InterfaceElement::InterfaceElement(LuaConfig& config)
{
    Init();
    TakeSerial();
    LoadNoChildren(config);
    LoadJustChildren(config);
}

InterfaceElement::InterfaceElement(Unloaded)
{
    Init();
    TakeSerial();
}

InterfaceElement::InterfaceElement(const InterfaceElement& other)
{
    Init();
    TakeSerial();
    *this = other;
}

InterfaceElement::InterfaceElement(InterfaceElement* parent, const char* name)
{
    Init();
    TakeSerial();
    if (StyleSheet* sheet = StyleSheet::Existing())
        if (InterfaceElement* style = sheet->DefaultElementStyle())
            if (style != this)
                *this = *style;
    if (name != nullptr)
        m_name = name;
    if (parent != nullptr)
        parent->AddChildR(this);
}

}  // namespace UI
