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

// Least forms of the list box, drop-down list and table: an
// element loaded from its description, so that the style sheet holds a style of each kind.
// stand-in: qv_uitoolkit_prevel
class NewListBox : public InterfaceElement {
public:
    explicit NewListBox(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewListBox(const NewListBox& other) : InterfaceElement(other) {}
    ~NewListBox() override = default;
    InterfaceElement* clone() const override { return new NewListBox(*this); }
};

// stand-in: qv_uitoolkit_prevel
class NewDropDownListBox : public InterfaceElement {
public:
    explicit NewDropDownListBox(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    NewDropDownListBox(const NewDropDownListBox& other) : InterfaceElement(other) {}
    ~NewDropDownListBox() override = default;
    InterfaceElement* clone() const override { return new NewDropDownListBox(*this); }
};

// stand-in: qv_uitoolkit_prevel
class Table : public InterfaceElement {
public:
    explicit Table(LuaConfig& config) : InterfaceElement(nullptr, nullptr) { Load(config); }
    Table(const Table& other) : InterfaceElement(other) {}
    ~Table() override = default;
    InterfaceElement* clone() const override { return new Table(*this); }
};

}  // namespace UI

// The scroll controls, text input and progress bar, with files of their own.
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/ProgressBar.h"
