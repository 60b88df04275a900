# Run by CPack before it packs the Debian package (CPACK_PRE_BUILD_SCRIPTS): a package of section
# games installs its program under /usr/games, as Debian policy asks. `cmake --install` keeps
# <prefix>/bin. The resources stay in /usr/share/fernhollow, which the program finds from its own
# folder (../share/fernhollow).
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${_root}/bin/fernhollow")
  # Some CMake versions stage the package below a folder of the package's name.
  file(GLOB _found "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*${CPACK_PACKAGING_INSTALL_PREFIX}/bin/fernhollow")
  if(NOT _found)
    message(FATAL_ERROR "packaging: no bin/fernhollow below ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  endif()
  list(GET _found 0 _program)
  get_filename_component(_root "${_program}" DIRECTORY)
  get_filename_component(_root "${_root}" DIRECTORY)
endif()
file(MAKE_DIRECTORY "${_root}/games")
file(RENAME "${_root}/bin/fernhollow" "${_root}/games/fernhollow")
file(REMOVE_RECURSE "${_root}/bin")
