# Installing (cmake --install, GNUInstallDirs) and the Debian package (CPack).
#
# An installed copy cannot keep its stock beside its executable in /usr/bin,
# so the installed executable is built apart from build/warmelio, with the
# stock in the user's data folder (app/stocklocation.h); build/warmelio, run
# from the build folder or copied anywhere, keeps it beside itself.

include(GNUInstallDirs)
# Named after the package, as Debian wants it (GNUInstallDirs' DOCDIR names the
# project, and Qt's CMake files have fixed it before this point).
set(WARMELIO_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/warmelio)

set(WARMELIO_APP_ID pl.warmelio.Warmelio)
# The date of this version, for the AppStream release and the Debian changelog.
set(WARMELIO_RELEASE_DATE 2026-12-17)
set(WARMELIO_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 12:00:00 +0000")
set(WARMELIO_MAINTAINER "Warmelio <autor@warmelio.pl>")

set(pkg ${CMAKE_BINARY_DIR}/packaging)

add_executable(warmelio_installed main/main.cpp)
target_link_libraries(warmelio_installed PRIVATE warmelio_forms)
target_compile_definitions(warmelio_installed PRIVATE WARMELIO_INSTALLED_LAYOUT)
set_target_properties(warmelio_installed PROPERTIES OUTPUT_NAME warmelio
                      RUNTIME_OUTPUT_DIRECTORY ${pkg}/bin)
install(TARGETS warmelio_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icon in the hicolor theme: the program's own drawing (the window's icon)
# as it is, and rendered at the fixed sizes for desktops that want pictures.
add_executable(warmelio_scaleicon packaging/scaleicon.cpp)
target_link_libraries(warmelio_scaleicon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_outputs)
foreach(size 48 64 128 256)
    set(output ${pkg}/icons/${size}x${size}/${WARMELIO_APP_ID}.png)
    add_custom_command(OUTPUT ${output}
        COMMAND warmelio_scaleicon ${WARMELIO_MAIN_ICON} ${size} ${output}
        DEPENDS warmelio_scaleicon ${WARMELIO_MAIN_ICON} VERBATIM)
    list(APPEND icon_outputs ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${WARMELIO_MAIN_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${WARMELIO_APP_ID}.svg)

# Files of the desktop, the metadata with this version, and the Debian
# documentation (compressed as Debian's policy asks: gzip -9n keeps no time).
configure_file(packaging/${WARMELIO_APP_ID}.metainfo.xml.in
               ${pkg}/${WARMELIO_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/warmelio.1.in ${pkg}/warmelio.1 @ONLY)
configure_file(packaging/changelog.in ${pkg}/changelog.Debian @ONLY)
set(gzipped)
foreach(file warmelio.1 changelog.Debian)
    add_custom_command(OUTPUT ${pkg}/${file}.gz
        COMMAND gzip -9nc ${pkg}/${file} > ${pkg}/${file}.gz
        DEPENDS ${pkg}/${file})
    list(APPEND gzipped ${pkg}/${file}.gz)
endforeach()
add_custom_target(warmelio_desktop_files ALL DEPENDS ${icon_outputs} ${gzipped})

install(FILES packaging/${WARMELIO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${WARMELIO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/${WARMELIO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${pkg}/warmelio.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${pkg}/changelog.Debian.gz DESTINATION ${WARMELIO_DOCDIR})

# The Debian package: warmelio_<version>-1_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME warmelio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${WARMELIO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WARMELIO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://warmelio.pl/warmelio)
# CPack indents the lines after the first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "stock catalogue of electronic components
Warmelio keeps a hobbyist's home stock of electronic components: kinds with
names, synonyms, prices and descriptions, pieces on hand and used up. It
shows them in a sorted list with details and statistics, finds kinds by name
or synonym, and takes pieces out of stock one kind at a time or through an
edit list. The user interface is in Polish.")
# Linked libraries come from dpkg-shlibdeps; Qt's Polish texts for the
# standard buttons and the fonts are needed at run time without being linked
# (Liberation Sans, with Arial's widths, for the windows' captions; DejaVu for
# whatever else Qt draws), and the version check's HTTPS wants the
# certificates.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
