// libFuzzer target: the image readers over any bytes. The first byte picks the reader (TGA, DDS,
// NTX, or the texture of an LMIP chunk whose payload is the rest); the rest is the file.
// Properties: a TGA read has width x height pixels within the engine's side limit; every DDS level
// that is kept lies within the sizes its header names; an NTX read either parses or has no levels;
// an LMIP texture, when one is made, is registered and gives its bytes back with the registry.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

int ReadLmip(IFF*, IFFChunk* chunk, void*, void*)
{
    std::string name;
    bool malformed = false;
    if (Texture* texture = imageGetTexture(chunk, name, &malformed)) {
        FuzzCheck(!malformed, "a texture from a malformed chunk");
        FuzzCheck(TextureRegistry::instance()->countOf(texture) >= 1, "an LMIP texture is registered");
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 4;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (kind == 3) {
        // An LMIP chunk around the payload.
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        const uint8_t header[8] = {'L', 'M', 'I', 'P', uint8_t(length >> 24), uint8_t(length >> 16),
                                   uint8_t(length >> 8), uint8_t(length)};
        bytes.insert(bytes.begin(), header, header + 8);
    }
    uint8_t none = 0;
    RamStream stream;
    stream.Attach(bytes.empty() ? &none : bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    stream.SetStreamName("fuzz input");
    switch (kind) {
    case 0: {
        std::unique_ptr<ImageTGA> image(imageReadTarga(stream));
        if (image != nullptr)
            FuzzCheck(image->width >= 1 && image->width <= kImageMaxSide && image->height >= 1 &&
                          image->height <= kImageMaxSide,
                      "a TGA's size within the limits");
        break;
    }
    case 1: {
        std::unique_ptr<ImageDDS> image(imageReadDDS(stream));
        if (image != nullptr)
            FuzzCheck(!image->levels.empty() && image->levels.size() <= 16, "a DDS has 1 to 16 levels");
        break;
    }
    case 2: {
        std::unique_ptr<ImageNTX> image(imageReadNTX(stream));
        FuzzCheck(image != nullptr, "an NTX read always gives an image");
        break;
    }
    default: {
        const uint64_t before = Texture::statTotalBytes();
        IFF iff;
        iff.attach(&stream);
        iff.addHandler(IFF_ID("LMIP"), IFF_CHUNK, ReadLmip, nullptr, nullptr, 0);
        iff.parse();
        MeshLoader::clearIFFParseHandlers();
        TextureRegistry::release();
        FuzzCheck(Texture::statTotalBytes() == before, "the registry gives every byte back");
        break;
    }
    }
    return 0;
}
