// The legacy controls of this floor: the plain frame, and the buttons and texts with headers of
// their own, included here; least forms of the controls the style sheet keeps styles of.
#pragma once

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

// A plain element. From a table it starts from the default element style (the (parent, name)
// construction without parent or name) and then loads the table.
class NewFrame : public InterfaceElement {
public:
    NewFrame(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NewFrame(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewFrame(const NewFrame& other) : InterfaceElement(other) {}
    ~NewFrame() override = default;
    InterfaceElement* clone() const override { return new NewFrame(*this); }
};

// Least form of the text input: an element loaded from its description, so that the style sheet
// holds a style of its kind.
// stand-in: qv_uitoolkit_prevel
class NewTextInput : public InterfaceElement {
public:
    explicit NewTextInput(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewTextInput(const NewTextInput& other) : InterfaceElement(other) {}
    ~NewTextInput() override = default;
    InterfaceElement* clone() const override { return new NewTextInput(*this); }
};

}  // namespace UI

// The scroll controls, text input and progress bar, with files of their own.
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"

// The list box with its items, the drop-down list and the table.
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Table.h"
