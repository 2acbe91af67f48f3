/*
 * Supplies the shared history paging with the race history request, its failure text and the code
 * that fills a row.
 */
#include "screens/GameHistoryPopup.h"

#include "api/records/RaceHistoryDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/RaceHistoryItem.h"

namespace Korvane::UI {

void GameHistoryPopup::Load() {
    LoadPage<RaceHistoryDataParser>(
        RACE_HISTORY_NOT_RETRIEVED,
        [](APIManager& api, int32_t at, auto onReply, auto onFailed) {
            // LoadPage hands in the page as at, so this lambda needs no access to the popup.
            api.GetRaceHistory(at, std::move(onReply), std::move(onFailed));
        },
        [](platform::GameObject& row, const auto& record) {
            // A row without a RaceHistoryItem is left unfilled.
            if (auto* item = row.GetComponent<RaceHistoryItem>()) item->Fill(record);
        });
}

}  // namespace Korvane::UI

using Korvane::UI::GameHistoryPopup;
KV_REGISTER_COMPONENT_AS(GameHistoryPopup, GameHistoryPopup, Korvane::UI::HistoryPopup::Fields(f));
