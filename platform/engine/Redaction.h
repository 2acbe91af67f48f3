#pragma once
// The one redaction filter: removes registered secrets (the login key, one-time passwords,
// payment signatures) from any text bound for a log, analytics or a remote log.
#include <string>
#include <string_view>

namespace platform {

class Redaction {
public:
    static constexpr std::string_view MASK = "[redacted]";

    /// Registers a secret value; every later Redact() masks it. Empty or very short values
    /// are ignored because masking them would garble ordinary text.
    static void AddSecret(std::string_view secret);
    static void RemoveSecret(std::string_view secret);
    static void ClearSecrets();
    /// Masks the registered secrets and the values of secret-bearing fields
    /// (auth_key, otp, signatures, passwords) in form, JSON and query-string text; the
    /// values of such fields are blanked out, other occurrences of a secret are masked.
    /// Field names are matched in any case, with any white space around ':' or '=', and with
    /// JSON escapes decoded ("ot\u0070"); values quoted, escaped-quoted or bare.
    static std::string Redact(std::string_view text);
    /// True for the name of a secret-bearing field ("auth_key", "OTP", "razorpay_signature"),
    /// for sinks that hold fields by name rather than as text.
    static bool IsSecretName(std::string_view name);
};

}  // namespace platform
