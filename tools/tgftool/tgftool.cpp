// The bitmap-font tool: rasterises scalable fonts with FreeType into a .tgf file the engine reads.
//
//   tgftool OUT.tgf --normal FILE.ttf [--bold FILE.ttf] [--italic FILE.ttf]
//                   --size NOMINAL:PIXELS [--size ...] [--name NAME] [--page SIZE] [--boxes ink|cells]
//
// Each style given gets one typeface per --size, named "<Style>_<NOMINAL>" (Normal_1024,
// Bold_1024, Italic_1024): NOMINAL is the screen resolution the face is meant for, PIXELS its em
// size. The characters are printable ASCII and Latin-1 on 8-bit alpha pages (256 x 256 unless
// --page says otherwise). Glyph boxes hug the ink and carry offsets, or with --boxes cells are
// whole-line cells without offsets (the legacy edition's fonts).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/tgftool/TGFWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: tgftool OUT.tgf --normal FILE [--bold FILE] [--italic FILE] --size NOMINAL:PIXELS "
                 "[--size ...] [--name NAME] [--page SIZE] [--boxes ink|cells]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string out = argv[1];
    TGFWrite::Font font;
    font.name = out;
    std::string styles[3];  // normal, bold, italic
    std::vector<std::pair<unsigned, unsigned>> sizes;
    unsigned pageSize = 256;
    bool cells = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (arg == "--normal")
            styles[0] = value;
        else if (arg == "--bold")
            styles[1] = value;
        else if (arg == "--italic")
            styles[2] = value;
        else if (arg == "--name")
            font.name = value;
        else if (arg == "--boxes" && (value == "ink" || value == "cells"))
            cells = value == "cells";
        else if (arg == "--page")
            pageSize = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--size") {
            unsigned nominal = 0, pixels = 0;
            if (std::sscanf(value.c_str(), "%u:%u", &nominal, &pixels) != 2 || nominal == 0 || pixels == 0)
                return Usage();
            sizes.emplace_back(nominal, pixels);
        } else
            return Usage();
    }
    if (styles[0].empty() || sizes.empty() || pageSize < 16)
        return Usage();
    font.bold = !styles[1].empty();
    font.italic = !styles[2].empty();
    static const char* const kWords[3] = {"Normal", "Bold", "Italic"};
    for (int style = 0; style < 3; ++style) {
        if (styles[style].empty())
            continue;
        for (const auto& [nominal, pixels] : sizes) {
            std::string error;
            TGFWrite::Face face = TGFWrite::Rasterise(styles[style], std::string(kWords[style]) + "_" + std::to_string(nominal),
                                                      pixels, TGFWrite::Latin1Codes(), pageSize, &error, cells);
            if (face.pages.empty()) {
                std::fprintf(stderr, "tgftool: %s\n", error.c_str());
                return 1;
            }
            font.faces.push_back(std::move(face));
        }
    }
    const std::vector<uint8_t> bytes = TGFWrite::Write(font);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "tgftool: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("tgftool: %s, %zu typefaces, %zu bytes\n", out.c_str(), font.faces.size(), bytes.size());
    return 0;
}
