// What the legacy texture suites share: a data folder the tests write their image files into (the
// alias "data"), the recording table as the core's with texture names handed out from 1 and every
// upload kept with its bytes, captured reports, texture records read from LMIP chunks, and the
// registry, the generated textures and the low-detail switch taken down after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/ImageFixtures.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace LegacyTextureKit {

using namespace ImageFixtures;

// One upload as the renderer was given it.
struct Upload {
    uint32_t format = 0;
    int level = 0, width = 0, height = 0, depth = 0;
    bool texels = false;
    std::vector<uint8_t> bytes;
};

inline std::vector<Upload>& Uploads()
{
    static std::vector<Upload> uploads;
    return uploads;
}

inline std::vector<std::string>& Reports()
{
    static std::vector<std::string> lines;
    return lines;
}

inline bool Reported(const std::string& part)
{
    for (const std::string& line : Reports())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// The sizes the renderer reads of a level (the volume's slices for a 3D one).
inline size_t UploadBytes(TextureFormat format, int w, int h, int d)
{
    return size_t(imageSizeofTexture(format, w, h)) * size_t(d > 0 ? d : 1);
}

// The recording table with texture names from 1, uploads kept and 64 as every largest size.
inline rndTable& RecordingTable()
{
    static rndTable table;
    table = RglKit::MakeTable();
    table.genTextures = [](int count, unsigned int* names) {
        static unsigned int next = 0;
        for (int i = 0; i < count; ++i)
            names[i] = ++next;
    };
    table.setTextureData = [](TextureFormat format, int level, int w, int h, int d, const void* texels,
                              unsigned int& bits) -> bool {
        Upload upload{uint32_t(format), level, w, h, d, texels != nullptr, {}};
        if (texels != nullptr) {
            const auto* p = static_cast<const uint8_t*>(texels);
            upload.bytes.assign(p, p + UploadBytes(format, w, h, d));
        }
        Uploads().push_back(upload);
        RglKit::Calls().push_back(RglKit::Call{"setTextureData", {double(format), double(level), double(w), double(h)}});
        bits = 32;
        return true;
    };
    table.getInteger = [](SystemSetting, int& value) { value = 64; };
    return table;
}

inline void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}

// Reads every LMIP chunk of `file` (chunks one after another) (its stream named `fileName`) through imageGetTexture.
struct RecordResult {
    Texture* texture = nullptr;
    std::string name;
};
inline std::vector<RecordResult> ReadRecords(const std::vector<uint8_t>& file, const char* fileName = "ships/test.pmx")
{
    std::vector<RecordResult> results;
    std::vector<uint8_t> copy = file;
    RamStream stream;
    stream.Attach(copy.data(), static_cast<uint32_t>(copy.size()), false, SM_Read);
    stream.SetStreamName(fileName);
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(
        IFF_ID("LMIP"), IFF_CHUNK,
        [](IFF*, IFFChunk* chunk, void* user, void*) {
            auto& out = *static_cast<std::vector<RecordResult>*>(user);
            RecordResult result;
            result.texture = imageGetTexture(chunk, result.name);
            out.push_back(result);
            return 0;
        },
        &results, nullptr, 0);
    iff.parse();
    return results;
}
inline std::vector<uint8_t> ModelOf(const std::vector<std::vector<uint8_t>>& records)
{
    Bytes body;
    for (const std::vector<uint8_t>& record : records)
        body.chunk("LMIP", record);
    return body.b;
}

// Texels of w x h rgba32 where texel (x, y) is (x, y, level, 255).
inline std::vector<uint8_t> Texels(int w, int h, int level = 0)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.insert(out.end(), {uint8_t(x), uint8_t(y), uint8_t(level), 255});
    return out;
}
// The same as TGA pixels (blue, green, red, alpha).
inline std::vector<uint8_t> TgaOf(int w, int h, int level = 0)
{
    std::vector<uint8_t> rgba = Texels(w, h, level), out;
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    return Tga(w, h, 32, out);
}

// A data folder of the test's own under the alias "data", the recording table as the core's,
// reports caught; the registry, the generated textures and the low-detail switch are put back
// after the test.
class LegacyTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RglKit::ResetAnswers();
        Uploads().clear();
        Reports().clear();
        dbOutputHandlerAdd(KeepReport);
        Core::setTable(&RecordingTable());
        QvTest::MakeFolders(mDir / "data");
        std::string windows = mDir / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "texture data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
        TextureRegistry::release();
        imageDisableLowTex();
    }
    void TearDown() override
    {
        MiscTextureManager::shutdown();
        // The next registry is made afresh: the policy and mip generation as they start.
        TextureRegistry::release();
        imageDisableLowTex();
        FilePath::RemoveAlias("data", "texture data");
        Core::setTable(nullptr);
        dbOutputHandlerRmv(KeepReport);
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        const std::string path = mDir / ("data/" + relative);
        const size_t slash = path.rfind('/');
        QvTest::MakeFolders(path.substr(0, slash));
        QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    static TextureRegistry& Registry() { return *TextureRegistry::instance(); }

    QvTest::TempDir mDir;
};

}  // namespace LegacyTextureKit
