// Property lists: the stand-in for the Core Foundation property-list and dictionary calls that the
// porting layer makes (bundle information keys, string tables, preferences).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CF {

enum class PlistType { Missing, String, Integer, Real, Boolean, Date, Data, Array, Dictionary };
enum class PlistFormat { Xml, Binary };

// A dictionary read from a property-list file (XML or binary). Move-only; owns its nodes.
class Dictionary {
public:
    Dictionary();
    ~Dictionary();
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(Dictionary&& other) noexcept;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Reads `path`. A missing file, an unreadable one, one that is not a property list or whose
    // root is not a dictionary fails with `error` naming the file and the reason; `out` is then
    // left empty (no keys).
    static bool ReadFile(const std::string& path, Dictionary& out, std::string& error);
    // Parses a property list held in memory; `name` is used in the error text.
    static bool Parse(const std::string& bytes, const std::string& name, Dictionary& out, std::string& error);

    bool Empty() const;
    PlistType TypeOf(const char* key) const;
    // The text of a string value; empty when the key is missing or its value is not text.
    std::string String(const char* key) const;
    // An integer value (a real is truncated). False when missing or of another type.
    bool Integer(const char* key, int64_t& out) const;
    // A boolean value. False when missing or of another type.
    bool Boolean(const char* key, bool& out) const;
    // A copy of a dictionary value. False when missing or of another type.
    bool SubDictionary(const char* key, Dictionary& out) const;
    // Copies of the dictionaries in an array value (other elements are skipped). False when the
    // key is missing or its value is not an array.
    bool DictionaryArray(const char* key, std::vector<Dictionary>& out) const;
    Dictionary Copy() const;

    void SetBoolean(const char* key, bool value);
    void SetString(const char* key, const std::string& value);
    // Signed integers, stored as property lists store them (8-byte integers in binary files).
    void SetInteger(const char* key, int64_t value);
    void SetDictionary(const char* key, const Dictionary& value);
    void SetDictionaryArray(const char* key, const std::vector<Dictionary>& values);
    // Writes the dictionary as an XML property list, atomically: a unique temporary file in the
    // same folder, flushed to the disk, then renamed over `path`. A failure leaves `path` as it was.
    bool WriteFile(const std::string& path, std::string& error, PlistFormat format = PlistFormat::Xml) const;

private:
    void* mRoot;  // plist_t of type dictionary, or null
};

}  // namespace CF
