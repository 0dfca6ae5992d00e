# Warnings as errors on the project's own sources only: JUCE's headers and module sources
# produce warnings under GCC 12 that are not ours to fix.
set(CANTRELLE_WARNING_FLAGS -Wall -Wextra -Werror)

# Applies the warning flags to the given source files (not to whole targets, so that the JUCE
# module sources compiled into the same target keep their own flags).
function(cantrelle_strict_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${CANTRELLE_WARNING_FLAGS}")
endfunction()

# The big targets whose sources are all the project's own (the static library, the unit tests,
# the picture tool) take the warning flags as a whole and, with CANTRELLE_UNITY_BUILD, compile
# their sources in batches: every source includes JUCE's headers, and a batch parses them once
# instead of once a file, which roughly halves their build time on a small machine.
option(CANTRELLE_UNITY_BUILD "Compile the project's own sources of the big targets in batches" ON)
set(CANTRELLE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a batch of a unity build holds")

function(cantrelle_own_target target)
    target_compile_options(${target} PRIVATE ${CANTRELLE_WARNING_FLAGS})
    if(CANTRELLE_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CANTRELLE_UNITY_BATCH_SIZE})
        # A source of a batch is an included file to GCC, which then warns of every class that
        # uses a type of the file's anonymous namespace, as it would in a header. Each source is
        # still compiled once, so there is nothing to warn of.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
        endif()
    endif()
endfunction()
