/*
 * Gives the program its localised texts: it loads text resources, turns ids and "$id" references
 * into strings, converts between narrow and wide text, and fills two kinds of format. Resources
 * live in one LocalizerImp instance, counted by Initialize and Shutdown; loading, unloading and
 * FormatTextV fail while it does not exist. FormatTextV fills "%1%" slots with wide strings,
 * whereas LocString2StringIndexedf rewrites a printf-like format whose conversions may name their
 * argument. Functions that write to a caller's buffer refuse a null buffer or a zero size first,
 * since later steps compute size - 1.
 */
#include "src/Shared/Cross/Localizer/Localizer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/LocalizerImp.h"
#include "src/Shared/Cross/Localizer/LocalizerTxt.h"
#include "src/Shared/Cross/Localizer/LocalizerUCS.h"

namespace {

// Counts the terminator, so the overloads that return a string carry at most 4095 characters. The
// narrow and wide conversions give an empty string for a longer text instead of cutting it.
constexpr uint32_t kTextBuffer = 4096;
// At most this many numbered slots in a text of FormatText.
constexpr int kMaxSlots = 32;

// Copies at most size - 1 characters of `text` and terminates.
void CopyTruncated(wchar_t* out, uint32_t size, const wchar_t* text, size_t length)
{
    // `size` must not be 0, or size - 1 would wrap round and the copy would no longer be limited.
    const size_t n = length < size - 1 ? length : size - 1;
    std::wmemcpy(out, text, n);
    out[n] = L'\0';
}

void WriteReference(wchar_t* out, uint32_t size, int32_t id)
{
    // The longest reference, "$-2147483648", takes 13 characters with its terminator.
    wchar_t reference[16];
    std::swprintf(reference, 16, L"$%d", id);
    CopyTruncated(out, size, reference, std::wcslen(reference));
}

// ----- formatting -----

std::string Narrow(const std::wstring& text) { return Localizer::LocString2String(text.c_str()); }

// One value of LocString2StringIndexedf: a wide string or a number.
struct Value {
    // Chooses which of the next two fields holds the value; the other keeps its default.
    bool isString = false;
    std::wstring text;
    double number = 0;
};

// _snwprintf with the values as the arguments their conversions take (wide-string pointers and
// doubles), for up to three values.
template <class... T>
int FormatValues(wchar_t* out, uint32_t size, const wchar_t* format, const std::vector<Value>& values, T... done)
{
    // Each call moves one more value from the vector into the argument pack, as varargs need their
    // types at compile time. A string and a number end as a call with a wide pointer and a double.
    // The pointers refer to `values`, which must outlive the call. The limit of three stops the
    // recursion; a longer list gives -1.
    constexpr size_t kDone = sizeof...(T);
    if (values.size() == kDone)
        return _snwprintf(out, size, format, done...);
    if constexpr (kDone < 3) {
        const Value& value = values[kDone];
        if (value.isString)
            return FormatValues(out, size, format, values, done..., value.text.c_str());
        return FormatValues(out, size, format, values, done..., value.number);
    }
    return -1;
}

bool IsSupportedSignature(const std::string& signature)
{
    // Other orders are refused, "fff" and "sss" among them. Integer and character conversions
    // appear in no entry, so a format that holds one is refused too.
    static const char* const kSupported[] = {"s", "f", "ss", "sf", "fs", "ff", "ffs", "fsf", "sff"};
    for (const char* supported : kSupported) {
        if (_stricmp(signature.c_str(), supported) == 0)
            return true;
    }
    return false;
}

char ClassOf(wchar_t letter)
{
    if (std::wcschr(L"eEfFgG", letter) != nullptr)
        return 'f';
    if (std::wcschr(L"dioxX", letter) != nullptr)
        return 'd';
    if (letter == L'c' || letter == L'C')
        return 'c';
    if (letter == L's' || letter == L'S')
        return 's';
    // Letters such as 'u', 'p' and 'n' have no class; LocString2StringIndexedf then keeps the
    // letter itself as the argument's kind and reports it.
    return 0;
}

// Keeps the flags, width and precision of a conversion and drops length modifiers (every value
// is passed as the conversion's own type). False for anything else: '*' would read an argument
// that was never passed, and an unknown character would make the formatter fail.
bool SanitizeSpec(const std::wstring& spec, std::wstring& out)
{
    out.clear();
    size_t digits = 0;
    for (const wchar_t c : spec) {
        const bool digit = c >= L'0' && c <= L'9';
        // Counts the current run of digits and starts again at any other character, so "999.999"
        // passes and "1000" fails.
        digits = digit ? digits + 1 : 0;
        const bool kept = digit || std::wcschr(L"-+ #.", c) != nullptr;
        // Widths and precisions stay below 1000.
        if (digits > 3 || (!kept && std::wcschr(L"hlLwIqjzt", c) == nullptr)) {
            out.clear();
            return false;
        }
        if (kept)
            out += c;
    }
    return true;
}

struct Conversion {
    wchar_t letter;
    int index;
};

}  // namespace

// ----- lifetime and resources -----

bool Localizer::Initialize()
{
    if (LocalizerImp::s_instance == nullptr)
        LocalizerImp::s_instance = new LocalizerImp;
    // Every call counts, including those that find the instance in place, so each Initialize needs
    // its own Shutdown before the resources are freed.
    ++LocalizerImp::s_instanceCount;
    return true;
}

bool Localizer::Shutdown()
{
    // A Shutdown without a matching Initialize changes nothing and still reports success.
    if (LocalizerImp::s_instanceCount == 0)
        return true;
    if (--LocalizerImp::s_instanceCount == 0) {
        delete LocalizerImp::s_instance;
        LocalizerImp::s_instance = nullptr;
    }
    return true;
}

bool Localizer::UCSLoad(const char* path)
{
    return LocalizerImp::s_instance != nullptr &&
           LocalizerImp::s_instance->InternalResLoad(path, [](const char* p) -> LocalizerImp::Resource* {
               return LocalizerResourceUCS::Load(p);
           });
}

bool Localizer::TxtLoad(const char* path)
{
    return LocalizerImp::s_instance != nullptr &&
           LocalizerImp::s_instance->InternalResLoad(path, [](const char* p) -> LocalizerImp::Resource* {
               return LocalizerResourceTxt::Load(p);
           });
}

bool Localizer::ResUnload(const char* name)
{
    return LocalizerImp::s_instance != nullptr && LocalizerImp::s_instance->ResUnload(name);
}

bool Localizer::ResUnload(const std::vector<std::string>& names)
{
    // The unload stands before `&& all` so that it runs for each name even after one has failed.
    // An empty list gives true.
    bool all = true;
    for (const std::string& name : names)
        all = ResUnload(name.c_str()) && all;
    return all;
}

// ----- lookup -----

std::wstring Localizer::GetString(int32_t id)
{
    // The buffer starts out zeroed, so a lookup that writes nothing yields an empty string.
    std::vector<wchar_t> buffer(kTextBuffer);
    GetString(buffer.data(), kTextBuffer, id);
    return buffer.data();
}

// ----- references -----

bool Localizer::ConvertLocIDToLocalized(const wchar_t* text, wchar_t* out, uint32_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = L'\0';
    if (text == nullptr || text[0] == L'\0')
        return false;
    const size_t length = std::wcslen(text);
    // Text without a leading '$' is not a reference and is copied, cut to fit.
    if (text[0] != L'$') {
        CopyTruncated(out, size, text, length);
        return true;
    }
    wchar_t* end = nullptr;
    errno = 0;
    const long id = std::wcstol(text + 1, &end, 10);
    // The number must reach the end of the text: "$12" is looked up, while "$12x" returns false
    // and leaves the output empty.
    if (end != text + length)
        return false;
    // A long can be wider than 32 bits, so both the overflow error and the range are checked
    // before the cast.
    const bool fits = errno == 0 && id >= INT32_MIN && id <= INT32_MAX;
    if (fits && GetString(out, size, static_cast<int32_t>(id)))
        return true;
    // A reference that cannot be resolved is shown as written, so a missing text 12 appears as
    // "$12" and the caller still gets false.
    CopyTruncated(out, size, text, length);
    return false;
}

bool Localizer::ConvertLocIDToLocalized(const char* text, wchar_t* out, uint32_t size)
{
    std::vector<wchar_t> wide(kTextBuffer);
    // The result can be ignored: a failed conversion leaves `wide` empty, and the wide overload
    // returns false for that.
    String2LocString(wide.data(), kTextBuffer, text);
    return ConvertLocIDToLocalized(wide.data(), out, size);
}

bool Localizer::ConvertLocIDToLocalized(int32_t id, wchar_t* out, uint32_t size)
{
    if (out == nullptr || size == 0)
        return false;
    wchar_t reference[16];
    // Despite the name shared with the overloads above, this one looks nothing up; it only writes
    // the reference.
    WriteReference(reference, 16, id);
    const size_t length = std::wcslen(reference);
    // A reference is never cut, because "$123" shortened to "$12" would name another text.
    if (length + 1 > size) {
        out[0] = L'\0';
        return false;
    }
    std::wmemcpy(out, reference, length + 1);
    return true;
}

// ----- narrow and wide -----

bool Localizer::String2LocString(wchar_t* out, uint32_t size, const char* text)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = L'\0';
    if (text == nullptr || text[0] == '\0')
        return true;
    const int length = static_cast<int>(std::strlen(text));
    // The length passed leaves out the terminator, so `needed` does too: "abc" needs 3 and the
    // buffer must hold 4. A text that does not fit is refused and the output stays empty.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (needed <= 0 || static_cast<uint32_t>(needed) > size - 1)
        return false;
    MultiByteToWideChar(CP_ACP, 0, text, length, out, needed);
    out[needed] = L'\0';
    return true;
}

std::wstring Localizer::String2LocString(const char* text)
{
    std::vector<wchar_t> buffer(kTextBuffer);
    String2LocString(buffer.data(), kTextBuffer, text);
    return buffer.data();
}

std::wstring Localizer::String2LocString(const std::string& text) { return String2LocString(text.c_str()); }

uint32_t Localizer::LocString2String(char* out, uint32_t size, const wchar_t* text)
{
    if (out == nullptr || size == 0)
        return 0;
    out[0] = '\0';
    if (text == nullptr || text[0] == L'\0')
        return 0;
    // Here -1 includes the terminator in the conversion and in the count returned, so "abc" gives
    // 4, while an empty text gives 0 above.
    const int written = WideCharToMultiByte(GetACP(), 0, text, -1, out, static_cast<int>(size), nullptr, nullptr);
    // A failed conversion may have written part of the text, so the output is emptied again.
    if (written <= 0) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<uint32_t>(written);
}

std::string Localizer::LocString2String(const wchar_t* text)
{
    std::vector<char> buffer(kTextBuffer);
    LocString2String(buffer.data(), kTextBuffer, text);
    return buffer.data();
}

// ----- formatting -----

bool Localizer::FormatTextN(wchar_t* out, uint32_t size, int32_t id, uint32_t count, ...)
{
    va_list args;
    va_start(args, count);
    const bool formatted = FormatTextV(out, size, id, count, args);
    va_end(args);
    return formatted;
}

bool Localizer::FormatTextV(wchar_t* out, uint32_t size, int32_t id, uint32_t count, va_list args)
{
    if (out == nullptr || size == 0)
        return false;
    // Written before anything can fail, so that a missing text, a malformed slot or a missing
    // argument leaves "$id" to be shown.
    WriteReference(out, size, id);
    std::vector<wchar_t> buffer(kTextBuffer);
    if (LocalizerImp::s_instance == nullptr || !LocalizerImp::s_instance->GetString(buffer.data(), kTextBuffer, id))
        return false;
    const std::wstring text(buffer.data());

    // Pieces alternate: text, slot, text, ..., text. An empty slot stands for one '%'.
    std::vector<std::wstring> pieces;
    // Splitting at each '%' puts slots at odd positions: "%1% is 5%%" gives "", "1", " is 5", "",
    // "", and with the argument "x" becomes "x is 5%".
    size_t start = 0;
    for (size_t percent = text.find(L'%'); percent != std::wstring::npos; percent = text.find(L'%', start)) {
        pieces.push_back(text.substr(start, percent - start));
        start = percent + 1;
    }
    pieces.push_back(text.substr(start));
    if (pieces.size() % 2 == 0)
        return false;  // a last slot without its closing '%'
    int slots = 0;
    int highest = 0;
    for (size_t i = 1; i < pieces.size(); i += 2) {
        if (pieces[i].empty())
            continue;
        // Only the first character of a slot selects the argument, so numbers run from 1 to 9 and
        // anything after the digit is ignored.
        if (pieces[i][0] < L'1' || pieces[i][0] > L'9' || ++slots > kMaxSlots)
            return false;
        highest = std::max(highest, static_cast<int>(pieces[i][0] - L'0'));
    }
    if (slots == 0) {
        CopyTruncated(out, size, text.c_str(), text.size());
        return true;
    }
    if (static_cast<uint32_t>(highest) > count) {
        dbTracefAux("LOCALIZER -- String %d names argument %d but %u were given", id, highest, count);
        return false;
    }
    // Varargs can only be read in order, so every argument up to the highest one named is read,
    // even if the text skips some. Each must be a wide string pointer; null counts as empty. The
    // copy leaves the caller's `args` where it was.
    std::vector<const wchar_t*> arguments(static_cast<size_t>(highest));
    va_list list;
    va_copy(list, args);
    for (const wchar_t*& argument : arguments) {
        argument = va_arg(list, const wchar_t*);
        if (argument == nullptr)
            argument = L"";
    }
    va_end(list);

    std::wstring result;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 0)
            result += pieces[i];
        else if (pieces[i].empty())
            result += L'%';
        else
            result += arguments[static_cast<size_t>(pieces[i][0] - L'1')];
        // The output is already full, so the remaining pieces could not show.
        if (result.size() >= size - 1)
            break;
    }
    CopyTruncated(out, size, result.c_str(), result.size());
    return true;
}

bool Localizer::LocString2StringIndexedf(wchar_t* out, uint32_t size, const wchar_t* format, uint32_t count,
                                         va_list args)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = L'\0';
    if (format == nullptr)
        return false;
    // After a '%', the scan runs on to the next of these letters, however far away. A literal
    // percent sign must therefore be doubled: "50% of" would take the 'o' as its conversion.
    static const wchar_t kLetters[] = L"cCdiouuxXeEfgGaAnpsSZ";
    const std::wstring source(format);
    const size_t n = source.size();

    // Rewrite the format: brackets out, every string conversion as %ls (values are always passed
    // as wide strings), the flags, width and precision of each conversion checked; anything left
    // over that is not a conversion stays literal text.
    std::wstring copy;
    // Holds the conversions in text order, each with the index of its argument. For "%[1]s
    // %[0].2f" the list is s with 1 and f with 0, and `copy` becomes "%ls %.2f".
    std::vector<Conversion> conversions;
    bool specsUsable = true;
    int previous = 0;
    size_t i = 0;
    while (i < n) {
        if (source[i] != L'%') {
            copy += source[i++];
            continue;
        }
        if (i + 1 < n && source[i + 1] == L'%') {
            copy += L"%%";
            i += 2;
            continue;
        }
        size_t j = i + 1;
        // Without brackets, a conversion takes the argument at its own position, counted from 0.
        int index = static_cast<int>(conversions.size());
        bool bracketString = false;
        if (j < n && source[j] == L'[') {
            const size_t close = source.find(L']', j + 1);
            if (close == std::wstring::npos) {
                for (; i < n; ++i)
                    copy += source[i] == L'%' ? std::wstring(L"%%") : std::wstring(1, source[i]);
                break;
            }
            const std::wstring digits = source.substr(j + 1, close - j - 1);
            // Brackets that are empty, not numeric or longer than two significant digits repeat
            // the previous conversion's index. Leading zeros are skipped, so "[007]" means 7 and
            // stoi never sees a number it cannot hold.
            index = previous;
            if (!digits.empty() && digits.find_first_not_of(L"0123456789") == std::wstring::npos) {
                const size_t significant = digits.find_first_not_of(L'0');
                if (significant == std::wstring::npos)
                    index = 0;
                else if (digits.size() - significant <= 2)
                    index = std::stoi(digits.substr(significant));
            }
            j = close + 1;
            bracketString = j < n && source[j] == L's';
        }
        size_t k = j;
        while (k < n && std::wcschr(kLetters, source[k]) == nullptr)
            ++k;
        if (k == n) {
            // `copy` is still going to be used as a format, so a literal '%' has to be doubled in
            // it.
            for (; i < n; ++i)
                copy += source[i] == L'%' ? std::wstring(L"%%") : std::wstring(1, source[i]);
            break;
        }
        const wchar_t letter = source[k];
        std::wstring spec;
        if (!bracketString && !SanitizeSpec(source.substr(j, k - j), spec))
            specsUsable = false;
        copy += L'%';
        copy += spec;
        copy += ClassOf(letter) == 's' ? std::wstring(L"ls") : std::wstring(1, letter);
        conversions.push_back(Conversion{letter, index});
        previous = index;
        i = k + 1;
    }

    if (conversions.empty()) {
        CopyTruncated(out, size, source.c_str(), n);
        return true;
    }

    // The kind each argument is read as, by index; 0 where no conversion names the index.
    std::vector<wchar_t> kinds(conversions.size(), 0);
    for (const Conversion& conversion : conversions) {
        // An index past the end is left out here, which leaves some other index unnamed, and the
        // format is refused below.
        if (conversion.index >= static_cast<int>(kinds.size()))
            continue;
        const char cls = ClassOf(conversion.letter);
        // String conversions keep their letter because 's' and 'S' read different pointer types;
        // numbers are reduced to their class.
        kinds[static_cast<size_t>(conversion.index)] = cls == 's' ? conversion.letter : cls != 0 ? cls : conversion.letter;
    }
    for (const wchar_t kind : kinds) {
        // The letters 'c' and 'd' pass this test but fail the signature check below, which gives a
        // warning instead of a fatal report.
        if (kind != 0 && std::wcschr(L"cdfsS", kind) == nullptr) {
            dbFatalfAux("LocString2StringIndexedf: cannot handle format character '%s' when processing '%s'",
                        Narrow(std::wstring(1, kind)).c_str(), Narrow(source).c_str());
            return false;
        }
    }

    std::string signature;
    for (const Conversion& conversion : conversions)
        signature += ClassOf(conversion.letter);
    bool usable = specsUsable && IsSupportedSignature(signature);
    // There are as many indices as conversions, so when none is unnamed each is named exactly
    // once. The lookups by index further down rely on this; it also means "%[0]s %[0]s" is
    // refused.
    for (const wchar_t kind : kinds)
        usable = usable && kind != 0;  // an index that no conversion names cannot be skipped
    if (!usable) {
        dbWarningfAux(0, "LocString2StringIndexedf: Can't handle arguments in the order %s in format string %s",
                      signature.c_str(), Narrow(source).c_str());
    } else if (conversions.size() > count) {
        dbWarningfAux(0, "LocString2StringIndexedf: format string %s needs %u arguments, %u were given",
                      Narrow(source).c_str(), static_cast<uint32_t>(conversions.size()), count);
        usable = false;
    }
    if (!usable) {
        // The rewritten format is passed as an argument, so its directives are printed and not
        // carried out.
        _snwprintf(out, size, L"INCORRECT FORMAT FOR LOCALIZED STRING - %ls", copy.c_str());
        // _snwprintf writes no terminator when the text is cut.
        out[size - 1] = L'\0';
        return false;
    }

    // Read the arguments in index order; every kind here is f, s or S.
    std::vector<Value> byIndex(kinds.size());
    va_list list;
    va_copy(list, args);
    for (size_t index = 0; index < kinds.size(); ++index) {
        Value& value = byIndex[index];
        if (kinds[index] == L'f') {
            // A real arrives as a double and is held with float precision.
            value.number = static_cast<float>(va_arg(list, double));
            continue;
        }
        value.isString = true;
        if (kinds[index] == L'S') {
            const wchar_t* text = va_arg(list, const wchar_t*);
            value.text = text != nullptr ? text : L"";
        } else {
            const char* text = va_arg(list, const char*);
            std::vector<wchar_t> wide(kTextBuffer);
            std::vector<wchar_t> localised(kTextBuffer);
            // A narrow string may itself be a reference: "$12" is replaced by text 12, and other
            // text passes through unchanged. Wide strings under 'S' are used as given.
            String2LocString(wide.data(), kTextBuffer, text);
            ConvertLocIDToLocalized(wide.data(), localised.data(), kTextBuffer);
            value.text = localised.data();
        }
    }
    va_end(list);

    // Puts the values back into text order. In the example above the arguments were read as
    // number, then string, and are now passed as string, then number, to match "%ls %.2f".
    std::vector<Value> values;
    for (const Conversion& conversion : conversions)
        values.push_back(byIndex[static_cast<size_t>(conversion.index)]);
    FormatValues(out, size, copy.c_str(), values);
    out[size - 1] = L'\0';
    return true;
}
