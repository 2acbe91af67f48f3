#pragma once
// The native toast drawn on screen: each notice of platform::Toast shows for a moment on its own
// canvas above everything, one after the other; the same text raised again while it shows only
// keeps it up. The first instance serves every scene; later ones remove themselves.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <cstdint>
#include <deque>
#include <string>

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace Korvane::UI {

class ToastNotice : public platform::Component {
public:
    static constexpr double SHOW_SECONDS = 2;  ///< a short toast, in real seconds
    static constexpr size_t MAX_WAITING = 8;   ///< the oldest waiting notice goes first beyond

    static inline ToastNotice* Instance = nullptr;

    platform::Canvas* canvas = nullptr;
    platform::Text* message = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    bool IsShowing() const;
    const std::string& ShownText() const { return current; }

private:
    void Enqueue(const std::string& text);
    platform::Task<void> ShowAll();

    uint64_t subscription = 0;
    std::deque<std::string> waiting;
    std::string current;
    platform::TaskHandle showing;
};

}  // namespace Korvane::UI
