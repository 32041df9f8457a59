// Profile folder names as the profile manager compares and numbers them.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>

namespace PlayerProfileFolders {

// Equal without regard to case.
inline bool ProfileNamesEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The number after "Profile" in a folder name (0 when none follows); -1 without "Profile".
inline long FolderNumber(const std::string& folder)
{
    std::string lower = folder;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("profile");
    if (at == std::string::npos)
        return -1;
    const char* digits = folder.c_str() + at + 7;
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return 0;
    return std::strtol(digits, nullptr, 10);
}

}  // namespace PlayerProfileFolders
