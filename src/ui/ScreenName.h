/*
 * Gives each screen a fixed number and maps it to its text by position in a table. Entry n belongs
 * to value n, and empty strings keep the places of the free numbers, so the enumeration and the
 * table have to change together.
 */
#pragma once
// Identifiers of every screen. Values 8, 11 and 12 are free; templates write the names.
#include <array>
#include <string_view>

namespace UISystem {

// A new screen can take a free number by filling in its empty string, or take 25, which needs a
// 26th table entry and an array size of 26.
enum class ScreenName {
    None = 0,
    SplashScreen = 1,
    LoginScreen = 2,
    // The table spells the name the same way and templates refer to it by that text, so a rename
    // has to cover all of them.
    LanguageSelactionScreen = 3,
    SignupScreen = 4,
    HomeScreen = 5,
    ProfileScreen = 6,
    CarCustomisationScreen = 7,
    // Value 8 is skipped before this one, so this name is at table entry 9.
    VehicleCustomisationScreen = 9,
    CreateRaceScreen = 10,
    // Values 11 and 12 are skipped, which is why two empty strings precede this name in the table.
    TutorialScreen = 13,
    JoinRaceScreen = 14,
    MatchMakingScreen = 15,
    GameplayScreen = 16,
    VehicalModeScreen = 17,
    WinnerScreen = 18,
    LoserScreen = 19,
    RaceSelectionScreen = 20,
    AddMoneyScreen = 21,
    UPIMoneyScreen = 22,
    BankTransferScrren = 23,
    // The highest value; the table size is this plus one, 25.
    AssetBundleDownloadScreen = 24,
};

/// By value; the free values have empty names.
constexpr std::array<std::string_view, 25> SCREEN_NAME_NAMES{"None",
                                                             "SplashScreen",
                                                             "LoginScreen",
                                                             "LanguageSelactionScreen",
                                                             "SignupScreen",
                                                             "HomeScreen",
                                                             "ProfileScreen",
                                                             "CarCustomisationScreen",
                                                             "",
                                                             "VehicleCustomisationScreen",
                                                             "CreateRaceScreen",
                                                             "",
                                                             "",
                                                             "TutorialScreen",
                                                             "JoinRaceScreen",
                                                             "MatchMakingScreen",
                                                             "GameplayScreen",
                                                             "VehicalModeScreen",
                                                             "WinnerScreen",
                                                             "LoserScreen",
                                                             "RaceSelectionScreen",
                                                             "AddMoneyScreen",
                                                             "UPIMoneyScreen",
                                                             "BankTransferScrren",
                                                             "AssetBundleDownloadScreen"};

// Chosen by the argument's type alone, its value being ignored. The table is returned by reference
// and is not copied.
constexpr const auto& PrefabEnumNames(ScreenName) {
    return SCREEN_NAME_NAMES;
}

/// The enumeration name, or the number for a value without one.
std::string_view NameOf(ScreenName screen);

}  // namespace UISystem
