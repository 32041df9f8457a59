// The legacy edition's virtual paths (sources without flags, listings in the folder's own case),
// whole-file digests and the chunk reader's stream name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/MD5.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Reports;

// A source that serves paths under one prefix only, counting how often it was asked.
class PrefixSource : public FilePath::Source {
public:
    PrefixSource(std::string prefix, std::string real, int* asked)
        : m_prefix(std::move(prefix)), m_real(std::move(real)), m_asked(asked) {}
    bool ConvertFromAlias(char* out, const char* rest, StreamMode) override
    {
        // The count goes up before the prefix is looked at, so a refusal counts as well. That lets
        // a test tell a source that was asked and declined from one that was passed over.
        ++*m_asked;
        if (std::strncmp(rest, m_prefix.c_str(), m_prefix.size()) != 0)
            return false;
        // The prefix stays part of the result: real "/second/" and rest "art\ship.tga" give
        // "/second/art\ship.tga". The caller's buffer must hold kPathMax characters and the
        // terminator.
        std::snprintf(out, kPathMax + 1, "%s%s", m_real.c_str(), rest);
        return true;
    }
    bool ConvertToAlias(char*, const char*) override { return false; }
    ByteStream* FileOpen(const char*, StreamMode) override { return nullptr; }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 0; }
    void FileList(const char*, FilePath::NameList&) override {}

private:
    std::string m_prefix;
    std::string m_real;
    int* m_asked;
};

// A stream that says it is longer than what it can read.
class ShortStream : public ByteStream {
public:
    // Nothing can be read although GetLen promises 2000 bytes, so a reader that trusts the length
    // meets a short read at its first block.
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    void Flush() override {}
    bool SetPos(uint32_t) override { return true; }
    uint32_t GetPos() override { return 0; }
    uint32_t GetLen() override { return 2000; }
};

std::string Hex(const unsigned char digest[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // High half first, then the low one: the byte 0xd4 gives "d4".
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 15];
    }
    return out;
}

class LegacyFilePathTest : public FileIOTest::Fixture {
protected:
    // Joins a path below the temporary folder and turns each slash, those of the folder itself
    // included, into a backslash.
    std::string Win(const std::string& rest) const
    {
        std::string path = m_dir.Path() + "\\" + rest;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    // Makes the folder on disk and serves it under the alias, with the folder's name as the source
    // name. A failed ASSERT here ends only this helper; the calling test goes on.
    void AddFolder(const char* alias, const std::string& folder, int priority)
    {
        QvTest::MakeFolders(m_dir / folder);
        FilePathHD* source = FilePathHD::Create(Win(folder).c_str(), SM_Read);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(FilePath::AddAlias(alias, folder.c_str(), priority, source));
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyFilePathTest, AddingASourceTwiceInAnotherCaseFailsAndEqualPrioritiesPutTheLaterFirst)
{
    AddFolder("data", "One", 50);
    // Alias and source name differ from the first pair only in case, and the lower priority does
    // not make it a new source. The refused source still belongs to the test, which deletes it.
    FilePathHD* again = FilePathHD::Create(Win("One").c_str(), SM_Read);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(FilePath::AddAlias("DATA", "one", 10, again));
    delete again;
    AddFolder("data", "Two", 50);
    AddFolder("data", "Three", 70);
    AddFolder("Data", "Four", 50);
    std::vector<std::string> order;
    for (const FilePath::SourceInfo& info : FilePath::GetSourceTable()) {
        EXPECT_EQ(info.alias, "DATA");
        order.push_back(info.sourceName);
    }
    // Priority 70 comes first. The three at 50 follow with the latest first: Four, Two, One.
    EXPECT_EQ(order, (std::vector<std::string>{"Three", "Four", "Two", "One"}));

    int asked = 0;
    for (const char* bad : {"d", "", "da:ta"})
        EXPECT_FALSE(FilePath::AddAlias(bad, "x", 1, new PrefixSource("", "", &asked))) << bad;
    EXPECT_FALSE(FilePath::AddAlias("data", "x", 1, nullptr));
}

TEST_F(LegacyFilePathTest, EverySourceIsAskedAndAnUnservedPathStaysAsItWas)
{
    int firstAsked = 0, secondAsked = 0;
    // The higher priority, 200, is asked first and declines "art\ship.tga"; only then does the
    // source at 100 get its turn. Each counter therefore ends at 1.
    ASSERT_TRUE(FilePath::AddAlias("mods", "first", 200, new PrefixSource("maps\\", "/first/", &firstAsked)));
    ASSERT_TRUE(FilePath::AddAlias("mods", "second", 100, new PrefixSource("art\\", "/second/", &secondAsked)));

    char path[kPathMax + 1] = "mods:art\\ship.tga";
    EXPECT_TRUE(FilePath::ConvertFromAlias(path, SM_Read));
    EXPECT_STREQ(path, "/second/art\\ship.tga");
    EXPECT_EQ(firstAsked, 1);
    EXPECT_EQ(secondAsked, 1);

    const struct {
        const char* path;
        const char* trace;  // a missing alias is traced
    } unserved[] = {{"mods:sound\\x.wav", nullptr}, {"nowhere:art\\x.tga", "missing alias"}};
    for (const auto& c : unserved) {
        SCOPED_TRACE(c.path);
        Reports().clear();
        // The path is converted in place, so the buffer is filled anew for each case and must
        // still hold the same text after the refusal.
        std::strcpy(path, c.path);
        EXPECT_FALSE(FilePath::ConvertFromAlias(path, SM_Read));
        EXPECT_STREQ(path, c.path);
        if (c.trace != nullptr) {
            EXPECT_TRUE(Reported(c.trace)) << AllReports();
        }
    }
}

TEST_F(LegacyFilePathTest, ListingsKeepTheFolderCase)
{
    AddFolder("data", "rules", 10);
    QvTest::WriteFile(m_dir / "rules/Deathmatch.lua", "x");
    QvTest::WriteFile(m_dir / "rules/teams.LUA", "y");
    std::vector<std::string> names;
    FilePath::FindState state;
    char name[kPathMax + 1];
    // FindFirst and FindNext write the bare file name into the same buffer, so each name is copied
    // out before the next step; the state carries the search between calls.
    for (bool more = FilePath::FindFirst("data:*.lua", name, &state); more; more = FilePath::FindNext(name, &state))
        names.push_back(name);
    // The listing's order is not part of the check. Sorted by character code, the capital D comes
    // before the small t.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Deathmatch.lua", "teams.LUA"}));
}

TEST_F(LegacyFilePathTest, FileDigests)
{
    AddFolder("data", "files", 10);
    QvTest::WriteFile(m_dir / "files/empty.lua", "");
    QvTest::WriteFile(m_dir / "files/abc.lua", "abc");
    std::string large;
    // 3000 bytes are two blocks of 1024 and a rest of 952, so the file digest has to carry its
    // state over block ends.
    for (int i = 0; i < 3000; ++i)
        large += static_cast<char>('a' + i % 26);
    QvTest::WriteFile(m_dir / "files/large.lua", large);
    const struct {
        const char* path;
        bool found;
        const char* digest;
    } cases[] = {
        {"data:empty.lua", true, "d41d8cd98f00b204e9800998ecf8427e"},
        {"data:ABC.lua", true, "900150983cd24fb0d6963f7d28e17f72"},
        {"data:missing.lua", false, "00000000000000000000000000000000"},
        {"nowhere:abc.lua", false, "00000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        unsigned char digest[16];
        // The buffer starts as 0xEE so that the zeros expected for a file that is not found prove
        // the call wrote them.
        std::memset(digest, 0xEE, sizeof digest);
        MD5 md5;
        // The empty file and "abc" have the well-known MD5 values. "ABC.lua" finds abc.lua, so the
        // case of the name does not matter.
        EXPECT_EQ(md5.GetFileMD5Hash(c.path, digest), c.found);
        EXPECT_EQ(Hex(digest), c.digest);
    }

    // Blocks of 1024 bytes and more: the same digest as in one piece.
    unsigned char whole[16], byFile[16];
    MD5 one;
    one.AddValues(large.data(), static_cast<uint32_t>(large.size()));
    one.GetMD5Hash(whole);
    MD5 md5;
    ASSERT_TRUE(md5.GetFileMD5Hash("data:large.lua", byFile));
    EXPECT_EQ(Hex(byFile), Hex(whole));

    // A stream's digest runs from its position; the running state is left clear.
    RamStream ram;
    ASSERT_TRUE(ram.Open(5));
    ram.Write("xxabc", 5);
    ram.SetPos(2);
    unsigned char fromTwo[16];
    // Bytes added earlier must not leak into the stream's digest. From position 2 of "xxabc" only
    // "abc" is read, which gives the known digest of "abc".
    md5.AddValues("left over", 9);
    md5.GetStreamMD5Hash(&ram, fromTwo);
    EXPECT_EQ(Hex(fromTwo), "900150983cd24fb0d6963f7d28e17f72");
    unsigned char nothing[16];
    // With no further bytes added, the digest is that of empty input, which shows that the stream
    // call left no state behind.
    md5.GetMD5Hash(nothing);
    EXPECT_EQ(Hex(nothing), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(LegacyFilePathTest, AShortReadIsReportedAndGivesNoDigest)
{
    ExpectFatal();
    ShortStream stream;
    unsigned char digest[16];
    std::memset(digest, 0xEE, sizeof digest);
    MD5 md5;
    md5.GetStreamMD5Hash(&stream, digest);
    EXPECT_TRUE(Reported("File read error")) << AllReports();
    // A failed read gives zeros, neither the 0xEE filling nor the digest of the part that was
    // read.
    EXPECT_EQ(Hex(digest), "00000000000000000000000000000000");
}

TEST_F(LegacyFilePathTest, TheChunkReaderNamesItsStream)
{
    IFF iff;
    // Before a stream is attached the name is an empty string and not null, so it can be printed
    // without a check.
    EXPECT_STREQ(iff.getName(), "");
    RamStream ram;
    ASSERT_TRUE(ram.Open(16));
    ram.SetStreamName("data:ships\\fighter.pmx");
    ram.SetPos(0);
    iff.attach(&ram);
    EXPECT_STREQ(iff.getName(), "data:ships\\fighter.pmx");
}

}  // namespace
