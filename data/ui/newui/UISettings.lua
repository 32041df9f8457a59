-- The interface's style sheets: each entry names a sheet's section and its file.
StyleSheets =
{
	DemoStyles = { filename = "data:ui\\newui\\DemoStyles.lua" },
}
