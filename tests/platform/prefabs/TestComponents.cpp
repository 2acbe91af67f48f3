/*
 * Registers the test components with the prefab system by tying keys to members, and owns the
 * journal that the components' lifecycle hooks append to. A key is spelled like its member, but it
 * is a separate string: renaming the member alone leaves the key in the templates valid.
 */
#include "tests/platform/prefabs/TestComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform::test {

// The local static is built on the first call, so use does not depend on initialization order.
// Every caller shares the one vector, and events pile up until a caller clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> events;
    return events;
}

KV_REGISTER_COMPONENT(
    TestAllKinds, f.Field("flag", &TestAllKinds::flag), f.Field("count", &TestAllKinds::count),
    f.Field("small", &TestAllKinds::small), f.Field("weather", &TestAllKinds::weather),
    f.Field("gear", &TestAllKinds::gear), f.Field("speed", &TestAllKinds::speed),
    f.Field("precise", &TestAllKinds::precise), f.Field("title", &TestAllKinds::title),
    f.Field("size", &TestAllKinds::size), f.Field("offset", &TestAllKinds::offset),
    f.Field("turn", &TestAllKinds::turn), f.Field("tint", &TestAllKinds::tint),
    f.Field("numbers", &TestAllKinds::numbers), f.Field("words", &TestAllKinds::words),
    f.Field("points", &TestAllKinds::points), f.Field("forecast", &TestAllKinds::forecast));

KV_REGISTER_COMPONENT(TestLabel,
                      f.Field("text", &TestLabel::text).Field("order", &TestLabel::order));

KV_REGISTER_COMPONENT(TestLinks, f.Field("label", &TestLinks::label),
                      f.Field("object", &TestLinks::object), f.Field("anchor", &TestLinks::anchor),
                      f.Field("any", &TestLinks::any), f.Field("labels", &TestLinks::labels));

KV_REGISTER_COMPONENT(TestNeedsLabel, f.Field("label", &TestNeedsLabel::label).Required(),
                      f.Field("level", &TestNeedsLabel::level).Required());

KV_REGISTER_COMPONENT(TestSpawner, f.Field("row", &TestSpawner::row),
                      f.Field("extras", &TestSpawner::extras));

// The base class adds baseValue to this table first, then own follows.
KV_REGISTER_COMPONENT(TestDerived, TestBase::Fields(f), f.Field("own", &TestDerived::own));

KV_REGISTER_COMPONENT(TestListed);

}  // namespace platform::test

KV_LINK_COMPONENT(TestListed);
