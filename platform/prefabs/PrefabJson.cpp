/*
 * Parses the JSON of template and scene files and turns parser exceptions into failed Outcomes
 * that carry a readable position. The position is worked out from the byte offset in the
 * exception, while the description is cut out of the parser's own message. A second helper words
 * the kind of a value for error messages.
 */
#include "platform/prefabs/PrefabJson.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

Outcome<PrefabJson> ParsePrefabJson(std::string_view text) {
    try {
        return Outcome<PrefabJson>::Success(PrefabJson::parse(text, nullptr, true, true));
    } catch (const PrefabJson::parse_error& e) {
        // The reported byte is the 1-based index of the last character read (one past the
        // end for a file that ends too early).
        const size_t at = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
        const std::string_view before = text.substr(0, at);
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lineStart = before.rfind('\n');
        const size_t column =
            before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        std::string what = e.what();
        // Keep the parser's own description, without its prefix and position.
        if (const size_t at = what.find("column "); at != std::string::npos)
            if (const size_t colon = what.find(": ", at); colon != std::string::npos)
                what = what.substr(colon + 2);
        return Outcome<PrefabJson>::Failure(
            fmt::format("line {}, column {}: {}", line, column, what));
    } catch (const PrefabJson::exception& e) {
        // Other library exceptions, such as a number too large for a double, have no byte offset,
        // so their message is passed on whole.
        return Outcome<PrefabJson>::Failure(e.what());
    }
}

std::string JsonKindName(const PrefabJson& value) {
    switch (value.type()) {
        case PrefabJson::value_t::null:
            return "null";
        case PrefabJson::value_t::boolean:
            return "a bool";
        case PrefabJson::value_t::number_integer:
        case PrefabJson::value_t::number_unsigned:
            return "an integer";
        case PrefabJson::value_t::number_float:
            return "a number";
        case PrefabJson::value_t::string:
            return "a string";
        case PrefabJson::value_t::array:
            return "an array";
        case PrefabJson::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

}  // namespace platform
