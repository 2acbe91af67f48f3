/*
 * Checks that YAML text becomes a list of flow steps, that bad text is refused with file, line and
 * reason, and that ${name} placeholders are filled from a map. ParseFlow is given the file name to
 * print along with the text, so these tests need no files on disk. Failures come back as a result
 * that tests false and carries an Error, so the tests assert the result before they read from it.
 * Parsing leaves placeholders as written; ExpandVariables is a separate call.
 */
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
  - network: off
  - network: on
  - expectPicture: {path: Settings/Content/Music/Switch, picture: MusicOff}
  - drag: {path: FAQPopup/Content/Viewport, by: [0, 600.5]}
)";
    auto flow = ParseFlow(yaml, "sample.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    const auto& steps = flow.Value().steps;
    EXPECT_EQ(flow.Value().scene, "UiSample");
    // An ASSERT, because the checks below index up to steps[12].
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps[0].kind, FlowStepKind::ExpectShown);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[2].text, "Asha");
    EXPECT_EQ(steps[3].kind, FlowStepKind::Back);
    EXPECT_DOUBLE_EQ(steps[4].seconds, 1.5);
    // The name given under "popup" lands in path, the field that also holds element paths.
    EXPECT_EQ(steps[5].path, "InformationPopup");
    EXPECT_DOUBLE_EQ(steps[5].timeout, 4);
    EXPECT_EQ(steps[8].kind, FlowStepKind::Screenshot);
    EXPECT_EQ(steps[8].line, 11);
    EXPECT_EQ(steps[9].kind, FlowStepKind::Network);
    // Both words are tried, since some YAML readers treat a bare on or off as a boolean and not as
    // text.
    EXPECT_FALSE(steps[9].online);
    EXPECT_TRUE(steps[10].online);
    EXPECT_EQ(steps[11].kind, FlowStepKind::ExpectPicture);
    // The picture name shares the text field with the words of an input step.
    EXPECT_EQ(steps[11].text, "MusicOff");
    EXPECT_EQ(steps[12].kind, FlowStepKind::Drag);
    EXPECT_FLOAT_EQ(steps[12].byY, 600.5f);
}

// Looks for each expected piece inside the message, so a piece may stop short of the full wording.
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
        {"steps:\n  - outbox: 9000000001\n", "bad.yaml:2: outbox needs {to: ..., into: ...}"},
        {"steps:\n  - outbox: {to: a@b.in}\n", "bad.yaml:2: outbox needs {to: ..., into: ...}"},
        {"steps:\n  - outbox: {to: a, into: \"${x}\"}\n", "bad.yaml:2: into must be a plain"},
        {"steps:\n  - network: down\n", "bad.yaml:2: network is on or off"},
        {"steps:\n  - drag: {path: A, by: [1]}\n", "bad.yaml:2: needs {path: ..., by: [x, y]}"},
        {"steps:\n  - drag: {path: A, by: [up, 2]}\n", "bad.yaml:2: by must be two numbers"},
        {"steps:\n  - readFile: {file: f, into: x}\n", "bad.yaml:2: readFile needs {file:"},
        {"steps:\n  - readFile: {file: f, pattern: \"(a)\", into: \"${x}\"}\n",
         "bad.yaml:2: into must be a plain"},
        {"steps:\n  - writeFile: {file: f}\n", "bad.yaml:2: writeFile needs {file: ..., text:"},
        {"steps:\n  - drive: 0.9\n", "bad.yaml:2: drive needs {throttle: 0 to 1}"},
        {"steps:\n  - drive: {timeout: 5}\n", "bad.yaml:2: drive needs {throttle: 0 to 1}"},
        {"steps:\n  - drive: {throttle: fast}\n", "bad.yaml:2: throttle must be a number"},
        {"steps:\n  - drive: {throttle: 1.5}\n", "bad.yaml:2: throttle must be a number"},
        {"steps:\n  - drive: {throttle: -0.1}\n", "bad.yaml:2: throttle must be a number"},
        {"steps:\n  - drive: {throttle: 1, timeout: no}\n", "bad.yaml:2: timeout must be"},
    };
    for (const Case& c : cases) {
        auto flow = ParseFlow(c.yaml, "bad.yaml");
        // Stops the test at the first text that parses, since there is no error to read then. A
        // wrong message is an EXPECT, so the remaining cases still run.
        ASSERT_FALSE(flow) << c.yaml;
        EXPECT_NE(flow.Error().find(c.expected), std::string::npos)
            << c.yaml << "\ngave: " << flow.Error();
    }
}

TEST(FlowParserTest, ReadsAnOutboxStep) {
    // The number is quoted in the YAML so that it is plainly text. The address arrives in text and
    // the name to store under in variable.
    auto flow = ParseFlow("steps:\n  - outbox: {to: \"9000000001\", into: code, timeout: 3}\n",
                          "outbox.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    const FlowStep& step = flow.Value().steps.at(0);
    EXPECT_EQ(step.kind, FlowStepKind::Outbox);
    EXPECT_EQ(step.text, "9000000001");
    EXPECT_EQ(step.variable, "code");
    EXPECT_DOUBLE_EQ(step.timeout, 3);
}

TEST(FlowParserTest, ReadsASceneWaitAndAFileRead) {
    // The pattern is escaped twice: four backslashes in C++ are two in the YAML, and its double
    // quotes turn those into one, which gives (\w+) in the step.
    auto flow = ParseFlow(
        "steps:\n  - waitFor: {scene: CarMultiplayer, timeout: 20}\n"
        "  - readFile: {file: \"${peer}/share.jsonl\", pattern: \"code: (\\\\w+)\", into: code, "
        "timeout: 4}\n",
        "room.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    const FlowStep& wait = flow.Value().steps.at(0);
    EXPECT_EQ(wait.kind, FlowStepKind::WaitFor);
    EXPECT_EQ(wait.scene, "CarMultiplayer");
    // A wait for a scene fills scene and leaves path empty, unlike a wait for a popup.
    EXPECT_TRUE(wait.path.empty());
    EXPECT_DOUBLE_EQ(wait.timeout, 20);
    const FlowStep& read = flow.Value().steps.at(1);
    EXPECT_EQ(read.kind, FlowStepKind::ReadFile);
    // The placeholder is still there after parsing; it gets its value when the flow runs.
    EXPECT_EQ(read.path, "${peer}/share.jsonl");
    EXPECT_EQ(read.text, "code: (\\w+)");
    EXPECT_EQ(read.variable, "code");
    EXPECT_DOUBLE_EQ(read.timeout, 4);
}

TEST(FlowParserTest, ReadsADriveStepWithItsThrottleAndTimeout) {
    auto flow =
        ParseFlow("steps:\n  - drive: {throttle: 0.9, timeout: 45}\n  - drive: {throttle: 0}\n",
                  "drive.yaml");
    ASSERT_TRUE(flow) << flow.Error();
    const FlowStep& timed = flow.Value().steps.at(0);
    EXPECT_EQ(timed.kind, FlowStepKind::Drive);
    EXPECT_FLOAT_EQ(timed.throttle, 0.9f);
    EXPECT_DOUBLE_EQ(timed.timeout, 45);
    // A throttle of 0 is the lower end of the allowed range and must not be taken for a missing
    // one.
    const FlowStep& stopped = flow.Value().steps.at(1);
    EXPECT_EQ(stopped.line, 3);
    EXPECT_FLOAT_EQ(stopped.throttle, 0);
    // The second step names no timeout, so this 10 is the parser's default.
    EXPECT_DOUBLE_EQ(stopped.timeout, 10);
}

TEST(FlowParserTest, ExpandsVariables) {
    const std::map<std::string, std::string> variables{{"code", "4821"}, {"to", "900"}};
    struct Case {
        const char* text;
        const char* expanded;  ///< null: fails
    };
    // Text without a complete ${name} comes back unchanged, so "$code" stays as it is. A complete
    // placeholder with an unknown name fails; it is neither kept nor blanked.
    const Case cases[] = {
        {"${code}", "4821"},
        {"otp ${code} for ${to}.", "otp 4821 for 900."},
        {"no variables", "no variables"},
        {"${code", "${code"},  // unclosed: as written
        {"$code", "$code"},
        {"${nope}", nullptr},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto out = ExpandVariables(c.text, variables);
        // The null pointer is tested first, because comparing a string with it would be undefined.
        if (!c.expanded) {
            ASSERT_FALSE(out) << c.text;
            // The name is fixed here, so a further failing case has to use "nope" as well.
            EXPECT_NE(out.Error().find("nope"), std::string::npos);
        } else {
            ASSERT_TRUE(out) << c.text << ": " << out.Error();
            EXPECT_EQ(out.Value(), c.expanded);
        }
    }
}

// The message must hold the full path, so that whoever starts a flow can see which file was not
// found.
TEST(FlowParserTest, MissingFileIsNamed) {
    auto flow = LoadFlowFile("/nonexistent/flow.yaml");
    ASSERT_FALSE(flow);
    EXPECT_NE(flow.Error().find("/nonexistent/flow.yaml"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::App
