# Every third-party library the project links, found once. The exported package config
# (KorvaneConfig.cmake) includes this same file so consumers get identical targets.
include(CMakeFindDependencyMacro)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
if(NOT TARGET PkgConfig::RE2)
    pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET GLOBAL re2)
endif()
if(NOT TARGET PkgConfig::UUID)
    pkg_check_modules(UUID REQUIRED IMPORTED_TARGET GLOBAL uuid)
endif()
# The secure store's key in the desktop keyring (the Secret Service over D-Bus).
if(NOT TARGET PkgConfig::LIBSECRET)
    pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
endif()
# Bullet through CMake's own module (its CONFIG file gives a relative include path). Wrapped in
# an imported target so the exported package names it instead of absolute library paths; its
# headers come in as system includes, so Bullet's warnings never trip -Werror.
find_package(Bullet REQUIRED)
if(NOT TARGET Korvane::Bullet)
    add_library(Korvane::Bullet INTERFACE IMPORTED)
    set_target_properties(Korvane::Bullet PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
        INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()
# The room client: WebSocket and HTTP by Boost.Beast (header-only, with Boost.System's headers)
# and payloads by msgpack-cxx (header-only; its target is msgpackc-cxx).
find_package(Boost REQUIRED)
find_package(msgpack REQUIRED CONFIG)
# HTTPS client: libcurl's multi interface with OpenSSL underneath.
find_package(CURL REQUIRED)
# Window, input, text, pictures, audio and OpenGL 3.3 for the renderer. No version is passed to
# SDL2_image: Debian's version file for it is broken.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
if(NOT TARGET PkgConfig::SDL2_MIXER)
    pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
endif()
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
# Asset packs are zip files. libzip's CMake config names its command-line tools, which Debian
# ships in another package, so the config fails; pkg-config has the library alone.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
endif()
