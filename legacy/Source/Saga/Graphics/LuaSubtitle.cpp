#include "Source/Saga/Graphics/LuaSubtitle.h"

#include "Source/Engine/Subtitle.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Location cards and messages are shown as this actor.
constexpr int kCardActor = 15;

// In the order they are defined; 13 and 14 name nobody.
const struct {
    const char* name;
    int actor;
} kActors[] = {
    {"Actor_FleetIntel", 0}, {"Actor_FleetCommand", 1}, {"Actor_Dorvek", 2},     {"Actor_Warden", 3},
    {"Actor_Mirage", 4},     {"Actor_Lumaris", 5},      {"Actor_AllShips", 10},  {"Actor_AllShips2", 11},
    {"Actor_AllShips3", 12}, {"Actor_Veskar", 6},       {"Actor_Abbot", 7},      {"Actor_Shipyard", 8},
    {"Actor_Ilmar", 9},      {"Actor_LocationCard", kCardActor},
};

void Show(int actor, const char* text, float seconds, int region)
{
    if (Subtitle* subtitles = Subtitle::instance(); subtitles != nullptr && text != nullptr)
        subtitles->add(actor, text, seconds, region);
}

bool Done(int actor, int region)
{
    const Subtitle* subtitles = Subtitle::instance();
    return subtitles == nullptr || subtitles->isdone(actor, region);
}

}  // namespace

namespace luasubtitle {

void Subtitle_Add(int actor, const char* text, float seconds) { Show(actor, text, seconds, Subtitle::Region_Dialogue); }
void LocationCard(const char* text, float seconds) { Show(kCardActor, text, seconds, Subtitle::Region_LocationCard); }
bool Subtitle_IsDone(int actor) { return Done(actor, Subtitle::Region_Dialogue); }
bool LocationCard_IsDone() { return Done(kCardActor, Subtitle::Region_LocationCard); }

void Subtitle_TimeCounter(int timer, int textId)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->startTimeCounter(timer, textId);
}

void Subtitle_TimeCounterEnd()
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->endTimeCounter();
}

void Subtitle_Message(const char* text, float seconds) { Show(kCardActor, text, seconds, Subtitle::Region_Message); }
bool Subtitle_IsMessageDone() { return Done(kCardActor, Subtitle::Region_Message); }

}  // namespace luasubtitle

LuaSubTitleLib& LuaSubTitleLib::instance()
{
    static LuaSubTitleLib library;
    return library;
}

void LuaSubTitleLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary("luasubtitle") == nullptr)
        LuaLibMan::AddLibrary("luasubtitle", &instance());
}

namespace {
// The mission state asks for it by name.
const bool s_subtitleRegistered = (LuaSubTitleLib::EnsureRegistered(), true);
}  // namespace

bool LuaSubTitleLib::Register(LuaConfig& state)
{
    (void)s_subtitleRegistered;
    using LuaBinding::Bind;
    using namespace luasubtitle;
    for (const auto& actor : kActors)
        state.SetNumber(actor.name, actor.actor);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Subtitle_Add, "Subtitle_Add(actor, text, seconds)");
    QV_BIND(LocationCard, "LocationCard(text, seconds)");
    QV_BIND(Subtitle_IsDone, "Subtitle_IsDone(actor)");
    QV_BIND(LocationCard_IsDone, "LocationCard_IsDone()");
    QV_BIND(Subtitle_TimeCounter, "Subtitle_TimeCounter(timer, textId)");
    QV_BIND(Subtitle_TimeCounterEnd, "Subtitle_TimeCounterEnd()");
    QV_BIND(Subtitle_Message, "Subtitle_Message(text, seconds)");
    QV_BIND(Subtitle_IsMessageDone, "Subtitle_IsMessageDone()");
#undef QV_BIND
    return true;
}

void LuaSubTitleLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
