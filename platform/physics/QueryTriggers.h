#pragma once
// Whether a ray or box cast stops at trigger colliders.
namespace platform {

enum class QueryTriggers {
    Ignore,   ///< casts pass through triggers (the default)
    Collide,  ///< triggers are hit like solid colliders
};

}  // namespace platform
