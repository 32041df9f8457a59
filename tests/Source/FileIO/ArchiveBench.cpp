// Reading every entry of a 200 MB archive (half the bytes stored, half compressed) through the
// archive's entry streams, against plain zlib inflate plus memcpy of the same bytes in memory; and
// the CRC-32 of a save's gathered 16 KB blocks by each way of making it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "Source/FileIO/Archive.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/CRC.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "tools/bigtool/BigWriter.h"

// The benchmarks do not start here: main comes from BENCHMARK_MAIN at the end of the file, and
// nothing below calls this function.
int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

constexpr size_t kEntrySize = 1 << 20;
constexpr int kEntries = 200;  // 200 MB: the first half stored, the second compressed

// The bytes depend on the index alone, so the constructor and Write can each generate an entry and
// get the same content; this is what lets the in-memory baseline and the archives be compared.
std::vector<uint8_t> EntryBytes(int index)
{
    // Text-like data that compresses about threefold, different for every entry.
    static const char kWords[] = "fleet carrier frigate salvage corvette ion cannon nebula hyperspace ";
    std::vector<uint8_t> data(kEntrySize);
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(index + 1);
    for (size_t i = 0; i < data.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // One step in eight, when the top three bits are 0, gives a noise byte; the others pick a
        // letter. The divisor is 68, the text without its terminating zero: a top byte of 200
        // gives index 64, the 'a' of "hyperspace".
        data[i] = (state >> 29) == 0 ? static_cast<uint8_t>(state >> 13) : static_cast<uint8_t>(kWords[(state >> 24) % (sizeof kWords - 1)]);
    }
    return data;
}

// Holds the same 200 entries twice: in memory for the zlib baseline, and on disk as two archives
// that differ only in key length.
struct Fixture {
    std::string folder, plain, keyed;
    std::vector<std::vector<uint8_t>> compressed;  // the zlib streams of the compressed half
    std::vector<std::vector<uint8_t>> stored;      // the bytes of the stored half

    Fixture()
    {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/qvbench_XXXXXX";
        // mkdtemp replaces the X characters in place, so the archive paths can be put together
        // only after it has succeeded.
        if (mkdtemp(folder.data()) == nullptr)
            std::abort();
        plain = folder + "/bench.big";
        keyed = folder + "/keyed.big";
        for (int i = 0; i < kEntries; ++i) {
            std::vector<uint8_t> data = EntryBytes(i);
            // Write splits at the same index; both must agree, or the baseline would inflate
            // entries that the archive keeps stored.
            if (i < kEntries / 2) {
                stored.push_back(std::move(data));
            } else {
                // The length goes in as the buffer's capacity, sized for the worst case, and comes
                // back as the compressed size, to which the buffer is then cut.
                uLongf len = compressBound(kEntrySize);
                std::vector<uint8_t> packed(len);
                compress2(packed.data(), &len, data.data(), kEntrySize, Z_BEST_COMPRESSION);
                packed.resize(len);
                compressed.push_back(std::move(packed));
            }
        }
        Write(plain, 0);
        Write(keyed, 64);
    }

    void Write(const std::string& path, uint32_t keyLength)
    {
        BigTool::BigWriter writer;
        const int toc = writer.AddTOC("data", "Bench");
        std::string error;
        for (int i = 0; i < kEntries; ++i) {
            const bool store = i < kEntries / 2;
            writer.AddFile(toc, "entries\\e" + std::to_string(i) + ".bin", EntryBytes(i),
                           store ? BigTool::Storage::Stored : BigTool::Storage::Stream, &error);
        }
        BigTool::WriteOptions options;
        options.keyLength = keyLength;
        options.keySeed = 7;
        if (!writer.Write(path, options, &error))
            std::abort();
    }
    ~Fixture()
    {
        // rmdir removes only an empty directory, so both archives have to go first.
        unlink(plain.c_str());
        unlink(keyed.c_str());
        rmdir(folder.c_str());
    }
};

Fixture& Data()
{
    // Built on the first call and destroyed at exit. The callers fetch it before their timed
    // loops, so generating and compressing 200 MB is not measured, and a run of the CRC benchmark
    // alone never pays for it.
    static Fixture fixture;
    return fixture;
}

void ReadArchive(benchmark::State& state, const std::string& path, uint32_t piece)
{
    // Opened outside the timed loop: the figures cover opening and reading entries, not loading
    // the archive.
    std::unique_ptr<Archive> archive(Archive::NewArchive(path.c_str()));
    if (!archive) {
        state.SkipWithError("the archive does not load");
        return;
    }
    std::vector<uint8_t> out(kEntrySize);
    for (auto _ : state) {
        uint64_t total = 0;
        // The first TOC is enough, since Write adds just one.
        const auto toc = archive->TOC_begin();
        for (auto folder = (*toc).Folder_begin(); folder != (*toc).Folder_end(); ++folder) {
            for (auto file = (*folder).File_begin(); file != (*folder).File_end(); ++file) {
                std::unique_ptr<ByteStream> stream(archive->FileOpenPrivate(*file));
                const uint32_t len = stream->GetLen();
                for (uint32_t at = 0; at < len;) {
                    // The last piece is cut to what remains. With a piece of 65536 a full entry
                    // takes 16 reads, with kEntrySize a single one.
                    const uint32_t got = stream->Read(out.data() + at, std::min(piece, len - at));
                    // A stream that delivers nothing would otherwise keep this loop running
                    // forever.
                    if (got == 0)
                        break;
                    at += got;
                }
                total += len;
                benchmark::DoNotOptimize(out.data());
            }
        }
        if (total != uint64_t(kEntries) * kEntrySize)
            state.SkipWithError("short read");
    }
    // Counts unpacked bytes, 209715200 for each iteration, as the zlib baseline does, so their
    // throughputs compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(kEntries) * kEntrySize);
}

void BM_ArchiveWholeEntries(benchmark::State& state) { ReadArchive(state, Data().plain, kEntrySize); }

void BM_ArchivePieces64K(benchmark::State& state) { ReadArchive(state, Data().plain, 65536); }

void BM_ArchiveKeyedWholeEntries(benchmark::State& state) { ReadArchive(state, Data().keyed, kEntrySize); }

void BM_ZlibInflateAndMemcpy(benchmark::State& state)
{
    Fixture& data = Data();
    std::vector<uint8_t> out(kEntrySize);
    for (auto _ : state) {
        for (const std::vector<uint8_t>& bytes : data.stored) {
            std::memcpy(out.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(out.data());
        }
        for (const std::vector<uint8_t>& packed : data.compressed) {
            // Reset for every stream, because uncompress takes the capacity here and overwrites it
            // with the size it produced.
            uLongf len = kEntrySize;
            uncompress(out.data(), &len, packed.data(), static_cast<uLong>(packed.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kEntries) * kEntrySize);
}

// A checksum save hands its bytes on in blocks of 16 KB: the CRC of a block of the second
// argument's length by the path the first names (the table, 16-byte folds, their AVX forms, 64-byte
// folds in 512-bit registers).
void BM_Crc32Block(benchmark::State& state)
{
    const auto path = static_cast<Crc32Paths::Path>(state.range(0));
    if (!Crc32Paths::available(path)) {
        state.SkipWithError("the processor has no such path");
        return;
    }
    const auto length = static_cast<unsigned int>(state.range(1));
    std::vector<unsigned char> block(length);
    uint32_t r = 0x2545F491u;
    for (unsigned char& b : block) {
        r = r * 1103515245u + 12345u;
        b = static_cast<unsigned char>(r >> 23);
    }
    uint32_t crc = 0;
    for (auto _ : state) {
        // Each result seeds the next call, which chains the iterations: none can be dropped or
        // computed ahead of the one before it.
        crc = Crc32Paths::compute(path, crc, block.data(), length);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{length});
}

// Every path is paired with every length, 16 runs in all; the first list arrives as range(0), the
// second as range(1).
BENCHMARK(BM_Crc32Block)
    ->ArgsProduct({{Crc32Paths::Table, Crc32Paths::Folded, Crc32Paths::FoldedAvx, Crc32Paths::FoldedWide},
                   {256, 512, 1024, 16384}});
BENCHMARK(BM_ZlibInflateAndMemcpy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ArchiveWholeEntries)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ArchivePieces64K)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ArchiveKeyedWholeEntries)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
