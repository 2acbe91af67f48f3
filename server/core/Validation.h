#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KorvaneServer {

// Format checks for outside input. Hand-written scanners, no regular expressions: each accepts a
// small, explicit character set and length.
namespace Validation {

bool IsValidUtf8(std::string_view text);
/// Characters (code points) of valid UTF-8 text.
std::size_t CharacterCount(std::string_view text);
/// The full name rule: 1 to MAX_FULL_NAME_CHARACTERS characters (not bytes), no control,
/// direction-override or invisible characters, not only spaces. Empty when the name is fine,
/// otherwise the player's message.
std::string FullNameProblem(std::string_view text);
inline constexpr std::size_t MAX_FULL_NAME_CHARACTERS = 60;
/// An Indian mobile number: ten digits, the first 6 to 9.
bool IsPhone(std::string_view text);
/// The client's sign-up rule, so both sides accept the same addresses: dot-separated labels of
/// letters, digits, '_' and '-' (a lone one-character label must be a letter), '@', then four
/// dotted numbers up to 255, or labels that start with a letter and have two characters or more
/// followed by a last label of 2 to 4 letters. At most MAX_EMAIL_LENGTH characters.
bool IsEmail(std::string_view text);
inline constexpr std::size_t MAX_EMAIL_LENGTH = 120;
/// Letters, digits and a few marks; no white space; 1 to 30 characters.
bool IsPlayerName(std::string_view text);
/// name@handle: 2 to 64 of [A-Za-z0-9._-], '@', 2 to 32 letters.
bool IsUpiId(std::string_view text);
/// 9 to 18 digits.
bool IsBankAccountNumber(std::string_view text);
/// Four letters, a zero, six letters or digits (checked after upper-casing).
bool IsIfsc(std::string_view text);
bool IsDigits(std::string_view text);
/// Upper-cases ASCII letters.
std::string Upper(std::string_view text);

bool IsRaceMode(std::string_view name);     ///< "TargetSet" or "TimeEvent"
bool IsTrack(std::string_view name);        ///< a theme name
bool IsVehicleType(std::string_view name);  ///< "Car" or "Bike"
/// A car model name for "Car", a bike model name for "Bike".
bool IsVehicleModel(std::string_view vehicleType, std::string_view name);
bool IsLeaderboardFilter(std::string_view name);

}  // namespace Validation
}  // namespace KorvaneServer
