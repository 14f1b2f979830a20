#pragma once
// The one rule for announcement names, compiled by the game and by Lobbyhost alike (plain C++ and ICU's
// character classes): "<address>c<port>X<online name><extension>", the address 1 to 15 digits with "d" for each
// dot, the port 1 to 5 digits, the online name 1 to 20 letters, digits, blanks, "-" or "_" in well-formed UTF-8.
// Whatever passes can be neither a path nor a second command, and whatever Lobbyhost lists the game shows.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace forumnames {

inline constexpr int kMostNameChars = 20;

// The characters of an online name, or -1 when the text is no well-formed UTF-8 or holds one not allowed.
inline int OnlineNameLength(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto n = static_cast<int32_t>(utf8.size());
    int count = 0;
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(s, i, n, c);
        if (c < 0) return -1;
        const bool allowed = c == ' ' || c == '-' || c == '_' || (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_ND_MASK)) != 0;
        if (!allowed) return -1;
        ++count;
    }
    return count;
}

inline bool IsOnlineName(std::string_view utf8) {
    const int length = OnlineNameLength(utf8);
    return length >= 1 && length <= kMostNameChars;
}

inline bool IsAnnouncementName(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size() || name.substr(name.size() - extension.size()) != extension) return false;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    const auto x = stem.find('X');
    if (x == std::string_view::npos) return false;
    const std::string_view address = stem.substr(0, x);
    const auto c = address.find('c');
    if (c == std::string_view::npos || c < 1 || c > 15) return false;
    const std::string_view port = address.substr(c + 1);
    if (port.empty() || port.size() > 5) return false;
    for (const char ch : address.substr(0, c))
        if ((ch < '0' || ch > '9') && ch != 'd') return false;
    for (const char ch : port)
        if (ch < '0' || ch > '9') return false;
    return IsOnlineName(stem.substr(x + 1));
}

}  // namespace forumnames
