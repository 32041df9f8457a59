// The events screen, which lists the game's event messages, the subtitle screen and the dialogue
// history, in the least form the interface library, the interface switch and the subtitles need.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Subtitle.h"

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The events the scripts add, in order, shown in the screen's list.
// stand-in: qv_frontend
class EventsScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "EventsScreen";
    explicit EventsScreen(const char* name) : NewUIScreen(name) {}
    void Clear() { m_events.clear(); }
    void ShowEvent(const char* text) { m_events.emplace_back(text != nullptr ? text : ""); }
    const std::vector<std::string>& Events() const { return m_events; }
    // Brings the last event into view: the list shows every event so far.
    void FocusOnLastEvent() {}

private:
    std::vector<std::string> m_events;
};

// The subtitle screen: the subtitle system's named text lines and speaker icons, written over the
// screen's own elements of those names when its file has them. Its shutdown callback runs as it
// goes, so the subtitle system never keeps a pointer to a screen that has gone.
// stand-in: qv_frontend
class SubtitleScreen : public NewUIScreen, public SubtitleScreenLink {
public:
    static constexpr const char* NAME = "SubtitleScreen";
    explicit SubtitleScreen(const char* name) : NewUIScreen(name) {}
    ~SubtitleScreen() override;

    struct Line {
        std::wstring text;
        vector4 colour;
        float scroll = 0.0f;
        bool visible = false;
    };
    struct Icon {
        Texture* texture = nullptr;
        bool visible = false;
    };

    void SetText(const char* name, const wchar_t* text, const vector4& colour, float scroll) override;
    void SetIcon(const char* name, Texture* texture) override;
    void HideText(const char* name) override;
    void HideIcon(const char* name) override;
    bool IsTextVisible(const char* name) const override;
    bool IsIconVisible(const char* name) const override;
    bool IsEmpty() const override;
    void SetShutdownCallback(std::function<void()> callback) override { m_shutdown = std::move(callback); }
    NewUIScreen* Screen() override { return this; }

    // What is shown under a name (tests and the screen's drawing read it); null when never set.
    const Line* GetLine(const char* name) const;
    const Icon* GetIcon(const char* name) const;

private:
    std::map<std::string, Line> m_lines;
    std::map<std::string, Icon> m_icons;
    std::function<void()> m_shutdown;
};

// The dialogue history ("SpeechRecall"): every subtitle line with its speaker icon, in order.
// stand-in: qv_frontend
class SpeechRecall : public NewUIScreen {
public:
    static constexpr const char* NAME = "SpeechRecall";
    explicit SpeechRecall(const char* name) : NewUIScreen(name) {}
    void AddString(const wchar_t* text, Texture* icon);
    const std::vector<std::wstring>& Lines() const { return m_lines; }

private:
    std::vector<std::wstring> m_lines;
};

}  // namespace UI
