// The checked filling of format texts from data: texts that fit their values are filled as the C
// library would, and every text that asks for what it is not given (more directives than values,
// a text directive for a number, '%n', '*', positional arguments, unknown conversions) is traced
// with its file and key and shown as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace {

std::vector<std::string>& CheckedTraces()
{
    static std::vector<std::string> lines;
    return lines;
}

void CollectCheckedTrace(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    CheckedTraces().push_back(line);
}

class CheckedFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        CheckedTraces().clear();
        dbOutputHandlerAdd(&CollectCheckedTrace);
    }
    void TearDown() override { dbOutputHandlerRmv(&CollectCheckedTrace); }
    static bool Traced(const std::string& text)
    {
        for (const std::string& line : CheckedTraces())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(CheckedFormat, TextsThatFitTheirValuesAreFilledAsPrintfWould)
{
    const struct {
        const wchar_t* format;
        std::wstring expected;
    } cases[] = {
        {L"Cost: %d RU", L"Cost: 1500 RU"},
        {L"%5d|%-4d|%04d", L" 1500|1500|1500"},
        {L"100%% done: %x", L"100% done: 5dc"},
        {L"%ld and %lld", L"1500 and 1500"},
        {L"no directive at all", L"no directive at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatChecked(c.format, {1500, 1500, 1500}, "ui/menu.lua", "fstringRU"), c.expected) << c.expected.c_str();
    EXPECT_EQ(FormatChecked(L"%S costs %d", {L"Frigate", 300}, "f", "k"), L"Frigate costs 300");
    EXPECT_EQ(FormatChecked(L"[%-8ls]", {std::wstring(L"Hull")}, "f", "k"), L"[Hull    ]");
    EXPECT_EQ(FormatChecked(L"%s!", {"narrow"}, "f", "k"), L"narrow!");
    EXPECT_EQ(FormatChecked(L"%.2f%%", {12.345}, "f", "k"), L"12.35%");
    EXPECT_EQ(FormatChecked(L"%c%c", {65, 66}, "f", "k"), L"AB");
    EXPECT_EQ(FormatChecked(L"%06x %u/%u", {0x1080c0u, 9u, 10u}, "f", "k"), L"1080c0 9/10");
    EXPECT_TRUE(CheckedTraces().empty()) << CheckedTraces().front();
}

// The texts a bad translation or mod could carry: each is traced with the file and key and shown
// as it stands, and nothing is read that was not given.
TEST_F(CheckedFormat, TextsThatAskForWhatTheyAreNotGivenAreTracedAndShownUnformatted)
{
    const wchar_t* const bad[] = {
        L"%d of %d of %d",   // more directives than values
        L"%S RU",            // a text for a number
        L"%s RU",            // a narrow text for a number
        L"%f RU",            // a real for a whole number
        L"%n%d",             // writes through its argument
        L"%*d",              // the width from an argument
        L"%.*d",             // the precision from an argument
        L"%1$d",             // a positional argument
        L"%p",               // a pointer
        L"%q",               // no conversion at all
        L"%d %",             // a directive cut short
        L"%99999d",          // wider than any piece
    };
    for (const wchar_t* format : bad) {
        CheckedTraces().clear();
        EXPECT_FALSE(FormatFits(format, {1500, 3}));
        EXPECT_EQ(FormatChecked(format, {1500, 3}, "data:ui/newui/build.lua", "fstringRU"), format);
        EXPECT_TRUE(Traced("data:ui/newui/build.lua: fstringRU: the text '")) << CheckedTraces().size();
        EXPECT_TRUE(Traced("does not fit its 2 value(s); shown unformatted"));
    }
    // A number where a text is asked for, and a wide text for a narrow one.
    EXPECT_EQ(FormatChecked(L"%S", {42}, "f", "k"), L"%S");
    EXPECT_EQ(FormatChecked(L"%s", {L"wide"}, "f", "k"), L"%s");
    EXPECT_EQ(FormatChecked(nullptr, {1}, "f", "k"), L"");
}

TEST_F(CheckedFormat, TheBufferFormCutsToFitAndAlwaysEnds)
{
    wchar_t out[8];
    EXPECT_EQ(FormatCheckedInto(out, 8, L"%d ships in all", {12}, "f", "k"), 7u);
    EXPECT_EQ(std::wstring(out), L"12 ship");
    EXPECT_EQ(FormatCheckedInto(out, 8, L"%n", {12}, "f", "k"), 2u);
    EXPECT_EQ(std::wstring(out), L"%n");
    EXPECT_EQ(FormatCheckedInto(out, 0, L"%d", {12}, "f", "k"), 0u);
    EXPECT_EQ(FormatCheckedInto(out, 1, L"%d", {12}, "f", "k"), 0u);
    EXPECT_EQ(out[0], L'\0');
}

}  // namespace
