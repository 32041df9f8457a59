// The legacy key-combination text: names from the legacy input joined by plus signs, no device
// name, and a key without a name adding nothing, not even its separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

typedef std::smallvector<int, 5> KeyCombo;
void MakeKeyComboString(const KeyCombo& keys, std::wstring& out);

namespace {

class LegacyKeyComboString : public ::testing::Test {
protected:
    void SetUp() override { gPlatSpawn(); }
    void TearDown() override { gPlatDestroy(); }
    static std::wstring Name(int key)
    {
        wchar_t name[350];
        EXPECT_TRUE(InputInterface::i()->GetKeyLocalizedName(key, name, 350));
        return name;
    }
};

TEST_F(LegacyKeyComboString, NamesJoinedByPlusSigns)
{
    const std::wstring a = Name('A'), b = Name('B');
    ASSERT_FALSE(a.empty());
    constexpr int kNameless = 7;  // no scan code, no name
    struct Case {
        std::vector<int> keys;
        std::wstring text;
    };
    const Case cases[] = {
        {{}, L""},
        {{'A', 'B'}, a + L"+" + b},
        {{'A', kNameless}, a + L"+"},  // the last key without a name: the separator stays
        {{kNameless, 'B'}, b},         // the first without one: nothing of it
        {{0, 'A', 'B'}, a + L"+" + b},
        {{kNameless}, L""},
    };
    for (const Case& c : cases) {
        KeyCombo keys;
        keys.assign(c.keys.begin(), c.keys.end());
        std::wstring text = L"left over";
        MakeKeyComboString(keys, text);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
