// The interface screens. Stand-in of the screen-map calls the universe makes when it switches the
// viewed player; the UI toolkit issue completes it.
#pragma once

#include <string>
#include <vector>

namespace UI {

class NewUIScreenManager {
public:
    typedef std::vector<std::string> ScreenMap;

    static NewUIScreenManager* i();
    void GetLoadedScreenMap(ScreenMap& out) const { out = m_loaded; }
    void UnloadAllScreens();
    void Flush();
    void LoadScreenMap(const ScreenMap& screens);
    void ActivateScreenMap(const ScreenMap& screens);

private:
    ScreenMap m_loaded;
};

}  // namespace UI
