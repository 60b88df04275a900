# Copies the page and the app into SITE and writes the service worker with the list of files
# and a cache name made of their hash, so that a new build replaces the cached copy whole.
# cmake -DSITE=<folder> -DPAGE_DIR=<web/> -DAPP_DIR=<folder of fernhollow.js> -P site.cmake

file(MAKE_DIRECTORY ${SITE})
foreach(f index.html shell.js manifest.webmanifest)
  file(COPY_FILE ${PAGE_DIR}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f fernhollow.js fernhollow.wasm fernhollow.data)
  file(COPY_FILE ${APP_DIR}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js build-hash.txt)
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
