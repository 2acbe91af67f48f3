# Install rules and the exported CMake package: find_package(Korvane) gives
# Korvane::platform and Korvane::game.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS korvane_platform korvane_game EXPORT KorvaneTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvane)
install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvane/platform
    FILES_MATCHING PATTERN "*.h")
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvane/src
    FILES_MATCHING PATTERN "*.h")

set(KORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)
install(EXPORT KorvaneTargets NAMESPACE Korvane:: DESTINATION ${KORVANE_CMAKE_DIR})
configure_package_config_file(cmake/KorvaneConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfig.cmake INSTALL_DESTINATION ${KORVANE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/KorvaneConfigVersion.cmake
    cmake/KorvaneDependencies.cmake DESTINATION ${KORVANE_CMAKE_DIR})
