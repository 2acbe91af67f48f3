/*
 * Reads request parameters by name and reports broken rules as InputError. Text and both integer
 * readers go through OptionalText, so length and UTF-8 are checked before the value is used.
 */
#include "server/http/ApiRequest.h"

#include "server/core/Validation.h"
#include "server/http/InputError.h"

#include <httplib.h>

#include <charconv>

namespace KorvaneServer {

bool ApiRequest::Has(std::string_view name) const {
    return request.has_param(std::string(name).c_str());
}

std::string ApiRequest::OptionalText(std::string_view name, std::size_t maxLength) const {
    const std::string key(name);
    // Absent and sent-but-empty fields look the same to the caller; Has tells them apart.
    if (!request.has_param(key.c_str())) return {};
    std::string value = request.get_param_value(key.c_str());
    if (value.size() > maxLength) throw InputError(key + " is too long");
    if (!Validation::IsValidUtf8(value)) throw InputError(key + " is not valid text");
    return value;
}

std::string ApiRequest::Text(std::string_view name, std::size_t maxLength) const {
    std::string value = OptionalText(name, maxLength);
    if (value.empty()) throw InputError(std::string(name) + " is required");
    return value;
}

std::int64_t ApiRequest::OptionalInteger(std::string_view name, std::int64_t min, std::int64_t max,
                                         std::int64_t fallback) const {
    // Twenty characters fit the longest 64-bit value, a minus sign and 19 digits.
    const std::string text = OptionalText(name, 20);
    if (text.empty()) return fallback;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "12a" leaves end short of the
    // text and is refused. Overflow arrives through error.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw InputError(std::string(name) + " must be a whole number");
    }
    if (value < min || value > max) throw InputError(std::string(name) + " is out of range");
    return value;
}

std::int64_t ApiRequest::Integer(std::string_view name, std::int64_t min, std::int64_t max) const {
    // Checked first so that the fallback 0, which may lie outside the range, is not returned.
    if (OptionalText(name, 20).empty()) throw InputError(std::string(name) + " is required");
    return OptionalInteger(name, min, max, 0);
}

}  // namespace KorvaneServer
