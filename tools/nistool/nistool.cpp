// nistool: writes a cinematic's motion file and event file from a text description (the format is
// described in NISFileWriter.h).
//
//   nistool <description> <out-base>      writes <out-base>.nis and <out-base>.script
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/nistool/NISFileWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nistool <description> <out-base>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "nistool: cannot read '%s'\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    NISFile::Motion motion;
    std::string error;
    if (!NISFile::ParseDescription(text.str(), motion, error)) {
        std::fprintf(stderr, "nistool: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string base = argv[2];
    const std::vector<uint8_t> bytes = NISFile::WriteMotion(motion);
    std::ofstream nis(base + ".nis", std::ios::binary);
    nis.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream script(base + ".script", std::ios::binary);
    script << NISFile::WriteScript(motion);
    if (!nis || !script) {
        std::fprintf(stderr, "nistool: cannot write '%s.nis' or '%s.script'\n", base.c_str(), base.c_str());
        return 1;
    }
    return 0;
}
