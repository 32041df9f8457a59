// The border clearing of legacy scar textures as they load: a decal that reaches past its
// texture's square shows nothing there, as the border texels are transparent.
#include "Source/Engine/BattleScar/BattleScarTextureLoad.h"

#include <cstddef>

namespace BattleScarUtil {

void clearBorderCB(TextureFormat format, int, int width, int height, void* texels)
{
    if (format != rgba32 || texels == nullptr || width <= 0 || height <= 0)
        return;
    unsigned char* p = static_cast<unsigned char*>(texels);
    const auto clear = [&](int x, int y) {
        p[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] = 0;
    };
    for (int x = 0; x < width; ++x) {
        clear(x, 0);
        clear(x, height - 1);
    }
    for (int y = 1; y + 1 < height; ++y) {
        clear(0, y);
        clear(width - 1, y);
    }
}

}  // namespace BattleScarUtil
