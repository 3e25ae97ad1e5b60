# A layer of the system's own code (dsp, plugin, editor) is one static library
# whose sources sit in concept folders directly below the layer's folder. The
# folders are globbed, so a new file or a new folder is built without editing
# a list; each folder is an include directory of the library, so a header is
# included by its name alone (file names are unique across the layers).
# Folders named after EXCLUDE hold something else (tools) and are left out.
function(lumenfall_add_layer name)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})

    file(GLOB candidates CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)

    set(sources "")
    set(folders "")
    foreach(file IN LISTS candidates)
        get_filename_component(folder ${file} DIRECTORY)
        get_filename_component(folder_name ${folder} NAME)
        if(NOT folder_name IN_LIST ARG_EXCLUDE)
            list(APPEND sources ${file})
            list(APPEND folders ${folder})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)

    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${folders})
endfunction()
