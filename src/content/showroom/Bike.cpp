#include "content/showroom/Bike.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Games::Korvane::Bike, Bike,
                         f.Field("vehicalID", &Games::Korvane::Bike::vehicalID),
                         f.Field("moveSpeed", &Games::Korvane::Bike::moveSpeed),
                         f.Field("turnSpeed", &Games::Korvane::Bike::turnSpeed),
                         f.Field("maxTurn", &Games::Korvane::Bike::maxTurn));
