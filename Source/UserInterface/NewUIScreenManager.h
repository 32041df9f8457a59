// The interface screens. Stand-in of the screen-map calls the universe makes when it switches the
// viewed player and of the screens the game-session task looks up; the UI toolkit issue completes
// it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace UI {

class InterfaceElement;

// A screen: its name and the texts of its labels.
class NewUIScreen {
public:
    explicit NewUIScreen(const char* name) : m_name(name) {}
    virtual ~NewUIScreen() = default;
    const std::string& GetName() const { return m_name; }
    void SetLabelText(const char* label, const std::wstring& text) { m_labels[label] = text; }
    std::wstring GetLabelText(const char* label) const;

private:
    std::string m_name;
    std::map<std::string, std::wstring> m_labels;
};

class NewUIScreenManager {
public:
    typedef std::vector<std::string> ScreenMap;

    static NewUIScreenManager* i();
    void GetLoadedScreenMap(ScreenMap& out) const { out = m_loaded; }
    void UnloadAllScreens();
    void Flush();
    void LoadScreenMap(const ScreenMap& screens);
    void ActivateScreenMap(const ScreenMap& screens);
    void UnloadScreenMap(const ScreenMap& screens);
    // The screen of that name, or null.
    NewUIScreen* FindScreen(const char* name, bool loadedOnly);
    // Screens known to the manager (not owned).
    void AddScreen(NewUIScreen* screen);
    void RemoveScreen(NewUIScreen* screen);
    // The interface's per-frame update and drawing (nothing to draw yet).
    void UpdateFunction(float dt);
    void DrawFunction();
    // While the interface shuts down, screens and their channels are left alone.
    bool IsShuttingDown() const { return m_shuttingDown; }
    void SetShuttingDown(bool shuttingDown) { m_shuttingDown = shuttingDown; }

private:
    bool m_shuttingDown = false;
    ScreenMap m_loaded;
    std::vector<NewUIScreen*> m_screens;
};

}  // namespace UI
