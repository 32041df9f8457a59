// Path conversion, resolution without regard to case, confinement, folders and the file-call
// wrappers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Compat/CoreFoundation/CFPropertyList.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/Emu/Win/VRK.WinPort.h"
#include "VRK3/Private/VRK.App.h"
#include "VRK3/Private/VRK.File.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/Support/TestSupport.h"

namespace {

// The variable must be set: getenv returns null for an unset name, and a std::string cannot be
// built from null.
std::string Env(const char* name) { return std::getenv(name); }

// Builds the expected root of a special folder: the variable's value, a slash and the
// application's path name. It is worked out from the environment at the time of the call, so the
// tables below hold wherever the test run puts these folders.
std::string AppFolder(const char* variable)
{
    return Env(variable) + "/" + VRK::VRK_AppBase::InternalInst().AppPathName();
}

std::string Converted(const char* path)
{
    // The starting text tells two results apart: a conversion that writes nothing leaves
    // "unchanged", while one that refuses the path leaves an empty string.
    char buffer[1024] = "unchanged";
    DOS2MacPath(path, buffer);
    return buffer;
}

TEST(PathConversion, Table)
{
    std::string temp = Env("TMPDIR");
    // Conversion is expected to work on the text alone. Everything up to the first colon goes, so
    // "x:y:z" keeps its second colon. Known tokens match in any case, and unknown ones stay as
    // they are with just the separators turned. Doubled separators, "." and ".." are kept, so a
    // path can still climb out of a special folder after conversion; confinement is a separate
    // step.
    const struct {
        const char* path;
        std::string expected;
    } cases[] = {
        {"C:\\Data\\file.big", "/Data/file.big"},
        {"Data\\file.big", "Data/file.big"},
        {"x:y:z", "y:z"},
        {"{kDocumentsFolderType}\\Profiles", AppFolder("XDG_DATA_HOME") + "/Profiles"},
        {"{kdocumentsfoldertype}\\a", AppFolder("XDG_DATA_HOME") + "/a"},
        {"{KAPPLICATIONSUPPORTFOLDERTYPE}/b", AppFolder("XDG_DATA_HOME") + "/b"},
        {"{kLogsFolderType}\\x.log", AppFolder("XDG_STATE_HOME") + "/x.log"},
        {"{kCachedDataFolderType}\\c", AppFolder("XDG_CACHE_HOME") + "/c"},
        {"{kPreferencesFolderType}\\p", AppFolder("XDG_CONFIG_HOME") + "/p"},
        {"{kTemporaryFolderType}\\t", temp + "/" + VRK::VRK_AppBase::InternalInst().AppPathName() + "/t"},
        {"{kNoSuchToken}\\a", "{kNoSuchToken}/a"},
        {"{kDocumentsFolderType}\\..\\..\\x", AppFolder("XDG_DATA_HOME") + "/../../x"},
        {"a\\\\b\\.\\c\\", "a//b/./c/"},
        {"{kMacVolumeName}NoSuchVolume\\x", "{kMacVolumeName}NoSuchVolume/x"},  // never the root
        {"{kMacAppResources}\\x", "{kMacAppResources}/x"},  // this test has no resources folder
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converted(c.path), c.expected) << c.path;

    // Equal or null pointers write nothing.
    char same[16] = "keep";
    DOS2MacPath(same, same);
    EXPECT_STREQ(same, "keep");
    DOS2MacPath(nullptr, same);
    EXPECT_STREQ(same, "keep");

    char dos[64];
    // The way back turns the slashes and adds no drive letter; the slash at the end is kept too.
    POSIX2DOSPath(reinterpret_cast<const unsigned char*>("/Users/x/"), dos);
    EXPECT_STREQ(dos, "\\Users\\x\\");
}

TEST(PathConversion, OverLongPathsAreRefused)
{
    // 3 + 1100 = 1103 characters, and still 1101 without the drive, so the result cannot fit the
    // 1024 bytes in Converted. The expected answer is an empty string, not a shortened path that
    // could name some other file.
    const std::string longPath = "C:\\" + std::string(1100, 'a');
    EXPECT_EQ(Converted(longPath.c_str()), "");
    // Cleared so that the value checked below must come from this fopen.
    errno = 0;
    EXPECT_EQ(VRK::FsApi::fopen(longPath.c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(VRK::FsApi::mkdir(longPath.c_str(), 0777), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    // 1001 characters and the terminator still fit in 1024 bytes, so this one has to come through
    // whole.
    const std::string fits = "/" + std::string(1000, 'b');
    EXPECT_EQ(Converted(fits.c_str()), fits);
}

// Gives each test its own small tree with two folders whose names differ only in case, each
// holding a different file. This needs a file system that tells case apart; otherwise the two
// would be one folder and the table's choices between them would mean nothing.
class CaseTree : public testing::Test {
protected:
    void SetUp() override
    {
        QvTest::WriteFile(mTemp / "Locale/a.txt", "upper");
        QvTest::WriteFile(mTemp / "locale/b.txt", "lower");
        QvTest::WriteFile(mTemp / "Data/Maps/Level.big", "level");
        QvTest::WriteFile(mTemp / "only/X.txt", "x");
    }
    // Joins as plain text, so backslashes, ".." and odd case in the argument reach the code under
    // test as written.
    std::string T(const std::string& rest) const { return mTemp.Path() + "/" + rest; }
    QvTest::TempDir mTemp;
};

TEST_F(CaseTree, ResolutionTable)
{
    // Where several folders match, the rest of the path decides: "LOCALE/b.txt" goes to "locale"
    // because b.txt exists only there, and even the exact name "Locale" gives way for "B.TXT".
    // With nothing after it to decide, "locale" keeps its exact match. ".." is passed through, and
    // the parts after it are still resolved.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {T("Locale/a.txt"), T("Locale/a.txt")},
        {T("LOCALE/a.txt"), T("Locale/a.txt")},
        {T("LOCALE/b.txt"), T("locale/b.txt")},   // the folder under which the rest exists
        {T("Locale/B.TXT"), T("locale/b.txt")},
        {T("locale"), T("locale")},               // an exact name wins
        {T("LoCaLe"), T("Locale")},               // else the first in listing order
        {T("data/maps/level.BIG"), T("Data/Maps/Level.big")},
        {T("DATA/new.txt"), T("Data/new.txt")},   // a missing last component keeps its case
        {T("nothere/x"), T("nothere/x")},
        {T("Data/../ONLY/x.txt"), T("Data/../only/X.txt")},
        {T("data/maps/"), T("Data/Maps/")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRK::ResolvePathCase(c.path), c.expected) << c.path;

    // Both the separators and the case are wrong here, so the wrapper has to convert the path
    // first and then resolve it.
    std::string windows = T("DATA\\MAPS\\LEVEL.BIG");
    FILE* file = VRK::FsApi::fopen(windows.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Zeroed, so the five bytes read are followed by a terminator and can be compared as a string.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 5, file), 5u);
    EXPECT_STREQ(text, "level");
    std::fclose(file);

    // Relative paths resolve against the working folder.
    char saved[1024];
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the test early and skip that
    // step.
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    ASSERT_EQ(chdir(mTemp.Path().c_str()), 0);
    // A relative path stays relative: the answer gets no folder in front of it.
    EXPECT_EQ(VRK::ResolvePathCase("data/MAPS"), "Data/Maps");
    EXPECT_EQ(VRK::FsApi::access("ONLY\\x.TXT", R_OK), 0);
    ASSERT_EQ(chdir(saved), 0);
}

TEST_F(CaseTree, ChangesAreSeenAtOnce)
{
    // If the resolver remembered names, this first call would fill its memory with the old
    // spelling.
    EXPECT_EQ(VRK::ResolvePathCase(T("data/maps/level.big")), T("Data/Maps/Level.big"));
    // Renamed with the C library rather than the wrapper, so the wrappers get no notice of the
    // change and the next lookup has to find it on disk.
    ASSERT_EQ(std::rename(T("Data/Maps/Level.big").c_str(), T("Data/Maps/old.big").c_str()), 0);
    QvTest::WriteFile(T("Data/Maps/LEVEL.BIG"), "new");
    EXPECT_EQ(VRK::ResolvePathCase(T("data/maps/level.big")), T("Data/Maps/LEVEL.BIG"));
    // A file the wrappers create is found under any case right away.
    FILE* file = VRK::FsApi::fopen(T("data/maps/Fresh.dat").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(QvTest::Exists(T("Data/Maps/Fresh.dat")));
    EXPECT_EQ(VRK::ResolvePathCase(T("DATA/MAPS/FRESH.DAT")), T("Data/Maps/Fresh.dat"));
    EXPECT_EQ(VRK::FsApi::unlink(T("DATA\\MAPS\\FRESH.DAT").c_str()), 0);
    EXPECT_FALSE(QvTest::Exists(T("Data/Maps/Fresh.dat")));
}

TEST_F(CaseTree, WrappersKeepTheCLibraryContract)
{
    const std::string made = T("DATA\\made.bin");
    // The mode is an optional third argument of open; the wrapper must pass it on when O_CREAT is
    // given, which the stat below checks.
    const int fd = VRK::FsApi::open(made.c_str(), O_CREAT | O_WRONLY, 0640);
    ASSERT_GE(fd, 0);
    close(fd);
    struct stat st;
    ASSERT_EQ(VRK::FsApi::stat(T("data/MADE.bin").c_str(), &st), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // The kernel takes the mask's bits away from the requested mode: with a mask of 077, 0640
    // becomes 0600.
    EXPECT_EQ(st.st_mode & 0777, 0640u & ~mask);
    EXPECT_EQ(VRK::FsApi::open(T("data/none.bin").c_str(), O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    // The failed open above left ENOENT behind, the same value expected next, so without this
    // reset the null-path check would prove nothing.
    errno = 0;
    EXPECT_EQ(VRK::FsApi::fopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // The old name is resolved to the existing file, while the new one keeps its own spelling
    // inside the existing "Data".
    EXPECT_EQ(VRK::FsApi::rename(made.c_str(), T("Data\\Renamed.bin").c_str()), 0);
    EXPECT_TRUE(QvTest::Exists(T("Data/Renamed.bin")));
    EXPECT_EQ(VRK::FsApi::mkdir(T("DATA\\Sub").c_str(), 0755), 0);
    EXPECT_TRUE(QvTest::IsFolder(T("Data/Sub")));
    EXPECT_EQ(VRK::FsApi::rmdir(T("data\\SUB").c_str()), 0);
    EXPECT_EQ(VRK::FsApi::remove(T("data\\renamed.BIN").c_str()), 0);
    EXPECT_FALSE(QvTest::Exists(T("Data/Renamed.bin")));
}

TEST(Confinement, PathsThatLeaveTheirFolderAreRefused)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "Cursors/Arrow.cur", "cur");
    // A real file just outside the folder, so a refused "../secret.cur" is refused for where it
    // leads and not because nothing is there.
    QvTest::WriteFile(temp / "secret.cur", "outside");
    const std::string cursors = temp / "Cursors";
    // ".." is allowed while the path stays inside: "sub/../Arrow.cur" goes down one and back up,
    // but "a/../../secret.cur" ends one level above the start. Rooted paths, drive prefixes and
    // folder tokens are refused because conversion could lead them elsewhere. An empty name and
    // "." name the folder itself, not something in it.
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"arrow.cur", true},       {"sub/../Arrow.cur", true}, {"../secret.cur", false},
        {"..\\secret.cur", false}, {"a/../../secret.cur", false}, {"/etc/passwd", false},
        {"\\etc\\passwd", false},  {"C:secret.cur", false},     {"{kDocumentsFolderType}\\x", false},
        {"", false},               {".", false},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(VRK::ConfinedPath(cursors, c.name, out), c.allowed) << c.name;
        if (c.allowed) {
            // Compares one character more than the folder's length, to take in the slash; without
            // it a neighbour such as "Cursors2" would pass as being inside.
            EXPECT_EQ(out.compare(0, cursors.size() + 1, cursors + "/"), 0) << out;
        }
    }

    char path[1024];
    EXPECT_EQ(VRK::Win32ResCursorPathIn(temp.Path(), "ARROW.CUR", path), 0);
    EXPECT_EQ(std::string(path), cursors + "/Arrow.cur");
    // A name that leaves the folder gives the same code as a missing file; only an empty or null
    // name counts as a bad parameter.
    EXPECT_EQ(VRK::Win32ResCursorPathIn(temp.Path(), "../secret.cur", path), kResFileNotFound);
    EXPECT_EQ(VRK::Win32ResCursorPathIn(temp.Path(), "missing.cur", path), kResFileNotFound);
    EXPECT_EQ(VRK::Win32ResCursorPathIn(temp.Path(), "", path), kResParamErr);
    EXPECT_EQ(VRK::Win32ResCursorPathIn(temp.Path(), nullptr, path), kResParamErr);
}

TEST(ResourceOverrides, FileNamesByNumber)
{
    QvTest::TempDir temp;
    char name[16];
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 101, name, sizeof(name)), kResFileNotFound);
    EXPECT_EQ(Win32Res_GetFileNameForResourceNum("Cursor", 101, name, sizeof(name)), kResFileNotFound);
    QvTest::WriteFile(temp / "Win32 Resource Overrides.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>Cursor</key><dict><key>101</key><string>arrow.cur</string>"
                      "<key>-7</key><string>a-very-long-file-name.cur</string></dict>"
                      "<key>Icon</key><string>not a dictionary</string></dict></plist>\n");
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 101, name, sizeof(name)), kResNoErr);
    EXPECT_STREQ(name, "arrow.cur");
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 102, name, sizeof(name)), kResFileNotFound);
    // The name has 25 characters and the buffer 16 bytes. A name that does not fit is reported as
    // not found, not cut short.
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", -7, name, sizeof(name)), kResFileNotFound);
    // "arrow.cur" has 9 characters and needs 10 bytes with its terminator, so a size of 9 is one
    // too small.
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 101, name, 9), kResFileNotFound);
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Icon", 101, name, sizeof(name)), kResFileNotFound);
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), nullptr, 101, name, sizeof(name)), kResParamErr);
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 101, nullptr, 4), kResParamErr);
    ASSERT_NE(VRK::Win32ResDictIn(temp.Path(), "Cursor"), nullptr);

    // A damaged file is reported with its name and reads as missing.
    QvTest::WriteFile(temp / "Win32 Resource Overrides.plist", "<plist><dict><key>Cursor");
    testing::internal::CaptureStderr();
    EXPECT_EQ(VRK::Win32ResFileNameIn(temp.Path(), "Cursor", 101, name, sizeof(name)), kResFileNotFound);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Win32 Resource Overrides.plist"), std::string::npos);
}

TEST(Folders, CreateDirectories)
{
    QvTest::TempDir temp;
    QvTest::MakeFolders(temp / "a");
    // Two levels are missing, b and c, and the path ends in a slash.
    EXPECT_TRUE(MacCreateDirectories((temp / "a/b/c/").c_str()));
    EXPECT_TRUE(QvTest::IsFolder(temp / "a/b/c"));
    EXPECT_TRUE(MacCreateDirectories((temp / "A/B/d").c_str()));  // existing parents under any case
    EXPECT_TRUE(QvTest::IsFolder(temp / "a/b/d"));
    QvTest::WriteFile(temp / "a/file", "x");
    EXPECT_FALSE(MacCreateDirectories((temp / "a/file/x").c_str()));
    EXPECT_FALSE(MacCreateDirectories((temp / "a/file").c_str()));  // a file is no folder
    // Nothing has to be made for an empty path or the root, so both count as success.
    EXPECT_TRUE(MacCreateDirectories(""));
    EXPECT_TRUE(MacCreateDirectories("/"));
    EXPECT_FALSE(MacCreateDirectories(nullptr));
    const std::string longPath = temp.Path() + "/" + std::string(1100, 'z');
    EXPECT_FALSE(MacCreateDirectories(longPath.c_str()));
}

// Builds a tree with two traps: a link to a folder outside it, and a name that path conversion
// would change. Deleting must remove the link without following it, and must use the names as
// listed.
TEST(Folders, DeleteDirStaysInsideItsTree)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "keep/precious.txt", "keep");
    QvTest::WriteFile(temp / "gone/x/y.txt", "y");
    // Conversion drops everything up to the first colon, so ".../gone/a:b" would become the
    // relative path "b".
    QvTest::WriteFile(temp / "gone/a:b", "colon");
    ASSERT_EQ(symlink((temp / "keep").c_str(), (temp / "gone/link").c_str()), 0);
    QvTest::WriteFile(temp / "b", "a file that a converted name could hit");
    char saved[1024];
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    // Makes the file "b" the one a converted name would reach, so a wrong delete shows up in the
    // check below.
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    EXPECT_TRUE(VRK::VRK_DeleteDir((temp / "gone").c_str()));
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_FALSE(QvTest::Exists(temp / "gone"));
    EXPECT_TRUE(QvTest::Exists(temp / "keep/precious.txt"));
    EXPECT_TRUE(QvTest::Exists(temp / "b"));
    // A folder that is already missing counts as deleted.
    EXPECT_TRUE(VRK::VRK_DeleteDir((temp / "missing").c_str()));
    // Given a plain file, the call also returns true but leaves the file in place, so the result
    // alone does not show that something was removed.
    EXPECT_TRUE(VRK::VRK_DeleteDir((temp / "b").c_str()));
    EXPECT_TRUE(QvTest::Exists(temp / "b"));
}

TEST(FileRefs, StatusOfMissingItems)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "f", "x");
    FSRef ref;
    // Neither 0 nor 1, so the check below passes only if the call writes the flag.
    unsigned char isDirectory = 2;
    EXPECT_EQ(MacPath2FSRef((temp / "f").c_str(), &ref, &isDirectory), kFSNoErr);
    EXPECT_EQ(isDirectory, 0);
    EXPECT_EQ(MacPath2FSRef(temp.Path().c_str(), &ref, &isDirectory), kFSNoErr);
    EXPECT_EQ(isDirectory, 1);
    // The error depends on the parent: "none" is missing from an existing folder, so the file is
    // not found. In "none/x" the parent is missing and in "f/x" it is a file, so the folder is not
    // found. The flag pointer may be null.
    EXPECT_EQ(MacPath2FSRef((temp / "none").c_str(), &ref, nullptr), kFSFileNotFound);
    EXPECT_EQ(MacPath2FSRef((temp / "none/x").c_str(), &ref, nullptr), kFSDirNotFound);
    EXPECT_EQ(MacPath2FSRef((temp / "f/x").c_str(), &ref, nullptr), kFSDirNotFound);
    EXPECT_NE(DOSPath2FSRef(nullptr, &ref, nullptr), kFSNoErr);
    // The DOS form also ignores case, and the reference holds the spelling found on disk.
    EXPECT_EQ(DOSPath2FSRef((temp / "F").c_str(), &ref, nullptr), kFSNoErr);
    EXPECT_EQ(ref.path, temp / "f");
}

}  // namespace

namespace {

// A special folder that cannot be had fails the file calls instead of landing the files in a
// folder named after the token under the working folder.
TEST(PathConversion, UnavailableSpecialFolderFailsFileCalls)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "not-a-folder", "x");
    // Points the data folder at a plain file, under which no folder can be made.
    setenv("XDG_DATA_HOME", (dir / "not-a-folder").c_str(), 1);
    // A token taken as an ordinary relative name would now land in this folder, where the last
    // check looks for it.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);

    // The conversion itself reports no error; the token left in the text is the sign that its
    // folder could not be had.
    EXPECT_EQ(Converted("{kDocumentsFolderType}\\write.txt"), "{kDocumentsFolderType}/write.txt");
    SetLastError(0);
    EXPECT_EQ(CreateFileA("{kDocumentsFolderType}\\write.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CreateDirectoryA("{kDocumentsFolderType}\\Profiles", nullptr));
    errno = 0;
    EXPECT_EQ(VRK::FsApi::fopen("{kDocumentsFolderType}\\write.txt", "wb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(QvTest::Exists(dir / "{kDocumentsFolderType}"));
}

}  // namespace

TEST(PathConversion, ASpecialFolderLeavesTheWorkingFolderAlone)
{
    // The application object moves to its resource folder once, when it is made; converting a
    // documents path later must not move the program back there.
    unsigned char out[1024];
    // Converted once before the working folder is saved, so that if this is what makes the
    // application object, its one move is already over.
    DOS2POSIXPath("{kDocumentsFolderType}\\first.txt", out);
    QvTest::TempDir dir;
    char previous[1024];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    DOS2POSIXPath("{kDocumentsFolderType}\\second.txt", out);
    char now[1024];
    ASSERT_NE(getcwd(now, sizeof(now)), nullptr);
    // getcwd gives a path free of symbolic links, so this comparison needs the temporary folder's
    // path to be free of them as well.
    EXPECT_EQ(std::string(now), dir.Path());
    ASSERT_EQ(chdir(previous), 0);
}
