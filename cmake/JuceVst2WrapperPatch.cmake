# JUCE's VST 2 wrapper with one change (see README.md, "Changes to JUCE"): when the host closes the
# editor (effEditClose), the editor is deleted at once, also while one of its modal components (a
# file dialog) is open. JUCE 7.0.5 keeps such an editor for a later timer instead; the host has
# taken away the window that holds it by then, and the editor goes on painting into it (on Linux
# the host dies in the plug-in's repaint).
#
# The wrapper is copied at configure time, with the folders of its module that it includes by
# relative path, into the build tree, changed there, and compiled in place of JUCE's own.
function(cantrelle_patch_vst2_wrapper target)
    get_target_property(modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(original ${modules}/juce_audio_plugin_client)
    set(copy ${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client)

    file(COPY ${original}/VST ${original}/utility ${original}/juce_audio_plugin_client_VST2.cpp DESTINATION ${copy}
         PATTERN juce_VST_Wrapper.cpp EXCLUDE)

    # handleCloseEditor: deleteEditor (true) defers the deletion while a component is modal.
    set(wrapper ${copy}/VST/juce_VST_Wrapper.cpp)
    file(READ ${original}/VST/juce_VST_Wrapper.cpp text)
    set(pattern "(pointer_sized_int handleCloseEditor [^}]*)deleteEditor \\(true\\);")
    string(REGEX REPLACE "${pattern}" "\\1deleteEditor (false);" patched "${text}")

    if(patched STREQUAL text)
        message(FATAL_ERROR "JUCE's VST 2 wrapper (${original}) is not the one the patch was made for")
    endif()

    # Rewritten only when it changes, so that a new configure run does not recompile it.
    file(WRITE ${wrapper}.new "${patched}")
    file(COPY_FILE ${wrapper}.new ${wrapper} ONLY_IF_DIFFERENT)

    set_source_files_properties(${original}/juce_audio_plugin_client_VST2.cpp PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${copy}/juce_audio_plugin_client_VST2.cpp)
    set_property(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original}/VST/juce_VST_Wrapper.cpp)
endfunction()
