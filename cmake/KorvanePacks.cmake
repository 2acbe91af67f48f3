# The pack build: every folder of data/packs/ becomes a zip under build/content/packs/, and
# build/content/catalog.json lists every key, pack, address, byte size and SHA-256. The game
# server serves the folder (`korvane-server --content build/content`).
#
# A small C++ tool on libzip does it rather than `cmake -E tar --format=zip`: libarchive's zip
# writer records each file's permissions and owner ids, so the bytes would depend on umask and
# user; the tool pins time stamps, attributes and order, and shares the entry-name rules and the
# catalog format with the client's reader.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../tools/pack ${CMAKE_BINARY_DIR}/tools/pack)

set(KORVANE_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
# Data files, not sources: globbed (all of data/, since a pack.json may name any folder) so
# that a new asset re-runs the pack build without a CMake edit.
file(GLOB_RECURSE KORVANE_PACK_INPUTS CONFIGURE_DEPENDS "${KORVANE_SOURCE_DIR}/data/*")
add_custom_command(
    OUTPUT "${KORVANE_CONTENT_DIR}/catalog.json"
    COMMAND korvane-pack "${KORVANE_SOURCE_DIR}/data" "${KORVANE_CONTENT_DIR}"
    DEPENDS korvane-pack ${KORVANE_PACK_INPUTS}
    COMMENT "Building the asset packs and their catalog"
    VERBATIM)
add_custom_target(korvane_packs ALL DEPENDS "${KORVANE_CONTENT_DIR}/catalog.json")
