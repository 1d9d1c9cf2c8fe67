# Resources compiled into the executable. Filled in as pictures are added.
set(WARMELIO_RESOURCE_SOURCES)
file(GLOB qrc_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.qrc)
list(APPEND WARMELIO_RESOURCE_SOURCES ${qrc_files})
