// The subtitle screen's least form: named lines and icons kept and the lines drawn at fixed places
// (SubtitleScreen.h). Its screen file, labels, scrolling, icons on screen and the speech recall
// come with the legacy subtitle screen.
#include "Source/Engine/Menus/SubtitleScreen.h"

#include "Source/Render/Objects/FontSystem.h"

namespace UI {

const std::string SubtitleScreen::NAME = "SubtitleScreen";

SubtitleScreen::SubtitleScreen() : NewUIScreen(NAME.c_str()) {}

SubtitleScreen::~SubtitleScreen()
{
    if (m_shutdown)
        m_shutdown();
}

void SubtitleScreen::SetText(const char* name, const wchar_t* text, const vector4& colour, float)
{
    if (name == nullptr)
        return;
    Line& line = m_lines[name];
    line.text = text != nullptr ? text : L"";
    line.colour = colour;
    line.visible = true;
}

void SubtitleScreen::SetIcon(const char* name, Texture* texture)
{
    if (name == nullptr)
        return;
    Icon& icon = m_icons[name];
    icon.texture = texture;
    icon.visible = texture != nullptr;
}

void SubtitleScreen::HideText(const char* name)
{
    const auto found = name != nullptr ? m_lines.find(name) : m_lines.end();
    if (found != m_lines.end())
        found->second.visible = false;
}

void SubtitleScreen::HideIcon(const char* name)
{
    const auto found = name != nullptr ? m_icons.find(name) : m_icons.end();
    if (found != m_icons.end())
        found->second.visible = false;
}

bool SubtitleScreen::IsTextVisible(const char* name) const
{
    const auto found = name != nullptr ? m_lines.find(name) : m_lines.end();
    return found != m_lines.end() && found->second.visible;
}

bool SubtitleScreen::IsIconVisible(const char* name) const
{
    const auto found = name != nullptr ? m_icons.find(name) : m_icons.end();
    return found != m_icons.end() && found->second.visible;
}

bool SubtitleScreen::IsEmpty() const
{
    for (const auto& entry : m_lines)
        if (entry.second.visible)
            return false;
    for (const auto& entry : m_icons)
        if (entry.second.visible)
            return false;
    return true;
}

SubtitleScreen::Place SubtitleScreen::PlaceOf(const std::string& name)
{
    // The program's subtitle file names these lines (data:UI\subtitle.lua): the movie's speech in
    // the lower bar, dialogue above it, location cards and the countdown high, messages in the
    // middle.
    static const std::map<std::string, Place> places = {
        {"MovieText", {0.5f, 0.05f}},        {"DialogueText", {0.5f, 0.2f}},  {"DialogueNarrowText", {0.5f, 0.2f}},
        {"LocationCardText", {0.5f, 0.8f}}, {"CountdownText", {0.5f, 0.9f}}, {"MessageText", {0.5f, 0.5f}},
    };
    const auto found = places.find(name);
    return found != places.end() ? found->second : Place();
}

void SubtitleScreen::Draw()
{
    NewUIScreen::Draw();
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr || fonts->currentTypeface() == nullptr)
        return;
    const FontSystem::Justification justification = fonts->justification();
    const vector4 colour = fonts->colour();
    fonts->setAll(true);
    fonts->setJustification(FontSystem::Centre);
    for (const auto& [name, line] : m_lines) {
        if (!line.visible || line.text.empty())
            continue;
        const Place place = PlaceOf(name);
        fonts->setColour(line.colour);
        fonts->print(place.x, place.y, line.text.c_str());
    }
    fonts->setAll(false);
    fonts->setJustification(justification);
    fonts->setColour(colour);
}

}  // namespace UI
