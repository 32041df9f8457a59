// Windows cursor files made in code: .cur resources and RIFF "ACON" animated cursors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CursorFixtures {

inline void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Image {
    int size;       // width and height
    int colours;    // directory colour count (0 stands for 256)
    int hotX;
    int hotY;
    uint32_t argb;  // every pixel
};

// A cursor resource with one directory entry per image, each a 32-bit DIB with its AND mask.
inline std::string MakeCur(const std::vector<Image>& images)
{
    std::string out;
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, static_cast<uint32_t>(images.size()));
    std::vector<std::string> bodies;
    for (const Image& image : images) {
        std::string body;
        Put32(body, 40);
        Put32(body, static_cast<uint32_t>(image.size));
        Put32(body, static_cast<uint32_t>(image.size * 2));
        Put16(body, 1);
        Put16(body, 32);
        for (int i = 0; i < 6; ++i)
            Put32(body, 0);
        for (int i = 0; i < image.size * image.size; ++i)
            Put32(body, image.argb);
        const int maskRow = ((image.size + 31) / 32) * 4;
        body.append(static_cast<size_t>(maskRow * image.size), '\0');
        bodies.push_back(body);
    }
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<char>(images[i].size & 0xFF));
        out.push_back(static_cast<char>(images[i].size & 0xFF));
        out.push_back(static_cast<char>(images[i].colours));
        out.push_back('\0');
        Put16(out, static_cast<uint32_t>(images[i].hotX));
        Put16(out, static_cast<uint32_t>(images[i].hotY));
        Put32(out, static_cast<uint32_t>(bodies[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const std::string& body : bodies)
        out += body;
    return out;
}

inline std::string Chunk(const char* id, const std::string& data)
{
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(data.size()));
    out += data;
    if (data.size() % 2 != 0)
        out.push_back('\0');  // the pad byte after an odd-sized chunk
    return out;
}

// An animated cursor: header, an odd-sized chunk, and a LIST "fram" of the given icons (each
// given one trailing byte, so that every icon chunk is odd-sized too).
inline std::string MakeAni(const std::vector<std::string>& icons)
{
    std::string header;
    Put32(header, 36);
    Put32(header, static_cast<uint32_t>(icons.size()));
    Put32(header, static_cast<uint32_t>(icons.size()));
    for (int i = 0; i < 4; ++i)
        Put32(header, 0);
    Put32(header, 10);
    Put32(header, 1);
    std::string frames = "fram";
    for (const std::string& icon : icons)
        frames += Chunk("icon", icon + "X");
    std::string form = "ACON";
    form += Chunk("anih", header);
    form += Chunk("INAM", "odd");
    form += Chunk("LIST", frames);
    return Chunk("RIFF", form);
}

}  // namespace CursorFixtures
