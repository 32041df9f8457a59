/*
 * Cuts a text held in memory into tokens, keeping the current one ready for the match calls.
 * Loading copies the text behind a terminating zero, sets the cursor to its start and reads the
 * first token; a match that succeeds reads the next one through the same cursor. The current token
 * is a pointer into the single token buffer, so its characters last only until the next read.
 */
#include "Source/Render/Objects/Parser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"

namespace {

// The cast matters: isspace and isdigit are undefined for the negative values a signed char can
// hold.
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool NumberChar(char c) { return Digit(c) || c == '+' || c == '-' || c == '.' || c == 'e'; }
// strchr also finds the terminating zero, so the end of the data has to be tested before this is
// asked.
bool Single(char c) { return std::strchr("(),/[]{}", c) != nullptr; }

// Past white space and comments, to the first character of a token or the terminating zero.
char* SkipBlank(char* p)
{
    // Repeats because a comment may be followed by more blanks or by another comment.
    for (;;) {
        while (*p != '\0' && Space(*p))
            ++p;
        if (*p == '#' || (p[0] == '/' && p[1] == '/')) {
            while (*p != '\0' && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            // The end is looked for from the comment's "/" on, so "/*/" closes itself.
            char* end = std::strstr(p, "*/");
            // A block comment that is not closed runs to the end of the data.
            p = end != nullptr ? end + 2 : p + std::strlen(p);
        } else {
            return p;
        }
    }
}

}  // namespace

Parser::Parser() = default;

Parser::~Parser() = default;

bool Parser::loadFile(const char* path)
{
    if (path == nullptr)
        return false;
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr)
        return false;
    const uint32_t length = stream->GetLen();
    // The limit keeps the length plus its terminating zero within a positive int.
    if (length > 0x7FFFFFFEu)
        return false;
    auto data = std::make_unique<char[]>(length + 1);
    const uint32_t read = length != 0 ? stream->Read(data.get(), length) : 0;
    // The zero goes after the bytes really read, so a short read ends the text there.
    data[read] = '\0';
    m_data = std::move(data);
    m_size = static_cast<int>(read);
    m_cursor = m_data.get();
    m_loaded = true;
    next();
    return true;
}

bool Parser::loadText(const char* text, int length)
{
    if (text == nullptr || length < 0)
        return false;
    m_data = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    std::memcpy(m_data.get(), text, static_cast<size_t>(length));
    // A zero byte inside the text ends the tokens earlier than the length says.
    m_data[length] = '\0';
    m_size = length;
    m_cursor = m_data.get();
    m_loaded = true;
    next();
    return true;
}

// The result shares its buffer with the current token: a call with a cursor of the caller's own
// replaces the text returnLookahead points to.
const char* Parser::return_token(char** cursor)
{
    m_token[0] = '\0';
    if (cursor == nullptr || *cursor == nullptr)
        return nullptr;
    char* p = SkipBlank(*cursor);
    if (*p == '\0') {
        *cursor = p;
        return nullptr;
    }
    const char* start = p;
    const char* end = p;
    if (*p == '"') {
        start = ++p;
        while (*p != '\0' && *p != '"')
            ++p;
        end = p;
        if (*p == '"')
            ++p;
    } else if (Digit(*p) || *p == '+' || *p == '-' || (*p == '.' && Digit(p[1]))) {
        // The run stops at the first other character, so 12abc gives 12 and then abc.
        while (*p != '\0' && NumberChar(*p))
            ++p;
        end = p;
    } else if (Single(*p) || *p == '.') {
        end = ++p;
    } else {
        // Only white space ends a word; a comment mark inside it belongs to it, as in a//b.
        while (*p != '\0' && !Space(*p))
            ++p;
        end = p;
    }
    // A token longer than the text holds keeps its first characters; the reading goes on after
    // its end all the same.
    const size_t length = std::min<size_t>(static_cast<size_t>(end - start), kTokenMax);
    std::memcpy(m_token, start, length);
    m_token[length] = '\0';
    *cursor = p;
    return m_token;
}

void Parser::next()
{
    m_lookahead = m_loaded ? return_token(&m_cursor) : nullptr;
}

// A mismatch leaves the current token in place, so a caller can try one keyword after another.
bool Parser::matchString(const char* word)
{
    if (m_lookahead == nullptr || word == nullptr || strcasecmp(m_lookahead, word) != 0)
        return false;
    next();
    return true;
}

bool Parser::matchAny()
{
    next();
    return true;
}

bool Parser::matchInt(int* value)
{
    if (m_lookahead == nullptr)
        return false;
    // A token that is not a number still counts as matched and gives 0; 3-4 gives 3.
    if (value != nullptr)
        *value = std::atoi(m_lookahead);
    next();
    return true;
}

bool Parser::matchFloat(float* value)
{
    if (m_lookahead == nullptr)
        return false;
    if (value != nullptr)
        *value = static_cast<float>(std::atof(m_lookahead));
    next();
    return true;
}

bool Parser::matchLine()
{
    // The cursor already stands behind the current token. The line feed is left for next to skip
    // as white space.
    if (m_cursor != nullptr) {
        while (*m_cursor != '\0' && *m_cursor != '\n')
            ++m_cursor;
    }
    next();
    return true;
}

void Parser::returnLine(char* out, int size) const
{
    if (out == nullptr || size < 1)
        return;
    int n = 0;
    for (const char* t = m_token; *t != '\0' && n < size - 1; ++t)
        out[n++] = *t;
    // With size 5, the token ab and the data " cdef" give "ab c" and the zero.
    for (const char* p = m_cursor; p != nullptr && *p != '\0' && *p != '\n' && *p != '\r' && n < size - 1; ++p)
        out[n++] = *p;
    out[n] = '\0';
}
