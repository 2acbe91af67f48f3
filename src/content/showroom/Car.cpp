#include "content/showroom/Car.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Games::Korvane::Car, Car,
                         f.Field("vehicalID", &Games::Korvane::Car::vehicalID),
                         f.Field("moveSpeed", &Games::Korvane::Car::moveSpeed),
                         f.Field("turnSpeed", &Games::Korvane::Car::turnSpeed),
                         f.Field("maxTurn", &Games::Korvane::Car::maxTurn));
