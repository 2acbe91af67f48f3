#pragma once
// The visual style of every layout, read from data/ui/theme.json: a palette of named colours,
// the fonts, and named looks. A widget names a look in its `style` field; the renderer draws
// it with that look. A layout may still give a colour or a font size: a value that differs from
// the widget's default overrides the look (so a layout can tint one button), alpha multiplies.
// Changing the game's appearance is a change of that one file.
#include "platform/engine/Color.h"
#include "platform/prefabs/PrefabJson.h"
#include "platform/render/UiLook.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class UiTheme {
public:
    /// The theme of the program, read from the content's ui/theme.json on first use (an
    /// unreadable file is logged once and leaves the built-in fallback: no looks).
    static UiTheme& Current();
    /// Reads a theme file in place of the current looks; false (logged) when it does not read.
    bool Load(const std::filesystem::path& file);
    /// Reads a theme from JSON text (comments allowed); false with `error` set when invalid.
    bool Parse(std::string_view json, std::string& error);

    /// The look of a style name; null when the theme has none (the widget draws as it is).
    const UiLook* Find(std::string_view style) const;
    /// A palette name or "#RRGGBB[AA]"; `fallback` when neither.
    Color ColorOf(std::string_view nameOrHex, Color fallback = Color::White()) const;
    /// The file of a font name ("regular", "bold") or a path as given; the theme's regular font
    /// when empty. Relative paths are under the content folder.
    std::filesystem::path FontFile(std::string_view name) const;
    /// What the screen shows where nothing is drawn (no camera).
    Color background() const { return backgroundColor; }

private:
    bool ReadLook(const std::string& name, const PrefabJson& style, std::string& error);

    float cornerRadiusDefault = 0;  ///< canvas units, for looks that give none
    std::map<std::string, Color, std::less<>> palette;
    std::map<std::string, std::string, std::less<>> fonts;
    std::map<std::string, UiLook, std::less<>> looks;
    Color backgroundColor{0.06f, 0.08f, 0.14f, 1};
};

}  // namespace platform
