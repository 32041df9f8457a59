// Read inside class Subtitle (Subtitle.h): the size of this edition's theme table and its way of
// adding a subtitle, which the edition's own Subtitle_cards.cpp defines.
static constexpr int kThemeCount = 33;
// A theme file asking for more icons than a theme holds gets the first ones.
static constexpr bool kTrimsExtraIcons = true;

// The localised text of locId in a region; 0 and nothing added for an empty text.
float add(int actor, const char* speechFile, const char* locId, float duration, int region, bool skippable);
// The duration the subtitle got (the speech's length when it plays); the text loses its markers.
float addw(int actor, const char* speechFile, wchar_t* text, float duration, int region, bool skippable);
