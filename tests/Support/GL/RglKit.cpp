/*
 * Lets tests watch or run the legacy renderer at three levels. At the lowest, recorders stand in
 * for the OpenGL entry points and show which GL calls are made; above that, a table of fake slots
 * shows which renderer calls the code under test makes; and a real window draws frames to compare
 * with pictures. Both logs live as long as the process, so a test has to clear them before it
 * counts on their content. For a picture, the frame is begun, geometry drawn and the pixels read
 * back, bottom row first, for the comparison.
 */
#include "tests/Support/GL/RglKit.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

// ---- The recording OpenGL -----------------------------------------------------------------------

namespace RglRecording {

namespace {

template <typename T>
double Number(T value)
{
    // Pointers and structs are logged as 0, which keeps each argument at its own position in the
    // call.
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return double(value);
    else
        return 0.0;
}

template <const char* Name, typename Signature>
struct Recorder;

// Name is part of the type, so two entry points with the same signature still get separate
// functions. Nothing real is called: a function with a result returns zero or null, and the code
// under test has to cope with that.
template <const char* Name, typename R, typename... A>
struct Recorder<Name, R(A...)> {
    static R Record(A... args)
    {
        Log().push_back(RglRecording::Call{Name, {Number(args)...}});
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// A string literal cannot be a template argument, so each entry point gets a named array with
// static storage.
#define RGL_RECORDING_NAME(result, name, parameters) constexpr char k_##name[] = #name;
RGL_WGL_LIST(RGL_RECORDING_NAME)
RGL_GL_CORE_LIST(RGL_RECORDING_NAME)
RGL_GL_EXTENSION_LIST(RGL_RECORDING_NAME)
#undef RGL_RECORDING_NAME

}  // namespace

std::vector<Call>& Log()
{
    static std::vector<Call> log;
    return log;
}

void Install()
{
#define RGL_RECORDING_INSTALL(result, name, parameters) rglGL.name = &Recorder<k_##name, result parameters>::Record;
    RGL_WGL_LIST(RGL_RECORDING_INSTALL)
    RGL_GL_CORE_LIST(RGL_RECORDING_INSTALL)
    RGL_GL_EXTENSION_LIST(RGL_RECORDING_INSTALL)
#undef RGL_RECORDING_INSTALL
    Log().clear();
}

std::vector<std::vector<double>> CallsOf(const std::string& name)
{
    std::vector<std::vector<double>> calls;
    for (const Call& call : Log())
        if (call.name == name)
            calls.push_back(call.args);
    return calls;
}

}  // namespace RglRecording

// ---- The recording table ------------------------------------------------------------------------

namespace RglKit {

namespace {

template <class A>
void Push(std::vector<double>& out, const A& a)
{
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<D, vector4>) {
        out.insert(out.end(), {a.x, a.y, a.z, a.w});
    } else if constexpr (std::is_same_v<D, const float*> || std::is_same_v<D, float*>) {
        // A float pointer must be null or point at four readable floats. A null one adds nothing,
        // so the arguments after it move up.
        if (a != nullptr)
            out.insert(out.end(), {a[0], a[1], a[2], a[3]});
    } else if constexpr (std::is_same_v<D, matrix4>) {
        out.insert(out.end(), std::begin(a.m), std::end(a.m));
    } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
        // Types not handled here, such as pointers to something other than float, add nothing,
        // unlike Number above, which holds their place with 0.
        out.push_back(static_cast<double>(a));
    }
}

template <class F, int N>
struct Fake;
// N sets slots with the same signature apart; without it they would share one Record and one name.
template <class R, class... A, int N>
struct Fake<R (*)(A...), N> {
    static inline const char* name = "";
    static R Record(A... a)
    {
        RglKit::Call call{name, {}};
        (Push(call.args, a), ...);
        Calls().push_back(call);
        using Plain = std::remove_reference_t<R>;
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_reference_v<R>) {
            // Room for whatever the slot returns by reference (matrix4 at most), never read.
            alignas(16) static unsigned char storage[256];
            return *reinterpret_cast<Plain*>(storage);
        } else {
            return Plain{};
        }
    }
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.slot << "(";
    for (size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

std::vector<std::vector<double>> CallsOf(const std::string& slot)
{
    std::vector<std::vector<double>> calls;
    for (const Call& call : Calls())
        if (call.slot == slot)
            calls.push_back(call.args);
    return calls;
}

unsigned& TextureUnits()
{
    static unsigned units = 4;
    return units;
}

std::vector<uint32_t>& MissingCaps()
{
    static std::vector<uint32_t> missing;
    return missing;
}

unsigned& CurrentUnit()
{
    static unsigned unit = 0;
    return unit;
}

void ResetAnswers()
{
    TextureUnits() = 4;
    MissingCaps().clear();
    CurrentUnit() = 0;
    Calls().clear();
}

rndTable MakeTable()
{
    rndTable table{};
// The first __COUNTER__ gives n and the second n + 1, so taking 1 off names the same Fake again:
// the slot's name goes into the very type whose Record is stored in the table.
#define KIT_FAKE_SLOT(result, slot, operation, parameters)        \
    Fake<decltype(rndTable::slot), __COUNTER__>::name = #slot;    \
    table.slot = &Fake<decltype(rndTable::slot), __COUNTER__ - 1>::Record;
#define KIT_FAKE_NOTHING(member)
    RGL_SLOT_LIST(KIT_FAKE_SLOT, KIT_FAKE_NOTHING)
#undef KIT_FAKE_SLOT
#undef KIT_FAKE_NOTHING
    table.getNumTextureUnits = []() -> unsigned int { return TextureUnits(); };
    // Says yes to each capability not in MissingCaps(). The list is read at the time of the call,
    // so a test can change it after making the table. The question itself does not enter the call
    // log.
    table.canUse = [](BooleanCap cap, bool) -> bool {
        for (uint32_t missing : MissingCaps())
            if (missing == cap)
                return false;
        return true;
    };
    table.getTextureUnit = []() -> unsigned int { return CurrentUnit(); };
    // Unlike a plain fake this also keeps the unit, so that getTextureUnit gives back what was set
    // last.
    table.setTextureUnit = [](unsigned int unit) {
        CurrentUnit() = unit;
        Calls().push_back(Call{"setTextureUnit", {double(unit)}});
    };
    return table;
}

rndTable MakeTextureTable()
{
    rndTable table = MakeTable();
    // Names count up from 1 through the whole process, and 0 stays free as OpenGL's name for no
    // texture. ResetAnswers does not restart them, so a test should not expect fixed names.
    table.genTextures = [](int count, unsigned int* names) {
        static unsigned int next = 0;
        for (int i = 0; i < count; ++i)
            names[i] = ++next;
    };
    table.setTextureData = [](TextureFormat, int, int, int, int, const void*, unsigned int& bits) -> bool {
        bits = 32;
        return true;
    };
    return table;
}

// ---- The window ---------------------------------------------------------------------------------

namespace {

template <typename F>
F Entry(const char* name)
{
    // Asks SDL for the entry point and not the renderer's table, so reading a frame does not rely
    // on the table under test. Nothing checks the cast: F must match the real signature.
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

constexpr unsigned int kGlRgba = 0x1908, kGlUnsignedByte = 0x1401, kGlBack = 0x0405;

}  // namespace

std::string Window::open(rndTable& table, int width, int height)
{
    // Kept as a pointer for close(), so the table must live until then.
    m_table = &table;
    m_width = width;
    m_height = height;
    static const WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"RglKit", nullptr};
    // Static because a class name can be registered once in a process; later windows reuse it.
    static const ATOM atom = RegisterClassExW(&wc);
    if (atom == 0)
        return "the window class could not be registered";
    HWND hwnd = CreateWindowExW(0, L"RglKit", L"GL", 0, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    if (HWND_Mac::FromHandle(hwnd) == nullptr)
        return "no window";
    // Stored before the remaining steps that can fail, so that close() can still destroy the
    // window.
    m_window = hwnd;
    if (!GL_setupFunctionTable(&table))
        return "the renderer's table could not be set up";
    RndDeviceList* devices = table.enumerateDevices();
    if (devices == nullptr || devices->empty())
        return "the renderer lists no device";
    if (!table.selectDevice(devices->front().id))
        return "the renderer's device could not be selected";
    const uintptr_t handle = reinterpret_cast<uintptr_t>(hwnd);
    if (!table.attachToWindow(handle, handle, 0x7))
        return "the renderer could not attach to the window";
    // Set before the error check: the attach has happened, and close() must undo it even when
    // open() reports an error.
    m_attached = true;
    if (error() != 0)
        return "an OpenGL error after the attach";
    return "";
}

void Window::close()
{
    if (m_attached && m_table != nullptr)
        m_table->detachFromWindow();
    m_attached = false;
    if (m_window != nullptr)
        DestroyWindow(static_cast<HWND>(m_window));
    m_window = nullptr;
}

std::vector<uint8_t> Window::readFrame() const
{
    std::vector<uint8_t> pixels(size_t(m_width) * size_t(m_height) * 4);
    auto readBuffer = Entry<void (*)(unsigned int)>("glReadBuffer");
    auto readPixels = Entry<void (*)(int, int, int, int, unsigned int, unsigned int, void*)>("glReadPixels");
    // The frame must be read before the buffers are swapped, since a swap leaves the back buffer's
    // content undefined.
    readBuffer(kGlBack);
    readPixels(0, 0, m_width, m_height, kGlRgba, kGlUnsignedByte, pixels.data());
    return pixels;
}

unsigned int Window::error() const { return Entry<unsigned int (*)()>("glGetError")(); }

void Window::finish() const { Entry<void (*)()>("glFinish")(); }

// ---- Frames and geometry -----------------------------------------------------------------------

FatVertex Vertex(float x, float y, float z) { return Vertex(x, y, z, vector4(0.0f, 0.0f, 0.0f, 1.0f)); }

FatVertex Vertex(float x, float y, float z, const vector4& colour)
{
    FatVertex v;
    std::fill(std::begin(v.values), std::end(v.values), 0.0f);
    v.values[kFatPosition] = x;
    v.values[kFatPosition + 1] = y;
    v.values[kFatPosition + 2] = z;
    v.values[kFatPosition + 3] = 1.0f;
    // Copies from the address of x, so vector4 must hold x, y, z and w as four floats in a row.
    std::memcpy(&v.values[kFatColour], &colour.x, 4 * sizeof(float));
    return v;
}

Sphere MakeSphere(int rings, int segments)
{
    Sphere sphere;
    const float pi = 3.1415927f;
    // Both loops include their end, so the last column repeats the first and a row has segments +
    // 1 vertices. 2 rings and 4 segments give 3 * 5 = 15 vertices and 2 * 4 * 6 = 48 indices.
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * pi * float(s) / float(segments);
            const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
            FatVertex v = Vertex(x, y, z, vector4(0.5f + 0.5f * x, 0.5f + 0.5f * y, 0.5f + 0.5f * z, 1.0f));
            v.values[kFatNormal] = x;
            v.values[kFatNormal + 1] = y;
            v.values[kFatNormal + 2] = z;
            sphere.vertices.push_back(v);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a is a corner in this row and b the one below it in the next. With 4 segments, r = 1
            // and s = 2 give a = 7 and b = 12, hence the triangles 7, 12, 8 and 8, 12, 13.
            const int a = r * (segments + 1) + s, b = a + segments + 1;
            for (int i : {a, b, a + 1, a + 1, b, b + 1})
                sphere.indices.push_back(i);
        }
    }
    return sphere;
}

namespace {
void BeginCleared(rndTable& table, int width, int height, const vector4& colour)
{
    table.beginFrame();
    table.setViewport(0, 0, width, height);
    table.setClearColour(colour);
    table.clearBuffers(0x3);
}
}  // namespace

void BeginPixels(rndTable& table, int width, int height, const vector4& colour)
{
    BeginCleared(table, width, height, colour);
    table.setMatrixMode(projectionMatrix);
    table.setIdentity();
    // Spans 0 to width and 0 to height, so vertex positions are in pixels. The frame is left open,
    // with the modelview matrix current, for the caller to draw in and end.
    table.multOrthographic2D(0.0f, float(width), 0.0f, float(height));
    table.setMatrixMode(modelviewMatrix);
    table.setIdentity();
}

void BeginPerspective(rndTable& table, int width, int height, const vector4& colour)
{
    BeginCleared(table, width, height, colour);
    table.setMatrixMode(projectionMatrix);
    matrix4 projection;
    table.genPerspective(projection, 45.0f, float(width) / float(height), 1.0f, 20.0f);
    table.setMatrix(projection);
    table.setMatrixMode(modelviewMatrix);
    table.setIdentity();
    // The eye stands 4 from the origin, so a unit sphere there lies 3 to 5 away, inside the
    // projection's range of 1 to 20.
    table.multLookAt(vector3(0, 0, 4), vector3(0, 0, 0), vector3(0, 1, 0));
    table.setCap(1, true);
}

// ---- Reference pictures -------------------------------------------------------------------------

std::string CompareWithReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& folder,
                                 const char* name, int tolerance)
{
    const std::string path = folder + "/" + name + ".png";
    if (rgba.size() != size_t(width) * size_t(height) * 4)
        return "the frame is not " + std::to_string(width) + " x " + std::to_string(height);
    const char* update = std::getenv("QV_UPDATE_REFERENCES");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        // A PNG starts with the top row, so the rows are turned over for writing. The comparison
        // below undoes this by reading row height - 1 - y.
        std::vector<uint8_t> topFirst(rgba.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(&topFirst[size_t(height - 1 - y) * width * 4], &rgba[size_t(y) * width * 4], size_t(width) * 4);
        // The surface uses topFirst's memory without copying it, so the vector must outlive the
        // surface.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_ABGR8888);
        const bool written = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return written ? "" : "could not write the reference " + path;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return "no reference image " + path + " (QV_UPDATE_REFERENCES=1 writes it)";
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (reference == nullptr || reference->w != width || reference->h != height) {
        SDL_FreeSurface(reference);
        return "the reference " + path + " is not a " + std::to_string(width) + " x " + std::to_string(height) +
               " picture";
    }
    int off = 0, worst = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(reference->pixels) + size_t(height - 1 - y) * reference->pitch;
        for (int x = 0; x < width; ++x) {
            int pixelWorst = 0;
            for (int c = 0; c < 4; ++c)
                pixelWorst =
                    std::max(pixelWorst, std::abs(int(rgba[(size_t(y) * width + x) * 4 + c]) - int(row[4 * x + c])));
            worst = std::max(worst, pixelWorst);
            if (pixelWorst > tolerance)
                ++off;
        }
    }
    SDL_FreeSurface(reference);
    // At 256 x 192, 245 pixels may be off, as 245 * 200 = 49000 is within 49152, but 246 may not.
    // The worst difference is reported and does not decide the result.
    if (off * 200 > width * height)
        return std::to_string(off) + " pixels differ by more than " + std::to_string(tolerance) + ", the worst by " +
               std::to_string(worst) + " (" +
               path + ")";
    return "";
}

}  // namespace RglKit
