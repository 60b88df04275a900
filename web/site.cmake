# Copies the page and the app into SITE and writes the service worker with the list of files
# and a cache name made of their hash, so that a new build replaces the cached copy whole. Beside
# each file that gzip makes smaller it leaves <file>.gz, which the stand-in server and nginx
# (gzip_static) send to browsers that accept gzip.
# cmake -DSITE=<folder> -DPAGE_DIR=<web/> -DAPP_DIR=<folder of fernhollow.js> -P site.cmake

file(MAKE_DIRECTORY ${SITE})
foreach(f index.html shell.js manifest.webmanifest)
  file(COPY_FILE ${PAGE_DIR}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f fernhollow.js fernhollow.wasm fernhollow.data fernhollow-scenes.js fernhollow-scenes.data)
  file(COPY_FILE ${APP_DIR}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js build-hash.txt)
list(FILTER files EXCLUDE REGEX "\\.gz(\\.part)?$")
list(SORT files)
set(hashes "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND list "  \"./${f}\",\n")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING ${build_hash} 0 16 FH_BUILD_HASH)
set(FH_SITE_FILES "${list}")
configure_file(${PAGE_DIR}/sw.js ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/build-hash.txt "${FH_BUILD_HASH}\n")

# [SECTION] Gzip copies
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE packed RELATIVE ${SITE} ${SITE}/*.gz)
foreach(gz IN LISTS packed)
  string(REGEX REPLACE "\\.gz$" "" f ${gz})
  if(NOT EXISTS ${SITE}/${f})
    file(REMOVE ${SITE}/${gz})  # left from a file an earlier build had
  endif()
endforeach()
foreach(f IN LISTS files ITEMS sw.js)
  set(gz ${SITE}/${f}.gz)
  if(EXISTS ${gz} AND NOT ${SITE}/${f} IS_NEWER_THAN ${gz})
    continue()
  endif()
  # -n: no name or time inside, so that the same file gives the same copy
  execute_process(COMMAND ${GZIP} -9 -n -c ${SITE}/${f} OUTPUT_FILE ${gz}.part COMMAND_ERROR_IS_FATAL ANY)
  file(SIZE ${SITE}/${f} plain_size)
  file(SIZE ${gz}.part gz_size)
  # A copy that saves under 5 % (pictures, already compressed) is not worth a second file.
  math(EXPR gz_size "${gz_size} * 100")
  math(EXPR plain_size "${plain_size} * 95")
  if(gz_size LESS plain_size)
    file(RENAME ${gz}.part ${gz})
  else()
    file(REMOVE ${gz}.part ${gz})
  endif()
endforeach()
