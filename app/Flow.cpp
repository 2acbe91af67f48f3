/*
 * Turns YAML text into a checked list of steps, and fills variables into texts. LoadFlowFile reads
 * a file and passes it to ParseFlow, which has yaml-cpp build the tree and walks it through
 * ReadFlow and ReadStep, giving one FlowStep for each list entry. The step kinds share a few
 * fields, so what path or text means depends on the kind. The readers throw FlowError on a bad
 * value, and ParseFlow turns that into a failure with file and line. Parsing leaves `${name}` as
 * written; ExpandVariables replaces it in a separate call.
 */
#include "app/Flow.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>

namespace Korvane::App {
namespace {

using platform::Outcome;

/// Thrown inside the parser only, with the line it concerns; turned into a failure value.
struct FlowError {
    // Counted from 1; 0 when the value is absent, since a missing key has no position in the text.
    int line;
    std::string what;
};

int LineOf(const YAML::Node& node) {
    return node.Mark().line + 1;
}

// Takes any scalar and returns it as it was written, without converting it: an unquoted 0123 stays
// "0123". A missing key, a null, a list or a map throws.
std::string Scalar(const YAML::Node& node, std::string_view what) {
    if (!node || !node.IsScalar())
        throw FlowError{node ? LineOf(node) : 0, fmt::format("{} must be a text", what)};
    return node.Scalar();
}

// A missing value, a text, a negative number and NaN all end at the single throw below: the failed
// conversion is swallowed on purpose, and NaN is caught because `value >= 0` is false for it.
double Number(const YAML::Node& node, std::string_view what) {
    try {
        if (node && node.IsScalar()) {
            const double value = node.as<double>();
            if (value >= 0) return value;
        }
    } catch (const YAML::Exception&) {
    }
    throw FlowError{node ? LineOf(node) : 0,
                    fmt::format("{} must be a number of seconds, 0 or more", what)};
}

/// A step's value: a bare text, or a map with `path` (and `text`).
void ReadPathAndText(const YAML::Node& value, FlowStep& step, bool needsText) {
    // The bare form can carry just a path, so a step that needs a text must use the map form. In a
    // map, `text` is read only when needsText is set.
    if (value.IsScalar()) {
        if (needsText) throw FlowError{LineOf(value), "needs {path: ..., text: ...}"};
        step.path = value.Scalar();
        return;
    }
    if (!value.IsMap()) throw FlowError{LineOf(value), "needs a path or {path: ..., text: ...}"};
    step.path = Scalar(value["path"], "path");
    if (needsText) step.text = Scalar(value["text"], "text");
}

// screen, popup and path all land in step.path, so the kind of root is not remembered and the last
// one present wins: {screen: A, path: B} waits for B. A text or a scene may stand beside the path
// or alone. Without a timeout the default of FlowStep remains.
void ReadWaitFor(const YAML::Node& value, FlowStep& step) {
    if (!value.IsMap())
        throw FlowError{LineOf(value), "waitFor needs {screen: ...}, {popup: ...} or {text: ...}"};
    if (value["screen"]) step.path = Scalar(value["screen"], "screen");
    if (value["popup"]) step.path = Scalar(value["popup"], "popup");
    if (value["path"]) step.path = Scalar(value["path"], "path");
    if (value["text"]) step.text = Scalar(value["text"], "text");
    if (value["scene"]) step.scene = Scalar(value["scene"], "scene");
    if (step.path.empty() && step.text.empty() && step.scene.empty())
        throw FlowError{LineOf(value), "waitFor needs a screen, a popup, a text or a scene"};
    if (value["timeout"]) step.timeout = Number(value["timeout"], "timeout");
}

// The refused characters are those that would confuse the `${name}` syntax, plus the blank: `into:
// code` is right, `into: ${code}` is not.
void ReadVariableName(const YAML::Node& value, FlowStep& step) {
    step.variable = Scalar(value["into"], "into");
    if (step.variable.empty() || step.variable.find_first_of("${} ") != std::string::npos)
        throw FlowError{LineOf(value), "into must be a plain variable name"};
}

void ReadFileStep(const YAML::Node& value, FlowStep& step) {
    // Tested up front so that a missing key is reported with the line of the step and the whole
    // expected shape; Scalar would know no line for it.
    if (!value.IsMap() || !value["file"] || !value["pattern"] || !value["into"])
        throw FlowError{LineOf(value), "readFile needs {file: ..., pattern: ..., into: ...}"};
    step.path = Scalar(value["file"], "file");
    step.text = Scalar(value["pattern"], "pattern");
    ReadVariableName(value, step);
    if (value["timeout"]) step.timeout = Number(value["timeout"], "timeout");
}

// The address goes into step.text and the variable that receives the code into step.variable;
// step.path stays empty.
void ReadOutbox(const YAML::Node& value, FlowStep& step) {
    if (!value.IsMap()) throw FlowError{LineOf(value), "outbox needs {to: ..., into: ...}"};
    if (!value["to"] || !value["into"])
        throw FlowError{LineOf(value), "outbox needs {to: ..., into: ...}"};
    step.text = Scalar(value["to"], "to");
    ReadVariableName(value, step);
    if (value["timeout"]) step.timeout = Number(value["timeout"], "timeout");
}

void ReadDrive(const YAML::Node& value, FlowStep& step) {
    if (!value.IsMap() || !value["throttle"])
        throw FlowError{LineOf(value), "drive needs {throttle: 0 to 1}"};
    // A value that is no number becomes -1, which is out of range, so both mistakes get the same
    // message from the check below.
    try {
        step.throttle = value["throttle"].as<float>();
    } catch (const YAML::Exception&) {
        step.throttle = -1;
    }
    // Written as a negated range so that NaN is refused too, as both comparisons are false for it.
    // 0 and 1 themselves are allowed.
    if (!(step.throttle >= 0 && step.throttle <= 1))
        throw FlowError{LineOf(value), "throttle must be a number from 0 to 1"};
    if (value["timeout"]) step.timeout = Number(value["timeout"], "timeout");
}

// Each step starts from the defaults of FlowStep and the matching branch overwrites just what its
// kind uses. The only step that may be a bare word is `back`.
FlowStep ReadStep(const YAML::Node& node) {
    FlowStep step;
    step.line = LineOf(node);
    if (node.IsScalar()) {
        if (node.Scalar() != "back")
            throw FlowError{step.line, fmt::format("unknown step \"{}\"", node.Scalar())};
        step.kind = FlowStepKind::Back;
        return step;
    }
    // One key per step means that options belong inside its value: `tap: A` with `timeout: 5`
    // beside it has two keys and is refused.
    if (!node.IsMap() || node.size() != 1)
        throw FlowError{step.line,
                        "a step is one key (tap, input, back, wait, waitFor, "
                        "expectShown, expectText, expectNotShown, expectPicture, screenshot, "
                        "outbox, network, drag, readFile, writeFile, drive)"};
    // The pair is held by name because `value` below is a reference into it and is used to the end
    // of the function.
    const auto entry = *node.begin();
    const std::string key = entry.first.Scalar();
    const YAML::Node& value = entry.second;
    if (key == "tap") {
        step.kind = FlowStepKind::Tap;
        ReadPathAndText(value, step, false);
    } else if (key == "input") {
        step.kind = FlowStepKind::Input;
        ReadPathAndText(value, step, true);
    } else if (key == "back") {
        step.kind = FlowStepKind::Back;
    } else if (key == "wait") {
        step.kind = FlowStepKind::Wait;
        step.seconds = Number(value, "wait");
    } else if (key == "waitFor") {
        step.kind = FlowStepKind::WaitFor;
        ReadWaitFor(value, step);
    } else if (key == "expectShown") {
        step.kind = FlowStepKind::ExpectShown;
        ReadPathAndText(value, step, false);
    } else if (key == "expectNotShown") {
        step.kind = FlowStepKind::ExpectNotShown;
        ReadPathAndText(value, step, false);
    } else if (key == "expectText") {
        step.kind = FlowStepKind::ExpectText;
        ReadPathAndText(value, step, true);
    } else if (key == "screenshot") {
        step.kind = FlowStepKind::Screenshot;
        step.text = Scalar(value, "screenshot");
    } else if (key == "outbox") {
        step.kind = FlowStepKind::Outbox;
        ReadOutbox(value, step);
    } else if (key == "expectPicture") {
        step.kind = FlowStepKind::ExpectPicture;
        // The picture's file name travels in step.text, the element in step.path.
        if (!value.IsMap()) throw FlowError{LineOf(value), "needs {path: ..., picture: ...}"};
        step.path = Scalar(value["path"], "path");
        step.text = Scalar(value["picture"], "picture");
    } else if (key == "drag") {
        step.kind = FlowStepKind::Drag;
        // The shape is checked before the two elements are read. `by: [0, 600]` gives byX 0 and
        // byY 600; unlike the times, these may be negative.
        if (!value.IsMap() || !value["by"] || !value["by"].IsSequence() || value["by"].size() != 2)
            throw FlowError{LineOf(value), "needs {path: ..., by: [x, y]}"};
        step.path = Scalar(value["path"], "path");
        try {
            step.byX = value["by"][0].as<float>();
            step.byY = value["by"][1].as<float>();
        } catch (const YAML::Exception&) {
            throw FlowError{LineOf(value), "by must be two numbers of pixels"};
        }
    } else if (key == "writeFile") {
        step.kind = FlowStepKind::WriteFile;
        if (!value.IsMap() || !value["file"] || !value["text"])
            throw FlowError{LineOf(value), "writeFile needs {file: ..., text: ...}"};
        step.path = Scalar(value["file"], "file");
        step.text = Scalar(value["text"], "text");
    } else if (key == "readFile") {
        step.kind = FlowStepKind::ReadFile;
        ReadFileStep(value, step);
    } else if (key == "drive") {
        step.kind = FlowStepKind::Drive;
        ReadDrive(value, step);
    } else if (key == "network") {
        step.kind = FlowStepKind::Network;
        // Compared as plain text, not as a YAML boolean, so `true` or `yes` is refused although
        // YAML might count it as on.
        const std::string state = Scalar(value, "network");
        if (state != "on" && state != "off") throw FlowError{LineOf(value), "network is on or off"};
        step.online = state == "on";
    } else {
        throw FlowError{step.line, fmt::format("unknown step \"{}\"", key)};
    }
    return step;
}

// The first bad key or step throws and the whole flow is refused, so no partly read flow gets out.
// An empty document is not a map and fails at once.
Flow ReadFlow(const YAML::Node& root, std::string file) {
    Flow flow;
    flow.file = std::move(file);
    if (!root.IsMap()) throw FlowError{root ? LineOf(root) : 1, "a flow is a map with steps"};
    // Checked before the steps are read, so a misspelt `step:` is reported at its own line and not
    // as a missing list. `name` is accepted but not stored.
    for (const auto& entry : root) {
        const std::string key = entry.first.Scalar();
        if (key != "scene" && key != "steps" && key != "name")
            throw FlowError{LineOf(entry.first), fmt::format("unknown key \"{}\"", key)};
    }
    if (root["scene"]) flow.scene = Scalar(root["scene"], "scene");
    const YAML::Node steps = root["steps"];
    // An empty list is valid and gives a flow without steps.
    if (!steps || !steps.IsSequence()) throw FlowError{LineOf(root), "steps must be a list"};
    for (const auto& node : steps)
        flow.steps.push_back(ReadStep(node));
    return flow;
}

}  // namespace

Outcome<Flow> ParseFlow(std::string_view yaml, std::string file) {
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        // `file` is copied, not moved, because both handlers below still need it for their
        // message.
        return Outcome<Flow>::Success(ReadFlow(root, file));
    } catch (const FlowError& e) {
        return Outcome<Flow>::Failure(fmt::format("{}:{}: {}", file, e.line, e.what));
    } catch (const YAML::Exception& e) {
        const int line = e.mark.is_null() ? 1 : e.mark.line + 1;
        return Outcome<Flow>::Failure(fmt::format("{}:{}: {}", file, line, e.msg));
    }
}

// A single pass from left to right: a value that itself contains `${b}` is put in as it is and not
// expanded again, so variables cannot loop.
Outcome<std::string> ExpandVariables(std::string_view text,
                                     const std::map<std::string, std::string>& variables) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("${", at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 2);
        if (close == std::string_view::npos) break;  // no variable: the text stays as written
        // With n = 7, "a${n}b" has open at 1 and close at 4: "a" is copied, the name is the 4 - 1
        // - 2 = 1 character at index 3, "7" is added, and the search goes on at 5.
        out.append(text.substr(at, open - at));
        const std::string name(text.substr(open + 2, close - open - 2));
        const auto found = variables.find(name);
        if (found == variables.end())
            return Outcome<std::string>::Failure(fmt::format("unknown variable \"{}\"", name));
        out += found->second;
        at = close + 1;
    }
    // Adds what follows the last variable. When the text ends with one, `at` equals its size, for
    // which substr gives an empty view.
    out.append(text.substr(at));
    return Outcome<std::string>::Success(std::move(out));
}

// A file that does not open fails without a line number, there being no text to point into. The
// path is passed on as given, so that messages show it that way.
Outcome<Flow> LoadFlowFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) return Outcome<Flow>::Failure(fmt::format("{}: cannot be read", file));
    std::stringstream text;
    text << in.rdbuf();
    return ParseFlow(text.str(), file);
}

}  // namespace Korvane::App
