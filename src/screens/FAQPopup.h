#pragma once
// The frequently asked questions, one server page at a time.
#include "screens/common/PagedListPopup.h"

namespace platform {
class Text;
}

namespace Korvane {
struct FaqDataParser;
}

namespace Korvane::UI {

class FAQPopup : public PagedListPopup {
public:
    platform::Text* questions = nullptr;
    platform::Text* answers = nullptr;  ///< not used
    platform::Button* closeButton = nullptr;

    void OnCreate() override;

protected:
    void Load() override;

private:
    void OnReply(const FaqDataParser& record);
};

}  // namespace Korvane::UI
