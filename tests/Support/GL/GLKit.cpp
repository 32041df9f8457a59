/*
 * Gives GL tests a real window to draw in, ways to watch the rendering core's calls and errors,
 * and comparisons for what was drawn. The window comes first, since the error check needs its
 * context and the call counter its filled table. A test then draws, reads the pixels back and
 * hands them to a comparison, which answers with an empty string for a match. Errors and counts
 * sit in file-level variables, so objects of the same kind share them. Frames run bottom row first
 * and image files top row first; the readers and comparisons turn one into the other.
 */
#include "tests/Support/GL/GLKit.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <unistd.h>

#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxPNG.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"

namespace QvTest {

// ---- The window ---------------------------------------------------------------------------------

GLWindow::GLWindow(int width, int height) : m_width(width), m_height(height)
{
    // Nothing may open a message box in a test.
    dbSilentErrors(true);
    CmdLine::Add("silentErrors", "");
    gPlatSpawn();
    gameRendererSetDims(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    // ADD_FAILURE does not stop the test, so a test must ask ok() before it draws. After this
    // return m_attached is still false: the destructor skips the detach but still closes the
    // window and the platform.
    if (!gameRendererOpenWindow(nullptr, "GL test", "qvNX") || !gameRendererShowWindow(true)) {
        ADD_FAILURE() << "the game window did not open";
        return;
    }
    m_attached = gameRendererAttachToWindow();
}

GLWindow::~GLWindow()
{
    // Undoes the constructor in reverse: the core lets go of the window before it closes, and the
    // platform goes last because the window was opened on it.
    if (m_attached)
        gameRendererDetachFromWindow();
    gameRendererCloseWindow();
    gPlatDestroy();
    CmdLine::Remove("silentErrors");
}

std::vector<uint8_t> GLWindow::ReadPixels() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    GFX_displayGetPixels(displayRect{0, 0, static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height)}, PIXEL_RGBA,
                         pixels.data());
    return pixels;
}

// ---- GL errors ----------------------------------------------------------------------------------

namespace {

// Guards the messages, which the driver's callback writes and the test reads. It is not recursive,
// so make no GL call that may report an error while holding it: the callback would wait for its
// own thread.
std::mutex gErrorsMutex;
std::vector<std::string> gErrors;
bool gSawAnyMessage = false;

void GLAPIENTRY OnDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                               const void*)
{
    std::lock_guard<std::mutex> lock(gErrorsMutex);
    gSawAnyMessage = true;
    if (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH)
        gErrors.emplace_back(message != nullptr ? message : "");
}

}  // namespace

GLErrorCheck::GLErrorCheck()
{
    {
        std::lock_guard<std::mutex> lock(gErrorsMutex);
        gErrors.clear();
        gSawAnyMessage = false;
    }
    if (glDebugMessageCallback == nullptr) {
        ADD_FAILURE() << "the driver has no debug output";
        return;
    }
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous delivery runs the callback inside the GL call at fault. Without it the message
    // of the provoked error could arrive after Take() had looked, and be charged to the test.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(OnDebugMessage, nullptr);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    // One error on purpose proves that errors reach the callback.
    glEnable(0xFFFF);
    // Take() both shows whether the message came and removes it, so the destructor does not report
    // it. The glGetError flag is separate from the debug output, so the loop below drains it too.
    m_delivering = !Take().empty();
    while (glGetError() != GL_NO_ERROR) {
    }
}

GLErrorCheck::~GLErrorCheck()
{
    if (glDebugMessageCallback != nullptr) {
        glDebugMessageCallback(nullptr, nullptr);
        glDisable(GL_DEBUG_OUTPUT);
    }
    std::vector<std::string> left = Take();
    for (const std::string& error : left)
        ADD_FAILURE() << "GL error: " << error;
    // A test that provokes an error on purpose must clear this flag as well as call Take(), which
    // empties just the message list. An error left in both places is reported twice.
    GLenum code;
    while ((code = glGetError()) != GL_NO_ERROR)
        ADD_FAILURE() << "glGetError: 0x" << std::hex << code;
}

int GLErrorCheck::errors() const
{
    std::lock_guard<std::mutex> lock(gErrorsMutex);
    return static_cast<int>(gErrors.size());
}

std::vector<std::string> GLErrorCheck::Take()
{
    std::lock_guard<std::mutex> lock(gErrorsMutex);
    std::vector<std::string> taken;
    taken.swap(gErrors);
    return taken;
}

// ---- Call counting ------------------------------------------------------------------------------

namespace {

// The enum, the names and the counts follow the same GFX_GL_FUNCTIONS list, so an entry point has
// one index in all three. kCountedFunctions comes last and so equals the number of entries.
enum CountedIndex : int {
#define GFX_GL_INDEX(result, name, parameters, arguments) Index##name,
    GFX_GL_FUNCTIONS(GFX_GL_INDEX)
#undef GFX_GL_INDEX
        kCountedFunctions
};

const char* const kNames[kCountedFunctions] = {
#define GFX_GL_NAME(result, name, parameters, arguments) #name,
    GFX_GL_FUNCTIONS(GFX_GL_NAME)
#undef GFX_GL_NAME
};

gfxGLTable gReal;
int gCounts[kCountedFunctions] = {};
int gCounters = 0;

#define GFX_GL_COUNT(result, name, parameters, arguments)                                                            \
    result GLAPIENTRY Count##name parameters                                                                        \
    {                                                                                                               \
        ++gCounts[Index##name];                                                                                     \
        return gReal.name arguments;                                                                                \
    }
GFX_GL_FUNCTIONS(GFX_GL_COUNT)
#undef GFX_GL_COUNT

}  // namespace

GLCallCounter::GLCallCounter()
{
    // Only the first counter saves and wraps. A second one saving again would copy the wrappers
    // into gReal, and each wrapper would then call itself without end.
    if (gCounters++ == 0) {
        gReal = gGL;
#define GFX_GL_WRAP(result, name, parameters, arguments) gGL.name = Count##name;
        GFX_GL_FUNCTIONS(GFX_GL_WRAP)
#undef GFX_GL_WRAP
    }
    Reset();
}

GLCallCounter::~GLCallCounter()
{
    // The last counter to go puts the saved table back whole, in whatever order they are
    // destroyed. An entry changed in gGL meanwhile is lost.
    if (--gCounters == 0)
        gGL = gReal;
}

int GLCallCounter::count(const std::string& name) const
{
    for (int i = 0; i < kCountedFunctions; ++i)
        if (name == kNames[i])
            return gCounts[i];
    // A misspelt name must not pass for an entry point called zero times, so it fails the test and
    // gives -1, which is no possible count.
    ADD_FAILURE() << "no GL entry point " << name << " in the core's table";
    return -1;
}

int GLCallCounter::total() const
{
    int sum = 0;
    for (int c : gCounts)
        sum += c;
    return sum;
}

std::map<std::string, int> GLCallCounter::calls() const
{
    std::map<std::string, int> result;
    for (int i = 0; i < kCountedFunctions; ++i)
        if (gCounts[i] != 0)
            result[kNames[i]] = gCounts[i];
    return result;
}

void GLCallCounter::Reset() { std::fill(std::begin(gCounts), std::end(gCounts), 0); }

// ---- Reference images ---------------------------------------------------------------------------

bool ReadPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr)
        return false;
    width = converted->w;
    height = converted->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(converted);
    // The file holds rows top first; the frame buffer bottom first.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4,
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path)
{
    return CompareWithReference(rgba, width, height, path, 2, 32);
}

std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path,
                                 int tolerance, int worstAllowed)
{
    const char* update = std::getenv("QV_UPDATE_REFERENCES");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        if (!HELP_WritePNG(path, width, height, 4, rgba.data()))
            return "could not write the reference " + path;
        return "";
    }
    std::vector<uint8_t> reference;
    int w = 0, h = 0;
    if (!ReadPNG(path, reference, w, h))
        return "no reference image " + path + " (QV_UPDATE_REFERENCES=1 writes it)";
    // The loop below walks the reference and indexes rgba at the same positions, so the sizes must
    // agree first. The caller's rgba must hold width * height * 4 bytes.
    if (w != width || h != height)
        return "the reference is " + std::to_string(w) + " x " + std::to_string(h) + ", the frame " +
               std::to_string(width) + " x " + std::to_string(height);
    int off = 0, worst = 0;
    // A pixel counts once, by its worst channel: with a tolerance of 2, channel differences of 1,
    // 5, 3 and 0 make pixelWorst 5 and add one to off.
    for (size_t p = 0; p < reference.size() / 4; ++p) {
        int pixelWorst = 0;
        for (int c = 0; c < 4; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(int(rgba[4 * p + c]) - int(reference[4 * p + c])));
        worst = std::max(worst, pixelWorst);
        if (pixelWorst > tolerance)
            ++off;
    }
    const int pixels = width * height;
    // Every comparison's margin, appended where QV_REFERENCE_REPORT names: a picture that passes
    // by a few pixels shows there before a loaded machine fails it.
    if (const char* report = std::getenv("QV_REFERENCE_REPORT"); report != nullptr && *report != '\0') {
        // Appending lets many comparisons share one report. For 256 x 192 pixels it names 49152 /
        // 200 = 245 as allowed, which agrees with the check below: 245 * 200 passes, 246 * 200 =
        // 49200 does not.
        if (FILE* out = std::fopen(report, "a")) {
            std::fprintf(out, "%d of %d allowed, worst %d of %d: %s\n", off, pixels / 200, worst, worstAllowed, path.c_str());
            std::fclose(out);
        }
    }
    // At most 0.5 % of the pixels off by more than the tolerance, none by more than the worst.
    if (off * 200 > pixels || worst > worstAllowed) {
        // A frame that fails is kept where QV_FAILED_FRAMES says, to be looked at beside its reference.
        std::string kept;
        if (const char* folder = std::getenv("QV_FAILED_FRAMES"); folder != nullptr && *folder != '\0') {
            // The process id keeps test programs running at once from overwriting each other's
            // frames: process 4321 comparing with refs/box.png keeps 4321-box.png.
            kept = std::string(folder) + "/" + std::to_string(getpid()) + "-" + std::filesystem::path(path).filename().string();
            kept = HELP_WritePNG(kept, width, height, 4, rgba.data()) ? "; the frame is kept as " + kept : "";
        }
        return std::to_string(off) + " of " + std::to_string(pixels) + " pixels differ by more than " +
               std::to_string(tolerance) + ", the worst by " + std::to_string(worst) + " (" + path + ")" + kept;
    }
    return "";
}

// ---- DXT1 ---------------------------------------------------------------------------------------

namespace {

// Drops the low bits of each channel: 255, 128, 8 become 31, 32, 1, which pack to 0xFC01.
uint16_t To565(const uint8_t* c) { return static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)); }

void From565(uint16_t v, uint8_t* out)
{
    // Repeats the top bits in the low ones, so that 0 stays 0 and a full 31 or 63 becomes 255. A
    // green of 128 is stored as 32 and comes back as 128 | 2 = 130.
    const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    out[3] = 255;
}

int Luminance(const uint8_t* c) { return 299 * c[0] + 587 * c[1] + 114 * c[2]; }

void Palette(uint16_t c0, uint16_t c1, uint8_t (&palette)[4][4])
{
    From565(c0, palette[0]);
    From565(c1, palette[1]);
    // The two colours between the end points, rounded down: channels of 255 and 0 give 170 and 85.
    for (int ch = 0; ch < 3; ++ch) {
        palette[2][ch] = static_cast<uint8_t>((2 * palette[0][ch] + palette[1][ch]) / 3);
        palette[3][ch] = static_cast<uint8_t>((palette[0][ch] + 2 * palette[1][ch]) / 3);
    }
    palette[2][3] = palette[3][3] = 255;
}

}  // namespace

void EncodeDXT1Block(const uint8_t (&rgba)[16][4], uint8_t (&block)[8])
{
    int brightest = 0, darkest = 0;
    for (int i = 1; i < 16; ++i) {
        if (Luminance(rgba[i]) > Luminance(rgba[brightest]))
            brightest = i;
        if (Luminance(rgba[i]) < Luminance(rgba[darkest]))
            darkest = i;
    }
    // The number of a 5:6:5 colour does not follow its luminance: pure green is brighter than pure
    // red, yet 0x07E0 is less than 0xF800. That is when the swap below is needed.
    uint16_t c0 = To565(rgba[brightest]), c1 = To565(rgba[darkest]);
    // Four-colour mode needs c0 > c1.
    if (c0 < c1)
        std::swap(c0, c1);
    uint8_t palette[4][4];
    Palette(c0, c1, palette);
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestDistance = 1 << 30;
        for (int p = 0; p < 4; ++p) {
            int distance = 0;
            for (int ch = 0; ch < 3; ++ch)
                distance += (int(rgba[i][ch]) - palette[p][ch]) * (int(rgba[i][ch]) - palette[p][ch]);
            if (distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
        // c0 == c1 is the three-colour mode: index 0 only.
        if (c0 == c1)
            best = 0;
        // Pixel i takes bits 2i and 2i + 1, so index 3 for pixel 5 sets 0xC00.
        indices |= static_cast<uint32_t>(best) << (2 * i);
    }
    block[0] = static_cast<uint8_t>(c0);
    block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1);
    block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int b = 0; b < 4; ++b)
        block[4 + b] = static_cast<uint8_t>(indices >> (8 * b));
}

void DecodeDXT1Block(const uint8_t (&block)[8], uint8_t (&rgba)[16][4])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    const uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint8_t palette[4][4];
    // Reads the block in four-colour mode whatever its end points. Blocks that EncodeDXT1Block
    // writes with equal end points hold index 0 throughout, so the mode makes no difference to
    // them.
    Palette(c0, c1, palette);
    const uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        std::memcpy(rgba[i], palette[(indices >> (2 * i)) & 3], 4);
}

namespace {

// mgr has to stay the first member: libjpeg holds a pointer to it, and error_exit casts that
// pointer back to the whole struct.
struct JpegFail {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

}  // namespace

std::vector<uint8_t> DecodeJpegBytes(const std::string& bytes, int& width, int& height)
{
    if (bytes.empty())
        return {};
    jpeg_decompress_struct info;
    JpegFail fail;
    info.err = jpeg_std_error(&fail.mgr);
    // libjpeg's default handler ends the process, and error_exit must not return, hence the jump.
    fail.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegFail*>(c->err)->back, 1); };
    // On the heap: nothing the jump skips over needs its destructor.
    std::vector<uint8_t>* rows = new std::vector<uint8_t>;
    // The jump target must be set before the first call that can fail. The pointer rows does not
    // change afterwards, so its value still holds when the jump lands here.
    if (setjmp(fail.back) != 0) {
        jpeg_destroy_decompress(&info);
        delete rows;
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which fills in the defaults, and before the start, which puts
    // them to use.
    info.out_color_space = JCS_RGB;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    // If a later row fails, width and height stay set though the result is empty, so a caller must
    // test the result and not the size.
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    rows->assign(size_t(width) * size_t(height) * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows->data() + size_t(info.output_scanline) * size_t(width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::vector<uint8_t> out = std::move(*rows);
    delete rows;
    return out;
}

std::vector<uint8_t> DecodeJpeg(const std::string& path, int& width, int& height)
{
    return Exists(path) ? DecodeJpegBytes(ReadFile(path), width, height) : std::vector<uint8_t>{};
}

std::string CompareJpegWithFrame(const std::vector<uint8_t>& shot, int shotWidth, int shotHeight,
                                 const std::vector<uint8_t>& rgba, int width, int height)
{
    if (shotWidth != width || shotHeight != height || shot.size() != size_t(width) * size_t(height) * 3 ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return "the picture is " + std::to_string(shotWidth) + " x " + std::to_string(shotHeight) + ", the frame " +
               std::to_string(width) + " x " + std::to_string(height);
    long total = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The frame's rows run bottom first, the file's top first.
                const int d = std::abs(int(shot[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]) -
                                       int(rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4 + size_t(c)]));
                total += d;
                worst = std::max(worst, d);
            }
    const long mean = total / (long(width) * height * 3);
    // The mean catches a slight shift of the whole picture, the largest difference a small spot
    // that the mean would hide.
    if (mean <= 3 && worst <= 40)
        return "";
    return "mean difference " + std::to_string(mean) + ", largest " + std::to_string(worst);
}

}  // namespace QvTest
