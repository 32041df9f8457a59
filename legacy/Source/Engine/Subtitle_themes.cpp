// This edition's themes of the subtitle file: a theme outside the table, more icons than a theme
// holds and a template without the icon number's '#' (when icons are asked) are refused with a trace; and the printed height of a
// text the subtitles lay out.
#include <algorithm>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

void Subtitle::addTheme(int index, const vector4& rgb255, float fadeIn, float fadeOut, int extra,
                        const char* iconTemplate, int iconCount)
{
    if (index < 0 || index >= kThemeCount) {
        dbTracefAux("addTheme: theme %d is outside 0-%d; refused\n", index, kThemeCount - 1);
        return;
    }
    const std::string pattern = iconTemplate != nullptr ? iconTemplate : "";
    // Each icon's file is the template with its number in place of the first '#'.
    if (iconCount > 0 && pattern.find('#') == std::string::npos) {
        dbTracefAux("addTheme: theme %d names %d icons by '%s', which has no '#'; refused\n", index, iconCount,
                    pattern.c_str());
        return;
    }
    if (iconCount > Subtitle_Theme::kMaxIcons) {
        dbTracefAux("addTheme: theme %d asks for %d icons, more than %d; refused\n", index, iconCount,
                    Subtitle_Theme::kMaxIcons);
        return;
    }
    Subtitle_Theme& theme = m_themes[index];
    theme.releaseIcons();
    theme.colour = vector4(rgb255.x / 255.0f, rgb255.y / 255.0f, rgb255.z / 255.0f, 1.0f);
    theme.fadeIn = fadeIn;
    theme.fadeOut = fadeOut;
    theme.extra = static_cast<uint8_t>(extra);
    const int count = std::max(iconCount, 0);
    theme.iconCount = static_cast<uint8_t>(count);
    const size_t hash = pattern.find('#');
    for (int k = 0; k < count; ++k) {
        std::string name = pattern;
        name.replace(hash, 1, std::to_string(k));
        theme.icons[k] = TextureRegistry::find("Data:UI/SpeechIcons/" + name, true, true, false, "def");
    }
}

float Subtitle::getHeight(const wchar_t* text, int length)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr || text == nullptr)
        return 0.0f;
    float width = 0.0f, height = 0.0f;
    fonts->getSubStringPrintSize(text, length, &width, &height);
    return height;
}
