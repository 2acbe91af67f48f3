# Headers that nearly every file of a target includes, parsed once per target instead of once per
# file: about a quarter of a cold build's compile time. Only targets that link fmt use it.
option(KORVANE_PRECOMPILED_HEADERS "Precompile the common standard, fmt and JSON headers" ON)

# korvane_precompile(TARGET [HEADER...]): cmake/Precompiled.h and the given headers.
function(korvane_precompile target)
    if(KORVANE_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE
            "${PROJECT_SOURCE_DIR}/cmake/Precompiled.h" ${ARGN})
    endif()
endfunction()
