// Inside the mission select screen's class: the accessors and members of this edition's screen.
// No include guard: read once, inside the class.
    InterfaceElement* LoadButton() const { return m_loadButton; }
    InterfaceElement* ResetButton() const { return m_resetButton; }
    InterfaceElement* Title() const { return m_title; }
private:
    // The item of list position `position` refilled with its extras entry's texts.
    void ResetExtrasItem(int position);
    bool ShowThumbnail(const std::string& path);

    InterfaceElement* m_title = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_loadButton = nullptr;
    InterfaceElement* m_resetButton = nullptr;
    std::wstring m_incompleteHelp, m_completeHelp, m_incompleteLabel, m_completeLabel, m_extrasTitle;
    std::string m_thumbnailFormat, m_thumbnailFormatDds;
    std::string m_campaignName;
    InterfaceElement* m_thumbnailFrame = nullptr;
    std::shared_ptr<Graphic> m_thumbnail;
    Color_4b m_completeColor{255, 255, 255, 255}, m_incompleteColor{255, 255, 255, 255};
    std::string m_thumbnailShown;
