/*
 * Gives each popup a fixed number and maps that number to its text by position in a table. The
 * enumeration and the table have to change together: entry n belongs to value n, and an empty
 * string holds the place of a number without a popup. PrefabEnumNames hands out the whole table,
 * NameOf a single name.
 */
#pragma once
// Identifiers of every popup. Values 3 and 7 name no popup; templates write the names.
#include <array>
#include <string_view>

namespace UISystem {

// The numbers are written out so that adding or removing an entry does not shift the others. A new
// popup with value 35 needs a 36th table entry and an array size of 36. With too few strings the
// array still compiles and its last names are empty; with too many it does not compile.
enum class PopupName {
    // The value a PopupView holds until it is given a name.
    None = 0,
    LeaderboardPopup = 1,
    LoginOtpPopup = 2,
    // Comes third among the popups but has the value 4, so its text is at table entry 4, after the
    // empty entry 3.
    SignupOtpPopup = 4,
    InformationPopup = 5,
    ContactUsPopup = 6,
    // Value 7 is skipped before this one, so table entry 7 is empty and this name is at entry 8.
    WithdrawMoneyPopup = 8,
    WithdrawalHistoryPopup = 9,
    TermsAndConditionPopup = 10,
    GameHistoryPopup = 11,
    TransactionPopup = 12,
    ReferralRecordsPopup = 13,
    CarPopup = 14,
    BikePopup = 15,
    ReferralPopup = 16,
    SettingPopup = 17,
    FAQPopup = 18,
    LogoutPopup = 19,
    AvatarPopup = 20,
    ThemePopup = 21,
    CoinSelectionPopup = 22,
    ExitRacePopup = 23,
    JoinPrivateRacePopup = 24,
    AppUpdatePopup = 25,
    BonusPopup = 26,
    EmailOTPPopup = 27,
    PlayAgainPopup = 28,
    RulesPopup = 29,
    GameExitPopup = 30,
    // A separate identifier from TermsAndConditionPopup, which is 10; a search for one does not
    // find the other.
    TandCPopup = 31,
    BonusLeaderboardPopup = 32,
    QuickMatchPopup = 33,
    // The highest value. The table size is this plus one, 35, and a larger value would index past
    // its end.
    BetAmountSelectionPopup = 34,
};

/// By value; the values without a popup have empty names.
constexpr std::array<std::string_view, 35> POPUP_NAME_NAMES{"None",
                                                            "LeaderboardPopup",
                                                            "LoginOtpPopup",
                                                            "",
                                                            "SignupOtpPopup",
                                                            "InformationPopup",
                                                            "ContactUsPopup",
                                                            "",
                                                            "WithdrawMoneyPopup",
                                                            "WithdrawalHistoryPopup",
                                                            "TermsAndConditionPopup",
                                                            "GameHistoryPopup",
                                                            "TransactionPopup",
                                                            "ReferralRecordsPopup",
                                                            "CarPopup",
                                                            "BikePopup",
                                                            "ReferralPopup",
                                                            "SettingPopup",
                                                            "FAQPopup",
                                                            "LogoutPopup",
                                                            "AvatarPopup",
                                                            "ThemePopup",
                                                            "CoinSelectionPopup",
                                                            "ExitRacePopup",
                                                            "JoinPrivateRacePopup",
                                                            "AppUpdatePopup",
                                                            "BonusPopup",
                                                            "EmailOTPPopup",
                                                            "PlayAgainPopup",
                                                            "RulesPopup",
                                                            "GameExitPopup",
                                                            "TandCPopup",
                                                            "BonusLeaderboardPopup",
                                                            "QuickMatchPopup",
                                                            "BetAmountSelectionPopup"};

// The argument's value is ignored; its type alone selects this overload over the one for
// ScreenName. Living in the enumeration's namespace, it can be found by argument-dependent lookup
// from elsewhere. The reference is to a namespace-level constant, so it stays valid.
constexpr const auto& PrefabEnumNames(PopupName) {
    return POPUP_NAME_NAMES;
}

/// The enumeration name, or the number for a value without one.
std::string_view NameOf(PopupName popup);

}  // namespace UISystem
