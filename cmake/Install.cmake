# Install and package: what `cmake --install` puts where, and the Debian package.
#
#   <prefix>/bin/fernhollow                                  the app
#   <prefix>/share/fernhollow/                               shipped and generated resources
#   <prefix>/share/applications/<id>.desktop                 launcher entry, one action per play scene
#   <prefix>/share/icons/hicolor/{scalable,NxN}/apps/<id>.*  the icon, SVG and PNG 16 to 512
#   <prefix>/share/metainfo/<id>.metainfo.xml                AppStream description for software centres
#   <prefix>/share/man/man6/fernhollow.6.gz                  the manual page, made from --help
#   <prefix>/share/doc/fernhollow/{copyright,changelog.gz}   the licences and the release notes
#
# The app finds its resources from where the executable lies (../share/fernhollow), so an installed
# copy runs from any folder. `cpack -G DEB` in the build folder makes the package; its dependencies
# are read off the shared libraries the app links (dpkg-shlibdeps). The package is of section
# games, so its program is /usr/games/fernhollow (packaging/debian/move_to_games.cmake); the
# install test checks it with lintian.

include(GNUInstallDirs)

set(FH_APP_ID org.fernhollow.Fernhollow)
set(FH_SCREENSHOT_URL "https://fernhollow.example/screenshots" CACHE STRING
    "Where the screenshots of docs/ are published, for the AppStream metainfo")
set(FH_HOMEPAGE_URL "https://fernhollow.example/" CACHE STRING "The app's home page, for the AppStream metainfo")

set(_fh_pkg ${PROJECT_SOURCE_DIR}/packaging/linux)
set(_fh_pkg_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_fh_pkg}/${FH_APP_ID}.metainfo.xml.in ${_fh_pkg_out}/${FH_APP_ID}.metainfo.xml @ONLY)
configure_file(${_fh_pkg}/${FH_APP_ID}.desktop ${_fh_pkg_out}/${FH_APP_ID}.desktop COPYONLY)

# [SECTION] Icons: PNG sizes drawn from the one SVG at build time.
set(_fh_icon_svg ${PROJECT_SOURCE_DIR}/art/app/app_icon.svg)
set(_fh_icon_outputs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${_fh_pkg_out}/icons/${size}x${size}/${FH_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_fh_pkg_out}/icons/${size}x${size}
    COMMAND ${FH_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${_fh_icon_svg}
    DEPENDS ${_fh_icon_svg}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND _fh_icon_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# [SECTION] Manual page, from the app's own --help text, so the two never disagree.
find_program(FH_HELP2MAN help2man)
set(_fh_man ${_fh_pkg_out}/fernhollow.6)
if(FH_HELP2MAN)
  add_custom_command(OUTPUT ${_fh_man}.gz
    COMMAND ${FH_HELP2MAN} --no-info --section=6 --name "a play app for young children"
            --version-string=${PROJECT_VERSION} --output=${_fh_man} $<TARGET_FILE:fernhollow>
    COMMAND gzip -9nf ${_fh_man}
    DEPENDS fernhollow
    COMMENT "Writing the manual page"
    VERBATIM)
  install(FILES ${_fh_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man is missing (run scripts/setup.sh): the install has no manual page")
  set(_fh_man "")
endif()

# [SECTION] The machine-readable copyright file and the changelog Debian asks of every package.
set(_fh_changelog ${_fh_pkg_out}/changelog.gz)
add_custom_command(OUTPUT ${_fh_changelog}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${_fh_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)

add_custom_target(packaging ALL DEPENDS ${_fh_icon_outputs} $<$<BOOL:${_fh_man}>:${_fh_man}.gz> ${_fh_changelog})

# [SECTION] What is installed
install(TARGETS fernhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Examples are scenes for the checker and the tests, not for the app.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fernhollow
        PATTERN Examples EXCLUDE)
install(DIRECTORY ${FH_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fernhollow)
install(FILES ${_fh_pkg_out}/${FH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_fh_pkg_out}/${FH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_fh_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${FH_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${_fh_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fernhollow)

# [SECTION] The Debian package
set(CPACK_PACKAGE_NAME fernhollow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Fernhollow")
set(CPACK_PACKAGE_CONTACT "Fernhollow developers <developers@fernhollow.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "play app for young children")
# Lines of at most 80 characters, as the package's description is shown in terminals.
set(CPACK_PACKAGE_DESCRIPTION
    "A child taps and drags creatures and food in hand-painted scenes, takes\nphotos in a booth and feeds forest folk whose health and mood drain with\nreal time. Parents have their own area behind a parental gate.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY fernhollow)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/move_to_games.cmake)
include(CPack)
