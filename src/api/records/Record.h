/*
 * Pairs a question with its answer; a missing key leaves that text empty, the entry still counts.
 */
#pragma once
// One frequently asked question.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct Record {
    std::string FaqQuestion;
    std::string FaqAnswer;

    bool operator==(const Record&) const = default;
};
KV_JSON_RECORD(Record, (FaqQuestion, "faq_question"), (FaqAnswer, "faq_answer"));

}  // namespace Korvane
