// Inside the research item's class: this edition tests a ship's tags before upgrading it.
// No include guard: read once, inside the class.
public:
    // The tag set a ship must hold to be upgraded (0: none).
    uint32_t m_requireTag = 0;

public:
