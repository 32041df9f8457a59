// The element editor's overlay: sits over the element being edited (its target) and marks it with a
// translucent highlight frame "SelectedHighlight" covering the whole overlay. Neither takes events.
// Made by code only (the property editor's screen makes one named "EditorWidget"); the owner that
// chooses the element to edit sets the target. Game thread only.
#pragma once

#include "Source/UserInterface/InterfaceElement.h"

namespace UI {

class NewFrame;

class IEEditor : public InterfaceElement {
public:
    IEEditor(InterfaceElement* parent, const char* name);
    IEEditor(const IEEditor& other) : InterfaceElement(other), m_target(other.m_target), m_highlight(other.m_highlight) {}
    InterfaceElement* clone() const override { return new IEEditor(*this); }
    const char* GetType() const override { return "IEEditor"; }
    // With a target, the overlay takes the target's laid-out rectangle; without one it keeps its own.
    void OnUpdate(unsigned int) override;

    void SetTarget(InterfaceElement* target) { m_target = target; }

    InterfaceElement* m_target = nullptr;
    NewFrame* m_highlight = nullptr;
};

}  // namespace UI
