# Content: the pictures and sounds of the app, made at build time from their sources.
#
#   art/**/<name>.svg       -> resources/Sprites/1x/<name>.png  (designed size)
#                              resources/Sprites/2x/<name>.png  (twice the width and height)
#                              resources/Sprites/{1x,2x}/sprites.json  (pixels per unit, pivots)
#   sounds/effects/<name>.sh -> resources/Sounds/<name>.wav     (16-bit mono)
#   sounds/music/<name>.sh   -> resources/Sounds/<name>.ogg     (Ogg Vorbis)
#
# under ${CMAKE_BINARY_DIR}/resources (FH_CONTENT_DIR). Sub-folders of art/ are for the artist
# only: the sets are flat, so picture names are unique across art/ (checked here). Every output is
# its own build step depending on its source and its tool script, so a change rebuilds only what it
# touches and the steps run in parallel. The custom target `content` (FH_CONTENT_TARGET) is part
# of `all`. A failing conversion fails the build with "content: cannot convert <file>: <reason>".

find_program(FH_BASH bash REQUIRED)
find_program(FH_RSVG_CONVERT rsvg-convert)
find_program(FH_SOX sox)
if(NOT FH_RSVG_CONVERT OR NOT FH_SOX)
  message(FATAL_ERROR "content: rsvg-convert and sox are needed to build the pictures and sounds; run scripts/setup.sh")
endif()

set(FH_CONTENT_DIR ${CMAKE_BINARY_DIR}/resources)
set(FH_CONTENT_TARGET content)
set(_fh_art ${CMAKE_SOURCE_DIR}/art)
set(_fh_sounds ${CMAKE_SOURCE_DIR}/sounds)
set(_fh_sprites ${FH_CONTENT_DIR}/Sprites)
set(_fh_outputs "")

# [SECTION] Pictures
file(GLOB_RECURSE _fh_pictures CONFIGURE_DEPENDS ${_fh_art}/*.svg)
list(SORT _fh_pictures)
set(_fh_picture_names "")
foreach(svg IN LISTS _fh_pictures)
  get_filename_component(name ${svg} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${svg})
  if(NOT name MATCHES "^[a-z0-9_]+$")
    message(FATAL_ERROR "content: cannot convert ${rel}: picture names are lower case letters, digits and '_'")
  endif()
  if(name IN_LIST _fh_picture_names)
    message(FATAL_ERROR "content: cannot convert ${rel}: another picture under art/ is also named '${name}'")
  endif()
  list(APPEND _fh_picture_names ${name})
  # A picture may draw others from its own folder (or below) with <image>, so it is rendered again
  # when any of them changes.
  get_filename_component(folder ${svg} DIRECTORY)
  file(GLOB_RECURSE neighbours CONFIGURE_DEPENDS ${folder}/*.svg)
  foreach(zoom 1 2)
    set(png ${_fh_sprites}/${zoom}x/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${FH_BASH} ${_fh_art}/render.sh ${svg} ${png} ${zoom}
      DEPENDS ${neighbours} ${_fh_art}/render.sh
      COMMENT "Rendering ${rel} (${zoom}x)"
      VERBATIM)
    list(APPEND _fh_outputs ${png})
  endforeach()
endforeach()

add_custom_command(OUTPUT ${_fh_sprites}/1x/sprites.json ${_fh_sprites}/2x/sprites.json
  COMMAND ${CMAKE_COMMAND} -DART_DIR=${_fh_art} -DOUT_DIR=${_fh_sprites} -P ${_fh_art}/manifest.cmake
  DEPENDS ${_fh_pictures} ${_fh_art}/manifest.cmake
  COMMENT "Writing the sprite manifests"
  VERBATIM)
list(APPEND _fh_outputs ${_fh_sprites}/1x/sprites.json ${_fh_sprites}/2x/sprites.json)

# [SECTION] Sounds
file(GLOB _fh_effects CONFIGURE_DEPENDS ${_fh_sounds}/effects/*.sh)
file(GLOB _fh_music CONFIGURE_DEPENDS ${_fh_sounds}/music/*.sh)
foreach(recipe IN LISTS _fh_effects _fh_music)
  get_filename_component(name ${recipe} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${recipe})
  if(recipe IN_LIST _fh_music)
    set(sound ${FH_CONTENT_DIR}/Sounds/${name}.ogg)
  else()
    set(sound ${FH_CONTENT_DIR}/Sounds/${name}.wav)
  endif()
  add_custom_command(OUTPUT ${sound}
    COMMAND ${FH_BASH} ${_fh_sounds}/make.sh ${recipe} ${sound}
    DEPENDS ${recipe} ${_fh_sounds}/make.sh ${_fh_sounds}/lib.sh
    COMMENT "Making ${rel}"
    VERBATIM)
  list(APPEND _fh_outputs ${sound})
endforeach()

add_custom_target(${FH_CONTENT_TARGET} ALL DEPENDS ${_fh_outputs})

# [SECTION] Hooks run once the whole tree is configured
# The content's tests need the engine's libraries and GoogleTest, which are set up after this file.
function(_fh_content_finish)
  if(TARGET fernhollow)
    add_dependencies(fernhollow ${FH_CONTENT_TARGET})
  endif()
  # tests/CMakeLists.txt does not list tests/content; its rules are read here instead, unless
  # it already did (sub-folders cannot be added this late, so the file is included).
  if(FH_BUILD_TESTS AND NOT TARGET content_tests)
    include(${CMAKE_SOURCE_DIR}/tests/content/CMakeLists.txt)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _fh_content_finish)
