// Effect files: "DATA:ART/FX/" + name + ".lua", a Lua file defining the table `fx` with the style
// name (`style`, exact case), optionally `frames` (its `timeStart`, 1 to 256 numbers, is only
// checked) and `properties`: entries of `name`, `type` (a VARTYPE_ name) and `value` in the form
// the kind asks for. Any fault fails the whole file; FXLoad itself reports nothing (the manager
// traces the missing type under the option "debug").
#pragma once

#include <list>
#include <string>
#include <utility>

#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/VarMulti.h"

using FXPropertyPairs = std::list<std::pair<std::string, VarMulti>>;

// The file path of the named effect.
std::string GetFileName(const char* name);
// Reads the named effect's file: its style and its (name, value) pairs in file order.
bool FXLoad(const char* name, FXManager::Style& style, FXPropertyPairs& properties);
// A new type of the style with the name, its properties at their defaults; null for a style not
// available.
FXManager::Type* FXCreateType(FXManager::Style style, const char* name);
// The same over a file's text (`origin` names it in Lua's messages).
bool FXLoadText(const char* text, size_t size, const char* origin, FXManager::Style& style, FXPropertyPairs& properties);
