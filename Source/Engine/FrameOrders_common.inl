// Inside class FrameOrders (FrameOrders.h), in its public part: what both editions' bundles
// declare alike (the header in front of the orders is each edition's).

    FrameOrders(const FrameOrders&) = delete;
    FrameOrders& operator=(const FrameOrders&) = delete;

    // The check word of a value: (v ^ v >> 16) | 0x80, in 16 bits.
    static uint16_t CheckWordOf(uint32_t syncWord);

    // Takes ownership; appends (a null order is dropped).
    void AddOrder(std::unique_ptr<Order> order);

    uint32_t size() const { return static_cast<uint32_t>(orders.size()); }
    const Order* operator[](uint32_t index) const { return orders[index].get(); }

    std::vector<std::unique_ptr<Order>> orders;

private:
    // The orders end to end, after the header.
    void WriteOrders(std::ostream& out) const;
    // Orders until the stream ends or holds one that cannot be read.
    void ReadOrders(std::istream& in);

public:
