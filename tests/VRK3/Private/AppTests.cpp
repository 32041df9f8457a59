// Process entry, application object and main-thread calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Compat/CoreFoundation/CFBundle.h"
#include "Port/Corvask/Private/Corvask.App.h"
#include "VRK3/Private/Mac/VRK.App.Mac.h"
#include "VRK3/Private/VRK.App.h"
#include "VRK3/Private/VRK.File.h"
#include "tests/Support/TestSupport.h"

// The porting layer calls the engine's WinMain; these in-process tests never start it.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

using Args = std::vector<std::string>;

// Each case gives the arguments with the program at entry 0, and the line, WinMain text and argv
// expected from them. The quoted app path takes the place of entry 0, the arguments follow with
// single spaces, and an entry beginning with "-psn_" is dropped wherever it stands, while
// "x-psn_1" stays.
TEST(WindowsCommandLine, BuiltFromTheArguments)
{
    const struct {
        Args args;
        // Text added after the arguments. A space is put before it unless it already begins with
        // one, so "-b" and " -b" give the same line.
        std::string extra;
        std::string line;
        std::string forWinMain;
        // The line split again at its spaces, with no regard for quotes: "quoted arg" becomes two
        // entries that keep their quote marks. An empty argument leaves two spaces in the line but
        // no entry here.
        Args argv;
    } cases[] = {
        {{"exe", "-window", "-psn_0_12345"}, "", "\"/A.app\" -window", "-window", {"\"/A.app\"", "-window"}},
        {{"exe"}, "", "\"/A.app\"", "", {"\"/A.app\""}},
        {{"exe", "a b"}, "", "\"/A.app\" a b", "a b", {"\"/A.app\"", "a", "b"}},
        {{"exe", "\"quoted arg\"", "x"}, "", "\"/A.app\" \"quoted arg\" x", "\"quoted arg\" x",
         {"\"/A.app\"", "\"quoted", "arg\"", "x"}},
        {{"exe", "-psn_1", "-psn_2"}, "", "\"/A.app\"", "", {"\"/A.app\""}},
        {{"exe", "-a"}, "-b", "\"/A.app\" -a -b", "-a -b", {"\"/A.app\"", "-a", "-b"}},
        {{"exe", "-a"}, " -b", "\"/A.app\" -a -b", "-a -b", {"\"/A.app\"", "-a", "-b"}},
        {{"exe"}, " -b", "\"/A.app\" -b", "-b", {"\"/A.app\"", "-b"}},
        {{"exe", "", "x"}, "", "\"/A.app\"  x", " x", {"\"/A.app\"", "x"}},
        {{"exe", "x-psn_1"}, "", "\"/A.app\" x-psn_1", "x-psn_1", {"\"/A.app\"", "x-psn_1"}},
    };
    for (const auto& c : cases) {
        const VRK::WindowsCommandLine built = VRK::BuildWindowsCommandLine("/A.app", c.args, c.extra);
        EXPECT_EQ(built.line, c.line);
        // The offset must not pass the end of the line, or substr throws. "/A.app" with its quotes
        // has 8 characters, so the offset is 8 when nothing follows and 9, past the space, when
        // something does.
        EXPECT_EQ(built.line.substr(built.argumentOffset), c.forWinMain) << c.line;
        EXPECT_EQ(built.argv, c.argv) << c.line;
    }
}

// The target is the bundle's Contents/MacOS folder plus the name after "-CorvaskExe=", or
// QV2HD_Exe when no entry begins with that prefix. The first such entry wins, and an empty name is
// not replaced by the default: the result is then the folder itself.
TEST(ProcessEntry, LauncherChoosesTheEdition)
{
    const struct {
        Args args;
        std::string target;
    } cases[] = {
        {{"/b/X.app/Contents/MacOS/AppBundleExe"}, "/b/X.app/Contents/MacOS/QV2HD_Exe"},
        {{"exe", "-CorvaskExe=QV2P_Exe", "-window"}, "/b/X.app/Contents/MacOS/QV2P_Exe"},
        {{"exe", "-CorvaskExe=QV1P_Exe", "-CorvaskExe=QV2P_Exe"}, "/b/X.app/Contents/MacOS/QV1P_Exe"},
        {{"exe", "x-CorvaskExe=y"}, "/b/X.app/Contents/MacOS/QV2HD_Exe"},
        {{"exe", "-CorvaskExe="}, "/b/X.app/Contents/MacOS/"},
        {{"-CorvaskExe=Zero"}, "/b/X.app/Contents/MacOS/Zero"},  // entry 0 is examined too
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRK::LauncherTarget("/b/X.app", c.args), c.target);
}

// "-NSDocumentRevisionsDebugMode" goes together with the entry after it, if there is one, and
// every "-CorvaskExe=" entry goes too. Only a whole match of the first and a true prefix of the
// second count, and entry 0 is kept whatever it says.
TEST(ProcessEntry, EditionCleansItsArguments)
{
    const struct {
        Args in;
        Args out;
    } cases[] = {
        {{"exe", "-NSDocumentRevisionsDebugMode", "YES", "-foo"}, {"exe", "-foo"}},
        {{"exe", "-foo", "-NSDocumentRevisionsDebugMode"}, {"exe", "-foo"}},
        {{"exe", "-CorvaskExe=A", "-CorvaskExe=B", "-w"}, {"exe", "-w"}},
        {{"exe", "x-CorvaskExe=y", "-NSDocumentRevisionsDebugModeX"}, {"exe", "x-CorvaskExe=y", "-NSDocumentRevisionsDebugModeX"}},
        {{"-CorvaskExe=entry0", "-CorvaskExe=A"}, {"-CorvaskExe=entry0"}},
        {{"exe", "-NSDocumentRevisionsDebugMode", "-CorvaskExe=A", "-CorvaskExe=B"}, {"exe"}},
    };
    for (const auto& c : cases) {
        // CleanEditionArguments edits the vector it is given, and the cases are const, so each
        // works on a copy.
        Args args = c.in;
        VRK::CleanEditionArguments(args);
        EXPECT_EQ(args, c.out);
    }
}

// The path is cut back to the bundle only when the executable lies in "<name>.app/Contents/MacOS".
// If one of the three parts differs, or there is no folder at all, the path comes back unchanged.
// The executables themselves are never created, so the answer can't depend on their existing.
TEST(ProcessEntry, AppPathOfAnExecutable)
{
    QvTest::TempDir dir;
    QvTest::MakeFolders(dir / "Game.app/Contents/MacOS");
    QvTest::MakeFolders(dir / "XMacOS");
    const struct {
        std::string exe;
        std::string app;
    } cases[] = {
        {dir / "Game.app/Contents/MacOS/QV2HD_Exe", dir / "Game.app"},
        {dir / "loose/QV2HD_Exe", dir / "loose/QV2HD_Exe"},
        {dir / "Game/Contents/MacOS/QV2HD_Exe", dir / "Game/Contents/MacOS/QV2HD_Exe"},
        {dir / "Game.app/Other/MacOS/QV2HD_Exe", dir / "Game.app/Other/MacOS/QV2HD_Exe"},
        {"QV2HD_Exe", "QV2HD_Exe"},
        {"/QV2HD_Exe", "/QV2HD_Exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppPathForExecutable(c.exe), c.app);
}

TEST(BundleInfo, VersionsAndLanguages)
{
    EXPECT_EQ(VRK::PackWindowsVersion("2.1.0.7"), 0x0002000100000007ull);
    EXPECT_EQ(VRK::PackWindowsVersion("3"), 0x0003000000000000ull);
    EXPECT_EQ(VRK::PackWindowsVersion(""), 0ull);
    EXPECT_EQ(VRK::PackWindowsVersion("0x10.1"), 0x0010000100000000ull);  // %i reads hexadecimal

    // Names match without regard to case. An empty or unknown name falls back to English instead
    // of failing.
    EXPECT_EQ(VRK::LanguageFromName("german"), VRK::kLanguageGerman);
    EXPECT_EQ(VRK::LanguageFromName("TRADITIONAL CHINESE"), VRK::kLanguageTraditionalChinese);
    EXPECT_EQ(VRK::LanguageFromName("Polish"), VRK::kLanguagePolish);
    EXPECT_EQ(VRK::LanguageFromName("English"), VRK::kLanguageEnglish);
    EXPECT_EQ(VRK::LanguageFromName(""), VRK::kLanguageEnglish);
    EXPECT_EQ(VRK::LanguageFromName("Klingon"), VRK::kLanguageEnglish);
}

std::string Plist(const std::string& body)
{
    // The body goes in as it is, without escaping, so callers must pass well-formed key and value
    // elements.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// The display name comes from CFBundleDisplayName, then CFBundleName. The legal name has its own
// key and otherwise equals the display name. The path name has its own key too, then takes the
// localised names, the display one first, then the plain ones, and loses its colons: "A:B" becomes
// "AB". Localised names leave the other two alone.
TEST(BundleInfo, KeysWithTheirFallbacks)
{
    QvTest::TempDir dir;
    const struct {
        std::string info;
        std::string infoPlistStrings;  // en.lproj/InfoPlist.strings, empty for none
        VRK::BundleInfo expected;
    } cases[] = {
        {Plist("<key>CFBundleDisplayName</key><string>Disp</string><key>CorvaskAppPathName</key><string>A:B</string>"
               "<key>CFBundleVersion</key><integer>1234</integer>"
               "<key>CorvaskWinFileVersion</key><string>2.1.0.7</string>"
               "<key>CorvaskWinProductVersionStr</key><string>v2</string>"),
         "", {"Disp", "AB", "Disp", 1234, "", 0x0002000100000007ull, 0, "", "v2"}},
        {Plist("<key>CFBundleName</key><string>Name</string><key>CFBundleVersion</key><string>1234</string>"
               "<key>CorvaskAppLegalName</key><string>Legal</string>"),
         "", {"Name", "Name", "Legal", 1234, "", 0, 0, "", ""}},
        {Plist("<key>CFBundleName</key><string>Name</string><key>CFBundleVersion</key><date>2020-01-01T00:00:00Z</date>"),
         Plist("<key>CFBundleName</key><string>Localised: Name</string>"),
         {"Name", "Localised Name", "Name", 0, "", 0, 0, "", ""}},
        {Plist("<key>CFBundleName</key><string>N</string><key>CFBundleVersion</key><string>12abc</string>"),
         Plist("<key>CFBundleDisplayName</key><string>Shown</string><key>CFBundleName</key><string>Other</string>"),
         {"N", "Shown", "N", 12, "", 0, 0, "", ""}},
        {"this is not a property list", "", {"", "", "", 0, "", 0, 0, "", ""}},
    };
    // Numbers the bundles B0.app, B1.app and so on, so that a strings file written for one case
    // can't be found by the next.
    int n = 0;
    for (const auto& c : cases) {
        const std::string app = dir / ("B" + std::to_string(n++) + ".app");
        QvTest::WriteFile(app + "/Contents/Info.plist", c.info);
        if (!c.infoPlistStrings.empty())
            QvTest::WriteFile(app + "/Contents/Resources/en.lproj/InfoPlist.strings", c.infoPlistStrings);
        const VRK::BundleInfo got = VRK::ReadBundleInfo(CF::Bundle(app));
        EXPECT_EQ(got.displayName, c.expected.displayName) << app;
        EXPECT_EQ(got.appPathName, c.expected.appPathName) << app;
        EXPECT_EQ(got.legalName, c.expected.legalName) << app;
        // The version may be an integer or a text. A text is read up to its first non-digit, so
        // "12abc" gives 12, and a date or an unreadable file gives 0.
        EXPECT_EQ(got.bundleVersion, c.expected.bundleVersion) << app;
        EXPECT_EQ(got.fileVersion, c.expected.fileVersion) << app;
        EXPECT_EQ(got.productVersionText, c.expected.productVersionText) << app;
    }
}

TEST(BundleInfo, EditionsByExecutableName)
{
    // The name of the executable alone picks the edition, and number 0 stands for no edition. Both
    // suffixes begin with a slash because they are appended to a path or path name, as in
    // "TestGame/NX" further down.
    EXPECT_EQ(Corvask::EditionForExecutable("QV1P_Exe").number, 1);
    EXPECT_STREQ(Corvask::EditionForExecutable("QV2P_Exe").resourceSuffix, "/Quorvane2Prevel");
    EXPECT_STREQ(Corvask::EditionForExecutable("QV2HD_Exe").pathNameSuffix, "/NX");
    EXPECT_EQ(Corvask::EditionForExecutable("qv2hd_exe").number, 0);  // exact, case-sensitive
    EXPECT_EQ(Corvask::EditionForExecutable("QuorvaneNX").number, 0);
}

TEST(Folders, TemporaryFolderGoesWithTheObjectButNotWithAForkedChild)
{
    // A program that never runs the object (a tool, a test, a fuzz target) leaves no folder.
    QvTest::TempDir tmp;
    const char* before = std::getenv("TMPDIR");
    // A copy, since the pointer from getenv may no longer be valid once setenv has changed the
    // variable. The null check on the pointer is still needed later to tell an unset variable from
    // an empty one.
    const std::string saved = before != nullptr ? before : "";
    // Must come before the application object is made, so that its folder lands in this test's own
    // directory.
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    std::string folder;
    {
        VRK::VRK_AppMac app(false);
        folder = app.TempFolder();
        // rfind with position 0 looks only at the start of the text, so 0 means the folder's path
        // begins with this prefix.
        ASSERT_EQ(folder.rfind(tmp / "Corvask_", 0), 0u) << folder;
        ASSERT_TRUE(QvTest::IsFolder(folder + "/Corvask"));
        // A forked child that ends through exit (its objects destroyed) leaves the folder.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child destroys the object by hand and leaves through _exit. That skips exit handlers
        // and the rest of the test, which would otherwise run a second time in the child.
        if (child == 0) {
            app.~VRK_AppMac();
            _exit(0);
        }
        int status = 0;
        // The folder may be checked only after the child has ended; earlier, its destructor might
        // not have run yet and the check would prove nothing.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(QvTest::IsFolder(folder + "/Corvask")) << "a child took its parent's folder";
    }
    // The block above has ended, so the parent's own destructor has run, and this time the folder
    // must be gone.
    EXPECT_FALSE(QvTest::Exists(folder));
    if (before != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(Folders, CreateAndDelete)
{
    QvTest::TempDir dir;
    QvTest::MakeFolders(dir / "a");
    // Missing parents are made on the way, and a trailing slash does no harm.
    EXPECT_TRUE(MacCreateDirectories((dir / "a/b/c/").c_str()));
    EXPECT_TRUE(QvTest::IsFolder(dir / "a/b/c"));
    QvTest::WriteFile(dir / "a/file", "x");
    // A plain file in the middle of the path makes the call fail. Paths with nothing to create,
    // empty or "/", succeed, but null is refused.
    EXPECT_FALSE(MacCreateDirectories((dir / "a/file/sub").c_str()));
    EXPECT_TRUE(MacCreateDirectories(""));
    EXPECT_TRUE(MacCreateDirectories("/"));
    EXPECT_FALSE(MacCreateDirectories(nullptr));

    // Deleting never follows a link out of the tree.
    QvTest::WriteFile(dir / "keep/precious", "data");
    QvTest::WriteFile(dir / "tree/x/y/file", "z");
    // The link sits two levels down in the tree and points at a folder outside it. Deletion has to
    // remove the link itself and leave the "precious" file behind it.
    ASSERT_EQ(symlink((dir / "keep").c_str(), (dir / "tree/x/link").c_str()), 0);
    EXPECT_TRUE(VRK::VRK_DeleteDir((dir / "tree").c_str()));
    EXPECT_FALSE(QvTest::Exists(dir / "tree"));
    EXPECT_EQ(QvTest::ReadFile(dir / "keep/precious"), "data");
    // A path that doesn't exist counts as deleted. A plain file also yields true yet stays where
    // it is, so the result alone doesn't prove that something was removed.
    EXPECT_TRUE(VRK::VRK_DeleteDir((dir / "missing").c_str()));
    EXPECT_TRUE(VRK::VRK_DeleteDir((dir / "a/file").c_str()));
    EXPECT_TRUE(QvTest::Exists(dir / "a/file"));
}

// ---- The real process entry and application object, run as a child process. ----

std::multimap<std::string, std::string> Report(const std::string& output)
{
    std::multimap<std::string, std::string> values;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first '=' only, so a value may hold more of them: "a=b=c" gives key "a"
        // and value "b=c". Lines without '=' are other output and are skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

// An absent key gives "<missing>" rather than an empty text, so a test that expects an empty value
// fails when the probe never printed the line.
std::string One(const std::multimap<std::string, std::string>& report, const std::string& key)
{
    const auto it = report.find(key);
    return it == report.end() ? "<missing>" : it->second;
}

// Runs the probe program as a child and reads what it prints. GoogleTest builds a new fixture for
// each test, so the bundle, home and temporary folders and the environment are never shared
// between tests.
class AppProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        mProbe = QvTest::BuiltBinary("qv_app_probe");
        // Home, data and temporary folders point into the fixture's directories, which keeps the
        // child out of the user's own. The two SDL drivers need neither a display nor a sound
        // device.
        mEnv = {{"HOME", mHome.Path()},
                {"XDG_DATA_HOME", mHome / "share"},
                {"TMPDIR", mTmp.Path()},
                {"LANGUAGE", "en"},
                {"SDL_VIDEODRIVER", "offscreen"},
                {"SDL_AUDIODRIVER", "dummy"}};
    }

    // A bundle holding the probe under `exeNames`, with the given Info.plist and VRK table.
    std::string MakeBundle(const std::vector<std::string>& exeNames, const std::string& info,
                           const std::string& language = "English")
    {
        // The path is the same on every call, so one test can hold only one bundle; a second call
        // would write into the first.
        const std::string app = mRoot / "Game.app";
        for (const std::string& name : exeNames)
            QvTest::CopyFile(mProbe, app + "/Contents/MacOS/" + name);
        QvTest::WriteFile(app + "/Contents/Info.plist", info);
        QvTest::WriteFile(app + "/Contents/Resources/en.lproj/VRK.strings",
                          Plist("<key>LANGUAGE</key><string>" + language + "</string>"));
        // The resource folders of two editions. The program makes its edition's folder the working
        // directory, so it has to exist.
        QvTest::MakeFolders(app + "/Contents/Assets/QuorvaneNX");
        QvTest::MakeFolders(app + "/Contents/Assets/Quorvane2Prevel");
        return app;
    }

    QvTest::ProcessResult RunProbe(const std::string& exe, const Args& args, const std::string& probe = "report")
    {
        // QV_PROBE, which selects the scenario, is set in a copy. Changes a test makes to mEnv
        // itself do last for its later runs.
        auto env = mEnv;
        env["QV_PROBE"] = probe;
        Args argv = args;
        // The tests pass only the real arguments; the executable's path goes in front as entry 0.
        argv.insert(argv.begin(), exe);
        return QvTest::Run(exe, argv, env);
    }

    std::string mProbe;
    QvTest::TempDir mRoot;
    QvTest::TempDir mHome;
    QvTest::TempDir mTmp;
    std::map<std::string, std::string> mEnv;
};

const std::string kInfo = Plist(
    "<key>CFBundleDisplayName</key><string>Test Game</string><key>CorvaskAppPathName</key><string>Test:Game</string>"
    "<key>CFBundleVersion</key><string>77</string><key>CorvaskWinFileVersion</key><string>1.2.3.4</string>");

TEST_F(AppProcess, EditionStartsWithBundleKeysFoldersAndCommandLine)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo, "german");
    // Of these five arguments only "-window" may reach WinMain: the debug switch takes "YES" with
    // it, and the "-psn_" and "-CorvaskExe=" entries are dropped.
    const auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe",
                                 {"-NSDocumentRevisionsDebugMode", "YES", "-window", "-psn_0_12345", "-CorvaskExe=x"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto report = Report(result.output);
    EXPECT_EQ(One(report, "winmain"), "-window");
    EXPECT_EQ(One(report, "show"), "5");
    // The quoted app path and "-window".
    EXPECT_EQ(One(report, "argc"), "2");
    EXPECT_EQ(One(report, "cmdline"), "\"" + app + "\" -window");
    EXPECT_EQ(One(report, "thread"), "2");
    EXPECT_EQ(One(report, "edition"), "3");
    EXPECT_EQ(One(report, "display"), "Test Game");
    // The reported path name carries the edition's "/NX", while the user-data folder below is
    // named "TestGame" without it.
    EXPECT_EQ(One(report, "pathname"), "TestGame/NX");
    EXPECT_EQ(One(report, "bundleversion"), "77");
    EXPECT_EQ(One(report, "fileversion"), "0001000200030004");
    // The number of German, which comes from the LANGUAGE entry of the bundle's VRK.strings.
    EXPECT_EQ(One(report, "language"), "4");
    EXPECT_EQ(One(report, "apppath"), app);
    EXPECT_EQ(One(report, "resources"), app + "/Contents/Assets/QuorvaneNX");
    EXPECT_EQ(One(report, "cwd"), app + "/Contents/Assets/QuorvaneNX");
    EXPECT_EQ(One(report, "userdata"), mHome / "share/TestGame");
    EXPECT_EQ(One(report, "userdatasub"), mHome / "share/TestGame/Corvask");
    EXPECT_TRUE(QvTest::IsFolder(mHome / "share/TestGame/Corvask"));
    EXPECT_EQ(One(report, "redist"), app + "/Contents/Resources") << "the sound library's plug-in folder";

    // The temporary folder was made in TMPDIR and is gone after the exit.
    const std::string temp = One(report, "temp");
    EXPECT_EQ(temp.rfind(mTmp / "Corvask_", 0), 0u) << temp;
    // Equal length shows that just six characters follow "Corvask_", with no further folder level
    // behind them.
    EXPECT_EQ(temp.size(), (mTmp / "Corvask_XXXXXX").size());
    EXPECT_FALSE(QvTest::Exists(temp));
}

TEST_F(AppProcess, ExitCodeIsWinMains)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo);
    // A process can hand back only the low 8 bits of its exit code, so the values stay below 256;
    // 200 checks that the upper half isn't taken for a negative number.
    for (int code : {0, 1, 5, 200})
        EXPECT_EQ(RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {}, "exit " + std::to_string(code)).exitCode, code);
}

TEST_F(AppProcess, EmulatedThreadsCommandLineAndTerminateProcess)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo);
    const auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {"-window", "-psn_0_1", "x"}, "kernel");
    // This scenario ends with code 9, not 0. It is an EXPECT so that the report is still examined
    // when the code differs.
    EXPECT_EQ(result.exitCode, 9) << result.errors;
    const auto report = Report(result.output);
    // Emulated thread numbers: the game thread has 2 and the worker 3, and the same number appears
    // in the thread's name.
    EXPECT_EQ(One(report, "game-thread"), "2");
    EXPECT_EQ(One(report, "game-name"), "WinMain (Win 2)");
    EXPECT_EQ(One(report, "main-name"), "VRK_App::Run");
    EXPECT_EQ(One(report, "worker"), "3 Win (Win 3)");
    EXPECT_EQ(One(report, "commandline"), "\"" + app + "\" -window x");
}

TEST_F(AppProcess, LauncherHandsOverToTheNamedEdition)
{
    const std::string app = MakeBundle({"AppBundleExe", "QV2P_Exe", "QV2HD_Exe"}, kInfo);
    // The launcher is started, but the report and the exit code are the edition's: the environment
    // with QV_PROBE and the remaining arguments pass through to it.
    auto result = RunProbe(app + "/Contents/MacOS/AppBundleExe", {"-CorvaskExe=QV2P_Exe", "-window"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    auto report = Report(result.output);
    EXPECT_EQ(One(report, "edition"), "2");
    EXPECT_EQ(One(report, "winmain"), "-window");
    EXPECT_EQ(One(report, "resources"), app + "/Contents/Assets/Quorvane2Prevel");

    // Without the switch the launcher takes QV2HD_Exe, which is edition 3.
    result = RunProbe(app + "/Contents/MacOS/AppBundleExe", {});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(One(Report(result.output), "edition"), "3");

    // A missing edition executable: the launcher fails with 1.
    EXPECT_EQ(RunProbe(app + "/Contents/MacOS/AppBundleExe", {"-CorvaskExe=QV1P_Exe"}).exitCode, 1);
    // An empty name makes the MacOS folder itself the target, and a folder can't be executed.
    EXPECT_EQ(RunProbe(app + "/Contents/MacOS/AppBundleExe", {"-CorvaskExe="}).exitCode, 1);
}

TEST_F(AppProcess, UITasksRunOnTheMainThreadAndRethrow)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo);
    const auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {}, "uitask");
    ASSERT_EQ(result.exitCode, 7) << result.errors;
    const auto report = Report(result.output);
    EXPECT_EQ(One(report, "ran-on-main"), "yes");
    EXPECT_EQ(One(report, "game-is-main"), "no");
    // An exception thrown inside a task on the main thread has to reach the thread that asked for
    // the task, with its text intact.
    EXPECT_EQ(One(report, "rethrown"), "thrown on the main thread");
    EXPECT_EQ(One(report, "worker-tasks-on-main"), "100");
    EXPECT_EQ(One(report, "num-display-modes-ok"), "yes");
}

TEST_F(AppProcess, ExitFromTheGameThreadEndsOnTheMainThread)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo);
    const auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {}, "exit-from-game");
    // The code given on the game thread must survive the move to the main thread.
    EXPECT_EQ(result.exitCode, 42) << result.errors;
}

TEST_F(AppProcess, EventHandlersAndNestedDisabling)
{
    const std::string app = MakeBundle({"QV2HD_Exe"}, kInfo);
    const auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {}, "events");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto report = Report(result.output);
    EXPECT_EQ(One(report, "after-one"), "1,1,0");  // the second handler stops the event
    EXPECT_EQ(One(report, "held-back"), "1");       // two disables need two enables
    EXPECT_EQ(One(report, "released"), "2");
}

TEST_F(AppProcess, OutsideABundleTheSoundLibraryIsToldNoFolder)
{
    const std::string exe = mRoot / "loose/QV2HD_Exe";
    QvTest::CopyFile(mProbe, exe);
    const auto result = RunProbe(exe, {});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The key must be there with an empty value; had the line not been printed, One would return
    // "<missing>".
    EXPECT_EQ(One(Report(result.output), "redist"), "");
}

TEST_F(AppProcess, BadBundlesAndNamesAreReportedNotFatal)
{
    // Malformed Info.plist: named on standard error; the program still runs.
    std::string app = MakeBundle({"QV2HD_Exe"}, "<plist><dict><key>broken");
    auto result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.errors.find(app + "/Contents/Info.plist: malformed"), std::string::npos) << result.errors;

    // Unknown executable name: no edition, and said so.
    QvTest::CopyFile(mProbe, app + "/Contents/MacOS/Mystery");
    // The bundle still has its broken Info.plist, so standard error holds that message too; the
    // check therefore searches for a part of the text.
    result = RunProbe(app + "/Contents/MacOS/Mystery", {});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(One(Report(result.output), "edition"), "0");
    EXPECT_NE(result.errors.find("\"Mystery\" names no edition"), std::string::npos) << result.errors;

    // An application-support folder that cannot be written: the folder is named, the run goes on.
    QvTest::WriteFile(mHome / "blocked", "a file where a folder should be");
    // A plain file stands where the data folder's parent should be. Creating a folder below it
    // fails for every user, even root, which a folder without write permission would not ensure.
    mEnv["XDG_DATA_HOME"] = mHome / "blocked";
    result = RunProbe(app + "/Contents/MacOS/QV2HD_Exe", {});
    EXPECT_EQ(result.exitCode, 0);
    // The slash operator binds tighter than the plus, so the path is joined first and then
    // appended to the message.
    EXPECT_NE(result.errors.find("cannot create the user-data folder " + mHome / "blocked/"), std::string::npos)
        << result.errors;
}

}  // namespace
