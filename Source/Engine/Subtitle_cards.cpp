// The edition's own side of the subtitle system: adding a subtitle (markers, speech, the dialogue
// history, the region's cards), the building of the cards and the per-frame update.
// Reading the configuration, the regions' drawing, themes, timers, countdowns and skipping are in
// Subtitle.cpp, which both editions compile.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleScreens.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UI::ST_Add;

float Subtitle::add(int actor, const char* speechFile, const char* locId, float duration, int region, bool skippable)
{
    std::wstring text(kMaxLocalised + 1, L'\0');
    if (locId == nullptr || !Localizer::ConvertLocIDToLocalized(locId, text.data(), kMaxLocalised)) {
        // A missing text still leaves its reference to show; only an empty one adds nothing.
        if (locId == nullptr)
            return 0.0f;
    }
    if (text[0] == L'\0')
        return 0.0f;
    return addw(actor, speechFile, text.data(), duration, region, skippable);
}

float Subtitle::addw(int actor, const char* speechFile, wchar_t* text, float duration, int region, bool skippable)
{
    m_skippedByActor[actor] = false;
    if (text == nullptr)
        return duration;
    bool continuous = false;
    for (wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c != L'#' && *c != L'\\')
            continue;
        if (c[1] == L'+')
            continuous = true;
        *c = L'\0';
        break;
    }
    const bool validRegion = region >= 0 && region < kRegionCount;
    const bool validActor = actor >= 0 && actor < kThemeCount;
    const Subtitle_Theme* theme = validActor ? &m_themes[actor] : nullptr;
    Texture* icon0 = theme != nullptr ? theme->icons[0] : nullptr;
    if (validRegion)
        m_regions[region].icon = icon0;

    const bool skipping = universeSkipping();
    if (speechFile == nullptr || speechFile[0] == '\0' || skipping) {
        m_speechChannel = -1;
        m_speechActor = -1;
    } else if (SoundManager* sound = SoundManager::i()) {
        stopSpeech();
        m_speechChannel = sound->SpeechPlaySubtitled(speechFile, nullptr);
        if (m_speechChannel != -1) {
            duration = sound->ChannelGetLength(m_speechChannel);
            m_speechActor = actor;
        } else {
            m_speechActor = -1;
        }
    }

    if (s_speechRecall != nullptr)
        s_speechRecall(text, icon0);

    if (!skipping) {
        if (validRegion && theme != nullptr) {
            Subtitle_Region& target = m_regions[region];
            std::wcsncpy(target.text, text, Subtitle_Region::kTextSize - 1);
            target.text[Subtitle_Region::kTextSize - 1] = L'\0';
            const wchar_t* texts[1] = {target.text};
            createSubtitleCards(region, *theme, 1, texts, 0, duration);
            // What the game tells the player of its own doing (a save, a failed one) goes to the
            // log too, so that a run's record shows what the player saw.
            if (region == Region_Message)
                dbTracefAux("Subtitle: message \"%ls\"", target.text);
            target.continuous = continuous;
            target.skipSensitive = true;
            target.updater = nullptr;
        } else {
            dbTracefAux("Subtitle: region %d or actor %d is outside the subtitle tables; not shown\n", region, actor);
        }
    } else if (skippable) {
        m_skippedByActor[actor] = true;
    }
    return duration;
}

void Subtitle::createSubtitleCards(int region, const Subtitle_Theme& theme, int count, const wchar_t* const* texts,
                                   int iconIndex, float duration)
{
    if (region < 0 || region >= kRegionCount || count <= 0)
        return;
    Subtitle_Region& target = m_regions[region];
    makeCards(target, theme, count, texts, iconIndex, duration);
    target.cardCounter = 0;
    target.reserved = false;
}

void Subtitle::update()
{
    float dt = 0.0f;
    NewUIScreen* screen = nullptr;
    if (!beginUpdate(dt, screen))
        return;
    const bool skipping = universeSkipping();
    for (int i = 0; i < kRegionCount; ++i) {
        Subtitle_Region& region = m_regions[i];
        region.visible = isRegionTypeVisible(i);
        if (!region.enabled || region.cards.empty())
            continue;
        if (region.skipSensitive && (skipping || m_skipRequest)) {
            region.CardPopFirst();
            region.Hide(m_screen);
            stopSpeech();
            m_speechChannel = -1;
            if (m_speechActor != -1) {
                m_skippedByActor[m_speechActor] = true;
                m_speechActor = -1;
            }
            continue;
        }
        if (!showRegion(i, dt, screen))
            return;  // the screen went while drawing
    }
    if (skipping)
        ResetContinuous();
    m_skipRequest = false;
}
