// Cursors and the cursor calls with real SDL cursors: under X11 (Xvfb) only, as SDL's offscreen
// driver makes no cursors.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "VRK3/Private/VRK.Cursor.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/Private/CursorFixtures.h"
#include "tests/VRK3/InputProbe.h"

namespace {

bool OnX11() { return std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0; }

bool PointerShown()
{
    int shown = 0;
    InputProbe::OnMain([&] { shown = SDL_ShowCursor(SDL_QUERY); });
    return shown != 0;
}

TEST(X11Cursors, SystemCursorsAreMadeOncePerId)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    VRK::Cursor* arrow = VRK::Cursor::Create(32512);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(VRK::Cursor::Create(32512), arrow);
    VRK::Cursor* up = VRK::Cursor::Create(32516);
    ASSERT_NE(up, nullptr);
    EXPECT_NE(up, arrow);
    EXPECT_EQ(VRK::Cursor::Create(0), nullptr);
    EXPECT_EQ(VRK::Cursor::Create(32647), nullptr);
    // A system id never reads the file.
    EXPECT_EQ(VRK::Cursor::Create("/nonexistent/beam.cur", 32513), VRK::Cursor::Create(32513));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    // A name the bundle's cursor folder does not hold falls back to the arrow.
    EXPECT_EQ(LoadCursorA(nullptr, "missing.cur"), arrow);
    std::string overlong(300, 'c');
    EXPECT_EQ(LoadCursorA(nullptr, overlong.c_str()), arrow);
    HICON a = LoadIconA(nullptr, "one");
    HICON b = LoadIconA(nullptr, "one");
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
}

TEST(X11Cursors, CursorFilesMakeCursors)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    QvTest::TempDir dir;
    const std::string cur = CursorFixtures::MakeCur({{32, 0, 3, 5, 0xFF204080}});
    QvTest::WriteFile(dir / "pointer.cur", cur);
    QvTest::WriteFile(dir / "busy.ani", CursorFixtures::MakeAni({cur, cur}));
    QvTest::WriteFile(dir / "broken.cur", cur.substr(0, 50));
    QvTest::WriteFile(dir / "far.cur", CursorFixtures::MakeCur({{32, 0, 40, 5, 0xFF204080}}));

    VRK::Cursor* pointer = VRK::Cursor::Create((dir / "pointer.cur").c_str(), 0);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->frames.size(), 1u);
    EXPECT_EQ(pointer->sequence, std::vector<int32_t>{0});
    VRK::Cursor* busy = VRK::Cursor::Create((dir / "busy.ani").c_str(), 0);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->frames.size(), 1u);  // the first frame, as a static cursor
    EXPECT_NE(busy, pointer);
    // Unreadable, corrupt, and a hotspot outside the image: no cursor.
    EXPECT_EQ(VRK::Cursor::Create((dir / "missing.cur").c_str(), 0), nullptr);
    EXPECT_EQ(VRK::Cursor::Create((dir / "broken.cur").c_str(), 0), nullptr);
    EXPECT_EQ(VRK::Cursor::Create((dir / "far.cur").c_str(), 0), nullptr);
    busy->Activate();
    pointer->Activate();
}

TEST(X11Cursors, ShowCursorCounterAndNullCursor)
{
    if (!OnX11())
        GTEST_SKIP() << "needs SDL's x11 driver";
    VRK::Cursor* arrow = VRK::Cursor::Create(32512);
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(PointerShown());
    EXPECT_EQ(ShowCursor_Win32(FALSE), -1);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(ShowCursor_Win32(FALSE), -2);
    EXPECT_EQ(ShowCursor_Win32(TRUE), -1);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(ShowCursor_Win32(TRUE), 0);
    EXPECT_TRUE(PointerShown());

    // A null cursor hides the pointer while the counter allows showing; the arrow brings it back.
    EXPECT_EQ(SetCursor_Win32(nullptr), arrow);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(SetCursor_Win32(nullptr), nullptr);
    EXPECT_EQ(ShowCursor_Win32(FALSE), -1);
    EXPECT_EQ(ShowCursor_Win32(TRUE), 0);
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(SetCursor_Win32(arrow), nullptr);
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(SetCursor_Win32(arrow), arrow);
    EXPECT_TRUE(VRK::Cursor::Visible());
}

}  // namespace
