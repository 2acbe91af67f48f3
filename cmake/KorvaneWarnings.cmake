# Warnings as errors on our own targets only; third-party headers come in as system includes.
function(korvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()
