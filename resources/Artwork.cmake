# The compiled-in artwork: cantrelle_artworkgen draws the pictures into the build tree at build
# time and juce_add_binary_data compiles them into the static library `cantrelle_artwork`
# (namespace ArtworkData, header ArtworkData.h; code loads them with ImageCache::getFromMemory).
#
# The file names come from the generator's one table (tools/artwork/ArtworkTable.cpp).
# A cross build runs the generator of a native build of this project (cmake/NativeGenerators.cmake,
# scripts/build-windows.sh), or the one given with -DCANTRELLE_ARTWORK_GENERATOR=/path/to/cantrelle_artworkgen
# (run it as `cantrelle_artworkgen <folder>`).

set(CANTRELLE_ARTWORK_GENERATOR "" CACHE FILEPATH "A native cantrelle_artworkgen to run instead of building one")
set(CANTRELLE_ARTWORK_TABLE ${PROJECT_SOURCE_DIR}/tools/artwork/ArtworkTable.cpp)
set(CANTRELLE_ARTWORK_DIR ${CMAKE_BINARY_DIR}/artwork)

if(CANTRELLE_ARTWORK_GENERATOR)
    add_executable(cantrelle_artworkgen IMPORTED GLOBAL)
    set_target_properties(cantrelle_artworkgen PROPERTIES IMPORTED_LOCATION ${CANTRELLE_ARTWORK_GENERATOR})
elseif(CANTRELLE_IMPORT_GENERATORS)
    cantrelle_import_generator(cantrelle_artworkgen)
else()
    include(${PROJECT_SOURCE_DIR}/tools/artwork/CMakeLists.txt)
    cantrelle_export_generator(cantrelle_artworkgen)
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CANTRELLE_ARTWORK_TABLE})
file(STRINGS ${CANTRELLE_ARTWORK_TABLE} artwork_rows REGEX "^ *\\{ *\"[a-z0-9_]+\\.png\"")

set(CANTRELLE_ARTWORK_FILES)
foreach(row IN LISTS artwork_rows)
    string(REGEX MATCH "[a-z0-9_]+\\.png" name "${row}")
    set(path ${CANTRELLE_ARTWORK_DIR}/${name})
    list(APPEND CANTRELLE_ARTWORK_FILES ${path})

    # juce_add_binary_data wants its inputs to exist when the build is configured; the real
    # pictures replace these empty files before anything reads them.
    if(NOT EXISTS ${path})
        file(WRITE ${path} "")
    endif()
endforeach()

add_custom_command(
    OUTPUT ${CANTRELLE_ARTWORK_FILES}
    COMMAND cantrelle_artworkgen ${CANTRELLE_ARTWORK_DIR}
    DEPENDS cantrelle_artworkgen ${CANTRELLE_ARTWORK_TABLE}
    COMMENT "Drawing the artwork"
    VERBATIM)

juce_add_binary_data(cantrelle_artwork
    HEADER_NAME ArtworkData.h
    NAMESPACE ArtworkData
    SOURCES ${CANTRELLE_ARTWORK_FILES})

# The binary data must follow the pictures, not only the list of their names.
set(artwork_binary_folder ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_cantrelle_artwork/JuceLibraryCode)
add_custom_command(OUTPUT ${artwork_binary_folder}/BinaryData1.cpp APPEND DEPENDS ${CANTRELLE_ARTWORK_FILES})

set_target_properties(cantrelle_artwork PROPERTIES POSITION_INDEPENDENT_CODE ON)
