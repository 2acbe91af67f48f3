/*
 * Checks that component types and their fields can be looked up by name, and that the component
 * types under platform/ are all in the link list. The two list tests turn this file's own path
 * into a folder prefix and ask which types declared under it are missing from the list. The others
 * look up small test types and read what their descriptors say about inheritance and fields.
 */
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/PlatformComponents.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace platform;

/// The repository root as this file's own __FILE__ spells it.
std::string SourceRoot() {
    // The path may be absolute or relative, depending on how the compiler was called. Cutting at
    // the last match keeps that spelling, and a relative path that starts with "tests/" gives an
    // empty root.
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("tests/platform/prefabs/"));
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ComponentRegistryTest, EveryComponentTypeOfPlatformIsInItsList) {
    RegisterPlatformComponents();
    const auto unlisted = ComponentRegistry::Get().UnlistedUnder(SourceRoot() + "platform/");
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(unlisted.empty()) << "add a KV_LINK_COMPONENT line to "
                                     "platform/prefabs/PlatformComponents.cpp for: "
                                  << unlisted.front();
}

// The same check over the test types: only the one with a list line counts as listed.
TEST(ComponentRegistryTest, AnUnlistedTypeIsReported) {
    const auto unlisted =
        ComponentRegistry::Get().UnlistedUnder(SourceRoot() + "tests/platform/prefabs/");
    EXPECT_TRUE(Contains(unlisted, "TestLabel"));
    EXPECT_FALSE(Contains(unlisted, "TestListed"));
}

TEST(ComponentRegistryTest, TypesAreFoundByNameAndByInstance) {
    const ComponentType* label = ComponentRegistry::Get().Find("TestLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fields.size(), 2u);
    EXPECT_NE(label->FindField("text"), nullptr);
    test::TestLabel instance;
    EXPECT_EQ(ComponentRegistry::Get().NameOf(instance), "TestLabel");
    EXPECT_EQ(instance.TypeName(), "TestLabel");
    class Unregistered : public Component {
    } other;
    // An unregistered type gives an empty name, not an error.
    EXPECT_EQ(ComponentRegistry::Get().NameOf(other), "");
}

TEST(ComponentRegistryTest, TypeChecksWorkWithoutAnInstance) {
    const ComponentType* derived = ComponentRegistry::Get().Find("TestDerived");
    ASSERT_NE(derived, nullptr);
    // The descriptor answers for its own type and for its bases, up to Component, but not for an
    // unrelated component.
    EXPECT_TRUE(derived->IsA<test::TestDerived>());
    EXPECT_TRUE(derived->IsA<test::TestBase>());
    EXPECT_TRUE(derived->IsA<Component>());
    EXPECT_FALSE(derived->IsA<test::TestLabel>());
}

TEST(ComponentRegistryTest, FieldsKnowTheirKind) {
    const ComponentType* links = ComponentRegistry::Get().Find("TestLinks");
    ASSERT_NE(links, nullptr);
    const FieldDescriptor* labels = links->FindField("labels");
    // A list of references sets both flags, and `targetKind` then describes the elements.
    EXPECT_TRUE(labels->reference);
    EXPECT_TRUE(labels->list);
    EXPECT_EQ(labels->targetKind, ReferenceKind::Component);
    EXPECT_EQ(links->FindField("anchor")->targetKind, ReferenceKind::Transform);
    EXPECT_FALSE(ComponentRegistry::Get().Find("TestNeedsLabel")->FindField("level")->reference);
    EXPECT_TRUE(ComponentRegistry::Get().Find("TestNeedsLabel")->FindField("level")->required);
    // The display name carries the namespaces, unlike the short name that Find takes and NameOf
    // returns.
    EXPECT_EQ(ComponentRegistry::Get().DisplayName(typeid(test::TestBase)),
              "platform::test::TestBase");
}

}  // namespace
