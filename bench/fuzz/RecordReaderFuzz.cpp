// libFuzzer target: the reply record reader must turn any text into a record or no record for
// every reply type (the input's first byte picks the type, the rest is the reply), never crash,
// hang or throw; and the race log writer must turn any two texts
// into JSON that reads back as an object with exactly its two keys.
//
// Built by the fuzz preset; scripts/fuzz runs it.
#include "api/records/AppConfigurationDataParser.h"
#include "api/records/AutoLoginDataParser.h"
#include "api/records/BankTransferDataParser.h"
#include "api/records/BetAmountSelectionDataParser.h"
#include "api/records/BettingAmounts.h"
#include "api/records/BonusDataParser.h"
#include "api/records/BonusLeaderboardDataParser.h"
#include "api/records/CheckPrivateRoomDataParser.h"
#include "api/records/ContactDetails.h"
#include "api/records/CreatePrivateRaceDataParser.h"
#include "api/records/CreateTokenResponse.h"
#include "api/records/FaqDataParser.h"
#include "api/records/GameRulesDataParser.h"
#include "api/records/LeaderboardDataParser.h"
#include "api/records/MatchmakingDataParser.h"
#include "api/records/RaceEndDataParser.h"
#include "api/records/RaceHistoryDataParser.h"
#include "api/records/RaceLog.h"
#include "api/records/ReferralBonusHistory.h"
#include "api/records/RequestForRace.h"
#include "api/records/ResendOtpDataParser.h"
#include "api/records/SendEmailOtpDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "api/records/TermsandCondition.h"
#include "api/records/UpdatePaymentStatusResponse.h"
#include "api/records/UpdateProfileDataParser.h"
#include "api/records/UpdateRaceTimer.h"
#include "api/records/UserBalance.h"
#include "api/records/UserProfile.h"
#include "api/records/VerifyOtpDataParser.h"
#include "api/records/WalletHistoryDataParser.h"
#include "api/records/WithdrawalHistoryDataParser.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace Korvane;

// One reply type per execution, chosen by the first byte, so that an execution parses the reply
// once instead of once per type. The result is discarded; only a crash, a hang or an escaping
// exception is a finding.
template <typename... Records>
void ReadOne(uint8_t choice, std::string_view text) {
    using Reader = void (*)(std::string_view);
    static constexpr Reader READERS[] = {
        [](std::string_view t) { static_cast<void>(ReadRecord<Records>(t)); }...};
    READERS[choice % sizeof...(Records)](text);
}

void CheckRaceLog(std::string_view text) {
    const size_t half = text.size() / 2;
    const RaceLog log{std::string(text.substr(0, half)), std::string(text.substr(half))};
    const auto json = nlohmann::json::parse(log.ToJson(), nullptr, false);
    if (!json.is_object() || json.size() != 2 || !json.contains("activity") ||
        !json.contains("message"))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ReadOne<SignUpDataParser, ResendOtpDataParser, VerifyOtpDataParser, AutoLoginDataParser,
            UserProfile, UpdateProfileDataParser, SendEmailOtpDataParser, BettingAmounts,
            BetAmountSelectionDataParser, MatchmakingDataParser, RequestForRace, UpdateRaceTimer,
            RaceEndDataParser, CreatePrivateRaceDataParser, CheckPrivateRoomDataParser, UserBalance,
            CreateTokenResponse, UpdatePaymentStatusResponse, WalletHistoryDataParser,
            WithdrawalHistoryDataParser, ReferralBonusHistory, BonusDataParser,
            BonusLeaderboardDataParser, BankTransferDataParser, AppConfigurationDataParser,
            FaqDataParser, TermsandCondition, GameRulesDataParser, ContactDetails,
            LeaderboardDataParser, RaceHistoryDataParser>(data[0], text);
    CheckRaceLog(text);
    return 0;
}
