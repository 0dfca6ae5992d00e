# JUCE's plug-in wrapper sources with the patches of cmake/juce-patches applied (see the README
# there): each wrapper is copied into the build folder, patched there, and the plug-in targets
# (and the VST3 state fuzz target) compile the copy. The JUCE tree itself stays as it is installed.

get_target_property(JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)
find_program(CANTRELLE_PATCH_PROGRAM patch REQUIRED)

set(client_dir ${JUCE_MODULES_DIR}/juce_audio_plugin_client)
set(patched_dir ${PROJECT_BINARY_DIR}/juce-patched/juce_audio_plugin_client)

# The wrappers' own folder layout, for their relative includes. Their shared headers are JUCE's
# own files through a link, not copies: the module's header includes them too, and a compiler
# that tells files apart by path (clang) would define everything in them twice.
file(MAKE_DIRECTORY ${patched_dir})
if(NOT IS_SYMLINK ${patched_dir}/utility)
    file(REMOVE_RECURSE ${patched_dir}/utility)
    file(CREATE_LINK ${client_dir}/utility ${patched_dir}/utility SYMBOLIC)
endif()

# Copies the wrapper of `format` (JUCE's target juce_audio_plugin_client_<format>, whose sources
# are `folder`/`wrapper_file` and the module's `entry_file`), applies the patch files that follow
# to it in turn, and points JUCE's target at the copy.
function(cantrelle_patch_juce_wrapper format folder wrapper_file entry_file)
    file(COPY ${client_dir}/${entry_file} DESTINATION ${patched_dir})

    set(staging ${PROJECT_BINARY_DIR}/juce-patched/staging)
    file(REMOVE_RECURSE ${staging})
    file(COPY ${client_dir}/${folder} DESTINATION ${staging})
    foreach(patch_file IN LISTS ARGN)
        set(patch_path ${PROJECT_SOURCE_DIR}/cmake/juce-patches/${patch_file})
        execute_process(COMMAND ${CANTRELLE_PATCH_PROGRAM} -p1 --forward --batch --no-backup-if-mismatch -d ${staging} -i ${patch_path}
                        RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            message(FATAL_ERROR "${patch_path} does not apply to ${client_dir}:\n${patch_output}")
        endif()
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_path})
    endforeach()
    # The folder's other files as they are (copies keep their times, so that a configure run
    # rebuilds nothing that did not change), the wrapper only when its patched text changed.
    file(COPY ${client_dir}/${folder} DESTINATION ${patched_dir} PATTERN ${wrapper_file} EXCLUDE)
    file(COPY_FILE ${staging}/${folder}/${wrapper_file} ${patched_dir}/${folder}/${wrapper_file} ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE ${staging})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${client_dir}/${folder}/${wrapper_file})

    # (The wrapper's interface library lists all the module's sources; each compiles only for
    # its own format.)
    get_target_property(sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
    list(FIND sources ${client_dir}/${entry_file} index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's ${format} wrapper target does not compile ${client_dir}/${entry_file}")
    endif()
    list(REMOVE_AT sources ${index})
    list(APPEND sources ${patched_dir}/${entry_file})
    set_target_properties(juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

cantrelle_patch_juce_wrapper(VST3 VST3 juce_VST3_Wrapper.cpp juce_audio_plugin_client_VST3.cpp
                             vst3-state-checks.patch vst3-dispatch-events-xlib-has-read.patch)
cantrelle_patch_juce_wrapper(VST VST juce_VST_Wrapper.cpp juce_audio_plugin_client_VST2.cpp
                             vst2-close-editor-at-once.patch vst2-dispatch-events-xlib-has-read.patch)
