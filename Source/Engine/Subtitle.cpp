/*
 * Shows timed text cards and icons in numbered screen regions, with looks taken from numbered
 * themes. A Lua configuration file fills both tables through two registered functions, which reach
 * the loading object through a file-level pointer. Each region holds a queue of cards, and drawing
 * advances the front card, works out its fade and scroll, and passes them to the linked screen.
 * That link is found by name when needed and dropped when the screen shuts down, so drawing and
 * hiding accept its absence. Time comes from the top of a timer stack whose bottom entry stays in
 * place.
 */
#include "Source/Engine/Subtitle.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <cwchar>

#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SubtitleScreens.h"
#include "Source/Engine/Subtitle_counter.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

// ShowIcon() obeys this flag directly, whereas isRegionTypeVisible() lets some regions through
// even when it is off.
bool UI::SubtitleScreenLink::s_subtitlesVisible = true;
// Optional: while unset, it has no say in isRegionTypeVisible().
bool (*Subtitle::s_levelForcesSubtitles)() = nullptr;
void (*Subtitle::s_speechRecall)(const wchar_t*, Texture*) = nullptr;

using UI::NewUIScreen;
using UI::NewUIScreenManager;
using UI::ST_Add;

namespace {

// Made by startSystem() and deleted by endSystem(). It is null outside that span, so users of
// instance() must check.
Subtitle* s_subtitle = nullptr;
// The system whose configuration file is running (the script functions write into it).
Subtitle* s_loading = nullptr;

constexpr const char* kInputScreen = "SubtitleInputScreen";
constexpr const char* kScreenName = "SubtitleScreen";
// draw() drops a card once its elapsed time exceeds its duration, which does not happen with this
// value. The scroll fraction of such a card stays practically at 0.
constexpr float kNeverExpires = FLT_MAX;

// A manager that exists but is not yet created counts as none, so callers need just one null
// check.
NewUIScreenManager* Screens()
{
    NewUIScreenManager* manager = NewUIScreenManager::i();
    return manager != nullptr && manager->IsCreated() ? manager : nullptr;
}

void ActivateInputScreen(bool on)
{
    NewUIScreenManager* screens = Screens();
    if (screens == nullptr || screens->FindScreen(kInputScreen, false) == nullptr)
        return;
    // draw() asks for this on each call for a continuous region, so the IsActive() tests keep the
    // screen from being activated again and again.
    if (on && !screens->IsActive(kInputScreen))
        screens->ActivateScreen(kInputScreen, ST_Add);
    else if (!on && screens->IsActive(kInputScreen))
        screens->DeactivateScreen(kInputScreen);
}

// Gives the script functions a file name for their messages, falling back to the standard one when
// Lua has none.
const char* ConfigName(lua_State* L)
{
    const char* name = LuaConfig::GetConfigName(L);
    return name != nullptr && name[0] != '\0' ? name : Subtitle::kConfigFile;
}

// addRegion(index, textLine, iconName, narrowTextLine)
int LuaAddRegion(lua_State* L)
{
    // lua_isstring also accepts numbers, and lua_isnumber accepts numeric text. A refused entry
    // returns normally, so the rest of the file still runs.
    if (lua_gettop(L) < 4 || !lua_isnumber(L, 1) || !lua_isstring(L, 2) || !lua_isstring(L, 3) || !lua_isstring(L, 4)) {
        dbTracefAux("%s: addRegion(index, textLine, iconName, narrowTextLine) wants a number and three texts; "
                    "entry refused\n",
                    ConfigName(L));
        return 0;
    }
    const double index = lua_tonumber(L, 1);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The test comes before the cast to int, which then cuts off any fraction.
    if (!(index >= 0.0 && index < static_cast<double>(Subtitle::kRegionCount))) {
        dbTracefAux("%s: addRegion: region %g is outside 0-%d; entry refused\n", ConfigName(L), index,
                    Subtitle::kRegionCount - 1);
        return 0;
    }
    // Set only while loadConfig() runs the file.
    if (s_loading != nullptr)
        s_loading->addRegion(static_cast<int>(index), lua_tostring(L, 2), lua_tostring(L, 3), lua_tostring(L, 4));
    return 0;
}

// addTheme(index, {red, green, blue}, fadeIn, fadeOut, extra, iconTemplate, iconCount); the colour
// may also be three numbers in its place.
int LuaAddTheme(lua_State* L)
{
    // arg walks past the colour, which takes one place as a table or three as plain numbers. The
    // fields after it therefore start at argument 3 or at argument 5, and a full call has 7 or 9
    // arguments.
    int arg = 1;
    const auto number = [L](int i) { return lua_isnumber(L, i) != 0; };
    if (lua_gettop(L) < 1 || !number(1)) {
        dbTracefAux("%s: addTheme wants a theme number first; entry refused\n", ConfigName(L));
        return 0;
    }
    const double index = lua_tonumber(L, arg++);
    vector4 rgb(0.0f, 0.0f, 0.0f, 1.0f);
    bool ok = true;
    if (lua_istable(L, arg)) {
        // lua_rawgeti pushes one value per turn and lua_pop removes it. The loop goes on after a
        // bad component so that pushes and pops stay balanced; ok remembers the failure.
        for (int c = 0; c < 3; ++c) {
            lua_rawgeti(L, arg, c + 1);
            ok = ok && lua_isnumber(L, -1);
            rgb[c] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        ++arg;
    } else {
        for (int c = 0; c < 3; ++c) {
            ok = ok && number(arg);
            rgb[c] = static_cast<float>(lua_tonumber(L, arg++));
        }
    }
    // The argument count is checked first, since the last field sits at arg + 4.
    ok = ok && lua_gettop(L) >= arg + 4 && number(arg) && number(arg + 1) && number(arg + 2) &&
         lua_isstring(L, arg + 3) && number(arg + 4);
    if (!ok) {
        dbTracefAux("%s: addTheme(index, {r, g, b}, fadeIn, fadeOut, n, iconTemplate, iconCount): theme %g has "
                    "arguments of the wrong form; entry refused\n",
                    ConfigName(L), index);
        return 0;
    }
    if (!(index >= 0.0 && index < Subtitle::kThemeCount)) {
        dbTracefAux("%s: addTheme: theme %g is outside 0-%d; entry refused\n", ConfigName(L), index,
                    Subtitle::kThemeCount - 1);
        return 0;
    }
    const double count = lua_tonumber(L, arg + 4);
    // NaN and negative counts become 0. The cap of 1000 keeps the cast within int, so a count of
    // 1e12 becomes 1000 and then meets the icon limit below.
    int icons = count > 0.0 ? static_cast<int>(std::min(count, 1000.0)) : 0;
    // kTrimsExtraIcons decides between refusing the theme here and cutting its count to kMaxIcons
    // below.
    if (icons > Subtitle_Theme::kMaxIcons && !Subtitle::kTrimsExtraIcons) {
        dbTracefAux("%s: addTheme: theme %g asks for %d icons, more than %d; entry refused\n", ConfigName(L), index,
                    icons, Subtitle_Theme::kMaxIcons);
        return 0;
    }
    if (icons > Subtitle_Theme::kMaxIcons) {
        dbTracefAux("%s: addTheme: theme %g asks for %d icons; the first %d are taken\n", ConfigName(L), index, icons,
                    Subtitle_Theme::kMaxIcons);
        icons = Subtitle_Theme::kMaxIcons;
    }
    if (s_loading != nullptr)
        s_loading->addTheme(static_cast<int>(index), rgb, static_cast<float>(lua_tonumber(L, arg)),
                            static_cast<float>(lua_tonumber(L, arg + 1)), static_cast<int>(lua_tonumber(L, arg + 2)),
                            lua_tostring(L, arg + 3), icons);
    return 0;
}

}  // namespace

NewUIScreenManager* subtitleScreens() { return Screens(); }

// ---- tunables ----

SubtitleTweaks& subtitleTweaks()
{
    static SubtitleTweaks tweaks;
    return tweaks;
}

void subtitleRegisterTweaks()
{
    // Registers the addresses of the fields that makeCards() and other users read, not copies of
    // them.
    SubtitleTweaks& t = subtitleTweaks();
    const int real = sctGetTypeTag(SCT_Real32);
    sctRegisterGlobal("subtitleTwkTitleShortest", &t.titleShortest, real, 0, "real32",
                      "Minimum duration of a subtitle event");
    sctRegisterGlobal("subtitleTwkScrollDwellStart", &t.scrollDwellStart, real, 0, "real32",
                      "Time spent on the first card before scrolling");
    sctRegisterGlobal("subtitleTwkScrollDwellEnd", &t.scrollDwellEnd, real, 0, "real32",
                      "Time spent on the last card after scrolling");
    sctRegisterGlobal("subtitleTwkScrollShortest", &t.scrollShortest, real, 0, "real32", "Minimum scroll duration");
}

// Scales the last step by a thousandth, so a step of 16 gives 0.016. Without a timer map the
// result is 0 and cards stand still.
float DefaultTimer::GetDelta() const
{
    const TimerMap* timers = TimerMap::Instance();
    return timers != nullptr ? timers->getLastStep() * 0.001f : 0.0f;
}

// ---- themes and regions ----

Subtitle_Theme::~Subtitle_Theme() { releaseIcons(); }

// Clears the pointers and the count even when there is no registry to release to. A second call
// therefore releases nothing twice, and makeCards() finds no icon in the emptied theme.
void Subtitle_Theme::releaseIcons()
{
    TextureRegistry* registry = TextureRegistry::current();
    for (Texture*& icon : icons) {
        if (icon != nullptr && registry != nullptr)
            registry->releaseTexture(icon);
        icon = nullptr;
    }
    iconCount = 0;
}

// An empty element name means that the region has no such element. Both text lines are hidden
// whatever the current mode.
void Subtitle_Region::Hide(UI::SubtitleScreenLink* screen)
{
    if (screen == nullptr)
        return;
    if (!textLine.empty())
        screen->HideText(textLine.c_str());
    if (!iconName.empty())
        screen->HideIcon(iconName.c_str());
    if (!narrowTextLine.empty())
        screen->HideText(narrowTextLine.c_str());
}

// Without a screen nothing can be showing, so the region counts as hidden and isdone() does not
// wait on it.
bool Subtitle_Region::IsHidden(const UI::SubtitleScreenLink* screen) const
{
    if (screen == nullptr)
        return true;
    if (!textLine.empty() && screen->IsTextVisible(textLine.c_str()))
        return false;
    if (!iconName.empty() && screen->IsIconVisible(iconName.c_str()))
        return false;
    if (!narrowTextLine.empty() && screen->IsTextVisible(narrowTextLine.c_str()))
        return false;
    return true;
}

void Subtitle_Region::ShowText(UI::SubtitleScreenLink* screen, const wchar_t* shown, vector4 colour, float scroll,
                               SubtitleMode mode)
{
    if (screen == nullptr || !visible)
        return;
    // The colour is a copy, so the card keeps its own. A fade of 0.5 with a region factor of 0.5
    // is shown at 0.25.
    colour.w *= textAlphaFactor;
    // A region without a narrow line shows its normal line in narrow mode too.
    if (mode == SubtitleMode_Narrow && !narrowTextLine.empty())
        screen->SetText(narrowTextLine.c_str(), shown, colour, scroll);
    else if (!textLine.empty())
        screen->SetText(textLine.c_str(), shown, colour, scroll);
}

// Unlike ShowText(), this looks at the global subtitle switch and not at the region's visible
// flag.
void Subtitle_Region::ShowIcon(UI::SubtitleScreenLink* screen, Texture* texture)
{
    if (screen != nullptr && UI::SubtitleScreenLink::s_subtitlesVisible && !iconName.empty())
        screen->SetIcon(iconName.c_str(), texture);
}

void Subtitle_Region::OnModeChange(UI::SubtitleScreenLink* screen, SubtitleMode mode)
{
    if (screen == nullptr)
        return;
    if (mode == SubtitleMode_Narrow) {
        // The normal line is hidden only if a narrow one replaces it; otherwise ShowText() goes on
        // using it.
        if (!textLine.empty() && !narrowTextLine.empty())
            screen->HideText(textLine.c_str());
    } else if (!narrowTextLine.empty()) {
        screen->HideText(narrowTextLine.c_str());
    }
}

// ---- life ----

Subtitle::Subtitle() { m_timers.push_back(&m_defaultTimer); }

Subtitle::~Subtitle()
{
    // The callback captures this object, so it must be taken off a screen that may outlive it.
    if (m_screen != nullptr)
        m_screen->SetShutdownCallback(nullptr);
    subtitleForgetCounter();
}

// A second call keeps the existing object but runs start() again, which empties the queues and
// reloads the configuration. The hook looks the instance up on each call instead of holding a
// pointer.
bool Subtitle::startSystem()
{
    if (s_subtitle == nullptr)
        s_subtitle = new Subtitle();
    s_subtitle->start();
    MainScreenHooks::updateSubtitles = [] {
        if (Subtitle* subtitles = Subtitle::instance())
            subtitles->update();
    };
    return true;
}

bool Subtitle::endSystem()
{
    // The hook goes before the object it serves.
    MainScreenHooks::updateSubtitles = nullptr;
    delete s_subtitle;
    s_subtitle = nullptr;
    return true;
}

Subtitle* Subtitle::instance() { return s_subtitle; }

// Puts the regions back to their defaults before the file is read, because addRegion() sets only
// the defined flag and the element names. Regions are enabled after loading, so a failed load,
// which clears the defined flags, enables none.
void Subtitle::start()
{
    m_speechChannel = -1;
    m_speechActor = -1;
    for (Subtitle_Region& region : m_regions) {
        region.defined = false;
        region.enabled = false;
        region.reserved = false;
        region.skipSensitive = true;
        region.continuous = false;
        region.icon = nullptr;
        region.updater = nullptr;
        region.textAlphaFactor = 1.0f;
        region.cards.clear();
    }
    loadConfig();
    for (Subtitle_Region& region : m_regions)
        if (region.defined)
            region.enabled = true;
}

bool Subtitle::loadConfig()
{
    LuaConfig config("");
    config.RegisterCFunc("addRegion", &LuaAddRegion);
    config.RegisterCFunc("addTheme", &LuaAddTheme);
    // The registered functions are plain C callbacks without an object argument, so this pointer
    // tells them where to write. It is cleared right after the load.
    s_loading = this;
    const bool loaded = config.LoadFile(kConfigFile);
    s_loading = nullptr;
    if (!loaded) {
        dbTracefAux("Can't load subtitle config file!\n");
        // A file that fails part-way defines nothing: no region shows.
        for (Subtitle_Region& region : m_regions)
            region.defined = false;
    }
    return loaded;
}

// Null names become empty ones, which the region's methods treat as absent elements. A later entry
// with the same index replaces the earlier one.
void Subtitle::addRegion(int index, const char* textLine, const char* iconName, const char* narrowTextLine)
{
    if (index < 0 || index >= kRegionCount)
        return;
    Subtitle_Region& region = m_regions[index];
    region.defined = true;
    region.textLine = textLine != nullptr ? textLine : "";
    region.iconName = iconName != nullptr ? iconName : "";
    region.narrowTextLine = narrowTextLine != nullptr ? narrowTextLine : "";
}

// Empties and hides the regions of the running system, keeping their definitions and their
// continuous flags. Does nothing before startSystem().
void Subtitle::reset()
{
    Subtitle* self = s_subtitle;
    if (self == nullptr)
        return;
    for (Subtitle_Region& region : self->m_regions) {
        region.cards.clear();
        region.Hide(self->m_screen);
    }
}

// ---- adding ----

bool Subtitle::universeSkipping() const { return universe != nullptr && universe->isSkipping(); }

void Subtitle::stopSpeech()
{
    // A channel of -1 means that no speech is playing for the subtitles.
    if (m_speechChannel != -1)
        if (SoundManager* sound = SoundManager::i())
            sound->SpeechStop(m_speechChannel);
}

// The updater is kept as a plain pointer and called from showRegion(), so it must stay alive until
// endTimeCounter() or start() clears it.
void Subtitle::addTimeCounter(Subtitle_Region::Updater* updater)
{
    Subtitle_Region& region = m_regions[Region_Countdown];
    static const wchar_t kZero[] = L"0.0";
    const wchar_t* texts[1] = {kZero};
    createSubtitleCards(Region_Countdown, m_themes[kCountdownTheme], 1, texts, m_themes[kCountdownTheme].iconCount,
                        kNeverExpires);
    // The minimum can only lengthen it; the countdown never expires.
    region.CardFirst()->duration = kNeverExpires;
    // With both flags off, ResetContinuous() leaves the countdown on screen. They are set after
    // the cards are made, so these values are the ones that stay.
    region.continuous = false;
    region.skipSensitive = false;
    region.updater = updater;
}

void Subtitle::endTimeCounter()
{
    Subtitle_Region& region = m_regions[Region_Countdown];
    region.cards.clear();
    region.Hide(m_screen);
    region.updater = nullptr;
    subtitleEndCounters();
}

// ---- queries ----

bool Subtitle::isdone(int, int region)
{
    // An unknown region counts as done, so code waiting for it does not wait forever.
    if (region < 0 || region >= kRegionCount)
        return true;
    const Subtitle_Region& r = m_regions[region];
    // A continuous region keeps its last text on screen after its queue runs empty, so it is done
    // only once that text is hidden too.
    return r.cards.empty() && (!r.continuous || r.IsHidden(m_screen));
}

// Reading the answer uses it up: after one skip the first call for that actor gives true and the
// next gives false. find() avoids adding entries for unknown actors.
bool Subtitle::skippedLast(int actor, int)
{
    const auto found = m_skippedByActor.find(actor);
    if (found == m_skippedByActor.end() || !found->second)
        return false;
    found->second = false;
    return true;
}

Subtitle_Region* Subtitle::GetRegion(int i) { return i >= 0 && i < kRegionCount ? &m_regions[i] : nullptr; }

const Subtitle_Theme* Subtitle::GetTheme(int i) const { return i >= 0 && i < kThemeCount ? &m_themes[i] : nullptr; }

bool Subtitle::isRegionTypeVisible(int i) const
{
    if (UI::SubtitleScreenLink::s_subtitlesVisible)
        return true;
    if (s_levelForcesSubtitles != nullptr && s_levelForcesSubtitles())
        return true;
    // These three regions show even when the player has subtitles off.
    return i == Region_LocationCard || i == Region_Countdown || i == Region_Message;
}

// ---- control ----

void Subtitle::skip()
{
    // Only raises a request and leaves the cards in their queues, while speech and the screen are
    // stopped at once.
    m_skipRequest = true;
    stopSpeech();
    if (m_screen != nullptr && m_screen->Screen() != nullptr && m_screen->Screen()->IsActive())
        if (NewUIScreenManager* screens = Screens())
            screens->DeactivateScreen(m_screen->Screen());
}

// Hides the continuous regions that react to skipping. The others lose only the flag, so draw()
// lets them fade and hides them when their last card expires.
void Subtitle::ResetContinuous()
{
    for (Subtitle_Region& region : m_regions) {
        if (region.skipSensitive && region.continuous)
            region.Hide(m_screen);
        region.continuous = false;
    }
    ActivateInputScreen(false);
}

void Subtitle::SetMode(SubtitleMode mode)
{
    if (mode == m_mode)
        return;
    // Stored even without a screen, since draw() passes the mode on with each text.
    m_mode = mode;
    if (m_screen != nullptr)
        for (Subtitle_Region& region : m_regions)
            region.OnModeChange(m_screen, mode);
}

// The newest proxy supplies the time step until it is popped. It is held as a plain pointer and
// must live that long.
void Subtitle::TimerPush(TimerProxy* proxy)
{
    if (proxy != nullptr)
        m_timers.push_back(proxy);
}

void Subtitle::TimerPop()
{
    // The last entry is never popped, because beginUpdate() calls back(), which needs a timer to
    // be there.
    if (m_timers.size() > 1)
        m_timers.pop_back();
}

bool Subtitle::linkToScreen()
{
    if (m_screen != nullptr)
        return true;
    NewUIScreenManager* screens = Screens();
    if (screens == nullptr)
        return false;
    // The cast yields null for a screen that has the right name but is not a subtitle screen.
    auto* link = dynamic_cast<UI::SubtitleScreenLink*>(screens->FindScreen(kScreenName, false));
    if (link == nullptr)
        return false;
    m_screen = link;
    // When the screen shuts down, the pointer is cleared and the next call searches for it again.
    link->SetShutdownCallback([this] { m_screen = nullptr; });
    return true;
}

void Subtitle::makeCards(Subtitle_Region& region, const Subtitle_Theme& theme, int count, const wchar_t* const* texts,
                         int iconIndex, float duration)
{
    region.cards.clear();
    // The minimum applies to the whole text, not to each card. With a minimum of 2, a duration of
    // 1 over four cards gives 0.5 each, and a duration of 6 over three gives 2 each.
    const float each = std::max(subtitleTweaks().titleShortest, duration) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Subtitle_Card card;
        card.duration = each;
        card.fadeIn = theme.fadeIn;
        card.fadeOut = theme.fadeOut;
        card.colour = theme.colour;
        card.text = texts[i];
        region.cards.push_back(card);
    }
    // An index outside the theme's icons, including one equal to iconCount, means no icon.
    region.icon = iconIndex >= 0 && iconIndex < theme.iconCount ? theme.icons[iconIndex] : nullptr;
}

bool Subtitle::beginUpdate(float& dt, NewUIScreen*& screen)
{
    // The step is set before the link is tried, so the caller has it even when this returns false.
    dt = m_timers.back()->GetDelta();
    if (!linkToScreen())
        return false;
    NewUIScreenManager* screens = Screens();
    screen = m_screen->Screen();
    // An active screen with nothing on it is taken down here; showRegion() brings it back when a
    // region needs it.
    if (screen != nullptr && screen->IsActive() && m_screen->IsEmpty() && screens != nullptr)
        screens->DeactivateScreen(screen);
    return true;
}

bool Subtitle::showRegion(int index, float dt, NewUIScreen* screen)
{
    NewUIScreenManager* screens = Screens();
    if (screen != nullptr && !screen->IsActive() && screens != nullptr) {
        screens->ActivateScreen(screen, ST_Add);
        screens->Flush();
        if (screen->Root() != nullptr)
            screen->Root()->SetEnabled(false);
    }
    Subtitle_Region& region = m_regions[index];
    // Runs before draw(), so a text changed by the updater appears in the same pass.
    if (region.updater != nullptr)
        region.updater->update(&region);
    draw(index, dt);
    // Shutting the screen down clears the link, so this tells the caller whether there is still a
    // screen for the next region.
    return m_screen != nullptr;
}

void Subtitle::draw(int index, float dt)
{
    if (index < 0 || index >= kRegionCount)
        return;
    Subtitle_Region& region = m_regions[index];
    Subtitle_Card* card = region.CardFirst();
    if (card == nullptr)
        return;
    // Only the front card ages; those behind it start counting when they reach the front.
    card->elapsed += dt;
    if (region.continuous)
        ActivateInputScreen(true);
    if (card->elapsed > card->duration) {
        // A continuous text keeps its last look on screen until the player acknowledges it.
        region.CardPopFirst();
        if (region.cards.empty() && !region.continuous)
            region.Hide(m_screen);
        // The next card is first drawn on the following call, and time beyond the old card's end
        // is not carried over to it.
        return;
    }
    float alpha = 1.0f;
    // With a fade-in of 0.5, an elapsed time of 0.25 gives alpha 0.5. Once full, the fade is set
    // to 0 so that it is not worked out again.
    if (card->fadeIn != 0.0f) {
        alpha = card->elapsed / card->fadeIn;
        if (alpha >= 1.0f) {
            card->fadeIn = 0.0f;
            alpha = 1.0f;
        }
    }
    // Replaces the fade-in value if the two overlap. For a duration of 4 and a fade-out of 1, an
    // elapsed time of 3.5 gives alpha 0.5. Continuous regions skip this, as their last look must
    // stay readable.
    if (!region.continuous && card->fadeOut != 0.0f && card->elapsed >= card->duration - card->fadeOut) {
        alpha = (card->duration - card->elapsed) / card->fadeOut;
        if (alpha <= 0.0f) {
            card->fadeOut = 0.0f;
            alpha = 0.0f;
        }
    }
    vector4 colour = card->colour;
    // The fade takes the place of the theme's own alpha; ShowText() then applies the region's
    // factor.
    colour.w = alpha;
    // Runs from 0 to 1 over the card's life. A card without a duration counts as fully scrolled,
    // which avoids dividing by zero.
    const float scroll = card->duration > 0.0f ? card->elapsed / card->duration : 1.0f;
    region.ShowText(m_screen, card->text, colour, scroll, m_mode);
    if (region.icon != nullptr)
        region.ShowIcon(m_screen, region.icon);
}
