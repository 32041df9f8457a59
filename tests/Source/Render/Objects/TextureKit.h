// What the texture suites share: image files written byte by byte (TGA, DDS, NTX), LMIP chunk
// payloads, a reader that hands LMIP chunks of a model file to the texture builder, and a fixture
// with a data folder, captured reports and the texture registry and settings reset around each
// test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/ImageFixtures.h"

namespace TextureKit {

using ImageFixtures::Bytes;
using ImageFixtures::Dds;
using ImageFixtures::Lmip;
using ImageFixtures::LmipLevel;
using ImageFixtures::Ntx;
using ImageFixtures::NtxLevel;
using ImageFixtures::SolidTga;
using ImageFixtures::Tga;

// The full chain of a square DXT1 texture from `side` down to 1 x 1 (blocks filled with the level
// number), as LMIP levels.
inline std::vector<LmipLevel> Dxt1Chain(int side)
{
    std::vector<LmipLevel> levels;
    for (int s = side, level = 0; s >= 1; s /= 2, ++level) {
        const size_t bytes = size_t(std::max(s, 4)) * size_t(std::max(s, 4)) / 2;
        levels.push_back({s, s, std::vector<uint8_t>(bytes, static_cast<uint8_t>(level))});
    }
    return levels;
}

// What the LMIP reader made of each chunk of a model file.
struct LmipResult {
    Texture* texture = nullptr;
    std::string name;
    bool malformed = false;
    uint32_t leftOver = 0;  // bytes of the chunk the reader did not take
};

// Reads top-level LMIP chunks of `file` (named `fileName`), each through imageGetTexture.
inline std::vector<LmipResult> ReadLmips(const std::vector<uint8_t>& file, const char* fileName = "ships/test.pmx")
{
    std::vector<LmipResult> results;
    std::vector<uint8_t> copy = file;
    RamStream stream;
    stream.Attach(copy.data(), static_cast<uint32_t>(copy.size()), false, SM_Read);
    stream.SetStreamName(fileName);
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(
        IFF_ID("LMIP"), IFF_CHUNK,
        [](IFF*, IFFChunk* chunk, void* user, void*) {
            auto& out = *static_cast<std::vector<LmipResult>*>(user);
            LmipResult result;
            result.texture = imageGetTexture(chunk, result.name, &result.malformed);
            result.leftOver = PMX::BytesLeft(chunk);
            out.push_back(result);
            return 0;
        },
        &results, nullptr, 0);
    iff.parse();
    MeshLoader::clearIFFParseHandlers();
    return results;
}

// A data folder, captured reports, and the textures, settings and detail scale of each test
// gone after it.
class Fixture : public RenderKit::ScriptFixture {
protected:
    void SetUp() override
    {
        RenderKit::ScriptFixture::SetUp();
        m_totalBefore = Texture::statTotalBytes();
    }
    void TearDown() override
    {
        TextureRegistry::release();
        imageSetDetailScale(-1);
        TextureProxy::SetGameRes(1024);
        EXPECT_EQ(Texture::statTotalBytes(), m_totalBefore) << "every texture's bytes given back";
        RenderKit::ScriptFixture::TearDown();
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    static void Setting(const char* name, int value) { HELP_Defs().setSpoolVal(name, value, DEF_Base); }
    static TextureRegistry& Registry() { return *TextureRegistry::instance(); }

private:
    uint64_t m_totalBefore = 0;
};

}  // namespace TextureKit
