#include "Compat/CoreFoundation/CFPropertyList.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CF {

namespace {

plist_t Node(void* root, const char* key)
{
    if (root == nullptr || key == nullptr)
        return nullptr;
    return plist_dict_get_item(static_cast<plist_t>(root), key);
}

}  // namespace

Dictionary::Dictionary() : mRoot(nullptr) {}

Dictionary::~Dictionary()
{
    if (mRoot != nullptr)
        plist_free(static_cast<plist_t>(mRoot));
}

Dictionary::Dictionary(Dictionary&& other) noexcept : mRoot(other.mRoot) { other.mRoot = nullptr; }

Dictionary& Dictionary::operator=(Dictionary&& other) noexcept
{
    if (this != &other) {
        if (mRoot != nullptr)
            plist_free(static_cast<plist_t>(mRoot));
        mRoot = other.mRoot;
        other.mRoot = nullptr;
    }
    return *this;
}

bool Dictionary::ReadFile(const std::string& path, Dictionary& out, std::string& error)
{
    out = Dictionary();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return Parse(bytes.str(), path, out, error);
}

bool Dictionary::Parse(const std::string& bytes, const std::string& name, Dictionary& out, std::string& error)
{
    out = Dictionary();
    if (bytes.empty()) {
        error = name + ": empty file, not a property list";
        return false;
    }
    if (bytes.size() > 0x7FFFFFFFu) {
        error = name + ": too large for a property list";
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (root == nullptr) {
        error = name + ": malformed property list";
        return false;
    }
    if (plist_get_node_type(root) != PLIST_DICT) {
        plist_free(root);
        error = name + ": property list root is not a dictionary";
        return false;
    }
    out.mRoot = root;
    return true;
}

bool Dictionary::Empty() const { return mRoot == nullptr || plist_dict_get_size(static_cast<plist_t>(mRoot)) == 0; }

PlistType Dictionary::TypeOf(const char* key) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr)
        return PlistType::Missing;
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: return PlistType::String;
    case PLIST_UINT: return PlistType::Integer;
    case PLIST_REAL: return PlistType::Real;
    case PLIST_BOOLEAN: return PlistType::Boolean;
    case PLIST_DATE: return PlistType::Date;
    case PLIST_DATA: return PlistType::Data;
    case PLIST_ARRAY: return PlistType::Array;
    case PLIST_DICT: return PlistType::Dictionary;
    default: return PlistType::Missing;
    }
}

std::string Dictionary::String(const char* key) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING)
        return std::string();
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text != nullptr ? text : "";
    free(text);
    return result;
}

bool Dictionary::Integer(const char* key, int64_t& out) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr)
        return false;
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        out = static_cast<int64_t>(value);
        return true;
    }
    if (plist_get_node_type(node) == PLIST_REAL) {
        double value = 0;
        plist_get_real_val(node, &value);
        out = static_cast<int64_t>(value);
        return true;
    }
    return false;
}

bool Dictionary::Boolean(const char* key, bool& out) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_BOOLEAN)
        return false;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    out = value != 0;
    return true;
}

bool Dictionary::SubDictionary(const char* key, Dictionary& out) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_DICT)
        return false;
    out = Dictionary();
    out.mRoot = plist_copy(node);
    return true;
}

bool Dictionary::DictionaryArray(const char* key, std::vector<Dictionary>& out) const
{
    plist_t node = Node(mRoot, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_ARRAY)
        return false;
    out.clear();
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(node, i);
        if (item == nullptr || plist_get_node_type(item) != PLIST_DICT)
            continue;
        Dictionary element;
        element.mRoot = plist_copy(item);
        out.push_back(std::move(element));
    }
    return true;
}

Dictionary Dictionary::Copy() const
{
    Dictionary copy;
    if (mRoot != nullptr)
        copy.mRoot = plist_copy(static_cast<plist_t>(mRoot));
    return copy;
}

void Dictionary::SetInteger(const char* key, int64_t value)
{
    if (mRoot == nullptr)
        mRoot = plist_new_dict();
    // Property lists keep integers as signed 64-bit values; this library takes them unsigned.
    plist_dict_set_item(static_cast<plist_t>(mRoot), key, plist_new_uint(static_cast<uint64_t>(value)));
}

void Dictionary::SetDictionary(const char* key, const Dictionary& value)
{
    if (mRoot == nullptr)
        mRoot = plist_new_dict();
    plist_t copy = value.mRoot != nullptr ? plist_copy(static_cast<plist_t>(value.mRoot)) : plist_new_dict();
    plist_dict_set_item(static_cast<plist_t>(mRoot), key, copy);
}

void Dictionary::SetDictionaryArray(const char* key, const std::vector<Dictionary>& values)
{
    if (mRoot == nullptr)
        mRoot = plist_new_dict();
    plist_t array = plist_new_array();
    for (const Dictionary& value : values)
        plist_array_append_item(array, value.mRoot != nullptr ? plist_copy(static_cast<plist_t>(value.mRoot))
                                                              : plist_new_dict());
    plist_dict_set_item(static_cast<plist_t>(mRoot), key, array);
}

void Dictionary::SetBoolean(const char* key, bool value)
{
    if (mRoot == nullptr)
        mRoot = plist_new_dict();
    plist_dict_set_item(static_cast<plist_t>(mRoot), key, plist_new_bool(value ? 1 : 0));
}

void Dictionary::SetString(const char* key, const std::string& value)
{
    if (mRoot == nullptr)
        mRoot = plist_new_dict();
    plist_dict_set_item(static_cast<plist_t>(mRoot), key, plist_new_string(value.c_str()));
}

bool Dictionary::WriteFile(const std::string& path, std::string& error, PlistFormat format) const
{
    plist_t root = mRoot != nullptr ? static_cast<plist_t>(mRoot) : plist_new_dict();
    char* xml = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary)
        plist_to_bin(root, &xml, &length);
    else
        plist_to_xml(root, &xml, &length);
    if (root != mRoot)
        plist_free(root);
    if (xml == nullptr) {
        error = path + ": cannot serialise property list";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    bool ok = fd >= 0;
    if (ok) {
        const char* p = xml;
        size_t left = length;
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok) {
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
        ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (format == PlistFormat::Binary)
        plist_to_bin_free(xml);
    else
        plist_to_xml_free(xml);
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        if (fd >= 0)
            unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return ok;
}

}  // namespace CF
