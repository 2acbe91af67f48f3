#pragma once
// A popup that shows a server list one page at a time: rows made from a template under a
// scrolling container, Next and Previous bounded by the last reply's page count, the page kept
// between openings. Subclasses say how a page is asked for and how a row is filled.
#include "api/records/ReplyEnvelope.h"
#include "platform/prefabs/PrefabRef.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "screens/common/ServerRequest.h"
#include "ui/Popup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace Korvane::UI {

class PagedListPopup : public UISystem::Popup {
public:
    platform::PrefabRef rowTemplate;
    platform::GameObject* contentParent = nullptr;
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    std::vector<platform::GameObject*> items;  ///< the rows now shown
    int32_t page = 1;                          ///< 1-based; kept between openings
    int32_t maxPage = 0;                       ///< from the last reply

    void OnNextButton();
    void OnPrevButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    /// Hides both page buttons, then loads the current page.
    void Enable() override;
    /// Removes the rows.
    void Disable() override;

    /// The fields every paged list has, under the names a layout gives them.
    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        UISystem::BaseUI::Fields(f);
        f.Field("rowTemplate", &PagedListPopup::rowTemplate)
            .Field("contentParent", &PagedListPopup::contentParent)
            .Field("nextButton", &PagedListPopup::nextButton)
            .Field("prevButton", &PagedListPopup::prevButton)
            .Field("page", &PagedListPopup::page);
    }

protected:
    virtual void Load() = 0;

    /// Takes a reply's page count: sets the buttons, removes the rows shown and scrolls back
    /// to the top.
    void ShowPage(int32_t pageCount);
    /// A new row from the template under contentParent, remembered in items; null when it
    /// cannot be made.
    platform::GameObject* AddRow();
    void SetPageButtons();
    void RemoveRows();

    /// Loads the page with `send(api, page, onReply, onFailed)`, a reply read as `Parser`: with
    /// data and status 1 its records become rows through `fill(row, record)`; another reply
    /// shows its message, one that is no record `unreadable`, a failure its text; the rows of
    /// the page before stay then.
    template <typename Parser, typename Sender, typename Fill>
    void LoadPage(const std::string& unreadable, Sender send, Fill fill) {
        ServerRequest::Send<Parser>(
            guard, ServerRequest::Over(*this, unreadable),
            [this, &send](APIManager& api, auto onReply, auto onFailed) {
                send(api, page, std::move(onReply), std::move(onFailed));
            },
            [this, fill](const Parser& record) {
                if (!record.Data || record.Status != ReplyStatus::SUCCESS)
                    return ShowMessageOver(parentScreen, record.Message);
                ShowPage(record.Data->MaxPageNum);
                for (const auto& entry : record.Data->Records)
                    if (platform::GameObject* row = AddRow()) fill(*row, entry);
            });
    }

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
