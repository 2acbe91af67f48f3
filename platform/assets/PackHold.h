#pragma once
// Keeps an open pack alive for as long as an object made from one of its templates exists:
// the object's templates may still spawn more objects from the same pack (road block
// variants). Added by the content system to every object it instantiates.
#include "platform/engine/Component.h"

#include <memory>
#include <utility>

namespace platform {

class PackHold : public Component {
public:
    explicit PackHold(std::shared_ptr<const void> pack) : held(std::move(pack)) {}

private:
    std::shared_ptr<const void> held;
};

}  // namespace platform
