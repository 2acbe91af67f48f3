#include "app/Flow.h"

#include <gtest/gtest.h>

namespace Korvane::App {
namespace {

TEST(FlowParserTest, ReadsEveryStepKindWithItsLine) {
    const char* yaml = R"(scene: UiSample
steps:
  - expectShown: HomeScreen
  - tap: HomeScreen/Content/Next
  - input: {path: Form/Content/Name, text: "Asha"}
  - back
  - wait: 1.5
  - waitFor: {popup: InformationPopup, timeout: 4}
  - expectText: {path: Info/Content/Label, text: "HELLO"}
  - expectNotShown: InformationPopup
  - screenshot: home
)";
    auto flow = ParseFlow(yaml, "sample.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    const auto& steps = flow.Value().steps;
    EXPECT_EQ(flow.Value().scene, "UiSample");
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, FlowStepKind::ExpectShown);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[2].text, "Asha");
    EXPECT_EQ(steps[3].kind, FlowStepKind::Back);
    EXPECT_DOUBLE_EQ(steps[4].seconds, 1.5);
    EXPECT_EQ(steps[5].path, "InformationPopup");
    EXPECT_DOUBLE_EQ(steps[5].timeout, 4);
    EXPECT_EQ(steps[8].kind, FlowStepKind::Screenshot);
    EXPECT_EQ(steps[8].line, 11);
}

TEST(FlowParserTest, BadInputNamesTheFileAndTheLine) {
    struct Case {
        const char* yaml;
        const char* expected;
    };
    const Case cases[] = {
        {"steps:\n  - tap: [a\n", "bad.yaml:"},
        {"steps:\n  - tap: A\n  - jump: B\n", "bad.yaml:3: unknown step \"jump\""},
        {"steps:\n  - forward\n", "bad.yaml:2: unknown step \"forward\""},
        {"steps:\n  - wait: soon\n", "bad.yaml:2: wait must be a number"},
        {"steps:\n  - wait: -1\n", "bad.yaml:2: wait must be a number"},
        {"steps:\n  - expectText: A/B\n", "bad.yaml:2: needs {path: ..., text: ...}"},
        {"steps:\n  - waitFor: {timeout: 3}\n", "bad.yaml:2: waitFor needs a screen"},
        {"scene: X\n", "bad.yaml:1: steps must be a list"},
        {"stepz: []\n", "bad.yaml:1: unknown key \"stepz\""},
    };
    for (const Case& c : cases) {
        auto flow = ParseFlow(c.yaml, "bad.yaml");
        ASSERT_FALSE(flow) << c.yaml;
        EXPECT_NE(flow.Error().find(c.expected), std::string::npos)
            << c.yaml << "\ngave: " << flow.Error();
    }
}

TEST(FlowParserTest, MissingFileIsNamed) {
    auto flow = LoadFlowFile("/nonexistent/flow.yaml");
    ASSERT_FALSE(flow);
    EXPECT_NE(flow.Error().find("/nonexistent/flow.yaml"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::App
