/*
 * Pairs the page's texts with its list of milestones; the nested BonusMilestone entries are read
 * through their own key table, and no milestones leaves an empty vector.
 */
#pragma once
// The bonus milestones page.
#include "api/records/BonusMilestone.h"
#include "api/records/JsonRecord.h"

#include <string>
#include <vector>

namespace Korvane {

struct BonusData {
    std::string TopTagline;
    std::string ListNote;
    std::string BottomTagline;
    std::vector<BonusMilestone> BonusMilestones;

    bool operator==(const BonusData&) const = default;
};
KV_JSON_RECORD(BonusData, (TopTagline, "top_tagline"), (ListNote, "list_note"),
               (BottomTagline, "bottom_tagline"), (BonusMilestones, "bonus_milestones"));

}  // namespace Korvane
