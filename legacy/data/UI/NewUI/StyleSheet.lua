-- The legacy interface's styles: element, text and button styles by name ("default" is each
-- kind's default), and colour attributes that any colour key may name.

Attributes = {
    panelText = "220,228,240,255",
    highlight = "255,210,90,255",
    dimmed = "140,140,150,255",
}

TextStyles = {
    default = { font = "default", color = "panelText", hAlign = "Left", vAlign = "Top" },
    title = { font = "title", color = "highlight", hAlign = "Center", vAlign = "Middle", dropShadow = 1 },
    centred = { font = "default", color = "panelText", hAlign = "Center", vAlign = "Middle" },
}

ElementStyles = {
    default = { backgroundColor = { 0, 0, 0, 0 } },
    panel = {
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
        backgroundRepeat = 1,
        BackgroundGraphic = { texture = "data:UI\\NewUI\\art\\tile.tga", size = { 32, 32 } },
    },
}

ButtonStyles = {
    default = {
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
}
