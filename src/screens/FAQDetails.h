#pragma once
// One row of the questions popup: a question and its answer.
#include "api/records/Record.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class FAQDetails : public platform::Component {
public:
    platform::Text* question = nullptr;
    platform::Text* answer = nullptr;

    void Fill(const Record& record);
};

}  // namespace Korvane::UI
