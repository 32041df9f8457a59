// The legacy controls of this floor: the plain frame, and the buttons and texts with headers of
// their own, included here.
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
