/*
 * Carries identity, balances, login and device details out of an update reply as one flat value.
 * The reader looks up each key separately, so the order of keys in the reply does not matter.
 * Every member is a number or text, so a value that does not fit leaves its default and the rest
 * still loads.
 */
#pragma once
// The player after a profile update.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct UpdateProfileData {
    int64_t UserId{};
    std::string Email;
    std::string SocialId;
    std::string LoginType;
    std::string Fullname;
    std::string PlayerName;
    std::string Phone;
    // The balances hold whole rupees: "149.75" reads as 149, while the profile request's record
    // keeps the fraction.
    int64_t WalletBalance{};        ///< rupees
    int64_t WinningBalance{};       ///< rupees
    int64_t UsableBalance{};        ///< rupees
    int64_t TotalWinningBalance{};  ///< rupees
    std::string ProfilePic;         ///< address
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
    int64_t SystemMemory{};  ///< megabytes
    std::string OsVersion;
    std::string AppVersion;

    // Compares device details and the login key too, so the same player with a new device token is
    // unequal.
    bool operator==(const UpdateProfileData&) const = default;
};
// A member left out of this table still compiles but is never filled.
KV_JSON_RECORD(UpdateProfileData, (UserId, "user_id"), (Email, "email"), (SocialId, "social_id"),
               (LoginType, "login_type"), (Fullname, "fullname"), (PlayerName, "player_name"),
               (Phone, "phone"), (WalletBalance, "wallet_balance"),
               (WinningBalance, "winning_balance"), (UsableBalance, "usable_balance"),
               (TotalWinningBalance, "total_winning_balance"), (ProfilePic, "profile_pic"),
               (ReferralCode, "referral_code"), (Language, "language"),
               (PushNotificationStatus, "push_notification_status"), (Status, "status"),
               (AuthKey, "auth_key"), (DeviceToken, "device_token"), (DeviceType, "device_type"),
               (DeviceName, "device_name"), (DeviceUniqueId, "device_unique_id"),
               (ProcessorType, "processor_type"), (SystemMemory, "system_memory"),
               (OsVersion, "os_version"), (AppVersion, "app_version"));

}  // namespace Korvane
