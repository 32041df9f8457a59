// A plain text tokenizer over a whole file held in memory, with one token of lookahead: quoted
// strings, numbers, single punctuation characters and words; white space and comments ("#" and
// "//" to the end of the line, "/*" to "*/") are passed over. The cinematic scripts are read with
// it: keywords, integers, floats and whole lines.
//
// Tokens:
// - "text": the characters up to the next double quote, as they are (no escapes); a string
//   without its closing quote ends at the end of the data.
// - a number starts with a digit, "+", "-", or "." before a digit, and runs over digits, "+", "-",
//   "." and a lower-case "e" (so 3-4 and 1e-5 are one token each).
// - ( ) , / [ ] { } and a "." that no digit follows stand alone.
// - anything else is a word, up to the next white space (a,b is one word).
// A token keeps at most kTokenMax characters; a longer one is cut there, and the reading goes on
// after its end. Game thread only.
#pragma once

#include <memory>

class Parser {
public:
    static constexpr int kTokenMax = 255;

    Parser();
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Reads the whole file and its first token; false (nothing loaded) when it does not open.
    bool loadFile(const char* path);
    // The same over text in memory (a copy is kept).
    bool loadText(const char* text, int length);
    bool loaded() const { return m_loaded; }

    // The current token; null at the end of the data.
    const char* returnLookahead() const { return m_lookahead; }
    // When the current token equals `word` regardless of case: the next token, true. Else false.
    bool matchString(const char* word);
    // The next token; true.
    bool matchAny();
    // atoi / atof of the current token, then the next token; false at the end.
    bool matchInt(int* value);
    bool matchFloat(float* value);
    // Drops the rest of the current line (the current token with it) and reads the first token
    // after it.
    bool matchLine();
    // The data after the current token.
    const char* returnDataLeft() const { return m_cursor; }
    // The current line from the current token on: the token's text (a string without its
    // quotes), then the data up to the next line feed or carriage return; at most size - 1
    // characters and a zero. Nothing is written for a size below 1.
    void returnLine(char* out, int size) const;
    // Reads the token at *cursor into the token text and moves *cursor past it; null (and an
    // empty text) at the end of the data.
    const char* return_token(char** cursor);

private:
    void next();

    bool m_loaded = false;
    int m_size = 0;
    std::unique_ptr<char[]> m_data;
    char* m_cursor = nullptr;
    char m_token[kTokenMax + 1] = {};
    const char* m_lookahead = nullptr;
};
