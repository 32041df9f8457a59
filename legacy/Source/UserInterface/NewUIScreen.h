// The legacy screen as far as its elements reach it, in interface units. A least form: the legacy
// screens and style sheets complete it (loading, regions, activation, transitions, drawing).
#pragma once

#include <string>
#include "Source/UserInterface/UITypes.h"

namespace UI {

class InterfaceElement;
// stand-in: qv_uitoolkit_prevel
class NewUIScreen {
public:
    // With its root frame (owned), 800 x 600 at first; the element operations are both editions'.
    explicit NewUIScreen(const char* name);
    NewUIScreen(const NewUIScreen&) = delete;
    virtual ~NewUIScreen();
    virtual void OnKeyPressed(unsigned char, const KeyModifier&) {}
    virtual void OnKeyReleased(unsigned char, const KeyModifier&) {}
    virtual void OnKeyRepeat(unsigned char, const KeyModifier&) {}
    InterfaceElement* AddElement(InterfaceElement* element);
    InterfaceElement* RemoveElement(InterfaceElement* element);
    InterfaceElement* FindNamedElement(const char* name);
    static void OnElementDestruction(InterfaceElement* element);
    InterfaceElement* Root() const { return m_root; }
    const std::string& GetName() const { return m_name; }
    const Vector_2i& GetPosition() const { return m_position; }
    const Size& GetSize() const { return m_size; }
    void Move(const Vector_2i& at) { m_position = at; }
    void Resize(const Size& size) { m_size = size; }

private:
    std::string m_name;
    Vector_2i m_position;
    Size m_size{800, 600};
    InterfaceElement* m_root = nullptr;
};

}  // namespace UI
