// The menus' shared services without a device: the message lists of the multiplayer screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/Menus/MessageUtil.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

TEST(MessageLists, OnlyTextsFillTheirSlotsUpToTheCount)
{
    struct Case {
        const char* what;
        const char* script;
        unsigned long count;
        std::vector<std::wstring> want;
    };
    const std::vector<std::wstring> untouched = {L"-", L"-", L"-", L"-"};
    const Case cases[] = {
        {"a missing table", "Other = { \"one\" }", 4, untouched},
        {"not a table", "ErrorMessages = \"one\"", 4, untouched},
        {"all texts", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\" }", 4, {L"one", L"two", L"three", L"four"}},
        {"more entries than the count", "ErrorMessages = { \"one\", \"two\", \"three\", \"four\", \"five\" }", 2,
         {L"one", L"two", L"-", L"-"}},
        {"a number keeps its slot", "ErrorMessages = { \"one\", 42, \"three\" }", 4, {L"one", L"-", L"three", L"-"}},
        {"a table keeps its slot", "ErrorMessages = { {}, \"two\" }", 4, {L"-", L"two", L"-", L"-"}},
        {"an unknown reference stays as written", "ErrorMessages = { \"$99999\" }", 4, {L"$99999", L"-", L"-", L"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuaConfig lua("screen");
        ASSERT_TRUE(lua.RunString(c.script, false));
        std::vector<std::wstring> messages = untouched;
        MessageUtil::LoadMessages(lua, "ErrorMessages", messages.data(), c.count);
        EXPECT_EQ(messages, c.want);
    }
}

TEST(MessageLists, TheScreensSectionIsTheCurrentTable)
{
    LuaConfig lua("screen");
    ASSERT_TRUE(lua.RunString("Screen = { LocalizedMessages = { \"inside\" } }\nLocalizedMessages = { \"outside\" }", false));
    std::wstring message;
    lua.PushTable("Screen");
    MessageUtil::LoadMessages(lua, "LocalizedMessages", &message, 1);
    lua.PopTable();
    EXPECT_EQ(message, L"inside");
}

}  // namespace
