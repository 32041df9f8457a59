// The legacy screen manager as far as the elements reach it: the top-level element (whose tree
// lives in absolute interface units), the screens it knows by name and the notice of an element's
// destruction, which forgets the element wherever the manager holds it.
// A least form: the legacy event routing and screen manager complete it: screen maps, activation,
// focus, input routing, the update and draw functions.
#pragma once

#include <vector>

namespace UI {

class InterfaceElement;
class NewUIScreen;

// stand-in: qv_uitoolkit_prevel
class NewUIScreenManager {
public:
    // The manager, made on first use.
    static NewUIScreenManager* i();
    // The manager when it exists (null otherwise); never creates it.
    static NewUIScreenManager* Existing() { return s_instance; }
    static void Destroy();

    // A screen the manager knows, by its exact name; null (with a warning when asked) when there
    // is none.
    NewUIScreen* FindScreen(const char* name, bool warn);
    // The screen is the caller's; the manager only finds it.
    void AddScreen(NewUIScreen* screen) { m_screens.push_back(screen); }
    void RemoveScreen(NewUIScreen* screen);
    void OnElementDestruction(InterfaceElement* element);

    static InterfaceElement* ms_topLevelElement;

private:
    static NewUIScreenManager* s_instance;
    std::vector<NewUIScreen*> m_screens;
};

}  // namespace UI
