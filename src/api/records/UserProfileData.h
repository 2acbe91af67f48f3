/*
 * Carries the player's identity, balances, login and device details plus nested race counts. The
 * envelope holds it as an optional: an empty object as `data` still gives a profile, with UserId 0
 * and empty texts, whereas null or an array gives none. Having a profile therefore does not prove
 * that its members were sent.
 */
#pragma once
// The signed-in player as the profile request returns it.
#include "api/records/JsonRecord.h"
#include "api/records/Races.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct UserProfileData {
    int32_t UserId{};
    std::string web_token;  ///< opens the web support page
    std::string Email;
    std::string SocialId;
    std::string LoginType;
    std::string Fullname;
    std::string PlayerName;
    std::string Phone;
    // The amounts keep fractions, within float's roughly seven significant digits: 149.75 is
    // exact, but 16777217 becomes 16777216.
    float WalletBalance{};        ///< rupees
    float WinningBalance{};       ///< rupees
    float UsableBalance{};        ///< rupees
    float TotalWinningBalance{};  ///< rupees
    std::string ProfilePic;       ///< address
    std::string ReferralCode;
    std::string Language;
    std::string PushNotificationStatus;
    std::string Status;
    std::string AuthKey;  ///< the login key; never logged
    std::string DeviceToken;
    std::string DeviceType;
    std::string DeviceName;
    std::string DeviceUniqueId;
    std::string ProcessorType;
    float SystemMemory{};  ///< megabytes
    std::string OsVersion;
    std::string AppVersion;
    // Read through the Races table; a missing or non-object value leaves all three counts at 0 and
    // the profile valid.
    Races races;

    // Floats are compared exactly, with no tolerance.
    bool operator==(const UserProfileData&) const = default;
};
KV_JSON_RECORD(UserProfileData, (UserId, "user_id"), (web_token, "web_token"), (Email, "email"),
               (SocialId, "social_id"), (LoginType, "login_type"), (Fullname, "fullname"),
               (PlayerName, "player_name"), (Phone, "phone"), (WalletBalance, "wallet_balance"),
               (WinningBalance, "winning_balance"), (UsableBalance, "usable_balance"),
               (TotalWinningBalance, "total_winning_balance"), (ProfilePic, "profile_pic"),
               (ReferralCode, "referral_code"), (Language, "language"),
               (PushNotificationStatus, "push_notification_status"), (Status, "status"),
               (AuthKey, "auth_key"), (DeviceToken, "device_token"), (DeviceType, "device_type"),
               (DeviceName, "device_name"), (DeviceUniqueId, "device_unique_id"),
               (ProcessorType, "processor_type"), (SystemMemory, "system_memory"),
               (OsVersion, "os_version"), (AppVersion, "app_version"), (races, "races"));

}  // namespace Korvane
