// Loading a generated 50 MB model file with raw pools (a drawable mesh of eight sub-meshes of
// 65,536 vertices; twelve collision meshes of 65,536 vertices and 21,845 triangles; six battle-scar
// meshes of 65,536 vertices, normals and triangles with their grids) against reading the same file
// whole through the file layer into the model loader's working buffer. Both report MB/s; the load
// includes its read, so the ratio of the times is what the parse adds.
//
// The two sides read alike: the read opens the file, sizes it and reads it into the process-wide
// workspace, as the loader's own read does; neither allocates its destination per run, because
// the loader keeps that workspace for the whole session too. What only the load does is its own
// work: the model's arrays (indices, collision meshes, scar meshes), which it keeps, in memory of
// its own.
//
// The same model with its pools packed by the project's packer loads against the raw one (the
// unpacking is part of the load; nothing goes to a device either way), and the unpacker alone
// reports its MB/s of unpacked bytes over the packed form of the raw file's bytes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Crunch.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"

namespace {

PMXWrite::Model BigModel(bool pack)
{
    PMXWrite::Model model = StaticDataTest::JointModel({{"Root", ""}});
    model.pools = true;
    model.pack = pack;
    uint32_t r = 2024;
    const auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f * 200.0f - 100.0f;
    };
    std::vector<vector3> vertices(65536);
    for (vector3& v : vertices)
        v = vector3(next(), next(), next());
    std::vector<uint16_t> indices(65535);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>((i * 7919u) & 0xFFFF);
    // The drawable mesh: eight sub-meshes of 65,536 vertices (position, normal, texture
    // coordinate) and 43,690 triangles each.
    model.meshes.clear();
    for (int mesh = 0; mesh < 8; ++mesh) {
        PMXWrite::TriangleGroup group;
        group.flags = 0x1 | 0x2 | 0x8;
        group.positions = vertices;
        group.normals = vertices;
        group.uv0.assign(vertices.size(), {0.5f, 0.5f});
        group.indices.assign(indices.begin(), indices.end());
        group.indices.insert(group.indices.end(), indices.begin(), indices.end());
        PMXWrite::SubMesh sub;
        sub.name = "Part" + std::to_string(mesh);
        sub.parent = "Root";
        sub.levels.push_back(PMXWrite::Level{{group}});
        model.meshes.push_back(sub);
    }
    PMXWrite::CollisionData collision;
    collision.joint = "Root";
    for (int mesh = 0; mesh < 12; ++mesh)
        collision.meshes.push_back({vertices, indices});
    model.collision.push_back(collision);

    for (int mesh = 0; mesh < 6; ++mesh) {
        PMXWrite::ScarMesh scar;
        scar.name = "Hull" + std::to_string(mesh);
        scar.parent = "Root";
        scar.boxMin = vector3(-100, -100, -100);
        scar.boxMax = vector3(100, 100, 100);
        scar.sphereRadius = 174.0f;
        scar.positions = vertices;
        scar.normals = vertices;
        for (uint32_t t = 0; t < 65536; ++t)
            scar.triangles.push_back({static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1),
                                      static_cast<uint16_t>(t + 2), static_cast<uint16_t>(t),
                                      static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2)});
        scar.cells[0] = scar.cells[1] = scar.cells[2] = 16;
        for (uint32_t cell = 0; cell < 16 * 16 * 16; ++cell) {
            scar.cellCounts.push_back(16);
            for (uint16_t i = 0; i < 16; ++i)
                scar.items.push_back(static_cast<uint16_t>(cell * 16 + i));
        }
        model.scars.push_back(scar);
    }
    return model;
}

class Loading {
public:
    Loading()
    {
        const std::vector<uint8_t> bytes = PMXWrite::WriteModel(BigModel(false));
        const std::vector<uint8_t> packed = PMXWrite::WriteModel(BigModel(true));
        m_size = bytes.size();
        m_packedSize = packed.size();
        m_stream = PMXWrite::PackStream(bytes);
        m_unpacked = bytes.size();
        m_fixture.SetUp();
        m_fixture.Data().Write("Resource/Asteroid/big/big.pmx", bytes);
        m_fixture.Data().Write("Resource/Asteroid/bigpacked/bigpacked.pmx", packed);
    }
    ~Loading() { m_fixture.TearDown(); }
    size_t size() const { return m_size; }
    size_t packedSize() const { return m_packedSize; }
    const std::vector<uint8_t>& stream() const { return m_stream; }
    size_t unpacked() const { return m_unpacked; }

    // The fixture's set-up and data folder outside a test.
    struct Fixture : StaticDataTest::Fixture {
        void TestBody() override {}
        void SetUp() override { StaticDataTest::Fixture::SetUp(); }
        void TearDown() override { StaticDataTest::Fixture::TearDown(); }
        StaticDataTest::DataFolder& Data() { return m_data; }
    };

private:
    Fixture m_fixture;
    size_t m_size = 0;
    size_t m_packedSize = 0;
    std::vector<uint8_t> m_stream;
    size_t m_unpacked = 0;
};

Loading& Shared()
{
    static Loading loading;
    return loading;
}

void BM_ReadModelFile(benchmark::State& state)
{
    Loading& loading = Shared();
    for (auto _ : state) {
        RamStream stream;
        std::unique_ptr<ByteStream> file(FilePath::OpenStream("data:Resource\\Asteroid\\big\\big.pmx", SM_Read));
        const uint32_t length = file->GetLen();
        RamStream::AllocGlobalWS(157286400);
        stream.AttachGlobalWS(length, SM_Read);
        benchmark::DoNotOptimize(file->Read(stream.GetBuffer(), length));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * loading.size()));
}

// Bytes processed: the raw model's size either way, so that both rates compare the same model.
void LoadModel(benchmark::State& state, const char* name, const char* folder)
{
    Loading& loading = Shared();
    for (auto _ : state) {
        EntStatic* record = staticGet(EntType::Asteroid, name, false);
        if (record == nullptr || record->model == nullptr)
            state.SkipWithError("the model did not load");
        state.PauseTiming();
        staticClose();
        StaticModelRegistry::Instance()->UnregisterAll(folder);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * loading.size()));
}

void BM_LoadModel(benchmark::State& state) { LoadModel(state, "big", "Resource\\Asteroid\\big"); }

void BM_LoadModelPackedPools(benchmark::State& state)
{
    LoadModel(state, "bigpacked", "Resource\\Asteroid\\bigpacked");
    state.counters["file MB"] = static_cast<double>(Shared().packedSize()) / 1e6;
}

// The unpacker alone: MB/s of unpacked bytes.
void BM_Unpack(benchmark::State& state)
{
    Loading& loading = Shared();
    std::vector<uint8_t> out(loading.unpacked());
    for (auto _ : state) {
        if (!Crunch_Bite::chew(loading.stream().data(), static_cast<unsigned>(loading.stream().size()), out.data(),
                               static_cast<unsigned>(out.size())))
            state.SkipWithError("the stream did not unpack");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * loading.unpacked()));
    state.counters["packed to"] = static_cast<double>(loading.stream().size()) / static_cast<double>(loading.unpacked());
}

BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadModelPackedPools)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
