// The legacy controls: the plain frame, and the buttons, texts, scroll controls, text input,
// progress bar, lists and table, whose headers of their own are included here.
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

}  // namespace UI

// The scroll controls, text input and progress bar, with files of their own.
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/ScrollView.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/ProgressBar.h"

// The list box with its items, the drop-down list and the table.
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/Table.h"
