-- The legacy interface's settings: the style sheets, each section of its file by name.

StyleSheets = {
    DefaultStyleSheet = { filename = "DATA:\\UI\\NewUI\\StyleSheet.lua" },
}
