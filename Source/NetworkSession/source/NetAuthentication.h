// The digests a joining peer must match: the build's and each mounted data archive's, with their
// names. A plain value, copied freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net {

// The digests of the build and of each mounted data archive, with their names: the digests in
// one list, the names in a parallel list and, packed one after another with their terminating
// zero characters, in one wide buffer.
class Authentication {
public:
    struct Hash {
        uint8_t digest[16] = {};

        // With `size` above 32: the 16 bytes as "%2x" each (a byte below 16 is a space and one
        // digit), 32 characters and the terminator; true. Else nothing is written; false.
        bool GetHashString(char* buffer, uint32_t size) const;
    };

    void AddEntry(const uint8_t* digest, const std::wstring& name);

    const std::vector<Hash>& GetHashes() const { return m_hashes; }
    const std::vector<std::wstring>& GetNames() const { return m_names; }
    const std::vector<wchar_t>& GetPackedNames() const { return m_packed; }

private:
    std::vector<Hash> m_hashes;
    std::vector<std::wstring> m_names;
    std::vector<wchar_t> m_packed;
};

}  // namespace Net
