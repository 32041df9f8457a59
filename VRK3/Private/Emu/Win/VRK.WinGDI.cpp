/*
 * Emulates window and screen device contexts, the bitmaps selected into them and their pixel
 * formats. Handles are object pointers in disguise, so one is valid only while its object lives.
 * GetDC adds a reference to the window's context or to a shared screen context, and ReleaseDC
 * drops it; a context deletes itself when its count reaches zero. A context takes a bitmap only
 * while its selectionOpen flag is set, and GetDeviceCaps answers from that bitmap's header.
 * ChoosePixelFormat appends a descriptor to the context and returns its 1-based number, which
 * SetPixelFormat and DescribePixelFormat take.
 */
#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Private/VRK.Display.h"

namespace {

// Created by the first GetDC without a window. This pointer holds the initial reference, so
// balanced GetDC and ReleaseDC calls never destroy the context.
HDC_Mac* sTheScreenDC = nullptr;

}  // namespace

// ---- Bitmaps ----

int VRKGetColorTableCount(const BITMAPINFOHEADER* header)
{
    switch (header->biCompression) {
    // The three entries are the red, green and blue masks, which sit where a colour table would.
    case BI_BITFIELDS: return header->biBitCount == 16 || header->biBitCount == 32 ? 3 : 0;
    case BI_RGB:
        if (header->biBitCount > 15)
            return 0;
        // A biClrUsed of 0 means a full table: 256 entries at 8 bits, 2 at 1 bit.
        return header->biClrUsed != 0 ? static_cast<int>(header->biClrUsed) : 1 << header->biBitCount;
    default: return 0;
    }
}

HBITMAP_Mac::HBITMAP_Mac(const BITMAPINFO* info, unsigned usageValue, bool allocateBits, bool dib)
    : usage(usageValue), dibSection(dib)
{
    const BITMAPINFOHEADER& source = info->bmiHeader;
    const int32_t w = source.biWidth;
    const int32_t h = source.biHeight;
    const int b = source.biBitCount;
    const size_t tableSize = b < 16 ? size_t{1} << b : 0;
    // Room for the full table whatever the source gives: 8 bits take 40 + 4 * 256 = 1064 bytes.
    // Entries not supplied stay zero.
    header.assign(40 + 4 * tableSize, 0);
    BITMAPINFOHEADER copy{};
    copy.biSize = 40;
    copy.biWidth = w;
    // A DIB section keeps the sign of its height; other bitmaps are stored as top-down, with a
    // negative height, so readers of the header need std::abs.
    copy.biHeight = dib ? h : -std::abs(h);
    copy.biPlanes = source.biPlanes;
    copy.biBitCount = source.biBitCount;
    copy.biCompression = BI_RGB;
    copy.biXPelsPerMeter = source.biXPelsPerMeter;
    copy.biYPelsPerMeter = source.biYPelsPerMeter;
    std::memcpy(header.data(), &copy, sizeof(copy));
    if (tableSize > 0) {
        const size_t count = static_cast<size_t>(std::max(0, VRKGetColorTableCount(&source)));
        // The table starts biSize bytes in, not at a fixed 40, so longer header variants are read
        // correctly.
        const auto* table = reinterpret_cast<const uint8_t*>(info) + source.biSize;
        const size_t copied = std::min(count, tableSize);
        std::memcpy(header.data() + 40, table, 4 * copied);
        colorCount = static_cast<int32_t>(copied);
    }
    const int32_t bitsPerRow = (b * w + 7) / 8;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, 15 bytes, rounded up to 16.
    rowBytes = (bitsPerRow + 3) & ~3;
    if (allocateBits)
        bits = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(rowBytes) * static_cast<size_t>(std::abs(h)), 1));
}

HBITMAP_Mac::~HBITMAP_Mac() { std::free(bits); }

// A bitmap can be in one context at a time; null means refused, or that the slot was empty. The
// displaced bitmap is unselected first, which frees it to be selected again or deleted. Reference
// counts do not change.
HGDIOBJ_Mac* HBITMAP_Mac::SelectObject(HDC_Mac* dc)
{
    if (selectionCount != 0 || dc == nullptr || !dc->selectionOpen)
        return nullptr;
    HGDIOBJ_Mac* previous = dc->selected[0];
    if (previous != nullptr)
        previous->UnselectObject(dc);
    dc->selected[0] = this;
    ++selectionCount;
    return previous;
}

HGDIOBJ_Mac* HBITMAP_Mac::UnselectObject(HDC_Mac* dc)
{
    if (selectionCount != 0) {
        --selectionCount;
        if (dc != nullptr)
            dc->selected[0] = nullptr;
    }
    return this;
}

int HBITMAP_Mac::GetObjectA(int bytes, void* out)
{
    int size = static_cast<int>(sizeof(BITMAP));
    // A DIB section accepts exactly the two record sizes; a plain bitmap accepts any buffer of at
    // least a BITMAP.
    if (dibSection)
        size = bytes == static_cast<int>(sizeof(BITMAP)) || bytes == static_cast<int>(sizeof(DIBSECTION)) ? bytes : 0;
    if (out == nullptr)
        return size;
    if (size == 0 || bytes < size)
        return 0;
    const BITMAPINFOHEADER& h = Header();
    auto* bitmap = static_cast<BITMAP*>(out);
    bitmap->bmType = 0;
    bitmap->bmWidth = h.biWidth;
    bitmap->bmHeight = std::abs(h.biHeight);
    bitmap->bmWidthBytes = rowBytes;
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = h.biBitCount;
    bitmap->bmBits = bits;
    if (size == static_cast<int>(sizeof(DIBSECTION))) {
        // DIBSECTION begins with a BITMAP, so the fields written above are already its dsBm.
        auto* section = static_cast<DIBSECTION*>(out);
        section->dsBmih = h;
        if (h.biBitCount == 16) {
            section->dsBitfields[0] = 0x7C00;
            section->dsBitfields[1] = 0x3E0;
            section->dsBitfields[2] = 0x1F;
        } else if (h.biBitCount > 16) {
            section->dsBitfields[0] = 0xFF0000;
            section->dsBitfields[1] = 0xFF00;
            section->dsBitfields[2] = 0xFF;
        }
        section->dshSection = nullptr;
        section->dsOffset = 0;
    }
    return size;
}

// ---- Device contexts ----

std::vector<HDC_Mac*> HDC_Mac::smLive;

HDC_Mac::HDC_Mac(HWND_Mac* owner) : window(owner)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    if (owner != nullptr) {
        info.bmiHeader.biWidth = owner->logicalWidth;
        info.bmiHeader.biHeight = owner->logicalHeight;
    } else {
        int w = 0;
        int h = 0;
        VRK::VRK_Display::GetDefaultSize(w, h, 0);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
    }
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Made without pixels: this bitmap only carries the size and depth that GetDeviceCaps reports.
    auto* bitmap = new HBITMAP_Mac(&info, 0, false, false);
    // Open just for this selection; afterwards SelectObject on the context is refused unless its
    // maker reopens it, as CreateCompatibleDC does.
    selectionOpen = true;
    bitmap->SelectObject(this);
    selectionOpen = false;
    smLive.push_back(this);
}

HDC_Mac::~HDC_Mac()
{
    smLive.erase(std::remove(smLive.begin(), smLive.end(), this), smLive.end());
    for (HGDIOBJ_Mac*& object : selected) {
        if (object == nullptr)
            continue;
        // `object` refers to the slot itself, which UnselectObject sets to null, so the pointer
        // must be saved first.
        HGDIOBJ_Mac* own = object;
        own->UnselectObject(this);
        object = nullptr;
        // The context holds the one reference of the bitmap it made for itself.
        if (own->selectionCount == 0 && --own->referenceCount <= 0)
            delete own;
    }
    if (sTheScreenDC == this)
        sTheScreenDC = nullptr;
}

int HDC_Mac::Release()
{
    // Kept in a local because no member may be read after `delete this`.
    const int count = --referenceCount;
    if (count <= 0) {
        delete this;
        return 0;
    }
    return count;
}

// Contexts can outlive their window while references remain; clearing the pointer keeps them from
// reaching a destroyed window.
void HDC_Mac::MacDetachWindow(HWND_Mac* gone)
{
    for (HDC_Mac* dc : smLive) {
        if (dc->window == gone)
            dc->window = nullptr;
    }
}

HDC GetDC(HWND hwnd)
{
    HDC_Mac* dc = nullptr;
    if (HWND_Mac* window = HWND_Mac::FromHandle(hwnd)) {
        dc = window->GetDC();
    } else {
        if (sTheScreenDC == nullptr)
            sTheScreenDC = new HDC_Mac(nullptr);
        dc = sTheScreenDC;
    }
    dc->AddRef();
    return dc->ToHDC();
}

int ReleaseDC(HWND, HDC hdc)
{
    if (hdc == nullptr)
        return 0;
    HDC_Mac::FromHDC(hdc)->Release();
    return 1;
}

int GetDeviceCaps(HDC hdc, int index)
{
    const HBITMAP_Mac* bitmap = hdc != nullptr ? HDC_Mac::FromHDC(hdc)->Bitmap() : nullptr;
    const BITMAPINFOHEADER* h = bitmap != nullptr ? &bitmap->Header() : nullptr;
    switch (index) {
    // Millimetres at the fixed 72 dots per inch: 1024 pixels give 1024 / 72 * 25.4, cut to 361.
    case HORZSIZE: return h != nullptr ? static_cast<int>(static_cast<float>(h->biWidth) / 72.0f * 25.4f) : 0;
    case VERTSIZE:
        return h != nullptr ? static_cast<int>(static_cast<float>(std::abs(h->biHeight)) / 72.0f * 25.4f) : 0;
    case HORZRES: return h != nullptr ? h->biWidth : 0;
    case VERTRES: return h != nullptr ? std::abs(h->biHeight) : 0;
    case BITSPIXEL: return h != nullptr ? h->biBitCount : 0;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 72;
    default: return 0;
    }
}

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (hdc == nullptr || descriptor == nullptr)
        return 0;
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    // Nothing is matched against real formats: the request is recorded as it is, and repeating it
    // yields a new number.
    dc->descriptors.push_back(*descriptor);
    return static_cast<int>(dc->descriptors.size());
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*)
{
    if (hdc == nullptr)
        return FALSE;
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    if (format > static_cast<int>(dc->descriptors.size()))
        return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc) { return hdc != nullptr ? HDC_Mac::FromHDC(hdc)->pixelFormat : 0; }

// Returns the number of formats on success, also with a null descriptor, and 0 for a number
// outside 1 to that count.
int DescribePixelFormat(HDC hdc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
{
    if (hdc == nullptr)
        return 0;
    HDC_Mac* dc = HDC_Mac::FromHDC(hdc);
    const int count = static_cast<int>(dc->descriptors.size());
    if (format <= 0 || format > count)
        return 0;
    if (descriptor != nullptr) {
        // Never more than the record holds.
        const size_t n = std::min<size_t>(bytes, sizeof(PIXELFORMATDESCRIPTOR));
        std::memcpy(descriptor, &dc->descriptors[static_cast<size_t>(format - 1)], n);
        if (n >= sizeof(WORD))
            descriptor->nSize = static_cast<WORD>(bytes);
    }
    return count;
}
