#pragma once
// The player state store's copy of what the server says of the player: the account, which every
// reply that signs a player in carries, and the standing (balances, race counts, the support
// token) that the profile and the automatic login add; and the avatar the player picks, which
// the screens that show it follow through AvatarChanged.
#include "core/GameConstants.h"
#include "platform/engine/Event.h"

#include <string>

namespace Korvane {

class PlayerProfileStore {
public:
    template <typename Data>
    static void StoreAccount(const Data& data) {
        GameConstants::UserMobileNumber = data.Phone;
        GameConstants::PlayerName = data.PlayerName;
        GameConstants::UserFullName = data.Fullname;
        GameConstants::UserId = std::to_string(data.UserId);
        GameConstants::UserEmailAddress = data.Email;
        GameConstants::AuthKey = data.AuthKey;
        GameConstants::ReferralCode = data.ReferralCode;
    }

    template <typename Data>
    static void StoreStanding(const Data& data) {
        GameConstants::WalletBalance = data.WalletBalance;
        GameConstants::WinningBalance = data.WinningBalance;
        GameConstants::UsableBalance = data.UsableBalance;
        GameConstants::TotalBattle = data.races.Total;
        GameConstants::WinBattle = data.races.Win;
        GameConstants::LoseBattle = data.races.Lose;
        GameConstants::CustomerSupportWebToken = data.web_token;
    }

    /// Stores the picked avatar (GameConstants::CurrentAvatar), then raises AvatarChanged.
    static void StoreAvatar(int index) {
        GameConstants::CurrentAvatar = index;
        AvatarChanged.Raise();
    }
    /// Raised after the avatar changed; main thread.
    static inline platform::Event<> AvatarChanged;
};

}  // namespace Korvane
