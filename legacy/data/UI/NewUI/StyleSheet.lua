-- The legacy interface's style sheet: one section of styles by name, each with its type, the
-- default of each kind by name, and colour attributes that any colour key may name.

DefaultStyleSheet = {
    StringAttributes = {
        { name = "panelText", string = "220,228,240,255" },
        { name = "highlight", string = "255,210,90,255" },
        { name = "dimmed", string = "140,140,150,255" },
    },

    defaultTextStyle = "default",
    defaultElementStyle = "plain",
    defaultButtonStyle = "button",
    defaultScrollBarStyle = "scrollBar",
    defaultScrollViewStyle = "scrollView",
    defaultListBoxStyle = "listBox",
    defaultDropDownListBoxStyle = "dropDown",
    defaultTextInputStyle = "textInput",
    defaultTableStyle = "table",

    default = { type = "Text", font = "default", color = "panelText", hAlign = "Left", vAlign = "Top" },
    title = { type = "Text", font = "title", color = "highlight", hAlign = "Center", vAlign = "Middle", dropShadow = 1 },
    centred = { type = "Text", font = "default", color = "panelText", hAlign = "Center", vAlign = "Middle" },

    plain = { type = "InterfaceElement", backgroundColor = { 0, 0, 0, 0 } },
    panel = {
        type = "InterfaceElement",
        marginWidth = 6,
        marginHeight = 6,
        borderWidth = 1,
        borderColor = { 170, 190, 220, 255 },
        backgroundColor = { 16, 26, 52, 210 },
        disabledColor = { 40, 40, 48, 200 },
        disabledBorderColor = { 100, 100, 110, 255 },
        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\panel.tga", size = { 0, 0 } },
    },
    grid = {
        type = "InterfaceElement",
        backgroundRepeat = 1,
        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 32, 32 } },
    },

    button = {
        type = "Button",
        size = { 128, 24 },
        marginWidth = 4,
        marginHeight = 2,
        DefaultGraphic = { texture = "data:UI\\NewUI\\art\\button.tga" },
        OverGraphic = { texture = "data:UI\\NewUI\\art\\button_over.tga" },
        PressedGraphic = { texture = "data:UI\\NewUI\\art\\button_pressed.tga" },
        FlashGraphic = { texture = "data:UI\\NewUI\\art\\button_flash.tga" },
        DisabledGraphic = { texture = "data:UI\\NewUI\\art\\button_disabled.tga" },
        Text = { textStyle = "centred" },
        overTextColor = "highlight",
        disabledTextColor = "dimmed",
        flashSpeed = 500,
        soundOnClicked = "ui_click",
    },

    -- A list item that shows its colours through a see-through grid: the emblem list's, tinted
    -- with the player's colour.
    colouredItem = {
        type = "Button",
        borderWidth = 1,
        borderColor = { 170, 190, 220, 255 },
        DefaultGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga" },
        OverGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga" },
        PressedGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga" },
        Text = { textStyle = "centred" },
    },

    scrollView = { type = "ScrollView", borderWidth = 1, borderColor = { 170, 190, 220, 255 } },
    -- The vertical step buttons and thumb are as wide as the bar: a list places its bar by the
    -- step button's width and a parented bar takes that width, so the default button's 128 would
    -- lay the bar over the right part of every list's rows.
    scrollBar = {
        type = "ScrollBar",
        size = { 16, 100 },
        backgroundColor = { 30, 40, 70, 255 },
        UpButton = { size = { 16, 16 } },
        DownButton = { size = { 16, 16 } },
        TrackVertButton = { size = { 16, 16 } },
    },
    listBox = { type = "ListBox", style = "panel" },
    dropDown = { type = "DropDownListBox", size = { 160, 20 }, borderWidth = 1, borderColor = "panelText" },
    textInput = { type = "TextInput", size = { 160, 20 }, backgroundColor = { 8, 12, 24, 255 } },
    table = { type = "Table", style = "panel", marginWidth = 2 },
}
