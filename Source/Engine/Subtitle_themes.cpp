// A theme of the subtitle file: its colour from 0-255 values, its fade times, its flag and the
// speech icons its template names.
#include <algorithm>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/Render/Objects/TextureRegistry.h"

void Subtitle::addTheme(int index, const vector4& rgb255, float fadeIn, float fadeOut, int extra,
                        const char* iconTemplate, int iconCount)
{
    if (index < 0 || index >= kThemeCount)
        return;
    Subtitle_Theme& theme = m_themes[index];
    theme.releaseIcons();
    theme.colour = vector4(rgb255.x / 255.0f, rgb255.y / 255.0f, rgb255.z / 255.0f, 1.0f);
    theme.fadeIn = fadeIn;
    theme.fadeOut = fadeOut;
    theme.extra = static_cast<uint8_t>(extra);
    const int count = std::clamp(iconCount, 0, Subtitle_Theme::kMaxIcons);
    theme.iconCount = static_cast<uint8_t>(count);
    const std::string pattern = iconTemplate != nullptr ? iconTemplate : "";
    const size_t hash = pattern.find('#');
    for (int k = 0; k < count; ++k) {
        std::string name = pattern;
        // A template without a number sign names the same icon for every slot.
        if (hash != std::string::npos)
            name.replace(hash, 1, std::to_string(k));
        theme.icons[k] = TextureRegistry::find("Data:UI/SpeechIcons/" + name, true, true, false, "def");
    }
}
