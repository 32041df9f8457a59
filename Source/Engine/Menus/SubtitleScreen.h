// The screens through which the subtitle system shows its text: the subtitle surface with its named
// text and icon regions, and the speech recall, the in-game log of every line said so far. The
// subtitle system decides what to show and when; these screens only place text, colour, icons and
// scrolling on named elements and say whether anything is shown. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/UserInterface/NewUIScreen.h"

class Texture;

namespace UI {

class ListBoxItem;
class NewListBox;
class NewTextLabel;

class SubtitleScreen : public NewUIScreen, public SubtitleScreenLink {
public:
    // The name under which the subtitle screen was made; empty until the first one is made.
    static std::string NAME;

    explicit SubtitleScreen(const char* name);
    // Tells the subtitle system first, so that it forgets the screen.
    ~SubtitleScreen() override;
    void OnActivate(bool active) override;

    // True when no region is shown.
    bool IsEmpty() const override;
    void SetShutdownCallback(std::function<void()> callback) override { m_shutdown = std::move(callback); }
    NewUIScreen* Screen() override { return this; }

    // Region name, text, colour (red, green, blue, alpha in 0..1) and scroll fraction in 0..1.
    void SetText(const char* region, const wchar_t* text, const vector4& colour, float scroll) override;
    void HideText(const char* region) override;
    bool IsTextVisible(const char* region) const override;
    void SetIcon(const char* region, Texture* texture) override;
    void HideIcon(const char* region) override;
    bool IsIconVisible(const char* region) const override;
    // Whether the region's text is taller than its label.
    bool TextNeedsScroll(const char* region);
    // Scrolls the region's text: still for the first and last half box of the fraction, evenly
    // from its top to its bottom in between.
    void TextSetScroll(const char* region, float fraction);
    // The text's vertical offset for a box of height h, a text of height H and the fraction: 0
    // when the text fits.
    static int32_t ScrollOffset(float h, float H, float fraction);
    // Shows or hides a region, keeping the count of the visible ones.
    void SetVisible(InterfaceElement* element, bool visible);

    int32_t VisibleCount() const { return m_visibleCount; }
    // The label's text colour as the screen stores it: red in the lowest byte, alpha in the highest.
    static uint32_t PackColour(const vector4& colour);

private:
    NewTextLabel* Label(const char* region) const;
    InterfaceElement* Region(const char* region) const;

    std::function<void()> m_shutdown;
    int32_t m_visibleCount = 0;
};

class SpeechRecall : public NewUIScreen {
public:
    static constexpr const char* NAME = "SpeechRecall";

    explicit SpeechRecall(const char* name) : NewUIScreen(name) {}
    void OnPostLoad() override;
    // Presses the taskbar's recall button while open; opening closes the objectives list.
    void OnActivate(bool active) override;

    // Appends a line to the list, with its speaker's icon when one is given.
    void AddString(const wchar_t* text, Texture* icon);

    NewListBox* List() const { return m_list; }

private:
    NewListBox* m_list = nullptr;
    ListBoxItem* m_itemTemplate = nullptr;
};

}  // namespace UI
