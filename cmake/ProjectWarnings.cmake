# Warnings as errors on the project's own sources only: JUCE's headers and module sources
# produce warnings under GCC 12 that are not ours to fix.
set(CANTRELLE_WARNING_FLAGS -Wall -Wextra -Werror)

# Applies the warning flags to the given source files (not to whole targets, so that the JUCE
# module sources compiled into the same target keep their own flags).
function(cantrelle_strict_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${CANTRELLE_WARNING_FLAGS}")
endfunction()
