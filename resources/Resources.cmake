# Resources compiled into the executable.
#
# The pictures named in resources/pictures.txt are copied from the installed
# Adwaita icon theme (adwaita-icon-theme) into the build folder, and a resource
# file listing them is generated here, so the program needs no icon theme at
# run time. A picture is found in the resources as :/pictures/<name>/<size>.png,
# or as :/pictures/<name>/scalable.svg for the program's own drawings in
# resources/, which the program renders at the sizes asked for.
set(WARMELIO_ICON_THEME_DIR /usr/share/icons/Adwaita CACHE PATH
    "The Adwaita icon theme the button pictures are taken from")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/pictures.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/pictures.txt picture_lines)
set(picture_dir ${CMAKE_BINARY_DIR}/pictures)
set(qrc_entries)
foreach(line IN LISTS picture_lines)
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9]+)[ \t]+([a-z0-9-]+(\\.svg)?)[ \t]*$")
        message(FATAL_ERROR "resources/pictures.txt: cannot read the line '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(icon ${CMAKE_MATCH_2})
    if(icon MATCHES "\\.svg$")
        set(drawing ${CMAKE_SOURCE_DIR}/resources/${icon})
        if(NOT EXISTS ${drawing})
            message(FATAL_ERROR "The drawing ${drawing} for ${name} is missing")
        endif()
        string(APPEND qrc_entries "    <file alias=\"${name}/scalable.svg\">${drawing}</file>\n")
        if(name STREQUAL "MainIcon")
            # The program's icon in the desktop's menu too (packaging/Packaging.cmake).
            set(WARMELIO_MAIN_ICON ${drawing})
        endif()
        continue()
    endif()
    file(GLOB icon_files ${WARMELIO_ICON_THEME_DIR}/*x*/*/${icon}.png)
    set(found FALSE)
    foreach(file IN LISTS icon_files)
        # <theme>/<size>x<size>/<context>/<icon>.png; sizes below 16 are not used.
        if(NOT file MATCHES "/([0-9]+)x[0-9]+/[a-z]+/[^/]+$" OR CMAKE_MATCH_1 LESS 16)
            continue()
        endif()
        set(size ${CMAKE_MATCH_1})
        configure_file(${file} ${picture_dir}/${icon}/${size}.png COPYONLY)
        string(APPEND qrc_entries
            "    <file alias=\"${name}/${size}.png\">${picture_dir}/${icon}/${size}.png</file>\n")
        set(found TRUE)
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "The picture '${icon}' for ${name} is not in "
            "${WARMELIO_ICON_THEME_DIR}: install adwaita-icon-theme (tools/setup.sh does)")
    endif()
endforeach()
file(CONFIGURE OUTPUT ${picture_dir}/pictures.qrc
    CONTENT "<RCC>\n  <qresource prefix=\"/pictures\">\n${qrc_entries}  </qresource>\n</RCC>\n"
    @ONLY)
set(WARMELIO_RESOURCE_SOURCES ${picture_dir}/pictures.qrc)
