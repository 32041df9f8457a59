/*
 * Checks the archive reader from the outside: archives are built in memory or by the writer tool,
 * saved into a temporary directory, opened with Archive::NewArchive and read back through entry
 * streams. Damaged variants must come back as null, and most of those loops also look for a
 * matching report. Reports collect in state shared through the fixture, so these loops clear them
 * before each case. Streams borrow file handles from their archive, so they must be gone before
 * the archive is destroyed, and the archives are in turn destroyed before the directory that holds
 * their files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveStream.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Source/FileIO/HandmadeArchive.h"
#include "tests/Support/TestSupport.h"
#include "tools/bigtool/BigWriter.h"

namespace {

using FileIOTest::Bytes;

// The string is built from an iterator range, so zero bytes inside the image are kept. Callers may
// nest the call inside NewArchive(...c_str()), because the returned temporary lives until that
// full expression ends.
std::string WriteBytes(const QvTest::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir / name;
    QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// Looks the path up in the first table of contents. An entry that can't be opened gives the two
// marker bytes DE AD instead of a null dereference, so tests for missing names compare with that
// marker. `piece` is the size of the pulls ReadAll makes.
std::vector<uint8_t> Contents(Archive& archive, const char* path, uint32_t piece = 4096)
{
    std::unique_ptr<ByteStream> stream(archive.FileOpen(archive.TOC_begin(), path));
    if (!stream)
        return {0xDE, 0xAD};
    return FileIOTest::ReadAll(*stream, piece);
}

// There is no range check: from + len must not exceed the size, or the iterators run past the end.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t len)
{
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + len);
}

// Expected contents of the sample's hull.bin, so the formula must stay in step with the one in the
// handmade sample. The i >> 5 term keeps the bytes from repeating every 256: i = 0 gives 0, while
// i = 256 gives 1792 ^ 8, whose low byte is 8. Data read from a wrong offset therefore shows up.
std::vector<uint8_t> HullBytes()
{
    std::vector<uint8_t> hull(10000);
    for (size_t i = 0; i < hull.size(); ++i)
        hull[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    return hull;
}

// The parameter is a flag: 0 leaves the sample without a key, and any other value makes the test
// add key material of its own choosing.
class ArchiveTest : public FileIOTest::Fixture, public ::testing::WithParamInterface<int> {};

// --- the handmade archive, without and with a key (of a length that is not a multiple of 4) -----

TEST_P(ArchiveTest, HandmadeArchiveReadsAsDescribed)
{
    // Declared first so that it is destroyed last: locals go in reverse order, and the archive has
    // to be gone before its directory is removed.
    QvTest::TempDir dir;
    Handmade::Archive sample = Handmade::Sample();
    if (GetParam() != 0)
        sample.keyMaterial = {3, 1, 4, 1, 5, 9, 2};
    const std::string path = WriteBytes(dir, "sample.big", sample.Build());

    std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
    ASSERT_NE(archive, nullptr) << AllReports();
    EXPECT_STREQ(archive->GetFilename(), path.c_str());
    EXPECT_EQ(std::wstring(archive->GetUIName()), L"Handmade");
    unsigned char digest[16];
    archive->GetMD5Hash(digest);
    EXPECT_EQ(digest[0], 0xA0);
    EXPECT_EQ(digest[15], 0xAF);
    ASSERT_EQ(archive->TOC_size(), 1);
    EXPECT_STREQ((*archive->TOC_begin()).GetTOCAlias(), "data");
    // The lookup matches a name other than the alias "data" checked just above. An unknown name
    // gives TOC_end(), so callers compare with that and not with null.
    EXPECT_EQ(archive->FindTOCEntry("testdata"), archive->TOC_begin());
    EXPECT_EQ(archive->FindTOCEntry("other"), archive->TOC_end());

    EXPECT_EQ(Contents(*archive, "readme.txt"), Bytes("Quorvane test data\n"));
    // Lookups ignore case and take either slash. The next check adds a leading and a doubled
    // backslash, which must not change the result, and reads in pulls of 333 bytes, which don't
    // divide the 10000 evenly.
    EXPECT_EQ(Contents(*archive, "Ships/Fighter/Fighter.LUA"), Bytes("print('fighter')\n"));
    EXPECT_EQ(Contents(*archive, "\\ships\\\\fighter\\hull.bin", 333), HullBytes());
    const std::vector<uint8_t> big = Contents(*archive, "SHIPS\\BIG.DAT");
    ASSERT_EQ(big.size(), 9000u);
    EXPECT_EQ(Slice(big, 0, 9), Bytes("big data "));
    EXPECT_EQ(Contents(*archive, "ships\\none.lua"), (std::vector<uint8_t>{0xDE, 0xAD}));
    // The folder exists, but below ships. Paths start at the root, so a folder's own name is not
    // enough to reach it.
    EXPECT_EQ(Contents(*archive, "fighter\\fighter.lua"), (std::vector<uint8_t>{0xDE, 0xAD}));
}

TEST_P(ArchiveTest, TypesAndListings)
{
    QvTest::TempDir dir;
    Handmade::Archive sample = Handmade::Sample();
    if (GetParam() != 0)
        sample.keyMaterial = std::vector<uint8_t>(64, 0x5C);
    std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "a.big", sample.Build()).c_str()));
    ASSERT_NE(archive, nullptr);
    const auto toc = archive->TOC_begin();
    // `type` is the value GetFileType returns: 2 for a folder, 1 for a file, 0 for neither. The
    // empty path is the root folder. "ships\fight" must give 0 because a prefix of a folder's name
    // is no match, and "readme.txt\x" because a file can't have children.
    struct Case {
        const char* path;
        int type;
    };
    for (const Case c : {Case{"", 2}, Case{"ships", 2}, Case{"ships\\", 2}, Case{"SHIPS/FIGHTER/", 2},
                         Case{"ships\\fighter\\hull.bin", 1}, Case{"readme.txt", 1}, Case{"ships\\fight", 0},
                         Case{"readme.txt\\x", 0}})
        EXPECT_EQ(archive->GetFileType(toc, c.path), c.type) << c.path;

    // FileList appends to the list it is given. The folder holds two files and one is already in
    // the list, so the size grows from 1 to 2 and the new name lands at index 1. This is also why
    // the list is cleared between the calls below.
    FilePath::NameList names = {"HULL.BIN"};
    archive->FileList(toc, "ships\\fighter\\*", names);
    ASSERT_EQ(names.size(), 2u) << "a name listed before is not listed again";
    EXPECT_STREQ(names[1].c_str(), "FIGHTER.LUA");
    names.clear();
    archive->FileList(toc, "*", names);
    ASSERT_EQ(names.size(), 2u);
    // Sub-folders come before files, and names come back in upper case. The wildcard covers one
    // level: nothing from inside ships is listed.
    EXPECT_STREQ(names[0].c_str(), "SHIPS");
    EXPECT_STREQ(names[1].c_str(), "README.TXT");
    names.clear();
    archive->FileList(toc, "Ships\\*.dat", names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].c_str(), "BIG.DAT");
    names.clear();
    // A folder that doesn't exist adds nothing and is not treated as an error.
    archive->FileList(toc, "nowhere\\*", names);
    EXPECT_TRUE(names.empty());
}

// The format sets no order for the folder list: sub-folders may come before their parent, and
// the root anywhere. Every order of the sample's three folders reads the same.
TEST_P(ArchiveTest, EveryFolderOrderThatFormsATreeReads)
{
    QvTest::TempDir dir;
    // Must start in ascending order: next_permutation returns false once it wraps round to the
    // sorted sequence, so the loop makes 3! = 6 passes. From an unsorted start it would skip some
    // orders.
    std::vector<uint16_t> order = {0, 1, 2};
    do {
        // order[k] is the new place of folder k in the list. With {2, 1, 0} the root goes last and
        // fighter first.
        Handmade::Archive sample = Handmade::WithFolderOrder(Handmade::Sample(), order);
        if (GetParam() != 0)
            sample.keyMaterial = {2, 7, 1, 8, 2};
        const std::string what = "root, ships, fighter at " + std::to_string(order[0]) + ", " +
                                 std::to_string(order[1]) + ", " + std::to_string(order[2]);
        FileIOTest::Reports().clear();
        std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "order.big", sample.Build()).c_str()));
        ASSERT_NE(archive, nullptr) << what << "\n" << AllReports();
        EXPECT_EQ(Contents(*archive, "readme.txt"), Bytes("Quorvane test data\n")) << what;
        EXPECT_EQ(Contents(*archive, "Ships/Fighter/Fighter.LUA"), Bytes("print('fighter')\n")) << what;
        EXPECT_EQ(Contents(*archive, "ships\\fighter\\hull.bin"), HullBytes()) << what;
        EXPECT_EQ(Contents(*archive, "ships\\big.dat").size(), 9000u) << what;
        const auto toc = archive->TOC_begin();
        EXPECT_EQ(archive->GetFileType(toc, "ships\\fighter"), 2) << what;
        // Together with the line above, this shows that parentage comes from the sub-folder ranges
        // and not from a folder's place in the list, even when fighter is stored first.
        EXPECT_EQ(archive->GetFileType(toc, "fighter"), 0) << what;
        FilePath::NameList names;
        archive->FileList(toc, "*", names);
        ASSERT_EQ(names.size(), 2u) << what;
        EXPECT_STREQ(names[0].c_str(), "SHIPS");
        EXPECT_STREQ(names[1].c_str(), "README.TXT");
    } while (std::next_permutation(order.begin(), order.end()));
}

// The generator's result becomes part of the test name, so it has to be unique for each value and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Keys, ArchiveTest, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int>& info) {
    return std::string(info.param == 0 ? "Plain" : "Keyed");
});

class ArchiveReaderTest : public FileIOTest::Fixture {};

TEST_F(ArchiveReaderTest, KeyBytesRepeatWithTheKeyLength)
{
    QvTest::TempDir dir;
    Handmade::Archive sample = Handmade::Sample();
    sample.keyMaterial = {10, 20, 30, 40, 50};
    std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "k.big", sample.Build()).c_str()));
    ASSERT_NE(archive, nullptr);
    // DecodeCypher adds the key to the buffer in place, so decoding a zero byte yields the key
    // byte itself. Offsets 180 and 185 are one key length of 5 apart and must give the same byte.
    unsigned char at180[1] = {0}, atLater[1] = {0};
    archive->DecodeCypher(at180, 1, 180);
    archive->DecodeCypher(atLater, 1, 180 + 5);
    EXPECT_EQ(at180[0], atLater[0]);
    // The 15 is the size of the key block at the end of the file: 4 bytes of magic, 2 of key
    // length, 5 of key material and 4 of block size. The second argument is thus the offset at
    // which that block starts.
    const std::vector<uint8_t> key = Handmade::DeriveKey(sample.keyMaterial, static_cast<uint32_t>(sample.Build().size() - 15));
    EXPECT_EQ(at180[0], key[180 % 5]);

    // Any run at any offset: each byte plus the key byte of its file offset, modulo 256.
    for (const auto& [offset, length] : {std::pair<uint32_t, uint32_t>{0, 1}, {3, 9}, {12345, 10000}, {4093, 17}, {4094, 8200}}) {
        std::vector<uint8_t> data = FileIOTest::TextLike(length, offset);
        std::vector<uint8_t> expected = data;
        // The key position depends on the file offset, not on the place in the buffer. The run at
        // 4093 starts with key[3], since 4093 % 5 = 3, and wraps to key[0] two bytes later. The
        // cast keeps the low 8 bits: 200 + 100 becomes 44.
        for (uint32_t i = 0; i < length; ++i)
            expected[i] = static_cast<uint8_t>(expected[i] + key[(offset + i) % key.size()]);
        archive->DecodeCypher(data.data(), length, offset);
        EXPECT_EQ(data, expected) << offset << "+" << length;
    }
}

TEST_F(ArchiveReaderTest, RefusedArchives)
{
    QvTest::TempDir dir;
    // Each case below damages its own copy or a fresh sample, so a refusal comes from that one
    // change.
    const std::vector<uint8_t> good = Handmade::Sample().Build();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        // The table of contents starts at offset 180 and is covered by the digest in the header.
        // XOR with 1 is certain to change the byte, whatever it holds.
        b[180 + 30] ^= 0x01;  // one byte of the table of contents
        cases.push_back({"flipped TOC byte", b});
    }
    {
        Handmade::Archive a = Handmade::Sample();
        a.salt[0] = '8';
        cases.push_back({"wrong salt", a.Build()});
    }
    // One value on either side of the accepted version: a check for just a minimum or just a
    // maximum would let one of them through.
    for (int version : {1, 3}) {
        Handmade::Archive a = Handmade::Sample();
        a.version = version;
        cases.push_back({"version", a.Build()});
    }
    {
        std::vector<uint8_t> b = good;
        b[0] = '-';
        cases.push_back({"magic", b});
    }
    // The header takes 180 bytes, so this is one byte short. The next case has the full header but
    // just 20 bytes of the table behind it.
    cases.push_back({"short header", Slice(good, 0, 179)});
    cases.push_back({"truncated TOC", Slice(good, 0, 200)});
    cases.push_back({"empty file", {}});
    {
        std::vector<uint8_t> b = good;
        // Offset 172 holds the size of the table of contents, as 32 bits.
        Handmade::Put32(b, 172, 0);
        cases.push_back({"TOC size 0", b});
    }
    {
        std::vector<uint8_t> b = good;
        // This is -256 when taken as a signed number, so a signed comparison with the file size
        // would let it pass.
        Handmade::Put32(b, 172, 0xFFFFFF00u);
        cases.push_back({"TOC size past the end", b});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        FileIOTest::Reports().clear();
        const std::string path = WriteBytes(dir, "bad" + std::to_string(i) + ".big", cases[i].bytes);
        EXPECT_EQ(Archive::NewArchive(path.c_str()), nullptr) << cases[i].what;
        EXPECT_TRUE(Reported(path)) << cases[i].what << ": the report names the file\n" << AllReports();
    }
    // A missing file and a directory both have to end in null as well; no report is asked for
    // here.
    EXPECT_EQ(Archive::NewArchive((dir / "missing.big").c_str()), nullptr);
    EXPECT_EQ(Archive::NewArchive(dir.Path().c_str()), nullptr);
}

// The table of contents as an attacker would write it: structurally damaged, correctly digested.
TEST_F(ArchiveReaderTest, DamagedStructuresAreRefused)
{
    QvTest::TempDir dir;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The damage is
        // applied before Build, which then digests the damaged table, so the refusal must come
        // from the structure checks and not from the digest.
        void (*damage)(Handmade::Archive&);
    };
    // In the sample, folder 0 is the root, 1 is ships and 2 is fighter. Sub-folder and file ranges
    // are half-open: setting the root's endSub to 3 makes it claim fighter, which ships already
    // has, and a range of 2 to 3 on folder 2 makes that folder its own child.
    const Case cases[] = {
        {"data past the end", [](Handmade::Archive& a) { a.files[0].offset = 0x7FFFFFF0; }},
        {"stored size past the end", [](Handmade::Archive& a) { a.files[1].stored += 100000; }},
        {"stored entry with two sizes", [](Handmade::Archive& a) { a.files[0].real += 1; }},
        {"impossible expansion", [](Handmade::Archive& a) { a.files[1].real = 0xFFFFFFF0; }},
        {"folder cycle", [](Handmade::Archive& a) { a.folders[2].firstSub = 0, a.folders[2].endSub = 1; }},
        {"folder below itself", [](Handmade::Archive& a) { a.folders[2].firstSub = 2, a.folders[2].endSub = 3; }},
        {"cycle beside the tree",
         [](Handmade::Archive& a) {
             // The new folders get indices 3 and 4, and each names the other as its child. Neither
             // can be reached from the root, so a walk down from the root alone would not notice
             // the cycle.
             a.folders.push_back({"x", 4, 5, 0, 0});
             a.folders.push_back({"x\\y", 3, 4, 0, 0});
         }},
        {"cycle before the root",
         [](Handmade::Archive& a) {
             a = Handmade::WithFolderOrder(a, {2, 1, 0});  // fighter, ships, root
             // After the reordering the root is at index 2, so fighter now has the root as its
             // child. The cycle runs from root to ships to fighter and back to the root.
             a.folders[0].firstSub = 2, a.folders[0].endSub = 3;
         }},
        {"folder with two parents", [](Handmade::Archive& a) { a.folders[0].endSub = 3; }},
        {"sub-folders past the list", [](Handmade::Archive& a) { a.folders[0].endSub = 40; }},
        {"files past the list", [](Handmade::Archive& a) { a.folders[2].endFile = 9; }},
        {"root past the list", [](Handmade::Archive& a) { a.tocs[0].root = 3; }},
        {"TOC folders past the list", [](Handmade::Archive& a) { a.tocs[0].endFolder = 4; }},
        {"unterminated alias", [](Handmade::Archive& a) { a.tocs[0].alias = std::string(64, 'a'); }},
    };
    for (const Case& c : cases) {
        FileIOTest::Reports().clear();
        Handmade::Archive a = Handmade::Sample();
        c.damage(a);
        const std::string path = WriteBytes(dir, "damaged.big", a.Build());
        EXPECT_EQ(Archive::NewArchive(path.c_str()), nullptr) << c.what;
        EXPECT_TRUE(Reported("'" + path + "' not loaded")) << c.what << "\n" << AllReports();
    }

    // Offsets in the section header that point outside the block.
    for (size_t field : {0u, 6u, 12u, 18u}) {
        Handmade::Archive a = Handmade::Sample();
        // Needed for its length: the contents are replaced by the patched bytes below.
        std::vector<uint8_t> block = a.TOCBlock();
        std::vector<uint8_t> bytes = a.Build();
        Handmade::Put32(bytes, 180 + field, 0xFFFFFF00u);
        // Reseal: the digest of the damaged block.
        block.assign(bytes.begin() + 180, bytes.begin() + 180 + block.size());
        // The digest covers the 36 bytes of salt first and then the block, and is stored in the 16
        // bytes from 156 up to the size field at 172. Without resealing, the archive would be
        // refused for its digest and the offsets would never be looked at.
        MD5 md5;
        md5.AddValues(Handmade::kSalt, 36);
        md5.AddValues(block.data(), static_cast<uint32_t>(block.size()));
        md5.GetMD5Hash(&bytes[156]);
        EXPECT_EQ(Archive::NewArchive(WriteBytes(dir, "offsets.big", bytes).c_str()), nullptr) << field;
    }
}

// Bytes at the end of the file that don't form a valid key block are no reason to refuse the
// archive: it opens and reads as one without a key.
TEST_F(ArchiveReaderTest, WhatIsNotAKeyBlockIsIgnored)
{
    QvTest::TempDir dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
    };
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    auto le = [](uint32_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
    // `len` is the key length the block claims, while `material` is the number of key bytes really
    // present, so the two can be made to disagree.
    auto block = [&le](uint32_t magic, uint16_t len, size_t material) {
        std::vector<uint8_t> b = le(magic);
        b.push_back(uint8_t(len));
        b.push_back(uint8_t(len >> 8));
        b.resize(b.size() + material, 0x11);
        // The last four bytes give the size of the whole block, themselves included: with 4 bytes
        // of material that is 4 + 2 + 4 + 4 = 14. This lets a reader find the start of the block
        // from the end of the file.
        const std::vector<uint8_t> n = le(static_cast<uint32_t>(b.size() + 4));
        b.insert(b.end(), n.begin(), n.end());
        return b;
    };
    // The cases with magic 0xDEADBE7A fail on the key length. 900 is within the limit of 1024, so
    // it is turned down because so many bytes can't be there.
    const Case cases[] = {
        {"length not below the file size minus 10", le(0xFFFFFFF0u)},
        {"other magic", block(0xDEADBEEF, 4, 4)},
        {"key length 0", block(0xDEADBE7A, 0, 4)},
        {"key length above 1024", block(0xDEADBE7A, 1025, 4)},
        {"key material past the end", block(0xDEADBE7A, 900, 4)},
    };
    for (const Case& c : cases) {
        Handmade::Archive a = Handmade::Sample();
        std::vector<uint8_t> bytes = a.Build();
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "tail.big", bytes).c_str()));
        ASSERT_NE(archive, nullptr) << c.what << "\n" << AllReports();
        // A key wrongly taken from the tail would be added to the data, and the text would no
        // longer match.
        EXPECT_EQ(Contents(*archive, "readme.txt"), Bytes("Quorvane test data\n")) << c.what;
    }
}

// --- entry streams --------------------------------------------------------------------------------

class EntryStreamTest : public FileIOTest::Fixture, public ::testing::WithParamInterface<BigTool::Storage> {
protected:
    // Writes the same 200000 bytes in the storage kind under test, next to a small entry that is
    // stored in every run. A fatal failure here keeps GoogleTest from running the test body, so
    // the tests can rely on m_archive being set.
    void SetUp() override
    {
        Fixture::SetUp();
        m_data = FileIOTest::TextLike(200000, 77);
        BigTool::BigWriter writer;
        const int toc = writer.AddTOC("data", "Main");
        std::string error;
        ASSERT_TRUE(writer.AddFile(toc, "big\\entry.bin", m_data, GetParam(), &error)) << error;
        ASSERT_TRUE(writer.AddFile(toc, "ten.txt", Bytes("0123456789"), BigTool::Storage::Stored, &error));
        BigTool::WriteOptions options;
        // An odd key length makes the key position drift against power-of-two buffers: 4096 % 29 =
        // 7, so each further 4096 bytes start 7 key bytes later. A stream that decodes from the
        // wrong offset then returns wrong data.
        options.keyLength = 29;
        options.keySeed = 1234;
        m_path = m_dir / "entries.big";
        ASSERT_TRUE(writer.Write(m_path, options, &error)) << error;
        m_archive.reset(Archive::NewArchive(m_path.c_str()));
        ASSERT_NE(m_archive, nullptr) << AllReports();
    }
    // The caller owns the returned stream and must release it before m_archive is destroyed.
    ByteStream* Open(const char* path) { return m_archive->FileOpen(m_archive->TOC_begin(), path); }

    // Must stay ahead of m_archive: members are destroyed in reverse order, so the archive goes
    // before the directory.
    QvTest::TempDir m_dir;
    std::string m_path;
    std::vector<uint8_t> m_data;
    std::unique_ptr<Archive> m_archive;
};

TEST_P(EntryStreamTest, ReadsAcrossRefillsInSmallPulls)
{
    // None of the larger sizes divides 200000, so each of those runs ends in a short read: with
    // 333, 600 full pulls leave 200 bytes.
    for (uint32_t piece : {1u, 333u, 4096u, 70000u}) {
        std::unique_ptr<ByteStream> stream(Open("BIG/Entry.bin"));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetStreamMode(), SM_Read);
        if (piece == 1)
            continue;  // a byte at a time is checked below on a part only
        EXPECT_EQ(FileIOTest::ReadAll(*stream, piece), m_data) << piece;
    }
    std::unique_ptr<ByteStream> stream(Open("big\\entry.bin"));
    std::vector<uint8_t> first(5000);
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(stream->Read(&first[i], 1), 1u);
    EXPECT_EQ(first, Slice(m_data, 0, 5000));
}

TEST_P(EntryStreamTest, SeeksForwardAndBack)
{
    std::unique_ptr<ByteStream> stream(Open("big\\entry.bin"));
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> buffer(5000);
    ASSERT_EQ(stream->Read(buffer.data(), 5000), 5000u);
    // Goes back from 5000 to 100. The later seeks jump forward from 110 over data that was never
    // read, then back from 155000. Each read afterwards must match the source at the new position.
    ASSERT_TRUE(stream->SetPos(100));
    EXPECT_EQ(stream->GetPos(), 100u);
    ASSERT_EQ(stream->Read(buffer.data(), 10), 10u);
    EXPECT_EQ(Slice(buffer, 0, 10), Slice(m_data, 100, 10));
    ASSERT_TRUE(stream->SetPos(150000));
    ASSERT_EQ(stream->Read(buffer.data(), 5000), 5000u);
    EXPECT_EQ(buffer, Slice(m_data, 150000, 5000));
    ASSERT_TRUE(stream->SetPos(12345));
    ASSERT_EQ(stream->Read(buffer.data(), 10), 10u);
    EXPECT_EQ(Slice(buffer, 0, 10), Slice(m_data, 12345, 10));

    const uint32_t real = static_cast<uint32_t>(m_data.size());
    // The position just behind the last byte is valid and reads as empty; one further is refused.
    EXPECT_TRUE(stream->SetPos(real));
    EXPECT_EQ(stream->Read(buffer.data(), 10), 0u);
    EXPECT_FALSE(stream->SetPos(real + 1));
}

TEST_P(EntryStreamTest, LengthsAndTheSmallEntry)
{
    std::unique_ptr<ByteStream> stream(Open("big\\entry.bin"));
    const uint32_t len = stream->GetLen();
    if (GetParam() == BigTool::Storage::Stream || GetParam() == BigTool::Storage::Whole) {
        EXPECT_EQ(len, m_data.size()) << "the real size";
    }
    std::unique_ptr<ByteStream> ten(Open("ten.txt"));
    char buffer[100];
    // Asking for more than the entry holds gives a short count and must not run on into
    // neighbouring data. The final comparison also shows that the empty second read left the ten
    // bytes untouched.
    EXPECT_EQ(ten->Read(buffer, 100), 10u);
    EXPECT_EQ(ten->Read(buffer, 100), 0u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST_P(EntryStreamTest, WritingIsAnError)
{
    std::unique_ptr<ByteStream> stream(Open("big\\entry.bin"));
    // Has to come before the calls that raise fatal reports.
    ExpectFatal();
    EXPECT_EQ(stream->Write("x", 1), 0u);
    stream->Flush();
    // Whole entries open as a RamStream, so the ArchiveStream messages don't apply to them. The
    // messages give the file name without its folder.
    if (GetParam() != BigTool::Storage::Whole) {
        EXPECT_TRUE(Reported("Write() can not be called on an ArchiveStream, for file 'entry.bin'")) << AllReports();
        EXPECT_TRUE(Reported("Flush() can not be called on an ArchiveStream, for file 'entry.bin'"));
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, EntryStreamTest,
                         ::testing::Values(BigTool::Storage::Stored, BigTool::Storage::Stream, BigTool::Storage::Whole),
                         [](const ::testing::TestParamInfo<BigTool::Storage>& info) {
                             return std::string(info.param == BigTool::Storage::Stored   ? "Stored"
                                                : info.param == BigTool::Storage::Stream ? "Stream"
                                                                                         : "Whole");
                         });

TEST_F(ArchiveReaderTest, WholeEntriesOpenAsMemoryStreams)
{
    QvTest::TempDir dir;
    std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "a.big", Handmade::Sample().Build()).c_str()));
    ASSERT_NE(archive, nullptr);
    std::unique_ptr<ByteStream> stream(archive->FileOpen(archive->TOC_begin(), "ships\\big.dat"));
    ASSERT_NE(stream, nullptr);
    // The cast checks the concrete type, since callers just see a ByteStream.
    EXPECT_NE(dynamic_cast<RamStream*>(stream.get()), nullptr);
    EXPECT_EQ(stream->GetLen(), 9000u);
    EXPECT_EQ(stream->GetStreamMode(), SM_Read);
}

TEST_F(ArchiveReaderTest, DamagedEntryDataReadsShortAndEnds)
{
    QvTest::TempDir dir;
    for (int kind : {1, 2}) {
        // In this test kind 1 is expanded while it is read and kind 2 when it is opened.
        Handmade::Archive a;
        a.tocs.push_back({"data", "T", 0, 1, 0});
        // The sub-folder range from 1 to 1 is empty; the file range from 0 to 1 holds the one
        // entry added below.
        a.folders.push_back({"", 1, 1, 0, 1});
        const std::vector<uint8_t> data = FileIOTest::TextLike(60000, 5);
        a.Add("x.bin", data, kind);
        // Damage the compressed bytes (the digest covers only the table of contents), and claim a
        // larger real size than the data expands to.
        for (size_t i = 200; i < a.data.size(); i += 50)
            a.data[i] ^= 0xFF;
        // The real size is part of the table, so it has to change before Build computes the
        // digest. The entry now claims 61000 bytes for 60000 of data, and the archive still opens.
        a.files[0].real += 1000;
        std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "d.big", a.Build()).c_str()));
        ASSERT_NE(archive, nullptr);
        std::unique_ptr<ByteStream> stream(archive->FileOpen(archive->TOC_begin(), "x.bin"));
        ASSERT_NE(stream, nullptr);
        std::vector<uint8_t> out(a.files[0].real + 100);
        uint32_t total = 0;
        // The bound stops a stream that never reports its end. It leaves enough room: 61000 bytes
        // take 79 reads of 777, and the next one returns 0.
        for (int i = 0; i < 100; ++i) {
            const uint32_t got = stream->Read(out.data() + total, 777);
            if (got == 0)
                break;
            total += got;
        }
        // Damage in a streamed entry shows up during reading, as an early end, and not as a failed
        // open.
        if (kind == 1) {
            EXPECT_LT(total, a.files[0].real);
            EXPECT_FALSE(stream->SetPos(a.files[0].real - 1)) << "the data ends before the target";
        } else {
            // Expanded whole when opened: what did not expand reads as zeros.
            EXPECT_EQ(total, a.files[0].real);
        }
    }
}

// --- handles --------------------------------------------------------------------------------------

TEST_F(ArchiveReaderTest, HandlesArePooled)
{
    QvTest::TempDir dir;
    std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "a.big", Handmade::Sample().Build()).c_str()));
    ASSERT_NE(archive, nullptr);
    FILE* first = archive->NewHandle();
    FILE* second = archive->NewHandle();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The order of these two calls matters: the pool works as a stack, so `second` is handed out
    // again before `first`.
    archive->FreeHandle(first);
    archive->FreeHandle(second);
    EXPECT_EQ(archive->NewHandle(), second) << "the one freed last comes first";
    EXPECT_EQ(archive->NewHandle(), first);
    archive->FreeHandle(first);

    ExpectFatal();
    // `first` went back one step earlier, so this is a second return of the same handle. It must
    // be reported without entering the pool twice, or two borrowers could later share one file
    // position.
    archive->FreeHandle(first);
    EXPECT_TRUE(Reported("Archive -- Can't free non existent file handle."));
    EXPECT_EQ(archive->NewHandle(), first) << "the lists did not change";
    archive->FreeHandle(first);
    archive->FreeHandle(second);

    // Streams borrow handles the same way.
    {
        std::unique_ptr<ByteStream> a(archive->FileOpen(archive->TOC_begin(), "readme.txt"));
        std::unique_ptr<ByteStream> b(archive->FileOpen(archive->TOC_begin(), "ships\\fighter\\hull.bin"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    FILE* next = archive->NewHandle();
    // Which handle is on top depends on the order in which the two streams were destroyed, so
    // either is accepted. A third one would mean that the streams had not returned theirs.
    EXPECT_TRUE(next == first || next == second);
    archive->FreeHandle(next);
}

TEST_F(ArchiveReaderTest, DestroyingWithHandlesLentIsReported)
{
    QvTest::TempDir dir;
    // A raw pointer, because the delete has to happen between ExpectFatal and the check of the
    // report.
    Archive* archive = Archive::NewArchive(WriteBytes(dir, "a.big", Handmade::Sample().Build()).c_str());
    ASSERT_NE(archive, nullptr);
    FILE* lent = archive->NewHandle();
    ExpectFatal();
    delete archive;
    EXPECT_TRUE(Reported("Archive -- Can't free archive with File Handles still allocated."));
    // The archive does not close a handle that is still lent, so the borrower does.
    std::fclose(lent);
}

TEST_F(ArchiveReaderTest, HandlesAcrossThreads)
{
    QvTest::TempDir dir;
    std::unique_ptr<Archive> archive(Archive::NewArchive(WriteBytes(dir, "a.big", Handmade::Sample().Build()).c_str()));
    ASSERT_NE(archive, nullptr);
    const std::vector<uint8_t> hull = HullBytes();
    std::vector<std::thread> threads;
    // The threads count failures here and the test checks the sum after joining them. Joining also
    // keeps the captured references valid, since no thread outlives these locals.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // Every pass opens a stream of its own; what the threads share is the archive with
                // its handle pool. That makes 4 * 50 = 200 streams, each borrowing and returning a
                // handle.
                std::unique_ptr<ByteStream> s(archive->FileOpen(archive->TOC_begin(), "ships\\fighter\\hull.bin"));
                if (!s || FileIOTest::ReadAll(*s, 1000) != hull)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// --- archives made by the tool --------------------------------------------------------------------

TEST_F(ArchiveReaderTest, ToolArchivesReadBack)
{
    QvTest::TempDir dir;
    // 1024 is the longest key the reader accepts; a claimed length of 1025 is ignored in the key
    // block test above.
    for (uint32_t keyLength : {0u, 1u, 6u, 1024u}) {
        BigTool::BigWriter writer;
        const int data = writer.AddTOC("data", "Data");
        const int locale = writer.AddTOC("locale", "English");
        std::string error;
        const std::vector<uint8_t> text = FileIOTest::TextLike(30000, 1);
        ASSERT_TRUE(writer.AddFile(data, "Scripts/Rules.lua", text, BigTool::Storage::Auto, &error));
        // An empty entry still exists: it opens as a stream of length 0, whereas a missing one
        // gives null.
        ASSERT_TRUE(writer.AddFile(data, "scripts\\empty.lua", {}, BigTool::Storage::Auto, &error));
        ASSERT_TRUE(writer.AddFile(data, "b.bin", text, BigTool::Storage::Whole, &error));
        ASSERT_TRUE(writer.AddFile(data, "A.bin", text, BigTool::Storage::Stored, &error));
        ASSERT_TRUE(writer.AddFile(locale, "menu.dat", Bytes("menu"), BigTool::Storage::Stream, &error));
        // Paths that differ just in case or slashes count as duplicates, and paths that climb out
        // with ".." are refused. A failed add leaves the writer usable, as the Write below shows.
        EXPECT_FALSE(writer.AddFile(data, "SCRIPTS\\rules.LUA", text, BigTool::Storage::Auto, &error));
        EXPECT_FALSE(writer.AddFile(data, "..\\up.lua", text, BigTool::Storage::Auto, &error));
        BigTool::WriteOptions options;
        // The literal is split because a hex escape takes in all hex digits that follow: the "d"
        // of "dition" would otherwise become part of \xA9. The bytes are UTF-8 for U+00E9 and
        // U+1F680.
        options.displayName = "Tool \xC3\xA9" "dition \xF0\x9F\x9A\x80";
        options.keyLength = keyLength;
        const std::string path = dir / "tool.big";
        ASSERT_TRUE(writer.Write(path, options, &error)) << error;

        std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
        ASSERT_NE(archive, nullptr) << AllReports();
        // U+1F680 doesn't fit in 16 bits. Where wchar_t has that size, the name must hold a
        // surrogate pair, as the literal does.
        EXPECT_EQ(std::wstring(archive->GetUIName()), std::wstring(L"Tool \u00e9dition \U0001F680"));
        ASSERT_EQ(archive->TOC_size(), 2);
        const auto dataToc = archive->FindTOCEntry("DATA");
        // Found by the second argument of AddTOC, in a different case, and not by the alias
        // "locale".
        const auto localeToc = archive->FindTOCEntry("english");
        std::unique_ptr<ByteStream> rules(archive->FileOpen(dataToc, "scripts\\rules.lua"));
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(FileIOTest::ReadAll(*rules, 1000), text) << keyLength;
        std::unique_ptr<ByteStream> empty(archive->FileOpen(dataToc, "scripts\\empty.lua"));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetLen(), 0u);
        for (const char* name : {"a.bin", "b.bin"}) {
            std::unique_ptr<ByteStream> s(archive->FileOpen(dataToc, name));
            ASSERT_NE(s, nullptr) << name;
            EXPECT_EQ(FileIOTest::ReadAll(*s), text) << name;
        }
        std::unique_ptr<ByteStream> menu(archive->FileOpen(localeToc, "menu.dat"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(FileIOTest::ReadAll(*menu), Bytes("menu"));
        EXPECT_EQ(archive->FileOpen(localeToc, "scripts\\rules.lua"), nullptr) << "each TOC has its own tree";
    }
}

}  // namespace
