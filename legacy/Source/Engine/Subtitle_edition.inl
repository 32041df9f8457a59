// Read inside class Subtitle (Subtitle.h): this edition's 16 themes and its way of adding a
// subtitle, which legacy Subtitle_cards.cpp defines.
static constexpr int kThemeCount = 16;
// A theme file asking for more icons than a theme holds has that theme refused.
static constexpr bool kTrimsExtraIcons = false;

// Shows the localised text of `text` in `region` with theme `theme`, playing `speech` (a file
// name, or null) alongside. A text cut by '#' or a backslash ends there, and is continuous when the
// mark is followed by '+'. With a speech that plays, the card lasts the speech's length. While the
// universe skips, only the dialogue history gets the line. A theme outside 0-15 or a region
// outside 0-6 adds nothing.
void add(int theme, const char* speech, const char* text, float duration, RegionDef region);

// The printed height of the text's first `length` characters (-1: all of it) in the current font;
// 0 without a font system.
static float getHeight(const wchar_t* text, int length);
