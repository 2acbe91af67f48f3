#pragma once
// What the client keeps about the signed-in player, the wallet, the server-driven configuration
// and the player's preferences between runs, plus the fixed names several subsystems share.
// Persisted properties read and write the settings store directly (nothing cached); the
// in-memory fields live for one run of the process. Main thread only.
#include "core/BikeType.h"
#include "core/CarType.h"
#include "core/PersistedBool.h"
#include "core/PersistedFloat.h"
#include "core/PersistedInt.h"
#include "core/PersistedSecret.h"
#include "core/PersistedString.h"
#include "core/ReadOnlyPersistedString.h"
#include "platform/engine/Event.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

struct GameConstants {
    /// Raised after every assignment of Music / Sound; listeners read the property.
    static inline platform::Event<> OnMusicChanged;
    static inline platform::Event<> OnSoundChanged;

    // Persisted player state, wallet and configuration.
    static inline PersistedInt CurrentLanguage{"CURRENT_LANGUAGE", -1};  ///< Languages; -1 = unset
    static inline PersistedInt CurrentAvatar{"CURRENT_AVATAR", 0};
    static inline PersistedBool Login{"LOGIN", false};
    static inline PersistedBool EmailVerified{"EmailVerified", false};
    static inline PersistedString UserMobileNumber{"USER_MOBILE_NUMBER", ""};
    static inline PersistedString UserFullName{"USER_FULL_NAME", ""};
    static inline PersistedString PlayerName{"PLAYER_NAME", ""};
    static inline PersistedString UserEmailAddress{"USER_EMAIL_ADDRESS", ""};
    static inline PersistedString UserId{"USERID", ""};  ///< decimal text of the numeric id
    static inline PersistedSecret AuthKey{"AUTHKEY"};    ///< secure store; empty when missing
    static inline PersistedString DeviceToken{"DEVICE_TOKEN", ""};
    static inline PersistedString ReferralCode{"REFERRAL_CODE", ""};
    static inline PersistedInt BettingId{"BETTING_ID", 1};
    static inline PersistedFloat RaceTimer{"RACE_TIMER", 120.0f};      ///< seconds
    static inline PersistedFloat RaceDistance{"RACE_DISTANCE", 5.0f};  ///< road blocks
    static inline PersistedString LastRoomName{"LAST_ROOM_NAME", ""};
    static inline PersistedBool Music{"MUSIC", true, OnMusicChanged};
    static inline PersistedBool Sound{"SOUND", true, OnSoundChanged};
    static inline PersistedBool Vibration{"VIBRATION", true};
    static inline PersistedFloat WalletBalance{"WALLET_BALANCE", 0.0f};    ///< rupees
    static inline PersistedFloat WinningBalance{"WINNING_BALANCE", 0.0f};  ///< rupees
    static inline PersistedFloat UsableBalance{"USABLE_BALANCE", 0.0f};    ///< rupees
    static inline PersistedFloat TotalBattle{"TOTAL_BATTLE", 0.0f};
    static inline PersistedFloat WinBattle{"Win_BATTLE", 0.0f};
    static inline PersistedFloat LoseBattle{"Lose_BATTLE", 0.0f};
    static inline PersistedString PrivateRoomCode{"PRIVATE_ROOM_CODE", ""};
    static inline PersistedInt TargetSetEnable{"TARGET_SET_ENABLE", 0};
    static inline PersistedInt TimeEventEnable{"TIME_EVENT_ENABLE", 0};
    static inline PersistedInt MinmumWithdrawalableAmount{"MIN_AMOUNT_FOR_WITHDRAWAL", 0};
    static inline PersistedInt Update_Race_Timer_After_Minutes{"UPDATE_RACE_TIMER_AFTER_MINUTES",
                                                               0};  ///< minutes
    static inline PersistedInt App_Payment_Game_Enabled{"APP_PAYMENT_GATEWAY_ENABLED", 0};
    static inline PersistedFloat Pg_Disabled_Minmum_App_Version{"PG_DISABLED_MINIMUM_APP_VERSION",
                                                                0.0f};
    static inline PersistedFloat RaceRecenterCountBreakdown{"RACE_RECENTER_COUNT_BREAKDOWN",
                                                            20.0f};  ///< rupees
    static inline PersistedInt FakeAppOnlineUsersCount{"FAKE_APP_ONLINE_USERS_COUNT", 500};
    static inline PersistedFloat RacesCountForEnableBikeMode{"RACES_COUNT_FOR_ENABLE_BIKE_MODE",
                                                             20.0f};
    static inline PersistedInt CelebritySplashScreenEnabled{"CELEBRITY_SPLASH_SCREEN_ENABLED", 0};
    static inline PersistedString CelebritySplashScreenServerFileUrl{
        "CELEBRITY_SPLASH_SCREEN_SERVER_FILE_URL", ""};
    static inline PersistedString CelebritySplashScreenLocalFileUrl{
        "CELEBRITY_SPLASH_SCREEN_LOCAL_FILE_URL", ""};
    static inline PersistedString CustomerSupportWebToken{"CUSTOMER_SUPPORT_WEB_TOKEN", ""};
    static inline PersistedString CustomerSupportUrl{"CUSTOMER_SUPPORT_URL", ""};
    static inline PersistedInt MaxWaitTimeForOpponentAfterGameStart{
        "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START", 30};  ///< seconds
    static inline PersistedFloat MaxAllowedPingLatency{"MAX_ALLOWED_PING_LATENCY",
                                                       50.0f};             ///< seconds
    static inline PersistedInt MatchMakingTime{"MATCH_MAKING_TIME", 300};  ///< seconds
    static inline PersistedString SummaryHashKey{"SUMMARY_HASH_KEY", ""};
    /// Never written by the client; defaults to the release signing certificate's fingerprint.
    static inline ReadOnlyPersistedString HashKey{"HASH_KEY", "certificateFingerprint"};

    /// Settings key of a vehicle model's body colour ("#RRGGBBAA").
    static constexpr std::string_view VehicleColorKey(CarType type) { return EnumName(type); }
    static constexpr std::string_view VehicleColorKey(BikeType type) { return EnumName(type); }
    /// Settings key the payment flow deletes once a gateway result has been handled.
    static constexpr std::string_view ORDER_ID_KEY = "mOrderId";

    // Scene names.
    static constexpr std::string_view START_SCENE = "Start";
    static constexpr std::string_view MULTIPLAYER_SCENE_CAR = "CarMultiplayer";
    static constexpr std::string_view MULTIPLAYER_SCENE_BIKE = "BikeMultiplayer";
    static constexpr std::string_view PRACTICE_SCENE_CAR = "CarPractice";
    static constexpr std::string_view PRACTICE_SCENE_BIKE = "BikePractice";

    // In-memory race state of this run.
    static inline std::string UniqueRoomCode;  ///< empty until a race hands one out
    static inline bool JoinPrivateRoom = false;
    static inline std::string JoineeRoomName;
    static inline float JoineeBettingAmount = 10;  ///< rupees
    static inline bool PlayAgain = false;
    static inline bool autoLoginSuccess = false;
    static inline bool isStagingBuild = false;

    // Custom property keys of the multiplayer room and its players.
    static constexpr std::string_view UNIQUE_ROOM_CODE = "urcod";
    static constexpr std::string_view RACE_THEME = "rt";
    static constexpr std::string_view RACE_MODE = "rm";
    static constexpr std::string_view RACE_AMOUNT = "ra";
    static constexpr std::string_view IS_STAGING_GAME = "isg";
    static constexpr std::string_view RANDOM_SEED = "rs";
    static constexpr std::string_view VEHICLE_TYPE = "vt";
    static constexpr std::string_view CAR_TYPE = "ct";
    static constexpr std::string_view BIKE_TYPE = "bt";
    static constexpr std::string_view AVATAR_NUMBER = "an";
    static constexpr std::string_view VEHICLE_COLOR = "vc";
    static constexpr std::string_view USER_ID = "uid";
    static constexpr std::string_view RACE_TIMER = "rct";
    static constexpr std::string_view RACE_DISTANCE = "rcd";
    static constexpr std::string_view RACE_END = "gre";
    static constexpr std::string_view RACE_WINNER_ID = "rwi";
    static constexpr std::string_view PLAY_AGAIN_ROOM_NAME = "parn";

    struct InfoConstants {
        static constexpr std::string_view verifiedMobileNumber =
            "Your mobile number verified successfully";
        static constexpr std::string_view socialLoginFailed = "Login Failed";
    };

    static constexpr std::string_view MatchEmailPattern =
        R"re(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)re";

    /// Whether the whole text matches MatchEmailPattern; a missing text is no address.
    /// Linear in the length of the text.
    static bool IsEmail(std::optional<std::string_view> email);
    static bool IsEmail(const char* email);
};

}  // namespace Korvane
