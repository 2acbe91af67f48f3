#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
}

namespace KorvaneServer {

// Typed access to the form fields of one request. Every accessor checks presence, length and
// UTF-8 and throws InputError with a message for the player when a field breaks a rule.
class ApiRequest {
public:
    static constexpr std::size_t DEFAULT_MAX_LENGTH = 256;  ///< bytes

    explicit ApiRequest(const httplib::Request& request) : request(request) {}

    /// A required text field, not empty.
    std::string Text(std::string_view name, std::size_t maxLength = DEFAULT_MAX_LENGTH) const;
    /// An optional text field; empty when absent.
    std::string OptionalText(std::string_view name,
                             std::size_t maxLength = DEFAULT_MAX_LENGTH) const;
    /// A required decimal integer within [min, max].
    std::int64_t Integer(std::string_view name, std::int64_t min, std::int64_t max) const;
    /// An optional decimal integer within [min, max]; `fallback` when absent or empty.
    /// The list page a paged request asks for: 1 when absent, at most 1,000,000.
    std::int64_t Page() const { return OptionalInteger("page", 1, 1'000'000, 1); }
    std::int64_t OptionalInteger(std::string_view name, std::int64_t min, std::int64_t max,
                                 std::int64_t fallback) const;
    bool Has(std::string_view name) const;

private:
    const httplib::Request& request;
};

}  // namespace KorvaneServer
