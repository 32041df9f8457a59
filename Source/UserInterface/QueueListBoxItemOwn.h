// Inside the queue row's class: this edition's drawing through the list item's base, the Shift
// variants of the two buttons (five jobs at a time), the progress the last drawing found, the
// cancel button and the border width as loaded. No include guard: read once, inside the class.
public:
    // The build queue's kind of the row's jobs: 0 ships, 1 subsystems.
    uint32_t GetBuildType() const { return m_itemType == QLBIT_Build ? 0u : 1u; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override;
    static void OnCancelButtonShiftClicked(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnToTopButtonShiftClicked(InterfaceElement* button, int x, int y, unsigned int buttons);
    // The progress of the first job, 0 to 1, as the last drawing found it.
    float LastProgress() const { return m_lastProgress; }

    NewButton* m_cancelButton = nullptr;
    float m_savedBorderWidth = 0.0f;

private:
    float m_lastProgress = 0.0f;

public:
