# JUCE's plug-in wrapper sources with the patches of cmake/juce-patches applied (see the README
# there): the wrapper is copied into the build folder, patched there, and the plug-in targets
# compile the copy. The JUCE tree itself stays as it is installed.

get_target_property(JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)
find_program(CANTRELLE_PATCH_PROGRAM patch REQUIRED)

set(client_dir ${JUCE_MODULES_DIR}/juce_audio_plugin_client)
set(patched_dir ${PROJECT_BINARY_DIR}/juce-patched/juce_audio_plugin_client)
set(vst3_patch ${PROJECT_SOURCE_DIR}/cmake/juce-patches/vst3-state-checks.patch)

# The wrapper's own folder layout, for its relative includes: the module's utility headers are
# the installed ones (a link, since JUCE's module header includes them too, and a copy would
# define them twice). Copies keep their times, so that a configure run rebuilds nothing that did
# not change.
file(COPY ${client_dir}/juce_audio_plugin_client_VST3.cpp DESTINATION ${patched_dir})
if(NOT IS_SYMLINK ${patched_dir}/utility)
    file(CREATE_LINK ${client_dir}/utility ${patched_dir}/utility SYMBOLIC)
endif()

set(staging ${PROJECT_BINARY_DIR}/juce-patched/staging)
file(REMOVE_RECURSE ${staging})
file(COPY ${client_dir}/VST3 DESTINATION ${staging})
execute_process(COMMAND ${CANTRELLE_PATCH_PROGRAM} -p1 --forward --batch --no-backup-if-mismatch -d ${staging} -i ${vst3_patch}
                RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
if(NOT patch_result EQUAL 0)
    message(FATAL_ERROR "${vst3_patch} does not apply to ${client_dir}:\n${patch_output}")
endif()
file(MAKE_DIRECTORY ${patched_dir}/VST3)
file(COPY_FILE ${staging}/VST3/juce_VST3_Wrapper.cpp ${patched_dir}/VST3/juce_VST3_Wrapper.cpp ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE ${staging})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vst3_patch} ${client_dir}/VST3/juce_VST3_Wrapper.cpp)

# Every target that links JUCE's VST3 wrapper (the plug-in, the state fuzz target) compiles the
# copy. (The wrapper's interface library lists all the module's sources; each compiles only for
# its own format.)
get_target_property(vst3_wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND vst3_wrapper_sources ${client_dir}/juce_audio_plugin_client_VST3.cpp vst3_wrapper_index)
if(vst3_wrapper_index EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 wrapper target does not compile ${client_dir}/juce_audio_plugin_client_VST3.cpp")
endif()
list(REMOVE_AT vst3_wrapper_sources ${vst3_wrapper_index})
list(APPEND vst3_wrapper_sources ${patched_dir}/juce_audio_plugin_client_VST3.cpp)
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${vst3_wrapper_sources}")
