// Inside the queue row's class: this edition's two-colour drawing of the name over the progress
// bar, the border width as loaded and the template's screen file, which the fatal reports name.
// No include guard: read once, inside the class.
public:
    // The build queue's kind of the row's jobs as this edition's queue numbers its kinds: 1 ships,
    // 2 subsystems.
    uint32_t GetBuildType() const { return m_itemType == QLBIT_Build ? 1u : 2u; }
    ~QueueListBoxItem() override = default;
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;

    int32_t m_savedBorderWidth = 0;

private:
    std::string m_templateFile;

public:
