// The legacy edition's archive reader over archives made by the project's bigtool (run as a
// program: the writer is not linked here): plain archives mount, keyed ones are refused, paths are
// normalised, the three storage kinds read as they should, and no damaged byte of the header or
// table of contents crashes the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ArchiveFormat.h"
#include "Source/FileIO/ArchiveStream.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/MD5.h"
#include "Source/FileIO/RamStream.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

using FileIOTest::Reports;

using FileIOTest::ReadAll;

class LegacyArchiveTest : public FileIOTest::Fixture {
protected:
    // Packs `files` (path below the archive root → contents) with bigtool; extra options after the
    // folder. The archive's path.
    std::string Pack(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::vector<std::string>& options = {}, const std::string& name = "test.big")
    {
        const std::string folder = m_dir / ("src_" + name);
        for (const auto& file : files)
            QvTest::WriteFile(folder + "/" + file.first, file.second);
        const std::string archive = m_dir / name;
        std::vector<std::string> args = {"bigtool", "pack", archive, folder};
        args.insert(args.end(), options.begin(), options.end());
        const QvTest::ProcessResult result = QvTest::Run(QvTest::BuiltBinary("bigtool"), args);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return archive;
    }

    static std::string Text(ByteStream& stream)
    {
        const std::vector<uint8_t> bytes = ReadAll(stream);
        return std::string(bytes.begin(), bytes.end());
    }

    QvTest::TempDir m_dir;
};

TEST_F(LegacyArchiveTest, PathsFindTheirEntryWhateverTheirForm)
{
    const std::string path = Pack({{"data/Art/x.tga", "pixels"}, {"data/top.txt", "top"}});
    std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
    ASSERT_TRUE(archive) << AllReports();
    const Archive::TOCIterator toc = archive->TOC_begin();
    ASSERT_NE(toc, archive->TOC_end());
    const struct {
        const char* path;
        const char* contents;  // null: not found
    } cases[] = {
        {"data\\art\\x.tga", "pixels"},   {"Data/Art\\\\X.TGA", "pixels"}, {"\\data\\art\\x.tga", "pixels"},
        {"DATA/ART/X.TGA", "pixels"},     {"data//art//x.tga", "pixels"},  {"data\\top.txt", "top"},
        {"data\\art\\missing.tga", nullptr}, {"data\\nope\\x.tga", nullptr}, {"art\\x.tga", nullptr},
        {"data\\art", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<ByteStream> stream(archive->FileOpen(toc, c.path));
        if (c.contents == nullptr) {
            EXPECT_FALSE(stream);
        } else {
            ASSERT_TRUE(stream);
            EXPECT_EQ(Text(*stream), c.contents);
        }
    }
}

TEST_F(LegacyArchiveTest, StorageKindsReadAsTheyShould)
{
    std::string big;
    for (int i = 0; i < 2000; ++i)
        big += "fleet " + std::to_string(i) + "\n";
    const struct {
        const char* storage;
        uint8_t kind;
    } kinds[] = {{"stored", 0}, {"stream", 1}, {"whole", 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.storage);
        const std::string path =
            Pack({{"data/big.txt", big}}, {"--storage", k.storage}, std::string(k.storage) + ".big");
        std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
        ASSERT_TRUE(archive) << AllReports();
        const Archive::TOCIterator toc = archive->TOC_begin();
        const Archive::FileProxy file = *(*(*toc).Folder_begin()).File_begin();
        EXPECT_EQ(file.GetStorageKind(), k.kind);
        EXPECT_EQ(file.GetFileSize(), big.size());
        std::unique_ptr<ByteStream> stream(archive->FileOpen(toc, "data\\big.txt"));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetLen(), big.size());
        switch (k.kind) {
        case 0: EXPECT_NE(dynamic_cast<ArchiveStoreStream*>(stream.get()), nullptr); break;
        case 1: EXPECT_NE(dynamic_cast<ArchiveCompressStream*>(stream.get()), nullptr); break;
        default: EXPECT_NE(dynamic_cast<RamStream*>(stream.get()), nullptr); break;
        }
        // A kind-1 entry expands as it is read: a first small read gives the start at once.
        char head[6] = {};
        ASSERT_EQ(stream->Read(head, 5), 5u);
        EXPECT_STREQ(head, "fleet");
        // Any position reads what lies there, forwards and back.
        for (uint32_t at : {uint32_t(big.size() - 7), 3u, uint32_t(big.size() / 2)}) {
            ASSERT_TRUE(stream->SetPos(at));
            char piece[7] = {};
            const uint32_t want = std::min<uint32_t>(6, static_cast<uint32_t>(big.size()) - at);
            ASSERT_EQ(stream->Read(piece, want), want);
            EXPECT_EQ(std::string(piece, want), big.substr(at, want));
        }
        ASSERT_TRUE(stream->SetPos(0));
        EXPECT_EQ(Text(*stream), big);
    }
}

TEST_F(LegacyArchiveTest, AReadAtTheEndOfAStoredEntryGivesTheRestThenNothing)
{
    const std::string path = Pack({{"data/ten.txt", "0123456789"}}, {"--storage", "stored"});
    std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
    ASSERT_TRUE(archive) << AllReports();
    std::unique_ptr<ByteStream> stream(archive->FileOpen(archive->TOC_begin(), "data\\ten.txt"));
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->SetPos(7));
    char out[16] = {};
    EXPECT_EQ(stream->Read(out, 10), 3u);
    EXPECT_STREQ(out, "789");
    EXPECT_EQ(stream->Read(out, 10), 0u);
    EXPECT_EQ(stream->Read(out, 1), 0u);
}

TEST_F(LegacyArchiveTest, KeyedArchivesAreRefusedAndNamed)
{
    // A keyed archive's header is scrambled: this edition looks for no key and refuses it.
    for (const char* seed : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(seed);
        const std::string name = std::string("keyed") + seed + ".big";
        const std::string path = Pack({{"data/a.txt", "secret"}}, {"--key", "64", "--seed", seed}, name);
        Reports().clear();
        std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
        EXPECT_FALSE(archive);
        EXPECT_TRUE(Reported(path)) << AllReports();
    }
    const std::string plain = Pack({{"data/a.txt", "open"}}, {}, "plain.big");
    std::unique_ptr<Archive> archive(Archive::NewArchive(plain.c_str()));
    ASSERT_TRUE(archive) << AllReports();
    std::unique_ptr<ByteStream> stream(archive->FileOpen(archive->TOC_begin(), "data\\a.txt"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(Text(*stream), "open");
}

// Every byte of the header and of the table of contents, flipped one at a time: the archive is
// refused (a changed table always is) or still reads; it never crashes, and a refusal names it.
TEST_F(LegacyArchiveTest, EveryFlippedHeaderAndTableByteIsRefusedOrReadable)
{
    const std::string path =
        Pack({{"data/a.txt", "alpha"}, {"data/sub/b.txt", std::string(3000, 'b')}, {"data/sub/c.txt", "gamma"}},
             {"--storage", "auto"});
    const std::string original = QvTest::ReadFile(path);
    ASSERT_GE(original.size(), ArchiveFormat::kHeaderSize);
    const uint32_t tocSize =
        ArchiveFormat::Read32(reinterpret_cast<const uint8_t*>(original.data()) + ArchiveFormat::kHeaderTOCSize);
    const size_t end = ArchiveFormat::kHeaderSize + tocSize;
    ASSERT_LE(end, original.size());
    const std::string damaged = m_dir / "damaged.big";
    ExpectFatal();  // entries read from a moved data offset are garbage, which may be reported
    for (size_t at = 0; at < end; ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        QvTest::WriteFile(damaged, bytes);
        Reports().clear();
        std::unique_ptr<Archive> archive(Archive::NewArchive(damaged.c_str()));
        const bool displayOnly = at >= ArchiveFormat::kHeaderArchiveDigest && at < ArchiveFormat::kHeaderTOCDigest;
        // The magic, the version, the table's digest, its size or the table itself: refused. The data
        // offset may move the entries anywhere: refused or read.
        if (at < ArchiveFormat::kHeaderArchiveDigest || at >= ArchiveFormat::kHeaderSize ||
            (at >= ArchiveFormat::kHeaderTOCDigest && at < ArchiveFormat::kHeaderDataStart)) {
            EXPECT_FALSE(archive);
        } else if (displayOnly) {
            EXPECT_TRUE(archive) << AllReports();  // the archive's own digest and display name
        }
        if (!archive) {
            EXPECT_TRUE(Reported(damaged)) << AllReports();
            continue;
        }
        for (auto toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc)
            for (const char* entry : {"data\\a.txt", "data\\sub\\b.txt", "data\\sub\\c.txt"}) {
                std::unique_ptr<ByteStream> stream(archive->FileOpen(toc, entry));
                if (stream)
                    ReadAll(*stream);
            }
    }
}

// The salt is a constant of the program, so anyone can give a changed table of contents a matching
// digest: every byte of the table flipped, the digest made to match. Counts and offsets past the
// table are refused, naming the archive; whatever loads reads without a crash.
TEST_F(LegacyArchiveTest, ACraftedTableWithAMatchingDigestIsCheckedByItsStructure)
{
    const std::string path =
        Pack({{"data/a.txt", "alpha"}, {"data/sub/b.txt", std::string(3000, 'b')}, {"data/sub/deep/c.txt", "gamma"}},
             {"--storage", "auto"});
    const std::string original = QvTest::ReadFile(path);
    const auto* bytes = reinterpret_cast<const uint8_t*>(original.data());
    const uint32_t tocSize = ArchiveFormat::Read32(bytes + ArchiveFormat::kHeaderTOCSize);
    ASSERT_LE(ArchiveFormat::kHeaderSize + tocSize, original.size());
    const std::string crafted = m_dir / "crafted.big";
    ExpectFatal();  // entries moved onto other data are garbage, which may be reported
    int refused = 0;
    for (uint32_t at = 0; at < tocSize; ++at) {
        SCOPED_TRACE("table byte " + std::to_string(at));
        std::string changed = original;
        auto* data = reinterpret_cast<uint8_t*>(&changed[0]);
        data[ArchiveFormat::kHeaderSize + at] ^= 0xFF;
        MD5 md5;
        md5.AddValues(ArchiveFormat::kTOCSalt, 36);
        md5.AddValues(data + ArchiveFormat::kHeaderSize, tocSize);
        md5.GetMD5Hash(data + ArchiveFormat::kHeaderTOCDigest);
        QvTest::WriteFile(crafted, changed);
        Reports().clear();
        std::unique_ptr<Archive> archive(Archive::NewArchive(crafted.c_str()));
        if (!archive) {
            ++refused;
            EXPECT_TRUE(Reported(crafted)) << AllReports();
            continue;
        }
        for (auto toc = archive->TOC_begin(); toc != archive->TOC_end(); ++toc) {
            for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end(); ++folder)
                for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                    std::unique_ptr<ByteStream> stream(archive->FileOpenPrivate(*file));
                    if (stream)
                        ReadAll(*stream);
                }
            for (const char* entry : {"data\\a.txt", "data\\sub\\b.txt", "data\\sub\\deep\\c.txt"}) {
                std::unique_ptr<ByteStream> stream(archive->FileOpen(toc, entry));
                if (stream)
                    ReadAll(*stream);
            }
        }
    }
    EXPECT_GT(refused, 0);

    // A count past its list, with a matching digest.
    std::string changed = original;
    auto* data = reinterpret_cast<uint8_t*>(&changed[0]);
    ArchiveFormat::Write16(data + ArchiveFormat::kHeaderSize + ArchiveFormat::kSectionFileCount, 0xFFFF);
    MD5 md5;
    md5.AddValues(ArchiveFormat::kTOCSalt, 36);
    md5.AddValues(data + ArchiveFormat::kHeaderSize, tocSize);
    md5.GetMD5Hash(data + ArchiveFormat::kHeaderTOCDigest);
    QvTest::WriteFile(crafted, changed);
    Reports().clear();
    EXPECT_EQ(Archive::NewArchive(crafted.c_str()), nullptr);
    EXPECT_TRUE(Reported("its file list runs past its table")) << AllReports();
}

}  // namespace
