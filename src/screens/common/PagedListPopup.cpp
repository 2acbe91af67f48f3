#include "screens/common/PagedListPopup.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "screens/common/RowList.h"

#include <algorithm>

namespace Korvane::UI {

void PagedListPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(nextButton, [this] { OnNextButton(); });
    buttons.Bind(prevButton, [this] { OnPrevButton(); });
}

void PagedListPopup::Enable() {
    Popup::Enable();
    if (nextButton) nextButton->gameObject().SetActive(false);
    if (prevButton) prevButton->gameObject().SetActive(false);
    Load();
}

void PagedListPopup::Disable() {
    RemoveRows();
    Popup::Disable();
}

void PagedListPopup::ShowPage(int32_t pageCount) {
    maxPage = pageCount;
    SetPageButtons();
    RemoveRows();
    // A new page starts at its first row.
    if (auto* list =
            contentParent ? contentParent->GetComponentInParent<platform::ScrollRect>() : nullptr) {
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1);
    }
}

platform::GameObject* PagedListPopup::AddRow() {
    return RowList::Add(rowTemplate, contentParent, items, gameObject().name);
}

void PagedListPopup::SetPageButtons() {
    const bool shown = maxPage >= 2;
    if (nextButton) {
        nextButton->gameObject().SetActive(shown);
        nextButton->interactable = page < maxPage;
    }
    if (prevButton) {
        prevButton->gameObject().SetActive(shown);
        prevButton->interactable = page > 1;
    }
}

void PagedListPopup::OnNextButton() {
    const bool more = page + 1 < maxPage;
    page = std::min(page + 1, maxPage);
    if (nextButton) nextButton->interactable = more;
    if (prevButton) prevButton->interactable = page > 1;
    Load();
}

void PagedListPopup::OnPrevButton() {
    page = std::max(page - 1, 1);
    if (nextButton) nextButton->interactable = page < maxPage;
    if (prevButton) prevButton->interactable = page > 1;
    Load();
}

void PagedListPopup::RemoveRows() {
    RowList::RemoveAll(items);
}

}  // namespace Korvane::UI
