#pragma once
// Small general-purpose operations: delayed and conditional actions, timed movement, colour and
// vector arithmetic, random selection and shuffling, and input validation. Main thread only;
// every random choice draws from the one shared generator `rng`.
#include "core/Axis.h"
#include "core/EnumNames.h"
#include "platform/engine/Color.h"
#include "platform/engine/Outcome.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldLabel.h"

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
struct AnimationClip;
class Animation;
class Camera;
class Canvas;
class Component;
class GameObject;
class RectTransform;
class Scrollbar;
class Text;
class Transform;
}  // namespace platform

namespace Korvane {

/// An easing or response curve: a value for each time (UISystem::AnimationCurve, for one).
template <typename Curve>
concept EvaluableCurve = requires(const Curve& curve, float t) {
    { curve.Evaluate(t) } -> std::convertible_to<float>;
};

template <typename List>
concept ShuffleableList = std::ranges::random_access_range<List> && std::ranges::sized_range<List>;

class Helper {
public:
    using Action = std::function<void()>;

    /// The one generator behind every random choice here, seeded from the platform's entropy.
    static inline std::mt19937 rng{std::random_device{}()};
    /// Makes the random choices repeatable (tests, replays).
    static void Reseed(std::uint32_t seed) { rng.seed(seed); }

    // Tasks. Those that return a Task are started by the caller (Component::StartTask), which
    // then owns them; they must run on a component that lives at least as long as the
    // transform they move (a destroyed object ends them quietly).

    /// Starts a task on `owner` that waits `time` seconds of unscaled time, then runs `action`
    /// once. Stopping or destroying the owner first means the action never runs.
    static platform::TaskHandle Execute(platform::Component& owner, Action action, float time);
    /// Starts a task on `owner` that waits until `condition` holds, then runs `action`; without
    /// a condition the task ends at once and the action does not run.
    static platform::TaskHandle WaitUntil(platform::Component& owner,
                                          std::function<bool()> condition, Action action);
    /// Waits `delay` seconds of scaled time, then runs `action`.
    static platform::Task<void> InvokeInSeconds(float delay, Action action);
    /// Forever: waits `waitTime` seconds of scaled time, then runs `action`.
    static platform::Task<void> DoActionAfterSometime(float waitTime, Action action);
    /// For each index i in order waits `delay[i]` scaled seconds, then runs `myActions[i]`;
    /// starts again at the first when `isContinouse`. Lists of different lengths run the
    /// shorter length (with an error line); empty lists end at once.
    static platform::Task<void> Schedule(std::vector<Action> myActions, std::vector<float> delay,
                                         bool isContinouse);
    template <typename... Actions>
    static std::vector<Action> ParamsToArray(Actions&&... actions) {
        return {Action(std::forward<Actions>(actions))...};
    }
    /// Each frame replaces the previous random offset of the local position by a new one in
    /// [-magnitude, magnitude] on the axes of `axis`; the last offset is removed at the end.
    /// With `usePause` the duration counts scaled time (it stands still while paused),
    /// otherwise real time.
    static platform::Task<void> Shake(platform::Transform& transform, float duration,
                                      float magnitude, Axis axis, bool usePause);
    /// Linear world position from `from` to `to` over `duration` scaled seconds, then exactly
    /// `to` and the actions in order.
    static platform::Task<void> SmoothMove(platform::Transform& transform, platform::Vector3 from,
                                           platform::Vector3 to, float duration,
                                           std::vector<Action> actions = {});
    /// The same for the local scale.
    static platform::Task<void> SmoothScale(platform::Transform& transform, platform::Vector3 from,
                                            platform::Vector3 to, float duration,
                                            std::vector<Action> actions = {});
    /// Starts a task on `owner`: waits `delay` scaled seconds, then moves the scrollbar's value
    /// from where it is (v) to 1 in a straight line over (1 - v) * snapTime scaled seconds.
    static platform::TaskHandle ExecuteScrollBarSnap(platform::Component& owner,
                                                     platform::Scrollbar& scrollbar, float delay,
                                                     float snapTime);
    /// Changes the colour of the object's Image, else its MeshRenderer (the sprite or 3D body),
    /// else its Text, from what it is to `toColor` in a straight line over `duration` scaled
    /// seconds, then runs the actions. Without any of them it logs and ends at once.
    static platform::Task<void> SmoothFade(platform::GameObject& object, platform::Color toColor,
                                           float duration, std::vector<Action> actions = {});
    /// Each frame shows prefix + Lerp(from, to, t / duration) as a whole number (towards zero)
    /// + postFix, finally prefix + to + postFix.
    static platform::Task<void> CountTo(platform::Text& text, int from, int to, float duration,
                                        std::string prefix, std::string postFix);
    /// Sets the clip to `clip2` when it is `clip1`, else to `clip1`, and plays it; false when
    /// that clip is absent.
    static bool AnimationToggle(platform::Animation& animation,
                                std::shared_ptr<const platform::AnimationClip> clip1,
                                std::shared_ptr<const platform::AnimationClip> clip2);

    // Objects. An absent (null or already freed) object only logs a line.

    static void SafeDestroy(platform::GameObject* object);
    static void Activate(platform::GameObject* object);
    static void Deactivate(platform::GameObject* object);

    // Numbers and interpolation.

    /// Linear map of `v` from [a1, a2] to [b1, b2], clamped to [b1, b2]; b1 when a1 == a2.
    static float Map(float a1, float a2, float b1, float b2, float v);
    static float ULerp(float a, float b, float t);
    /// (v - a) / (b - a); 0 when a == b rather than an infinity or NaN.
    static float UInverseLerp(float a, float b, float v);
    static float UMap(float a1, float a2, float b1, float b2, float v);
    /// Frame-rate independent smoothing: Lerp(source, target, 1 - smoothing^dt).
    static float Damp(float source, float target, float smoothing, float dt);
    static platform::Vector3 Damp(platform::Vector3 source, platform::Vector3 target,
                                  float smoothing, float dt);
    /// The curve at Map(start, end, 0, 1, v).
    template <EvaluableCurve Curve>
    static float MapEvaluate(const Curve& curve, float v, float start, float end) {
        return static_cast<float>(curve.Evaluate(Map(start, end, 0, 1, v)));
    }
    /// min <= value <= max (both bounds inclusive).
    static bool IsBetween(float value, float min, float max);
    static bool IsXBetween(platform::Vector3 point, float min, float max);
    static bool IsZBetween(platform::Vector3 point, float min, float max);
    /// `count` distinct integers in [min, max) in random order; a failure with the range's text
    /// when count < 0, min >= max or fewer than `count` values are available.
    static platform::Outcome<std::vector<int>> GenerateRandom(int count, int min, int max);

    /// In-place exchange sort.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static void SortNumberList(std::vector<T>& list, bool ascending) {
        for (size_t i = 0; i + 1 < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (ascending ? list[j] < list[i] : list[i] < list[j]) std::swap(list[i], list[j]);
    }

    // Screen, pictures and rendering.

    /// The frame last drawn, opaque; an empty picture (logged) headless or before any frame.
    static platform::Picture CaptureScreenShot();
    /// Writes the picture as PNG into the data folder as local time "dd-MM-yyyy_HH-mm-ss" + "_"
    /// + postFixName + extension, and gives the file's path; nothing (logged) when it fails.
    /// The name stays one file of the data folder: a character of postFixName or extension
    /// outside letters, digits, "-", "_" and "." becomes "_", and ".." becomes "_.".
    static std::optional<std::filesystem::path> Save_Screenshot(const platform::Picture& picture,
                                                                std::string_view postFixName,
                                                                std::string_view extension);
    static std::optional<std::filesystem::path> Save_Screenshot(
        const platform::Picture& picture, std::string_view postFixName, std::string_view extension,
        std::chrono::system_clock::time_point when);
    /// A sprite over the whole texture, pivot (0, 0), 100 pixels per unit.
    static platform::Sprite CreateSpriteOutOfTexture(
        std::shared_ptr<const platform::Picture> texture);
    /// A `width` x `height` picture of one colour; empty for sizes below 1.
    static platform::Picture MakeTex(int width, int height, platform::Color color);
    /// The union of the bounds of the renderers under the object (active ones, itself
    /// included); without any, an empty box at the object's position.
    static platform::Bounds GetRenderBounds(const platform::GameObject& object);
    /// Where the camera sees `world` on the screen, divided by the canvas's scale: canvas units
    /// from the lower left.
    static platform::Vector2 WorldToScreenWithScale(const platform::Camera& camera,
                                                    const platform::Canvas& canvas,
                                                    platform::Vector3 world);
    /// Moves the rectangle (whose parent covers the canvas) onto that point, shifted by its
    /// anchors' reference point; gives the anchoredPosition it set.
    static platform::Vector2 PlaceRectAtWorldPosition(platform::RectTransform& rect,
                                                      const platform::Camera& camera,
                                                      const platform::Canvas& canvas,
                                                      platform::Vector3 world);
    /// The look of DebugText's labels; its fontSize applies where DebugText is given none.
    static inline platform::WorldLabel::Style debugTextStyle{};
    /// Draws a label at a world position for this frame: white when the colour's alpha is 0;
    /// `size` is the font size (0: the style's). Null (nothing drawn) without a camera.
    static platform::WorldLabel* DebugText(std::string text, platform::Vector3 position,
                                           platform::Color color, int size = 0);
    /// Scales the object along x (Width) or y (Height) so that its mesh spans the main
    /// orthographic camera's view width (height) times `multiplier`; false, logged and
    /// unchanged without a mesh of some size or an orthographic main camera.
    static bool Width(platform::Transform& transform, float multiplier = 1);
    static bool Height(platform::Transform& transform, float multiplier = 1);

    // Vectors and angles (degrees).

    /// `v` rotated counter-clockwise by `degrees`.
    static platform::Vector2 DirToPoint(platform::Vector2 v, float degrees);
    /// The centres of `n` equal sections of the segment; nothing (and an error line) for n < 1.
    static std::optional<std::vector<platform::Vector3>> GeneratePointsBetween(
        platform::Vector3 from, platform::Vector3 to, int n);
    /// (x, y) of `v`.
    static platform::Vector2 ToVec2(platform::Vector3 v);
    /// (x, y, 0).
    static platform::Vector3 ToVec3(platform::Vector2 v);
    static platform::Vector3 WithY(platform::Vector3 v, float y);
    /// The direction of b - a in [0, 360), counter-clockwise from +x.
    static float GetAngleWithXAxis(platform::Vector2 a, platform::Vector2 b);
    /// The unsigned angle at `mid` in [0, 180]; 0 when either arm has no length.
    static float GetAngle(platform::Vector3 p1, platform::Vector3 mid, platform::Vector3 p2);
    /// a + t * (the shortest signed difference b - a, in (-180, 180]).
    static float LerpAngleUnclamped(float a, float b, float t);

    // Colours: hex texts have two upper-case digits per channel ("RRGGBB"); 0-255 integer
    // channels are divided by 255.

    static platform::Color WithAlpha(platform::Color color, float alpha);
    /// "RRGGBB" (alpha left out), with a leading "#" when `includeHash`.
    static std::string HexFromColor(platform::Color color, bool includeHash);
    /// "RRGGBBAA", with a leading "#" when `includeHash`.
    static std::string HexRgbaFromColor(platform::Color color, bool includeHash);
    /// "RRGGBB" (opaque) or "RRGGBBAA", "#" optional, either case; nothing for other texts.
    static std::optional<platform::Color> ColorFromHex(std::string_view text);
    static platform::Color ColorFromInt(int r, int g, int b, int a = 255);
    static platform::Color FromArgb(int alpha, int red, int green, int blue);
    /// From a packed 0xAARRGGBB value.
    static platform::Color FromArgb(std::uint32_t argb);
    /// The value 0-15 of one hex digit (either case), -1 for any other character.
    static int HexToInt(char c);
    /// factor in [-1, 1]: below 0 darkens towards black, above 0 lightens towards white.
    static platform::Color ChangeColorBrightness(platform::Color color, float factor);

    // Random selection and shuffling.

    /// In place: for n = count down to 2, k = uniform_int_distribution<size_t>(0, n - 1)(rng),
    /// swap items k and n - 1.
    template <ShuffleableList List>
    static void Shuffle(List& list) {
        const auto first = std::ranges::begin(list);
        using Diff = std::ranges::range_difference_t<List>;
        for (auto n = static_cast<size_t>(std::ranges::size(list)); n >= 2; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            const size_t k = pick(rng);
            std::ranges::iter_swap(first + static_cast<Diff>(k), first + static_cast<Diff>(n - 1));
        }
    }
    /// In place, from the front: for i = 0 to count - 2, swap item i with a uniform j in
    /// [i, count).
    template <ShuffleableList List>
    static void FYShuffle(List& list) {
        const auto first = std::ranges::begin(list);
        using Diff = std::ranges::range_difference_t<List>;
        const auto count = static_cast<size_t>(std::ranges::size(list));
        for (size_t i = 0; i + 1 < count; ++i) {
            std::uniform_int_distribution<size_t> pick(i, count - 1);
            std::ranges::iter_swap(first + static_cast<Diff>(i),
                                   first + static_cast<Diff>(pick(rng)));
        }
    }
    /// A uniformly chosen element, or null for an empty list.
    template <ShuffleableList List>
    static auto GetRandom(List& list) -> decltype(std::addressof(*std::ranges::begin(list))) {
        const auto count = static_cast<size_t>(std::ranges::size(list));
        if (count == 0) return nullptr;
        std::uniform_int_distribution<size_t> pick(0, count - 1);
        return std::addressof(std::ranges::begin(
            list)[static_cast<std::ranges::range_difference_t<List>>(pick(rng))]);
    }
    template <NamedEnum E>
    static E RandomEnumValue() {
        return RandomEnumBetween<E>(0, EnumNames<E>::VALUES.size() - 1);
    }
    /// Never the first value.
    template <NamedEnum E>
    static E RandomEnumValueSkipFirst() {
        static_assert(EnumNames<E>::VALUES.size() >= 2, "needs a value besides the first");
        return RandomEnumBetween<E>(1, EnumNames<E>::VALUES.size() - 1);
    }
    /// Never the last value.
    template <NamedEnum E>
    static E RandomEnumValueSkipLast() {
        static_assert(EnumNames<E>::VALUES.size() >= 2, "needs a value besides the last");
        return RandomEnumBetween<E>(0, EnumNames<E>::VALUES.size() - 2);
    }
    /// The value with exactly this name (case matters), or nothing.
    template <NamedEnum E>
    static std::optional<E> ToEnum(std::string_view text) {
        return EnumFromName<E>(text);
    }

    // Text.

    /// `input` (UTF-8) without any character of the Unicode White_Space property. Bytes that
    /// are not valid UTF-8 are no whitespace and are kept as they are.
    static std::string RemoveWhitespace(std::string_view input);
    /// The UTF-16 code unit at `index` of the UTF-8 text (invalid bytes read as U+FFFD), or
    /// nothing past the end.
    static std::optional<std::uint16_t> LetterToASCII(std::string_view text, size_t index);
    /// The same check as GameConstants::IsEmail.
    static bool IsEmail(std::optional<std::string_view> text);
    static bool IsEmail(const char* text);
    /// A lower-case address: local part of a-z, 0-9 and "._%+-", "@", dot-separated labels of
    /// a-z, 0-9 and "-", ending in a label of at least two letters.
    static bool ValidateEmail(std::string_view text);
    /// Letters, digits, space and "#!@_", at least one.
    static bool ValidateUsername(std::string_view text);
    /// Letters and digits, at least one.
    static bool ValidatePassword(std::string_view text);
    /// Contains a digit somewhere.
    static bool ValidateAge(std::string_view text);

private:
    template <NamedEnum E>
    static E RandomEnumBetween(size_t low, size_t high) {
        static_assert(EnumNames<E>::VALUES.size() >= 1, "an enumeration without values");
        std::uniform_int_distribution<size_t> pick(low, high);
        return static_cast<E>(pick(rng));
    }
};

}  // namespace Korvane
