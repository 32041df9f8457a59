/*
 * Checks how FilePath resolves "alias:rest" paths to sources, and how the disk sources turn the
 * rest into files. The first tests register FakeSource objects, whose shared log shows which
 * source was asked, in what order and with which normalised name. The later ones put FilePathHD
 * sources on temporary folders and look at the real files, and the last two call the unaliased
 * functions directly. The alias table is global, so the fixture empties it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Source/FileIO/File.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

// A source that records what it is asked, and serves one name from memory.
class FakeSource : public FilePath::Source {
public:
    // `log` is borrowed and must outlive the source. An empty `serves` makes a source that has no
    // file at all but still logs what it is asked to open.
    FakeSource(std::string label, std::vector<std::string>* log, std::string serves = "")
        : m_label(std::move(label)), m_log(log), m_serves(std::move(serves))
    {
    }
    // Writes label and rest to `out` even when it returns false; only the result tells whether
    // this source has the name.
    bool ConvertFromAlias(char* out, const char* rest, StreamMode) override
    {
        m_log->push_back(m_label + ":convert:" + rest);
        std::strcpy(out, (m_label + "\\" + rest).c_str());
        return !m_serves.empty() && m_serves == rest;
    }
    bool ConvertToAlias(char* out, const char*) override
    {
        out[0] = '\0';
        return false;
    }
    // The name must match exactly, case included, since nothing is folded here. The stream's
    // content is the source's own label, so reading "game" proves which source answered. The
    // caller owns the new stream.
    ByteStream* FileOpen(const char* rest, StreamMode) override
    {
        m_log->push_back(m_label + ":open:" + rest);
        if (m_serves.empty() || m_serves != rest)
            return nullptr;
        auto* stream = new RamStream;
        stream->Attach(m_label.data(), static_cast<uint32_t>(m_label.size()), false, SM_Read);
        return stream;
    }
    bool FileDel(const char* rest) override
    {
        m_log->push_back(m_label + ":del:" + rest);
        return true;
    }
    int FileType(const char* rest, StreamMode) override
    {
        m_log->push_back(m_label + ":type:" + rest);
        return !m_serves.empty() && m_serves == rest ? 1 : 0;
    }
    void FileList(const char* pattern, FilePath::NameList& names) override
    {
        m_log->push_back(m_label + ":list:" + pattern);
        if (!m_serves.empty())
            names.push_back(m_serves.c_str());
    }

private:
    std::string m_label;
    std::vector<std::string>* m_log;
    std::string m_serves;
};

class FilePathTest : public FileIOTest::Fixture {
protected:
    // Sources keep a pointer to this vector, which works because TearDown removes all aliases
    // before the fixture's members are destroyed.
    std::vector<std::string> log;
    // A Windows-form path (backslashes only) below the temporary folder.
    static std::string Win(const QvTest::TempDir& dir, const std::string& rest)
    {
        std::string path = dir.Path() + "\\" + rest;
        // The temporary folder's own path can hold forward slashes, which FilePathHD::Create
        // refuses, so they are turned round as well.
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
};

TEST_F(FilePathTest, AddAliasRefusals)
{
    // `keep` still owns the source after each refusal, so AddAlias must not take or delete a
    // source it turns down.
    std::unique_ptr<FakeSource> keep(new FakeSource("k", &log));
    EXPECT_FALSE(FilePath::AddAlias("x", "hd", 100, keep.get(), false));
    EXPECT_FALSE(FilePath::AddAlias("data:", "hd", 100, keep.get(), false));
    EXPECT_FALSE(FilePath::AddAlias("data", "hd", 100, nullptr, false));
    EXPECT_FALSE(FilePath::ContainsAlias("data:x"));
    EXPECT_TRUE(FilePath::AddAlias("data", "Raw HD Data", 99, new FakeSource("a", &log), false));
    EXPECT_FALSE(FilePath::AddAlias("DATA", "raw hd data", 50, keep.get(), false)) << "source names ignore case";
    EXPECT_TRUE(FilePath::ContainsAlias("Data:anything"));
    EXPECT_FALSE(FilePath::ContainsAlias("nothing here"));
}

TEST_F(FilePathTest, EqualPrioritiesNewestFirst)
{
    // Each source returns null, so the open walks the whole list: 100 before 50, and of the two at
    // 100 the one added later comes first.
    FilePath::AddAlias("data", "first", 100, new FakeSource("first100", &log), false);
    FilePath::AddAlias("data", "low", 50, new FakeSource("fifty", &log), false);
    FilePath::AddAlias("data", "second", 100, new FakeSource("second100", &log), false);
    EXPECT_EQ(FilePath::OpenStream("data:x.lua", SM_Read), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second100:open:x.lua", "first100:open:x.lua", "fifty:open:x.lua"}));
    EXPECT_EQ(FileIOTest::Reports().size(), 0u) << "a file no source has is not traced";
}

TEST_F(FilePathTest, PathsNormalise)
{
    // The source has no file, so each open fails and only the log counts. Runs of slashes of
    // either kind become one backslash and a leading one is dropped, while the case of the rest is
    // kept.
    FilePath::AddAlias("data", "hd", 100, new FakeSource("s", &log), false);
    for (const char* path : {"data:Ships/Foo.lua", "DATA:\\Ships\\Foo.lua", "Data:Ships//Foo.lua", "data:/Ships\\/Foo.lua"})
        FilePath::OpenStream(path, SM_Read);
    EXPECT_EQ(log, std::vector<std::string>(4, "s:open:Ships\\Foo.lua"));
}

TEST_F(FilePathTest, FirstSourceThatHasTheFileServesIt)
{
    // Priority 101 is asked first but only has new.lua, so the search falls through to the source
    // at 100.
    FilePath::AddAlias("data", "update", 101, new FakeSource("update", &log, "new.lua"), false);
    FilePath::AddAlias("data", "game", 100, new FakeSource("game", &log, "old.lua"), false);
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream("data:old.lua", SM_Read));
    ASSERT_NE(stream, nullptr);
    EXPECT_STREQ(stream->GetStreamName(), "data:old.lua") << "named after the path as given";
    EXPECT_EQ(FileIOTest::ReadAll(*stream), FileIOTest::Bytes("game"));
    EXPECT_EQ(FilePath::GetFileType("data:new.lua", SM_Read), 1);
}

TEST_F(FilePathTest, SplitAndMakeTables)
{
    struct Split {
        const char* path;
        const char *alias, *dir, *name, *ext;
    };
    // The extension begins at the last dot and keeps it, so foo.tar.lua splits into "foo.tar" and
    // ".lua". The alias comes back in upper case with its colon, the folder with its closing
    // backslash.
    const Split splits[] = {
        {"data:ships\\foo.tar.lua", "DATA:", "ships\\", "foo.tar", ".lua"},
        {"locale:/English//menu.dat", "LOCALE:", "English\\", "menu", ".dat"},
        {"plain.txt", "", "", "plain", ".txt"},
        {"data:folder\\", "DATA:", "folder\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const Split& s : splits) {
        char alias[350], dir[350], name[350], ext[350];
        EXPECT_TRUE(FilePath::SplitPath(s.path, alias, dir, name, ext));
        EXPECT_STREQ(alias, s.alias) << s.path;
        EXPECT_STREQ(dir, s.dir) << s.path;
        EXPECT_STREQ(name, s.name) << s.path;
        EXPECT_STREQ(ext, s.ext) << s.path;
    }
    EXPECT_TRUE(FilePath::SplitPath("data:a\\b.c", nullptr, nullptr, nullptr, nullptr));

    struct Make {
        const char *alias, *dir, *name, *ext;
        const char* path;  // null: refused
    };
    // The colon and the dot may be given or left out without being doubled: "foo." with "lua"
    // gives foo.lua. An empty extension adds no dot, and an empty alias is refused.
    const Make makes[] = {
        {"data", "\\ships", "foo", "lua", "data:ships\\foo.lua"},
        {"data:", "ships\\", "foo", ".lua", "data:ships\\foo.lua"},
        {"data", "", "foo.", "lua", "data:foo.lua"},
        {"data", "a//b/", "c", "", "data:a\\b\\c"},
        {"", "ships", "foo", "lua", nullptr},
    };
    for (const Make& m : makes) {
        // The filler shows that a refusal clears the output rather than leaving it alone.
        char out[350] = "junk";
        const bool made = FilePath::MakePath(out, m.alias, m.dir, m.name, m.ext);
        EXPECT_EQ(made, m.path != nullptr);
        EXPECT_STREQ(out, m.path != nullptr ? m.path : "");
    }
}

TEST_F(FilePathTest, RemovedAndMissingAliases)
{
    FilePath::AddAlias("player", "current profile", 100, new FakeSource("p", &log, "x"), false);
    EXPECT_TRUE(FilePath::RemoveAlias("PLAYER", "Current Profile"));
    EXPECT_FALSE(FilePath::RemoveAlias("player", "current profile"));
    EXPECT_FALSE(FilePath::RemoveAlias("never", "x"));
    // Removing the last source leaves the alias itself known, so opening through it fails quietly,
    // while a name that was never added is reported.
    EXPECT_TRUE(FilePath::ContainsAlias("player:x"));
    EXPECT_EQ(FilePath::OpenStream("player:x", SM_Read), nullptr);
    EXPECT_EQ(FileIOTest::Reports().size(), 0u) << "an emptied alias is not traced";
    EXPECT_EQ(FilePath::OpenStream("nowhere:x", SM_Read), nullptr);
    EXPECT_TRUE(Reported("UTIL -- filepath failure, missing alias 'nowhere:x'"));
}

TEST_F(FilePathTest, FindNextAfterAFailedFindFirst)
{
    FilePath::FindState state;
    char name[350];
    FilePath::AddAlias("data", "hd", 100, new FakeSource("s", &log), false);
    EXPECT_FALSE(FilePath::FindFirst("data:*.lua", name, &state));
    EXPECT_FALSE(FilePath::FindNext(name, &state));
    EXPECT_FALSE(FilePath::FindFirst("data:", name, &state)) << "an empty rest";
}

// --- disk folders ----------------------------------------------------------------------------------

TEST_F(FilePathTest, MixedCaseTree)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "Data/Ships/Fighter/Fighter.lua", "fighter");
    QvTest::WriteFile(dir / "Data/Ships/carrier.LUA", "carrier");
    QvTest::WriteFile(dir / "Data/Ships/Bomber.lua", "bomber");
    QvTest::WriteFile(dir / "Data/Ships/aux.txt", "aux");
    QvTest::WriteFile(dir / "Data/locale/English/x.txt", "x");

    FilePathHD* source = FilePathHD::Create(Win(dir, "data").c_str(), SM_Read);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(std::string(source->GetFolder()).substr(dir.Path().size()), "\\DATA\\") << "upper case";
    ASSERT_TRUE(FilePath::AddAlias("data", "Raw HD Data", 99, source, false));

    std::unique_ptr<ByteStream> stream(FilePath::OpenStream("data:SHIPS\\fighter/FIGHTER.lua", SM_Read));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FileIOTest::ReadAll(*stream), FileIOTest::Bytes("fighter"));
    EXPECT_EQ(FilePath::GetFileType("data:Ships\\Fighter", SM_Read), 2);
    EXPECT_EQ(FilePath::GetFileType("data:ships\\CARRIER.lua", SM_Read), 1);
    EXPECT_EQ(FilePath::GetFileType("data:ships\\none.lua", SM_Read), 0);
    EXPECT_EQ(FilePath::GetFileType("data:ships\\CARRIER.lua", SM_Write), 0) << "a read-only source";
    EXPECT_TRUE(FilePath::FileExists("data:LOCALE\\english\\X.TXT"));
    EXPECT_TRUE(FilePath::FileExists("data:ships\\*.lua"));

    // Listings are sorted, upper case, bare names, files and folders alike.
    char name[350];
    std::vector<std::string> names;
    // With null for the state, both calls rely on one kept outside this test, so the loop finishes
    // before another such listing starts.
    for (bool more = FilePath::FindFirst("data:ships\\*", name, nullptr); more; more = FilePath::FindNext(name, nullptr))
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AUX.TXT", "BOMBER.LUA", "CARRIER.LUA", "FIGHTER"}));
    names.clear();
    for (bool more = FilePath::FindFirst("data:Ships\\*.lua", name, nullptr); more; more = FilePath::FindNext(name, nullptr))
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"BOMBER.LUA", "CARRIER.LUA"}));
}

TEST_F(FilePathTest, FindListsANameOnceAcrossSources)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "one/a.lua", "1");
    QvTest::WriteFile(dir / "one/c.lua", "1");
    QvTest::WriteFile(dir / "two/A.LUA", "2");
    QvTest::WriteFile(dir / "two/b.lua", "2");
    FilePath::AddAlias("data", "one", 100, FilePathHD::Create(Win(dir, "one").c_str(), SM_Read), false);
    FilePath::AddAlias("data", "two", 90, FilePathHD::Create(Win(dir, "two").c_str(), SM_Read), false);
    char name[350];
    std::vector<std::string> names;
    FilePath::FindState state;
    for (bool more = FilePath::FindFirst("data:*.lua", name, &state); more; more = FilePath::FindNext(name, &state))
        names.emplace_back(name);
    // Both folders have an a.lua, and the upper-case forms match, so the second is dropped. The
    // result is A and C from the first source and then B, without a sort over both.
    EXPECT_EQ(names, (std::vector<std::string>{"A.LUA", "C.LUA", "B.LUA"})) << "source order, then listing order";

    std::unique_ptr<ByteStream> stream(FilePath::OpenStream("data:a.lua", SM_Read));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FileIOTest::ReadAll(*stream), FileIOTest::Bytes("1"));
}

TEST_F(FilePathTest, CreateFolderSources)
{
    QvTest::TempDir dir;
    EXPECT_EQ(FilePathHD::Create(Win(dir, "missing").c_str(), SM_Read), nullptr);
    EXPECT_TRUE(Reported("UTIL -- filepath failure, path doesn't exists '" + Win(dir, "missing") + "'"));

    FileIOTest::Reports().clear();
    // Forward slashes are refused without a report, unlike a missing folder; the list was cleared
    // just before so that the count covers this call alone.
    EXPECT_EQ(FilePathHD::Create((dir.Path() + "/slashes").c_str(), SM_ReadWrite), nullptr);
    EXPECT_EQ(FileIOTest::Reports().size(), 0u);
    EXPECT_EQ(FilePathHD::Create(dir.Path().c_str(), static_cast<StreamMode>(4)), nullptr);

    // Creating a source for reading and writing makes the missing folders, all three levels here.
    // The source is never registered, so the test owns it.
    std::unique_ptr<FilePathHD> made(FilePathHD::Create(Win(dir, "Logs\\Deep\\Deeper").c_str(), SM_ReadWrite));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(QvTest::IsFolder(dir / "LOGS/DEEP/DEEPER")) << "the folder is kept, and made, in upper case";

    QvTest::WriteFile(dir / "afile", "x");
    EXPECT_EQ(FilePathHD::Create(Win(dir, "afile").c_str(), SM_ReadWrite), nullptr) << "a file is not a folder";
}

TEST_F(FilePathTest, NamesThatLeaveTheFolder)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "outside.txt", "secret");
    QvTest::WriteFile(dir / "inside/ok.txt", "ok");
    FilePath::AddAlias("data", "hd", 100, FilePathHD::Create(Win(dir, "inside").c_str(), SM_ReadWrite), false);

    // The source is writable, so the mode cannot be the reason for these failures. The last path
    // would lead back to the folder itself and is refused all the same.
    for (const char* path : {"data:..\\outside.txt", "data:\\\\abs.txt", "data:c:x.txt", "data:sub\\..\\..\\outside.txt",
                             "data:..", "data:ok.txt\\.."}) {
        EXPECT_EQ(FilePath::OpenStream(path, SM_Read), nullptr) << path;
        EXPECT_EQ(FilePath::GetFileType(path, SM_Read), 0) << path;
    }
    EXPECT_TRUE(Reported("UTIL -- filepath failure, '..\\outside.txt' leaves the folder '")) << AllReports();
    EXPECT_TRUE(Reported("\\INSIDE\\'"));
    char name[350];
    EXPECT_FALSE(FilePath::FindFirst("data:..\\*", name, nullptr));
    char converted[350] = "data:..\\outside.txt";
    EXPECT_FALSE(FilePath::ConvertFromAlias(converted, SM_Read, false));
    // The result is true although nothing is deleted, so the file itself is read to make sure.
    EXPECT_TRUE(FilePath::RemoveFile("data:..\\outside.txt"));
    EXPECT_EQ(QvTest::ReadFile(dir / "outside.txt"), "secret");
}

TEST_F(FilePathTest, WritableAndReadOnlySources)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "ro/keep.txt", "ro");
    FilePath::AddAlias("bin", "mac", 99, FilePathHD::Create(Win(dir, "ro").c_str(), SM_Read), false);
    FilePath::AddAlias("bin", "hd", 100, FilePathHD::Create(Win(dir, "rw").c_str(), SM_ReadWrite), false);

    {
        // The inner scope destroys the stream before the file is read back. The line feed passed
        // to BSPrintf arrives in the file as a carriage return and line feed.
        std::unique_ptr<ByteStream> out(FilePath::OpenStream("bin:Sub\\new.txt", SM_Write));
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(BSPrintf(*out, "written\n"));
    }
    EXPECT_EQ(QvTest::ReadFile(dir / "RW/Sub/new.txt"), "written\r\n") << "writing creates the folders";
    EXPECT_TRUE(FilePath::RemoveFile("bin:sub\\NEW.TXT"));
    EXPECT_FALSE(QvTest::Exists(dir / "RW/Sub/new.txt"));
    EXPECT_TRUE(FilePath::RemoveFile("bin:keep.txt")) << "no source has it writable";
    EXPECT_EQ(QvTest::ReadFile(dir / "ro/keep.txt"), "ro");
}

TEST_F(FilePathTest, ConvertFromAliasTable)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "mod/only_mod.lua", "m");
    QvTest::WriteFile(dir / "base/both.lua", "b");
    QvTest::WriteFile(dir / "mod/both.lua", "m");
    // The last argument marks a source as a mod, which `skipMods` passes over: both.lua then comes
    // from BASE although the mod has the higher priority.
    FilePath::AddAlias("data", "mod", 120, FilePathHD::Create(Win(dir, "mod").c_str(), SM_Read), true);
    FilePath::AddAlias("data", "base", 99, FilePathHD::Create(Win(dir, "base").c_str(), SM_ReadWrite), false);

    struct Case {
        const char* path;
        StreamMode mode;
        bool skipMods;
        const char* tail;  // the expected real path's end, null: refused
    };
    // For writing, the read-only mod is passed over even without `skipMods`, and the file need not
    // exist yet: new\file.lua lands in BASE. For reading, a name that no source has is refused.
    const Case cases[] = {
        {"data:both.lua", SM_Read, false, "\\MOD\\both.lua"},
        {"data:both.lua", SM_Read, true, "\\BASE\\both.lua"},
        {"data:only_mod.lua", SM_Read, true, nullptr},
        {"data:missing.lua", SM_Read, false, nullptr},
        {"data:new\\file.lua", SM_Write, false, "\\BASE\\new\\file.lua"},
        {"none:x", SM_Read, false, nullptr},
    };
    for (const Case& c : cases) {
        char path[350];
        // The conversion works in place, so each path is copied into a buffer with room for the
        // longer real path.
        std::strcpy(path, c.path);
        const bool converted = FilePath::ConvertFromAlias(path, c.mode, c.skipMods);
        EXPECT_EQ(converted, c.tail != nullptr) << c.path;
        if (converted) {
            const std::string text = path;
            EXPECT_EQ(text.substr(text.size() - std::strlen(c.tail)), c.tail) << c.path;
        }
    }
    EXPECT_TRUE(QvTest::IsFolder(dir / "base/new")) << "a write conversion makes the folders";
}

TEST_F(FilePathTest, UniqueFileNames)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "saves/savegame0.sav", "");
    QvTest::WriteFile(dir / "saves/savegame1.sav", "");
    FilePath::AddAlias("savegames", "hd", 100, FilePathHD::Create(Win(dir, "saves").c_str(), SM_ReadWrite), false);
    char path[350] = "savegames:whatever.qsave";
    char ext[] = "sav";
    // The search for a free number uses `ext`, and savegame0.sav and savegame1.sav make 2 the next
    // one. The result keeps the extension of the path passed in, .qsave, while "whatever" is
    // replaced.
    ASSERT_TRUE(FilePath::GetUniqueFileNameInAlias(path, ext, SM_ReadWrite));
    const std::string text = path;
    EXPECT_EQ(text.substr(text.size() - std::strlen("\\SAVES\\savegame2.qsave")), "\\SAVES\\savegame2.qsave");
    char noCut[350] = "nocolon";
    EXPECT_FALSE(FilePath::GetUniqueFileNameInAlias(noCut, ext, SM_ReadWrite));
}

TEST_F(FilePathTest, WithoutAnyAliasPathsAreDiskPaths)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "here.txt", "here");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Relative names are opened against the current folder, so everything that needs it runs
    // between the two chdir calls. The results are checked only afterwards, because a failing
    // ASSERT in between would return and leave the process in the temporary folder for later
    // tests.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::unique_ptr<ByteStream> in(FilePath::OpenStream("here.txt", SM_Read));
    std::unique_ptr<ByteStream> out(FilePath::OpenStream("created.txt", SM_Write));
    std::unique_ptr<ByteStream> none(FilePath::OpenStream("absent.txt", SM_Read));
    const int folderType = FilePath::GetFileType(".\\", SM_Read);
    ASSERT_EQ(chdir(cwd), 0);

    ASSERT_NE(in, nullptr);
    EXPECT_EQ(FileIOTest::ReadAll(*in), FileIOTest::Bytes("here"));
    EXPECT_NE(out, nullptr);
    EXPECT_TRUE(QvTest::Exists(dir / "created.txt"));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(folderType, 2);
    EXPECT_FALSE(FilePath::ContainsAlias("data:x"));
    // With no alias at all RemoveFile fails, though the same name could be opened.
    EXPECT_FALSE(FilePath::RemoveFile("here.txt"));
}

TEST_F(FilePathTest, RawFolderOperations)
{
    QvTest::TempDir dir;
    EXPECT_TRUE(FilePathHDRaw::UnaliasedFileDel(Win(dir, "missing.txt").c_str()));
    // Only the part before the last backslash is made, so the path of a file can be passed as it
    // is.
    ASSERT_TRUE(FilePathHDRaw::UnaliasedDirCreate(Win(dir, "A\\B\\C\\file.txt").c_str()));
    EXPECT_TRUE(QvTest::IsFolder(dir / "A/B/C"));
    EXPECT_FALSE(QvTest::Exists(dir / "A/B/C/file.txt"));

    QvTest::WriteFile(dir / "list/a.lua", "");
    QvTest::WriteFile(dir / "list/b.lua", "");
    QvTest::WriteFile(dir / "list/.hidden.lua", "");
    // The list starts with A.LUA to show that the call appends and skips names already there:
    // a.lua is not added again, while .hidden.lua and b.lua are.
    FilePath::NameList names = {"A.LUA"};
    FilePathHDRaw::UnaliasedFileList(Win(dir, "list\\*.lua").c_str(), names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[1].c_str(), ".HIDDEN.LUA");
    EXPECT_STREQ(names[2].c_str(), "B.LUA");
    EXPECT_TRUE(FilePathHDRaw::UnaliasedFileExists(Win(dir, "LIST\\A.LUA").c_str()));
    EXPECT_TRUE(FilePathHDRaw::UnaliasedFileExists(Win(dir, "list\\*.lua").c_str()));
    EXPECT_FALSE(FilePathHDRaw::UnaliasedFileExists(Win(dir, "list\\*.txt").c_str()));

    EXPECT_EQ(Plat::File::ConvertToFilename("Game: 1/2"), "Game- 1-2");
    // The six special characters leave the length at 13, so none is dropped. A long name is cut to
    // 349, which with a terminator makes the 350 bytes that the path buffers here have.
    EXPECT_EQ(Plat::File::ConvertToFilename("a\\b?c*d<e>f|g").size(), 13u);
    EXPECT_EQ(Plat::File::ConvertToFilename(std::string(400, 'n').c_str()).size(), 349u);
    EXPECT_STREQ(Plat::File::GetPathCWD(), "");
}

TEST_F(FilePathTest, FileAttributes)
{
    QvTest::TempDir dir;
    QvTest::WriteFile(dir / "f.txt", "x");
    EXPECT_EQ(Plat::File::GetFileAttr((dir / "f.txt").c_str()), 0x302u);
    EXPECT_EQ(Plat::File::GetFileAttr(dir.Path().c_str()), 0x301u);
    EXPECT_EQ(Plat::File::GetFileAttr((dir / "none").c_str()), 0u);
    // 0 stands for a failed open. The second call names a file that exists, so only the mode can
    // be the cause, and reads and seeks on handle 0 fail in turn.
    EXPECT_EQ(Plat::File::FileOpen("", Plat::File::FOM_Read), 0u);
    EXPECT_EQ(Plat::File::FileOpen((dir / "f.txt").c_str(), static_cast<Plat::File::FileOpenMode>(3)), 0u);
    EXPECT_EQ(Plat::File::FileRead(0, nullptr, 1), 0u);
    EXPECT_FALSE(Plat::File::FileSetPos(0, 1));
}

}  // namespace
