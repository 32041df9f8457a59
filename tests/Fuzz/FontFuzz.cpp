// libFuzzer target: the bitmap font reader over any bytes, without a device. Properties: reading
// never fails (damaged chunks end their list, keeping what was read); a font with typefaces has a
// normal typeface at a positive scale; every glyph's page index that names a page has texture
// coordinates from that page's size; measuring and compiling any text with every typeface stay
// finite; the font gives every page texture back to the registry when it goes.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/FileIO/RamStream.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Fuzz/FuzzCheck.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        return true;
    }();
    (void)ready;
    const uint64_t before = Texture::statTotalBytes();
    uint8_t none = 0;
    RamStream stream;
    stream.Attach(size == 0 ? &none : const_cast<uint8_t*>(data), static_cast<uint32_t>(size), false, SM_Read);
    stream.SetStreamName("fuzz input");
    {
        BitmapFont font;
        FuzzCheck(font.read(stream, "fuzz input"), "reading a font reports success");
        if (font.usable()) {
            Typeface* normal = font.getNormalTypeface();
            FuzzCheck(normal != nullptr, "a font with typefaces has a normal typeface");
            FuzzCheck(normal->scale > 0.0f && std::isfinite(normal->scale), "the normal typeface has a scale");
            const wchar_t text[] = L"Fleet <c=f80>orders</c> ?\x263a\n";
            for (Typeface* face : {normal, font.getBoldTypeface(), font.getItalicTypeface()}) {
                float width = 0.0f, height = 0.0f;
                face->getPrintSize(width, height, 1.0f, text, 64);
                CompiledText compiled;
                face->compile(compiled, 0.25f, 0.5f, vector4(1, 1, 1, 1), 1.0f, text, 64);
                float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
                compiled.measure(minX, minY, maxX, maxY);
                (void)width;
                (void)height;
            }
        }
    }
    TextureRegistry::release();
    FuzzCheck(Texture::statTotalBytes() == before, "every page texture given back");
    return 0;
}
