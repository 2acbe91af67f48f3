/*
 * Turns theme JSON into a palette, a font table and named looks, and answers lookups against them.
 * Load reads the file and passes its text to Parse, which builds a separate theme and lets
 * ReadLook add one look at a time. The palette has to be read before the background and the
 * styles, because both may refer to colours by palette name. Only a fully accepted theme replaces
 * the current one, so a failed load leaves the earlier looks in use.
 */
#include "platform/render/UiTheme.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/FieldCodec.h"
#include "platform/prefabs/PrefabJson.h"
#include "platform/widgets/TextMarkup.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The palette is searched before the text is parsed as a colour, so a palette name wins if it
// could also be read as one. Values that are not strings go to the prefab colour reader.
std::optional<Color> ReadThemeColor(const PrefabJson& value,
                                    const std::map<std::string, Color, std::less<>>& palette) {
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        if (auto named = palette.find(text); named != palette.end()) return named->second;
        if (auto hex = TextMarkup::ParseColor(text)) return hex;
        return std::nullopt;
    }
    auto color = detail::ReadColor(value);
    if (!color) return std::nullopt;
    return color.Value();
}

// A missing key and a value of the wrong type both give the fallback without an error, whereas an
// unreadable palette or style colour rejects the whole theme.
float NumberOr(const PrefabJson& json, const char* key, float fallback) {
    return json.contains(key) && json[key].is_number() ? json[key].get<float>() : fallback;
}

}  // namespace

UiTheme& UiTheme::Current() {
    // The initialiser runs once, even if several threads arrive together. Load's result is not
    // needed here: after a failure `loaded` still holds its defaults.
    static UiTheme theme = [] {
        UiTheme loaded;
        loaded.Load(DataFolder::ContentRoot() / "ui" / "theme.json");
        return loaded;
    }();
    return theme;
}

bool UiTheme::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("theme {}: missing; widgets draw with their own colours", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (Parse(text.str(), error)) return true;
    Log::Error("theme {}: {}", file.string(), error);
    return false;
}

bool UiTheme::Parse(std::string_view text, std::string& error) {
    auto parsed = ParsePrefabJson(text);
    if (!parsed) {
        error = parsed.Error();
        return false;
    }
    const PrefabJson& json = parsed.Value();
    if (!json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Everything is read into `next`, so each early return below leaves this object untouched.
    UiTheme next;
    next.cornerRadiusDefault = NumberOr(json, "cornerRadius", 0);
    if (json.contains("palette") && json["palette"].is_object()) {
        for (const auto& [name, value] : json["palette"].items()) {
            // An entry may name another palette colour, but only one that this loop has already
            // stored.
            auto color = ReadThemeColor(value, next.palette);
            if (!color) {
                error = "palette." + name + ": not a colour";
                return false;
            }
            next.palette.insert_or_assign(name, *color);
        }
    }
    if (json.contains("fonts") && json["fonts"].is_object()) {
        for (const auto& [name, value] : json["fonts"].items())
            if (value.is_string()) next.fonts.insert_or_assign(name, value.get<std::string>());
    }
    // An unreadable background does not fail the parse; the built-in colour stays.
    if (json.contains("background"))
        next.backgroundColor =
            ReadThemeColor(json["background"], next.palette).value_or(next.backgroundColor);
    if (json.contains("styles") && json["styles"].is_object()) {
        for (const auto& [name, style] : json["styles"].items()) {
            if (!style.is_object()) {
                error = "styles." + name + ": not an object";
                return false;
            }
            if (!next.ReadLook(name, style, error)) return false;
        }
    }
    *this = std::move(next);
    return true;
}

// Runs on the theme being built, so `palette` and `cornerRadiusDefault` must already be filled in
// from the same JSON.
bool UiTheme::ReadLook(const std::string& name, const PrefabJson& style, std::string& error) {
    UiLook look;
    look.cornerRadius = cornerRadiusDefault;
    // An absent key counts as success and leaves `out` empty; false means the key is there but its
    // colour cannot be read, and `error` then names it, for example "styles.panel.color".
    auto color = [&](const char* key, std::optional<Color>& out) {
        if (!style.contains(key)) return true;
        out = ReadThemeColor(style[key], palette);
        if (out) return true;
        error = "styles." + name + "." + key + ": not a colour or palette name";
        return false;
    };
    // These two go through optionals because UiLook stores them as plain colours with defaults,
    // which must survive when the style leaves them out.
    std::optional<Color> border, shadow;
    if (!color("color", look.color) || !color("gradientTo", look.gradientTo) ||
        !color("pressedColor", look.pressedColor) || !color("disabledColor", look.disabledColor) ||
        !color("borderColor", border) || !color("shadowColor", shadow))
        return false;
    if (border) look.borderColor = *border;
    if (shadow) look.shadowColor = *shadow;
    look.cornerRadius = NumberOr(style, "cornerRadius", look.cornerRadius);
    look.borderWidth = NumberOr(style, "borderWidth", 0);
    look.shadow = NumberOr(style, "shadow", 0);
    // The cast drops the fraction: 18.7 becomes 18.
    look.fontSize = static_cast<int>(NumberOr(style, "fontSize", 0));
    if (style.contains("font") && style["font"].is_string())
        look.font = style["font"].get<std::string>();
    looks.insert_or_assign(name, std::move(look));
    return true;
}

// The pointer leads into `looks`, so a later successful Load or Parse on this theme invalidates
// it. Look it up again rather than keeping it.
const UiLook* UiTheme::Find(std::string_view style) const {
    if (style.empty()) return nullptr;
    auto found = looks.find(style);
    return found == looks.end() ? nullptr : &found->second;
}

Color UiTheme::ColorOf(std::string_view nameOrHex, Color fallback) const {
    if (auto named = palette.find(nameOrHex); named != palette.end()) return named->second;
    return TextMarkup::ParseColor(nameOrHex).value_or(fallback);
}

std::filesystem::path UiTheme::FontFile(std::string_view name) const {
    // With "regular" mapped to "fonts/a.ttf", an empty name gives that file under the content
    // folder. Without such an entry an empty name gives an empty path, while any other unmapped
    // name is itself taken as the file.
    std::string file(name.empty() ? std::string_view("regular") : name);
    if (auto named = fonts.find(file); named != fonts.end())
        file = named->second;
    else if (name.empty())
        return {};
    std::filesystem::path path(file);
    return path.is_absolute() ? path : DataFolder::ContentRoot() / path;
}

}  // namespace platform
