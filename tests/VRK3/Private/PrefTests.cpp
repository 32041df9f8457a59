// Preferences that survive a restart, string resources and the fatal alert, each in a process of
// its own.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Compat/CoreFoundation/CFPreferences.h"
#include "VRK3/Private/VRK.StringRes.h"
#include "tests/Support/TestSupport.h"

namespace {

std::string Plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

class PortingProcess : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string app = mRoot / "Game.app";
        mExe = app + "/Contents/MacOS/QV2HD_Exe";
        QvTest::CopyFile(QvTest::BuiltBinary("qv_porting_probe"), mExe);
        QvTest::WriteFile(app + "/Contents/Info.plist",
                          Plist("<key>CFBundleIdentifier</key><string>org.example.probe</string>"
                                "<key>CFBundleDisplayName</key><string>Probe Game</string>"
                                "<key>CorvaskAppPathName</key><string>Probe</string>"));
        QvTest::WriteFile(app + "/Contents/Resources/en.lproj/VRK.strings",
                          Plist("<key>LANGUAGE</key><string>English</string><key>OK</key><string>Fine</string>"
                                "<key>kErrFatalErrorNotCaught_err</key><string>&lt;&lt;&lt;kGameName&gt;&gt;&gt; stops</string>"
                                "<key>kErrFatalErrorNotCaught_explain</key><string>Because %s.</string>"
                                "<key>Both</key><string>from VRK</string><key>OnlyVRK</key><string>vrk</string>"));
        QvTest::WriteFile(app + "/Contents/Resources/en.lproj/Localizable.strings",
                          Plist("<key>Both</key><string>from Localizable</string>"));
        QvTest::MakeFolders(app + "/Contents/Assets/QuorvaneNX");
        mEnv = {{"HOME", mHome.Path()},
                {"XDG_DATA_HOME", mHome / "share"},
                {"XDG_CONFIG_HOME", mHome / "config"},
                {"TMPDIR", mHome.Path()},
                {"LANGUAGE", "en"},
                {"SDL_VIDEODRIVER", "offscreen"},
                {"SDL_AUDIODRIVER", "dummy"}};
    }

    QvTest::ProcessResult Probe(const std::string& action) { return QvTest::Run(mExe, {mExe, action}, mEnv); }

    std::string PrefsFile() const { return mHome / "config/org.example.probe.plist"; }

    QvTest::TempDir mRoot;
    QvTest::TempDir mHome;
    std::string mExe;
    std::map<std::string, std::string> mEnv;
};

TEST_F(PortingProcess, PreferencesSurviveARestart)
{
    auto before = Probe("pref-get");
    ASSERT_EQ(before.exitCode, 0) << before.errors;
    EXPECT_EQ(before.output, "core=0\nfullscreen=1\nmissing=1\n");  // nothing stored: the defaults

    auto set = Probe("pref-set");
    ASSERT_EQ(set.exitCode, 0) << set.errors;
    EXPECT_EQ(set.output, "flushed=1\n");
    EXPECT_TRUE(QvTest::Exists(PrefsFile()));

    auto after = Probe("pref-get");  // a fresh process
    ASSERT_EQ(after.exitCode, 0) << after.errors;
    EXPECT_EQ(after.output, "core=1\nfullscreen=0\nmissing=1\n");

    // Written atomically: nothing but the property list is left in the folder.
    std::vector<std::string> names;
    if (DIR* dir = opendir((mHome / "config").c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    EXPECT_EQ(names, std::vector<std::string>{"org.example.probe.plist"});
}

TEST_F(PortingProcess, DamagedPreferencesReadAsDefaults)
{
    QvTest::WriteFile(PrefsFile(), "<plist><dict><key>VRKUseCoreProfile</key><true/>");
    auto damaged = Probe("pref-get");
    ASSERT_EQ(damaged.exitCode, 0) << damaged.errors;
    EXPECT_EQ(damaged.output, "core=0\nfullscreen=1\nmissing=1\n");
    EXPECT_NE(damaged.errors.find(PrefsFile()), std::string::npos) << damaged.errors;

    // A value of another type reads as the default too; setting replaces it.
    QvTest::WriteFile(PrefsFile(), Plist("<key>VRKUseCoreProfile</key><string>yes</string>"
                                         "<key>Other</key><integer>5</integer>"));
    EXPECT_EQ(Probe("pref-get").output, "core=0\nfullscreen=1\nmissing=1\n");
    EXPECT_EQ(Probe("pref-set").output, "flushed=1\n");
    EXPECT_EQ(Probe("pref-get").output, "core=1\nfullscreen=0\nmissing=1\n");
    EXPECT_NE(QvTest::ReadFile(PrefsFile()).find("<key>Other</key>"), std::string::npos);  // other keys kept
}

TEST_F(PortingProcess, FatalAlertEndsWithAFailureStatus)
{
    auto result = Probe("fatal");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Probe Game stops: Because the disk is on fire."), std::string::npos) << result.errors;

    // A key no table holds: empty texts, still a failure status, no crash.
    result = Probe("fatal-unknown-key");
    EXPECT_EQ(result.exitCode, 1) << result.errors;
}

TEST_F(PortingProcess, StringTablesNewestFirst)
{
    auto result = Probe("strings");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "both=from VRK\nboth=from Localizable\nonly=vrk\nneither=-\n");
}

// The system's key names: the second game's program names its keys from its own key-name table
// (its text inputs type a key's character only when the key has a name); the current edition's
// program keeps the porting layer's names, which name neither key here.
TEST_F(PortingProcess, TheSecondGamesProgramNamesItsKeysFromItsKeyTable)
{
    const std::string app = mRoot / "Game.app";
    QvTest::WriteFile(app + "/Contents/Resources/en.lproj/VRK.QV2C.ScanCodes.strings",
                      Plist("<key>ScanCode_30</key><string>A</string><key>ScanCode_32</key><string>D</string>"));
    QvTest::MakeFolders(app + "/Contents/Assets/Quorvane2Prevel");
    const struct {
        const char* exe;
        const char* output;
    } cases[] = {
        {"QV2P_Exe", "key30=1:A\nkey32=1:D\n"},
        {"QV2HD_Exe", "key30=0:\nkey32=0:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const std::string exe = app + "/Contents/MacOS/" + c.exe;
        if (exe != mExe)
            QvTest::CopyFile(QvTest::BuiltBinary("qv_porting_probe"), exe);
        const QvTest::ProcessResult result = QvTest::Run(exe, {exe, "key-names"}, mEnv);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.output, c.output) << result.errors;
    }
}

TEST(StringResources, DefaultsAndFixedBuffers)
{
    // In this process the main bundle is the test's folder, which holds no tables: defaults.
    VRK::RegisterStringFile("VRK");
    VRK::RegisterStringFile("Localizable");
    EXPECT_EQ(VRK::GetResString("NoSuchKey", "fallback"), "fallback");
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(VRK_GetResStr(buffer, sizeof(buffer), "NoSuchKey", nullptr), buffer);
    EXPECT_STREQ(buffer, "");
    VRK_GetResStr(buffer, sizeof(buffer), "NoSuchKey", "a longer default");
    EXPECT_STREQ(buffer, "a longe");
    VRK_GetResStr(buffer, 4, "NoSuchKey", "ab\xc3\xa9");
    EXPECT_STREQ(buffer, "ab");  // never half a character
}

}  // namespace
