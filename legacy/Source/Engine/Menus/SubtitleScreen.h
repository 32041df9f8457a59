// The screen through which the subtitle system shows its text: named text lines and icons, switched
// on and off, each drawn at its own place over the game view. The subtitle system decides what to
// show and when; the screen only keeps and draws it. Game thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/Mathlib/vector4.h"

class Texture;

namespace UI {

// stand-in: qv_frontend_prevel
class SubtitleScreen : public NewUIScreen, public SubtitleScreenLink {
public:
    // The name the subtitle system finds the screen by.
    static const std::string NAME;

    SubtitleScreen();
    // Tells the subtitle system first, so that it forgets the screen.
    ~SubtitleScreen() override;

    void SetText(const char* name, const wchar_t* text, const vector4& colour, float scroll) override;
    void SetIcon(const char* name, Texture* texture) override;
    void HideText(const char* name) override;
    void HideIcon(const char* name) override;
    bool IsTextVisible(const char* name) const override;
    bool IsIconVisible(const char* name) const override;
    bool IsEmpty() const override;
    void SetShutdownCallback(std::function<void()> callback) override { m_shutdown = std::move(callback); }
    NewUIScreen* Screen() override { return this; }

    // Every shown line through the font system at its place, centred, in its colour (drawing
    // coordinates from 0 to 1, y upward). Icons are kept, not drawn.
    void Draw() override;

    // Where a named line is drawn: its centre's drawing coordinates.
    struct Place {
        float x = 0.5f;
        float y = 0.5f;
    };
    static Place PlaceOf(const std::string& name);

private:
    struct Line {
        std::wstring text;
        vector4 colour;
        bool visible = false;
    };
    struct Icon {
        Texture* texture = nullptr;
        bool visible = false;
    };
    std::map<std::string, Line> m_lines;
    std::map<std::string, Icon> m_icons;
    std::function<void()> m_shutdown;
};

}  // namespace UI
