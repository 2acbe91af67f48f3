#pragma once
// A flow: the steps of one end-to-end walk through the client's UI, read from a YAML file.
//     scene: UiSample          # optional: the scene to load first
//     steps:
//       - expectShown: HomeScreen
//       - tap: HomeScreen/Content/Next
//       - input: {path: Form/Content/Name, text: "Asha"}
//       - back
//       - wait: 1.5                                  # simulated seconds
//       - waitFor: {popup: InformationPopup, timeout: 5}   # or screen:, or text: (with path:)
//       - expectText: {path: Info/Content/Label, text: "HELLO"}
//       - expectNotShown: InformationPopup
//       - screenshot: home
//       - outbox: {to: "9000000001", into: code}   # latest code the dev server sent there
//       - input: {path: Otp/Content/Otp, text: "${code}"}   # ${name}: a flow variable
//       - network: off                               # plays "no network" (on: back again)
//       - expectPicture: {path: Settings/Content/Music/Switch, picture: MusicOff}  # file name
//       - drag: {path: FAQPopup/Content/Viewport, by: [0, 600]}   # pixels, y up: a swipe up
//       - waitFor: {scene: CarMultiplayer, timeout: 20}   # loaded, or asked of the room
//       - readFile: {file: "${peer}/share.jsonl", pattern: "code: (\\w+)", into: code}
//       - writeFile: {file: "${self}/ready", text: "ready"}   # a sign for another client
//       - drive: {throttle: 0.9, timeout: 60}   # the player's car to the simple driver, once it
//       exists
//     A variable KORVANE_FLOW_VAR_name of the environment starts as the flow variable name.
#include "platform/engine/Outcome.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::App {

enum class FlowStepKind {
    Tap,
    Input,
    Back,
    Wait,
    WaitFor,
    ExpectShown,
    ExpectText,
    ExpectNotShown,
    Screenshot,
    Outbox,
    Network,
    ExpectPicture,
    Drag,
    ReadFile,
    WriteFile,
    Drive
};

struct FlowStep {
    FlowStepKind kind = FlowStepKind::Back;
    int line = 0;      ///< 1-based line of the step in its file
    std::string path;  ///< the element; for waitFor a screen or popup is a root path
    std::string
        text;  ///< input, expectText, waitFor text; screenshot name; outbox address; picture
    std::string variable;    ///< outbox, readFile: the flow variable the value goes into
    std::string scene;       ///< waitFor: the scene loaded or synchronised in the room
    double seconds = 0;      ///< wait
    double timeout = 10;     ///< waitFor, drive: simulated seconds; outbox: of the request
    float throttle = 1;      ///< drive, 0 to 1
    bool online = true;      ///< network
    float byX = 0, byY = 0;  ///< drag, pixels (y up)
};

struct Flow {
    std::string file;   ///< as given, for messages
    std::string scene;  ///< empty: stay in the scene the program started with
    std::vector<FlowStep> steps;
};

/// Reads a flow from YAML text; a failure names the file and the line.
platform::Outcome<Flow> ParseFlow(std::string_view yaml, std::string file);
platform::Outcome<Flow> LoadFlowFile(const std::string& file);

/// `text` with each `${name}` replaced by the variable's value; an unknown name fails.
platform::Outcome<std::string> ExpandVariables(std::string_view text,
                                               const std::map<std::string, std::string>& variables);

}  // namespace Korvane::App
