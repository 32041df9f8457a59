// Inside the objectives window's class: this edition's own members, the rebuild and the details
// behind the selection handler and the list scrolled to its selection on the next update. No
// include guard: read once, inside the class.
public:
    int32_t PendingScroll() const { return m_pendingScroll; }

private:
    void Rebuild();
    void ShowDetails(uint32_t id);

    // 0 none, 1 the primary list, 2 the secondary list.
    int32_t m_pendingScroll = 0;
