# Writes the sprite manifests "sprites.json" of the 1x and 2x sets from the art sources.
#
#   cmake -DART_DIR=<art folder> -DOUT_DIR=<Sprites folder> -P manifest.cmake
#
# A picture whose pivot is not its centre says so on its root element:
#   <svg xmlns:fh="urn:fernhollow:art" fh:pivot="0.5 0" ...>
# (normalized, x to the right and y up from the bottom-left corner, as sprites are placed).
# The 1x set is at 100 pixels per unit and the 2x set at 200, so a sprite has the same world size
# in both. A malformed pivot fails with "content: cannot convert <file>: <reason>".
cmake_minimum_required(VERSION 3.22)

file(GLOB_RECURSE pictures ${ART_DIR}/*.svg)
list(SORT pictures)
set(entries "")
foreach(svg IN LISTS pictures)
  file(READ ${svg} text)
  # Only the root element is searched, so an attribute further down cannot set the pivot.
  string(FIND "${text}" "<svg" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" ">" end)
  string(SUBSTRING "${text}" 0 ${end} root)
  if(NOT root MATCHES "fh:pivot=\"([^\"]*)\"")
    continue()
  endif()
  set(value "${CMAKE_MATCH_1}")
  set(number "(0(\\.[0-9]+)?|1(\\.0+)?)")
  if(NOT value MATCHES "^${number} ${number}$")
    message(FATAL_ERROR "content: cannot convert ${svg}: fh:pivot must be two numbers from 0 to 1, \"x y\", not \"${value}\"")
  endif()
  string(REPLACE " " ", " pair "${value}")
  get_filename_component(name ${svg} NAME_WE)
  list(APPEND entries "    { \"name\": \"${name}\", \"pivot\": [${pair}] }")
endforeach()
list(JOIN entries ",\n" body)

foreach(set_ppu IN ITEMS "1x;100" "2x;200")
  list(GET set_ppu 0 set)
  list(GET set_ppu 1 ppu)
  set(json "{\n  \"pixelsPerUnit\": ${ppu},\n  \"pivot\": [0.5, 0.5],\n  \"sprites\": [\n${body}\n  ]\n}\n")
  file(WRITE ${OUT_DIR}/${set}/sprites.json "${json}")
endforeach()
