// The text renderer. Stand-in of what the application's start-up calls: the window size, the map
// of font names to font files, and loading the default font; the rendering core's issue
// completes it.
#pragma once

#include <map>
#include <string>

// stand-in: qv_rendercore
class FontSystem {
public:
    typedef std::map<std::string, std::string> FontNameMap;

    static FontSystem* instance();

    void setResolution(int width, int height);
    // The map stays owned by the caller.
    void setFontNameMap(const FontNameMap* map) { m_nameMap = map; }
    const FontNameMap* getFontNameMap() const { return m_nameMap; }
    // Until fonts can be drawn no font file is read and every font counts as loaded.
    bool loadBitmapFont(const std::string& name);

private:
    const FontNameMap* m_nameMap = nullptr;
};
