# JUCE's modules, compiled once per configuration into the static library `cantrelle_juce` that
# every program of the project links: the plug-ins' core, the tests and tools, the test host
# (which adds only its own hosting build of juce_audio_processors) and the artwork generator.
# Its usage requirements carry JUCE's module macros and include folders (JUCE's headers as system
# headers, so that their warnings do not fail our files) to every user.
#
# (No precompiled JUCE headers: with GCC 12, loading a precompiled header of JUCE's module headers
# costs each file about as much as parsing them, 5 to 6 s against 6 to 7 s.)

get_target_property(JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)

add_library(cantrelle_juce STATIC)

# The modules the project uses and what they depend on (not juce_audio_utils and
# juce_audio_formats, which nothing uses).
target_link_libraries(cantrelle_juce
    PRIVATE
        juce::juce_audio_devices
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::juce_recommended_config_flags)

target_compile_definitions(cantrelle_juce PUBLIC ${CANTRELLE_JUCE_DEFINITIONS} JUCE_FORCE_USE_LEGACY_PARAM_IDS=1)
target_include_directories(cantrelle_juce SYSTEM PUBLIC ${JUCE_MODULES_DIR})

set_target_properties(cantrelle_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

if(CANTRELLE_SANITIZE)
    # Instrumented like everything else, but not optimised: the sanitizer builds look for faults in
    # our code (still at its own level), and JUCE's modules compile in half the time at -O0.
    target_compile_options(cantrelle_juce PRIVATE -O0)

    # Except the renderer: unoptimised and instrumented, its pixel loops take seconds to resample
    # the editor's artwork or paint its window, minutes for a test that opens the editor a few
    # times under ThreadSanitizer. One file, quick to compile.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES COMPILE_OPTIONS -O1)
endif()

if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(cantrelle_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
elseif(MINGW)
    target_link_libraries(cantrelle_juce PUBLIC PNG::PNG JPEG::JPEG)
endif()

# Users see what the modules were compiled with (the module macros come from JUCE's module
# targets, which only this library links).
target_compile_definitions(cantrelle_juce INTERFACE $<TARGET_PROPERTY:cantrelle_juce,COMPILE_DEFINITIONS>)
target_include_directories(cantrelle_juce INTERFACE $<TARGET_PROPERTY:cantrelle_juce,INCLUDE_DIRECTORIES>)
