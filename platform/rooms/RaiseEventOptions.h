#pragma once
// Who receives a raised event and whether the room keeps it for later joiners.
#include <vector>

namespace platform {

enum class ReceiverGroup {
    Others = 0,  ///< everyone but the sender
    All = 1,     ///< the sender included
    MasterClient = 2,
    Actors = 3,  ///< the actors listed in the options
};

enum class EventCaching {
    DoNotCache = 0,
    AddToRoomCache = 1,        ///< removed when the sender leaves for good (with cleanup on)
    AddToRoomCacheGlobal = 2,  ///< stays when the sender leaves
};

struct RaiseEventOptions {
    ReceiverGroup receivers = ReceiverGroup::Others;
    EventCaching caching = EventCaching::DoNotCache;
    std::vector<int> targetActors;  ///< with ReceiverGroup::Actors
};

}  // namespace platform
