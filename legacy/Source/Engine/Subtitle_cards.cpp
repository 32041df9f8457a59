// This edition's side of the subtitle system: adding a subtitle (markers, speech, the dialogue
// history, the region's card), the building of the cards and the per-frame update, which drops
// continuous subtitles while the universe skips. Reading the configuration, the regions'
// drawing, themes, timers, countdowns and skipping are in Subtitle.cpp, which both editions compile.
#include <cwchar>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

using UI::NewUIScreen;

void Subtitle::add(int theme, const char* speech, const char* text, float duration, RegionDef region)
{
    if (theme < 0 || theme >= kThemeCount || region < 0 || region >= kRegionCount) {
        dbTracefAux("Subtitle: theme %d or region %d is outside the subtitle tables; not shown\n", theme,
                    static_cast<int>(region));
        return;
    }
    if (text == nullptr)
        return;
    std::wstring shown(kMaxLocalised + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(text, shown.data(), kMaxLocalised);
    shown[kMaxLocalised] = L'\0';

    bool continuous = false;
    for (wchar_t* c = shown.data(); *c != L'\0'; ++c) {
        if (*c != L'#' && *c != L'\\')
            continue;
        continuous = c[1] == L'+';
        *c = L'\0';
        break;
    }

    const Subtitle_Theme& look = m_themes[theme];
    Subtitle_Region& target = m_regions[region];
    target.icon = look.icons[0];

    const bool skipping = universeSkipping();
    if (speech == nullptr || speech[0] == '\0' || skipping) {
        m_speechChannel = -1;
        m_speechActor = -1;
    } else if (SoundManager* sound = SoundManager::i()) {
        stopSpeech();
        m_speechChannel = sound->SpeechPlaySubtitled(speech, nullptr);
        m_speechActor = m_speechChannel != -1 ? theme : -1;
        if (m_speechChannel != -1)
            duration = sound->ChannelGetLength(m_speechChannel);
    }

    if (s_speechRecall != nullptr)
        s_speechRecall(shown.c_str(), look.icons[0]);
    if (skipping)
        return;

    std::wcsncpy(target.text, shown.c_str(), Subtitle_Region::kTextSize - 1);
    target.text[Subtitle_Region::kTextSize - 1] = L'\0';
    const wchar_t* texts[1] = {target.text};
    createSubtitleCards(region, look, 1, texts, 0, duration);
    target.continuous = continuous;
    target.visible = true;
    target.updater = nullptr;
}

void Subtitle::createSubtitleCards(int region, const Subtitle_Theme& theme, int count, const wchar_t* const* texts,
                                   int iconIndex, float duration)
{
    if (region >= 0 && region < kRegionCount && count > 0)
        makeCards(m_regions[region], theme, count, texts, iconIndex, duration);
}

// A visible region with cards is drawn, but a continuous one is dropped while the universe skips
// (or the player skipped): its card, its place on screen and its speech.
void Subtitle::update()
{
    float dt = 0.0f;
    NewUIScreen* screen = nullptr;
    if (!beginUpdate(dt, screen))
        return;
    const bool skipping = universeSkipping();
    for (int i = 0; i < kRegionCount; ++i) {
        Subtitle_Region& shown = m_regions[i];
        // The countdown is shown from the moment it is set; it carries its updater.
        shown.visible = shown.visible || shown.updater != nullptr;
        if (!shown.visible || shown.cards.empty())
            continue;
        if (!shown.continuous || !(skipping || m_skipRequest)) {
            if (!showRegion(i, dt, screen))
                return;  // the screen went while drawing
            continue;
        }
        shown.CardPopFirst();
        shown.Hide(m_screen);
        shown.visible = false;
        stopSpeech();
        m_speechChannel = -1;
        m_speechActor = -1;
    }
    if (skipping)
        ResetContinuous();
    m_skipRequest = false;
}
