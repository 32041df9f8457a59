/*
 * Loads one picture per cursor type and shows the current one, either through the window system or
 * as a textured quad. cursorStartup() fills the picture map through addImage(), after which
 * setType() selects an entry. At the frame end draw() asks the input for the position, sets the
 * system pointer's visibility and leaves the sprite to draw(x, y). The hardware flag chooses
 * between the two routes, and the visible flag applies to both. Each picture holds a texture
 * reference, given back by freeTextures() or when the picture is replaced.
 */
#include "Source/Engine/Cursor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"

Cursor* g_pCursor = nullptr;

// The index is the cursor type, so the order must not change. Types 0 and 12 share "normal", and
// types 2 and 18 share "forceattack".
const char* const Cursor::kTypeBases[kTypeCount] = {
    "data:UI/Cursors/normal",     "data:UI/Cursors/attack",       "data:UI/Cursors/forceattack",
    "data:UI/Cursors/add",        "data:UI/Cursors/eye",          "data:UI/Cursors/shield",
    "data:UI/Cursors/support",    "data:UI/Cursors/dock",         "data:UI/Cursors/cloak",
    "data:UI/Cursors/mine",       "data:UI/Cursors/Waypoint",     "data:UI/Cursors/Resource",
    "data:UI/Cursors/normal",     "data:UI/Cursors/RelativeMove", "data:UI/Cursors/Hand",
    "data:UI/Cursors/Capture",    "data:UI/Cursors/Hyperspace",   "data:UI/Cursors/FormHyperspaceGate",
    "data:UI/Cursors/forceattack", "data:UI/Cursors/rallypoint",  "data:UI/Cursors/defenseField",
    "data:UI/Cursors/MoveAttack", "data:UI/Cursors/Military",     "data:UI/Cursors/Salvage",
    "data:UI/Cursors/CursorLeft", "data:UI/Cursors/CursorRight",  "data:UI/Cursors/CursorUp",
    "data:UI/Cursors/CursorDown",
};

namespace {

// Longer base names are not looked for a hot-spot file: the name with its extension must fit a
// path.
constexpr size_t kHotSpotBaseLimit = 340;
// A hot-spot line is read in pieces of at most this many characters.
constexpr uint32_t kHotSpotLine = 1000;

std::string FileOf(const char* base, const char* extension)
{
    char name[kPathMax + 1];
    // snprintf cuts a name that does not fit instead of overrunning the buffer, so a very long
    // base would lose its extension.
    std::snprintf(name, sizeof(name), "%s.%s", base, extension);
    return name;
}

// Copies a file from one virtual path to another; false when either side fails.
bool CopyWholeFile(const char* from, const char* to)
{
    FileStream in;
    if (!in.Open(from, SM_Read))
        return false;
    std::vector<char> bytes(in.GetLen());
    // An empty file counts as read without calling Read(), since an empty vector's data() may be
    // null.
    const bool read = bytes.empty() || in.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    in.Close();
    if (!read)
        return false;
    FileStream out;
    if (!out.Open(to, SM_Write))
        return false;
    const bool written =
        bytes.empty() || out.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    out.Close();
    return written;
}

}  // namespace

Cursor::Cursor() : m_hardware(CmdLine::Exist("hardwareCursor")), m_trace(CmdLine::Exist("traceCursor"))
{
    WindowInterface* window = WindowInterface::i();
    // The aspect is taken once, here. Without a window it counts as 1, giving a rectangle of 0.02
    // by 0.04.
    const float aspect = window != nullptr ? window->getAspect() : 1.0f;
    m_rectangle.width = 0.02f;
    m_rectangle.height = 0.04f * aspect;
}

Cursor::~Cursor()
{
    freeTextures();
    m_images.clear();
}

void Cursor::freeTextures()
{
    for (auto& [type, image] : m_images) {
        if (image.texture != nullptr)
            image.texture->release();
        // The entry stays in the map with its handle and hot spot. The null keeps a later call,
        // such as the destructor's, from releasing the same reference twice.
        image.texture = nullptr;
    }
}

bool Cursor::readHotSpot(const char* path, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    FileStream stream;
    if (path == nullptr || !stream.Open(path, SM_Read))
        return false;
    char line[kHotSpotLine + 1];
    const uint32_t length = stream.GetLen();
    while (stream.GetPos() < length) {
        stream.ReadLine(line, sizeof(line));
        int value = 0;
        // A blank in the pattern matches any run of white space, even none, so "X=5" and "  X = 5"
        // both give 5. Lines that fit neither pattern are skipped.
        if (std::sscanf(line, " X = %d", &value) == 1)
            x = value;
        else if (std::sscanf(line, " Y = %d", &value) == 1)
            y = value;
    }
    stream.Close();
    return true;
}

// The map is touched only after the cursor file and the texture have both loaded, so a failure
// leaves an earlier picture of this type as it was.
bool Cursor::addImage(const char* base, int type)
{
    if (base == nullptr)
        return false;
    const std::string cursorFile = FileOf(base, "cur");
    if (!FilePath::FileExists(cursorFile.c_str())) {
        dbTracefAux("Cursor: no cursor file '%s'", cursorFile.c_str());
        return false;
    }
    // The system loads cursors from real files only: the picture goes through a copy on disk, or,
    // where "bin" cannot be written (the installed program's is read-only), the file itself when
    // it lies on disk.
    char temp[kPathMax + 1] = "bin:tempCursor.cur";
    if (!CopyWholeFile(cursorFile.c_str(), temp) || !FilePath::ConvertFromAlias(temp, SM_Read)) {
        // temp still holds the "bin" name or what the conversion made of it, so it is filled again
        // with the source's virtual path before the second attempt.
        std::snprintf(temp, sizeof(temp), "%s", cursorFile.c_str());
        if (!FilePath::ConvertFromAlias(temp, SM_Read)) {
            dbTracefAux("Cursor: cursor file '%s' could not be copied to bin:tempCursor.cur", cursorFile.c_str());
            return false;
        }
    }
    SysInputInterface* input = SysInputInterface::i();
    HCURSOR handle = input != nullptr ? input->LoadACursor(temp) : nullptr;
    if (handle == nullptr) {
        dbTracefAux("Cursor: cursor file '%s' does not load", cursorFile.c_str());
        return false;
    }
    const std::string textureFile = FileOf(base, "tga");
    Texture* texture = TextureRegistry::find(textureFile.c_str(), true, true, false, "def");
    if (texture == nullptr) {
        dbTracefAux("Cursor: no texture '%s'", textureFile.c_str());
        return false;
    }
    texture->setWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);

    CursorImage image;
    image.texture = texture;
    image.handle = handle;
    // A base that is too long, or a missing hot-spot file, is no failure: the hot spot stays at
    // (0, 0), the picture's top left corner.
    if (std::strlen(base) < kHotSpotBaseLimit)
        readHotSpot(FileOf(base, "hotspot").c_str(), image.hotX, image.hotY);
    auto found = m_images.find(type);
    if (found != m_images.end()) {
        // The old picture's reference must be given back before the assignment overwrites the only
        // pointer to it here.
        if (found->second.texture != nullptr)
            found->second.texture->release();
        found->second = image;
    } else {
        m_images.emplace(type, image);
    }
    return true;
}

// For the sprite only the number is stored, and draw(x, y) looks the picture up at the next frame.
// A hardware cursor is handed to the input at once.
void Cursor::setType(int type)
{
    m_type = type;
    if (!m_hardware)
        return;
    // A type without a picture gets an empty one: the system cursor goes.
    const CursorImage& image = m_images[type];
    if (SysInputInterface* input = SysInputInterface::i())
        input->SetCursor(image.handle);
}

// The upper bounds are excluded: (0, 0) is inside, (1, 0.5) is not.
bool Cursor::inside(float x, float y) { return x >= 0.0f && x < 1.0f && y >= 0.0f && y < 1.0f; }

void Cursor::showSystemPointer(bool show)
{
    if (WindowInterface* window = WindowInterface::i())
        window->showMouse(show);
}

bool Cursor::setVisible(bool visible)
{
    const bool previous = m_visible;
    m_visible = visible;
    if (m_hardware) {
        // The start value -1 lies outside the window, so without an input the system pointer is
        // left alone. With the cursor outside, the new visibility waits in m_visible until draw()
        // applies it.
        float x = -1.0f, y = -1.0f;
        if (const InputInterface* input = InputInterface::i())
            input->getCursorPosition(x, y);
        if (inside(x, y))
            showSystemPointer(visible);
    }
    return previous;
}

void Cursor::draw()
{
    float x = -1.0f, y = -1.0f;
    if (const InputInterface* input = InputInterface::i())
        input->getCursorPosition(x, y);
    // This also ends the call when there is no input, as x and y are then still -1. Unlike
    // inside(), it lets exactly 1 through.
    if (x < 0.0f || y < 0.0f || x > 1.0f || y > 1.0f)
        return;
    if (m_trace)
        trace(x, y);
    if (m_hardware) {
        showSystemPointer(m_visible);
        return;
    }
    showSystemPointer(false);
    if (m_visible)
        draw(x, y);
}

void Cursor::trace(float x, float y)
{
    // Exact comparison is enough, because the stored values are copies of earlier positions. They
    // start at -1, which draw() never passes on, so the first place is always logged.
    if (x == m_tracedX && y == m_tracedY)
        return;
    m_tracedX = x;
    m_tracedY = y;
    const char* what = m_hardware ? "system pointer" : m_visible ? "sprite" : "hidden sprite";
    dbTracefAux("Cursor: %s at %.4f, %.4f", what, x, y);
}

void Cursor::draw(float x, float y)
{
    if (inside(x, y))
        showSystemPointer(m_hardware && m_visible);
    if (m_hardware || !m_visible)
        return;
    rndTable* table = Core::m_gl;
    const auto found = m_images.find(m_type);
    // A type without a picture draws nothing.
    const Texture* texture = found != m_images.end() ? found->second.texture : nullptr;
    if (table == nullptr || texture == nullptr)
        return;
    rndTable& gl = *table;

    // ensureCaps() notes in changed what it had to alter, and restoreCaps() at the end puts that
    // back for whatever draws next.
    const BooleanCap caps[] = {6, 8, kCapListEnd};
    CapChanges changed{};
    gl.ensureCaps(caps, &changed);
    const unsigned int srcBlend = gl.getSrcBlend();
    const unsigned int destBlend = gl.getDestBlend();
    gl.setSrcBlend(srcalphaBlend);
    gl.setDestBlend(invsrcalphaBlend);
    gl.setTextureUnitMode(modulateMode);
    texture->bind();
    // In modulate mode the vertex colour multiplies the texture, so white leaves the picture's own
    // colours. The previous colour is kept for restoring.
    const vector4 colour = gl.getVertexColour();
    gl.setVertexColour(vector4(1.0f, 1.0f, 1.0f, 1.0f));

    const float w = m_rectangle.width;
    const float h = m_rectangle.height;
    float left = x, top = y;
    // Shifts the quad so that the hot spot, not the corner, lies at (x, y). With a 32 by 32
    // texture, hot spot (8, 8) and a width of 0.02, left is x - 8/32 * 0.02 = x - 0.005. Hot-spot
    // rows count down from the top while y grows upwards, hence the plus for top. The test avoids
    // dividing by zero.
    if (texture->getWidth() > 0 && texture->getHeight() > 0) {
        left = x - float(found->second.hotX) / float(texture->getWidth()) * w;
        top = y + float(found->second.hotY) / float(texture->getHeight()) * h;
    }
    FatVertex quad[4] = {};
    // Each row is x, y, u, v, going round the outline from the top left corner. The top edge takes
    // v = 1 and the bottom edge v = 0.
    const float corners[4][4] = {
        {left, top, 0.0f, 1.0f}, {left + w, top, 1.0f, 1.0f}, {left + w, top - h, 1.0f, 0.0f}, {left, top - h, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].values[kFatPosition] = corners[i][0];
        quad[i].values[kFatPosition + 1] = corners[i][1];
        quad[i].values[kFatPosition + 3] = 1.0f;
        quad[i].values[kFatUV] = corners[i][2];
        quad[i].values[kFatUV + 1] = corners[i][3];
    }
    gl.renderPrimitive(quadPrim, 4, quad, kVertexPosition2 | kVertexUV0);

    gl.setVertexColour(colour);
    gl.setSrcBlend(srcBlend);
    gl.setDestBlend(destBlend);
    gl.restoreCaps(&changed);
}

// The result points at the member, so the next call changes what an earlier caller sees. x and y
// are the raw cursor position without the hot-spot shift; without an input they keep their last
// values.
const PrimRectangle* Cursor::getMouseRectangle()
{
    if (!m_visible)
        return nullptr;
    if (const InputInterface* input = InputInterface::i())
        input->getCursorPosition(m_rectangle.x, m_rectangle.y);
    return &m_rectangle;
}

bool cursorStartup()
{
    // Deleting first lets the entry run again without leaking the earlier cursor; deleting null
    // does nothing.
    delete g_pCursor;
    g_pCursor = new Cursor;
    for (int type = 0; type < Cursor::kTypeCount; ++type) {
        if (!g_pCursor->addImage(Cursor::kTypeBases[type], type)) {
            dbTracefAux("Cursor: type %d ('%s') failed", type, Cursor::kTypeBases[type]);
            delete g_pCursor;
            g_pCursor = nullptr;
            return false;
        }
    }
    // Must follow the loading: a hardware cursor passes the picture's handle on immediately, and
    // before addImage() that handle would be null.
    g_pCursor->setType(0);
    if (!g_pCursor->isHardware())
        if (WindowInterface* window = WindowInterface::i())
            window->showMouse(false);
    return true;
}

bool cursorShutdown()
{
    delete g_pCursor;
    // Cleared so that a second shutdown or a later start-up does not delete the same object again.
    g_pCursor = nullptr;
    return true;
}
