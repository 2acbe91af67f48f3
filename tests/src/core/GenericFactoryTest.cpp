/*
 * Checks that instances taken from a factory share nothing with its template in either direction,
 * and that a service called through a base reference reaches the derived override.
 */
#include "core/GenericFactory.h"
#include "core/GenericFactoryService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    std::vector<float> offsets;  ///< units
};

TEST(GenericFactory, EachNewInstanceIsAnIndependentCopyOfTheTemplate) {
    Korvane::GenericFactory<Row> factory(Row{"trees", {1, 2}});
    Row first = factory.GetNewInstance();
    first.offsets.push_back(3);
    first.name = "changed";
    EXPECT_EQ(factory.templateObject.name, "trees");
    EXPECT_EQ(factory.templateObject.offsets, (std::vector<float>{1, 2}));

    // Editing the public template affects later instances only: second comes out as rocks, while
    // first keeps the name it was given.
    factory.templateObject.name = "rocks";
    const Row second = factory.GetNewInstance();
    EXPECT_EQ(second.name, "rocks");
    EXPECT_EQ(second.offsets, (std::vector<float>{1, 2}));
    EXPECT_EQ(first.name, "changed");
}

class CountingService : public Korvane::GenericFactoryService<int> {
public:
    int total = 0;
    void DoService(int value) override { total += value; }
};

TEST(GenericFactoryService, ADerivedServiceIsReachedThroughTheBase) {
    CountingService counting;
    Korvane::GenericFactoryService<int>& service = counting;
    // Both calls add to the same total, 4 + 5 = 9.
    service.DoService(4);
    service.DoService(5);
    EXPECT_EQ(counting.total, 9);
}

}  // namespace
