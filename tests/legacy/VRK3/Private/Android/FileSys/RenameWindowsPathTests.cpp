// The legacy program's rename: Windows-form paths made POSIX by the engine's own conversion, then
// the C library's rename; the process's own rename stays the C library's.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "tests/Support/TestSupport.h"

namespace {

TEST(RenameWindowsPath, ConvertsBothPathsThenRenames)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "Saves/Slot.sav", "one");
    const std::string windows = dir.Path();
    // Backslashes and any letter case reach the file; the new name is kept as written.
    ASSERT_EQ(VRK::FsApi::RenameWindowsPath((windows + "\\saves\\SLOT.SAV").c_str(),
                                            (windows + "\\SAVES\\Renamed.sav").c_str()),
              0);
    EXPECT_FALSE(QvTest::Exists(dir / "Saves/Slot.sav"));
    EXPECT_EQ(QvTest::ReadFile(dir / "Saves/Renamed.sav"), "one");
    // The case-blind lookup sees the change at once.
    std::FILE* file = VRK::FsApi::fopen((windows + "\\saves\\renamed.SAV").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(VRK::FsApi::fopen((windows + "\\saves\\slot.sav").c_str(), "rb"), nullptr);

    const struct {
        const char* what;
        std::string from;
        std::string to;
        int error;
    } cases[] = {
        {"a missing file", windows + "\\Saves\\Missing.sav", windows + "\\Saves\\Other.sav", ENOENT},
        {"into a missing folder", windows + "\\Saves\\Renamed.sav", windows + "\\Nowhere\\Other.sav", ENOENT},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(VRK::FsApi::RenameWindowsPath(c.from.c_str(), c.to.c_str()), -1) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
    }
    errno = 0;
    EXPECT_EQ(VRK::FsApi::RenameWindowsPath(nullptr, (windows + "\\x").c_str()), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(VRK::FsApi::RenameWindowsPath((windows + "\\x").c_str(), nullptr), -1);
    EXPECT_EQ(QvTest::ReadFile(dir / "Saves/Renamed.sav"), "one");

    // The C library's rename is its own: a Windows-form path means nothing to it.
    EXPECT_NE(std::rename((windows + "\\Saves\\Renamed.sav").c_str(), (windows + "\\Saves\\Again.sav").c_str()), 0);
    EXPECT_TRUE(QvTest::Exists(dir / "Saves/Renamed.sav"));
}

}  // namespace
