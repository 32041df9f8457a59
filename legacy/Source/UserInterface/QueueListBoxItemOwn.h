// Inside the queue row's class: this edition's two-colour drawing of the name over the progress
// bar, the border width as loaded and the template's screen file, which the fatal reports name.
// No include guard: read once, inside the class.
public:
    ~QueueListBoxItem() override = default;
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;

    int32_t m_savedBorderWidth = 0;

private:
    std::string m_templateFile;

public:
