#pragma once

#include <string>
#include <string_view>

namespace KorvaneServer {

// Blanks secrets (login keys, one-time codes, payment signatures) in text the server stores or
// logs on a client's behalf: form-encoded "key=value" pairs and JSON "key": "value" members.
std::string RedactSecrets(std::string_view text);

}  // namespace KorvaneServer
