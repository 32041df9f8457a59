// Inside the mission select screen's class: this edition's screen has titles of its own for the
// tutorial and the campaigns, the tips and state words of each mission, one thumbnail format and
// no extra content. No include guard: read once, inside the class.
private:
    InterfaceElement *m_lblCampaignName = nullptr, *m_lblTitle = nullptr, *m_lblSubtitle = nullptr,
                     *m_lblChooseMission = nullptr, *m_lblTitleTutorial = nullptr, *m_lblSubtitleTutorial = nullptr,
                     *m_lblChooseTutorial = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_loadButton = nullptr;
    std::wstring m_incompleteHelp, m_completeHelp;
    std::wstring m_incompleteLabel, m_completeLabel;
    std::string m_thumbnailFormat;
    std::string m_campaignName;
    Color_4b m_completeColor{255, 255, 255, 255}, m_incompleteColor{255, 255, 255, 255};
    InterfaceElement* m_thumbnailFrame = nullptr;
    std::shared_ptr<Graphic> m_thumbnail;
    std::string m_thumbnailShown;
