// The archive tool as a modder runs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/FileIO/Archive.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Source/FileIO/HandmadeArchive.h"
#include "tests/Support/TestSupport.h"
#include "tools/bigtool/BigWriter.h"

namespace {

// GoogleTest builds a new fixture object for each test, so `dir` belongs to one test and its
// archives and outputs are not shared with the others.
class BigToolTest : public FileIOTest::Fixture {
protected:
    // Callers pass only the subcommand and its arguments: {"list", x} runs as {"bigtool", "list",
    // x}, with the name in the place of argv[0]. `args` is taken by value, so the insertion
    // changes a copy.
    QvTest::ProcessResult Tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "bigtool");
        return QvTest::Run(QvTest::BuiltBinary("bigtool"), args);
    }
    QvTest::TempDir dir;
};

TEST_F(BigToolTest, PackListExtract)
{
    // A 50000-byte file goes in beside a 16-byte one and an empty one, so each storage setting
    // meets a long run, a short text and no bytes.
    const std::string big(50000, 'q');
    QvTest::WriteFile(dir / "Mod/Ships/Fighter/Fighter.lua", "print('fighter')");
    QvTest::WriteFile(dir / "Mod/Ships/hull.bin", big);
    QvTest::WriteFile(dir / "Mod/readme.txt", "");
    QvTest::WriteFile(dir / "Loc/menu.dat", "menu");
    for (const char* storage : {"auto", "stored", "stream", "whole"}) {
        for (const char* key : {"0", "33"}) {
            std::vector<std::string> args = {"pack", dir / "mod.big", dir / "Mod", "--toc", "ModData",
                                             "--add", "locale", "English", dir / "Loc", "--storage", storage,
                                             "--title", "My Mod"};
            // "0" stands for a pack command without --key, not for a key of zero.
            if (std::string(key) != "0")
                args.insert(args.end(), {"--key", key});
            const QvTest::ProcessResult packed = Tool(args);
            ASSERT_EQ(packed.exitCode, 0) << packed.errors;

            std::unique_ptr<Archive> archive(Archive::NewArchive((dir / "mod.big").c_str()));
            ASSERT_NE(archive, nullptr) << storage << " " << key;
            EXPECT_EQ(std::wstring(archive->GetUIName()), L"My Mod");
            // The lookups use other letter case than the packed names ("moddata" for ModData,
            // "ships" for Ships), so they pass only if both the TOC and the path are matched
            // without regard to case.
            std::unique_ptr<ByteStream> lua(archive->FileOpen(archive->FindTOCEntry("moddata"), "ships\\fighter\\fighter.lua"));
            ASSERT_NE(lua, nullptr);
            EXPECT_EQ(FileIOTest::ReadAll(*lua), FileIOTest::Bytes("print('fighter')"));

            const QvTest::ProcessResult listed = Tool({"list", dir / "mod.big"});
            ASSERT_EQ(listed.exitCode, 0) << listed.errors;
            EXPECT_NE(listed.output.find("toc data ModData"), std::string::npos) << listed.output;
            EXPECT_NE(listed.output.find("toc locale English"), std::string::npos);
            EXPECT_NE(listed.output.find("ships\\fighter\\fighter.lua"), std::string::npos);

            // Each pass extracts to a folder of its own, such as out_stream33. With a shared one,
            // files left by an earlier pass could satisfy the checks below.
            const std::string out = dir / ("out_" + std::string(storage) + key);
            const QvTest::ProcessResult extracted = Tool({"extract", dir / "mod.big", out});
            ASSERT_EQ(extracted.exitCode, 0) << extracted.errors;
            EXPECT_EQ(QvTest::ReadFile(out + "/ModData/ships/fighter/fighter.lua"), "print('fighter')");
            EXPECT_EQ(QvTest::ReadFile(out + "/ModData/ships/hull.bin"), big);
            EXPECT_EQ(QvTest::ReadFile(out + "/ModData/readme.txt"), "");
            EXPECT_EQ(QvTest::ReadFile(out + "/English/menu.dat"), "menu");
        }
    }
}

TEST_F(BigToolTest, BadInputGivesAClearError)
{
    QvTest::WriteFile(dir / "notbig.big", "this is not an archive at all, not even close to 180 bytes");
    const QvTest::ProcessResult listed = Tool({"list", dir / "notbig.big"});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_NE(listed.errors.find(dir / "notbig.big"), std::string::npos) << listed.errors;

    const QvTest::ProcessResult missing = Tool({"pack", dir / "x.big", dir / "none"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find(dir / "none"), std::string::npos) << missing.errors;

    // Exit code 2 answers a command line the tool does not accept, while 1 answers input it tried
    // and could not use. The last case names an existing folder, so the key value alone is the
    // cause.
    EXPECT_EQ(Tool({"pack"}).exitCode, 2);
    EXPECT_EQ(Tool({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(Tool({"pack", dir / "x.big", dir.Path(), "--key", "2000"}).exitCode, 2);

    // Two names that differ only in case cannot both go into an archive.
    QvTest::WriteFile(dir / "Clash/a.lua", "1");
    // Both files exist only on a file system that tells case apart. On one that does not, this
    // call writes over a.lua and the tool finds a single name.
    QvTest::WriteFile(dir / "Clash/A.LUA", "2");
    const QvTest::ProcessResult clash = Tool({"pack", dir / "clash.big", dir / "Clash"});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_NE(clash.errors.find("added twice"), std::string::npos) << clash.errors;
}

TEST_F(BigToolTest, ExtractStaysInsideItsFolder)
{
    // An archive written by hand whose folder name climbs out.
    Handmade::Archive a;
    a.tocs.push_back({"data", "Evil", 0, 2, 0});
    // The numbers are ranges with an exclusive end, folders first and then files: the root holds
    // folder 1 and no files, and ".." holds no folders and file 0.
    a.folders.push_back({"", 1, 2, 0, 0});
    a.folders.push_back({"..", 2, 2, 0, 1});
    a.Add("escaped.txt", FileIOTest::Bytes("gotcha"));
    const std::vector<uint8_t> bytes = a.Build();
    QvTest::WriteFile(dir / "evil.big", std::string(bytes.begin(), bytes.end()));
    QvTest::MakeFolders(dir / "out/inner");
    const QvTest::ProcessResult extracted = Tool({"extract", dir / "evil.big", dir / "out/inner"});
    EXPECT_EQ(extracted.exitCode, 1);
    EXPECT_NE(extracted.errors.find("would leave the folder"), std::string::npos) << extracted.errors;
    // Two places are checked because the climb may start from either of two folders: ".." taken
    // from out/inner leads to out, and taken from a TOC folder below out/inner it leads back to
    // out/inner.
    EXPECT_FALSE(QvTest::Exists(dir / "out/escaped.txt"));
    EXPECT_FALSE(QvTest::Exists(dir / "out/inner/escaped.txt"));
}

// A file may end in bytes that read as a key block: a keyed archive packed inside a mod, or
// these 14 bytes (the magic, a 4-byte key, the block's length). Packed last and stored, without a
// key, they must not make the archive read as keyed, by the tool or by the library.
TEST_F(BigToolTest, AnArchiveWithoutAKeyNeverEndsLikeOne)
{
    QvTest::WriteFile(dir / "Inner/inner.txt", "inner");
    const QvTest::ProcessResult inner = Tool({"pack", dir / "inner.big", dir / "Inner", "--key", "16"});
    ASSERT_EQ(inner.exitCode, 0) << inner.errors;
    // The first tail contains zero bytes, so its length of 14 is given; without it the string
    // would stop at the first zero. Its literal is split before ABCD because a hex escape takes
    // every hex digit that follows.
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"key block look-alike", std::string("\x7a\xbe\xad\xde\x04\x00" "ABCD" "\x0e\x00\x00\x00", 14)},
        {"keyed archive", QvTest::ReadFile(dir / "inner.big")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string folder = dir / ("Mod" + std::to_string(n));
        // `n` moves on here, after both names are built: the first case uses Mod0 and mod0.big,
        // and from then on `n - 1` gives its number. No --toc is passed, so the folder's name
        // becomes the TOC's and the extracted path starts with it.
        const std::string big = dir / ("mod" + std::to_string(n++) + ".big");
        QvTest::WriteFile(folder + "/a.txt", "first");
        QvTest::WriteFile(folder + "/tail.bin", c.tail);

        // Stored data keeps the tail's bytes as they are; compressed, the file would no longer end
        // in them and the case would prove nothing.
        const QvTest::ProcessResult packed = Tool({"pack", big, folder, "--storage", "stored"});
        ASSERT_EQ(packed.exitCode, 0) << c.what << ": " << packed.errors;
        const QvTest::ProcessResult listed = Tool({"list", big});
        EXPECT_EQ(listed.exitCode, 0) << c.what << ": " << listed.errors;
        EXPECT_NE(listed.output.find("tail.bin"), std::string::npos) << listed.output;
        const QvTest::ProcessResult extracted = Tool({"extract", big, dir / "out"});
        EXPECT_EQ(extracted.exitCode, 0) << c.what << ": " << extracted.errors;
        EXPECT_EQ(QvTest::ReadFile(dir / ("out/Mod" + std::to_string(n - 1) + "/tail.bin")), c.tail) << c.what;

        // The library that the tool writes with.
        BigTool::BigWriter writer;
        const int toc = writer.AddTOC("data", "Mod");
        std::string error;
        ASSERT_TRUE(writer.AddFile(toc, "tail.bin", std::vector<uint8_t>(c.tail.begin(), c.tail.end()),
                                   BigTool::Storage::Stored, &error))
            << error;
        // This replaces the tool's archive at the same path, so the archive opened next is the
        // writer's own output. It has one TOC, which is why TOC_begin() is enough to find the
        // file.
        ASSERT_TRUE(writer.Write(big, BigTool::WriteOptions{}, &error)) << c.what << ": " << error;
        std::unique_ptr<Archive> archive(Archive::NewArchive(big.c_str()));
        ASSERT_NE(archive, nullptr) << c.what << "\n" << AllReports();
        std::unique_ptr<ByteStream> stream(archive->FileOpen(archive->TOC_begin(), "tail.bin"));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(FileIOTest::ReadAll(*stream), FileIOTest::Bytes(c.tail)) << c.what;
    }
}

// Folders listed before their parent (another writer's order) are a tree all the same.
TEST_F(BigToolTest, ListsAndExtractsFoldersInAnyOrder)
{
    // The list gives the old indexes in their new order, so each folder comes before its parent
    // and the root is last. A reader that takes folder 0 for the root, or expects a parent to be
    // known before its children, would lose part of the path checked below.
    const Handmade::Archive a = Handmade::WithFolderOrder(Handmade::Sample(), {2, 1, 0});  // fighter, ships, root
    const std::vector<uint8_t> bytes = a.Build();
    QvTest::WriteFile(dir / "order.big", std::string(bytes.begin(), bytes.end()));
    const QvTest::ProcessResult listed = Tool({"list", dir / "order.big"});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_NE(listed.output.find("ships\\fighter\\fighter.lua"), std::string::npos) << listed.output;
    const QvTest::ProcessResult extracted = Tool({"extract", dir / "order.big", dir / "out"});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.errors;
    EXPECT_EQ(QvTest::ReadFile(dir / "out/TestData/ships/fighter/fighter.lua"), "print('fighter')\n");
    EXPECT_EQ(QvTest::ReadFile(dir / "out/TestData/readme.txt"), "Quorvane test data\n");
}

}  // namespace
