// Built with korvane_platform's include directories (platform/CMakeLists.txt): the platform's
// own headers must be found and none of the game's.
#if !__has_include("platform/engine/Component.h")
#error "the platform's include root does not hold platform/"
#endif
#if __has_include("core/GameConstants.h")
#error "a platform file can include the game's headers: keep src/ out of its include root"
#endif
#if __has_include("src/core/GameConstants.h")
#error "a platform file can include the game's headers: keep src/ out of its include root"
#endif
#if __has_include("screens/HomeScreen.h")
#error "a platform file can include the game's headers: keep src/ out of its include root"
#endif
#if __has_include("src/screens/HomeScreen.h")
#error "a platform file can include the game's headers: keep src/ out of its include root"
#endif

namespace platform {
inline constexpr bool INCLUDE_ROOT_CHECKED = true;
}
