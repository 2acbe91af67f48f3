/*
 * Carries the support e-mail and phone as text, so a phone's leading zeros or plus sign survive.
 */
#pragma once
// The support contact.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct ContactDetailsData {
    std::string Email;
    std::string Phone;

    bool operator==(const ContactDetailsData&) const = default;
};
KV_JSON_RECORD(ContactDetailsData, (Email, "email"), (Phone, "phone"));

}  // namespace Korvane
