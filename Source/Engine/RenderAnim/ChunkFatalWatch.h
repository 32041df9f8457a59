// A watch over the fatal reports made while a model or animation file is read.
#pragma once

namespace ModelChunks {

// Counts the fatal reports made while it lives (by any reader, the chunk walker included): a
// fatal report ends the load, which must then keep nothing of it. One at a time.
class FatalWatch {
public:
    FatalWatch();
    ~FatalWatch();
    FatalWatch(const FatalWatch&) = delete;
    FatalWatch& operator=(const FatalWatch&) = delete;
    bool Seen() const;

private:
    int m_before;
};

}  // namespace ModelChunks
