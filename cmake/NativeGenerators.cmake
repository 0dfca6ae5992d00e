# Programs that run during the build to generate sources (tools/). A cross build cannot run what
# it compiles, so there they come from a native build of this project instead, which records where
# each generator is: a cross build imports them by the same target name, and the custom commands
# that run them stay the same in both builds. A native build may import them too (the sanitizer
# builds of scripts/test.sh take the Release build's instead of compiling them instrumented).
#
#   building them:   add_executable(<name> ...) then cantrelle_export_generator(<name>)
#   importing them:  cantrelle_import_generator(<name>)
#
# scripts/build-windows.sh builds the native side first (target `cantrelle_generators`).

set(CANTRELLE_NATIVE_BUILD_DIR "" CACHE PATH
    "Native build of this project whose generators (target cantrelle_generators) this build runs; required when cross-compiling")

if(CMAKE_CROSSCOMPILING OR CANTRELLE_NATIVE_BUILD_DIR)
    set(CANTRELLE_IMPORT_GENERATORS ON)
else()
    set(CANTRELLE_IMPORT_GENERATORS OFF)
    add_custom_target(cantrelle_generators)
endif()

function(cantrelle_export_generator name)
    add_dependencies(cantrelle_generators ${name})
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/generators/${name}.location CONTENT "$<TARGET_FILE:${name}>")
endfunction()

function(cantrelle_import_generator name)
    set(record ${CANTRELLE_NATIVE_BUILD_DIR}/generators/${name}.location)
    if(NOT CANTRELLE_NATIVE_BUILD_DIR OR NOT EXISTS ${record})
        message(FATAL_ERROR "The generator '${name}' must come from a native build: configure one, build its "
                            "cantrelle_generators target and set CANTRELLE_NATIVE_BUILD_DIR to it.")
    endif()
    file(READ ${record} location)
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${location})
endfunction()
