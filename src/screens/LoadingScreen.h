#pragma once
// The overlay raised while a server request runs: one message on its own canvas above every
// screen, in a portrait or a landscape layout after the device. A request that never answers
// turns the message into "Failed" after 20 seconds and, a second later, shows the lobby again.
// The first instance serves every scene; later ones remove themselves.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <string>

namespace platform {
class Canvas;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane::UI {

class LoadingScreen : public platform::Component {
public:
    static constexpr double TIMEOUT_SECONDS = 20;
    static constexpr double FAILED_SECONDS = 1;  ///< "Failed" shows this long before the lobby
    static constexpr const char* FAILED_MESSAGE = "Failed";

    static inline LoadingScreen* Instance = nullptr;

    platform::Canvas* canvas = nullptr;
    platform::GameObject* LandscapePanel = nullptr;
    platform::GameObject* PortraitPanel = nullptr;
    platform::Text* LoadingMessage = nullptr;
    platform::Text* LoadingMessagePortrait = nullptr;

    void ShowLoadingScreen(const std::string& Msg);
    void ShowLoadingScreen(bool startTimer, const std::string& Msg);
    void HideLoadingScreen();
    bool IsShowing() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Task<void> TimeOut();
    void WriteMessage(const std::string& text);

    platform::TaskHandle timeout;
};

}  // namespace Korvane::UI
