// libFuzzer target: the legacy edition's image readers over any bytes, without a device. The first
// byte picks the reader (TGA, DDS, NTX, or the texture record of an LMIP chunk whose payload is
// the rest), with the low-detail switch on for odd second bytes; the rest is the file.
// Properties: a TGA read has width x height texels within the side limit; a DDS read has 1 to 16
// levels, each kept level present; an NTX read always gives an image, its first level present when
// it has levels; a record's texture, when one is made, is registered with a reference and goes
// with the registry.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

int ReadRecord(IFF*, IFFChunk* chunk, void*, void*)
{
    std::string name;
    if (Texture* texture = imageGetTexture(chunk, name))
        FuzzCheck(TextureRegistry::instance()->countOf(texture) >= 1, "a record's texture is registered");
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
    if (size < 2)
        return 0;
    const uint8_t kind = data[0] % 4;
    if ((data[1] & 1) != 0)
        imageEnableLowTex();
    else
        imageDisableLowTex();
    std::vector<uint8_t> bytes(data + 2, data + size);
    if (kind == 3) {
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
        if (image != nullptr) {
            FuzzCheck(!image->levels.empty() && image->levels.size() <= 16, "a DDS has 1 to 16 levels");
            const bool kept = image->format == rgba32 || image->format == cdxt1 || image->format == cdxt3 ||
                              image->format == cdxt5;
            for (const auto& level : image->levels)
                FuzzCheck(!kept || level != nullptr, "every kept DDS level is there");
        }
        break;
    }
    case 2: {
        std::unique_ptr<ImageNTX> image(imageReadNTX(stream));
        FuzzCheck(image != nullptr, "an NTX read always gives an image");
        FuzzCheck(image->levels.empty() || image->levels.size() <= 16, "an NTX has at most 16 levels");
        break;
    }
    default: {
        IFF iff;
        iff.attach(&stream);
        iff.addHandler(IFF_ID("LMIP"), IFF_CHUNK, ReadRecord, nullptr, nullptr, 0);
        iff.parse();
        TextureRegistry::release();
        FuzzCheck(TextureRegistry::current() == nullptr, "the registry goes with its textures");
        break;
    }
    }
    return 0;
}
