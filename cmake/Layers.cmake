# The layers of the tree, lowest first: the one place that says which folder may use which.
#
# A file may include headers of its own folder and of the folders listed before it, never of one
# listed after it. No file reaches into another folder's detail/. Outside platform/ (and tools/),
# no file includes a library that platform/ wraps: components reach SDL, libcurl and the rest
# through the engine. tests/, bench/ and fuzz/ stand above every layer.
#
# The build adds the folders in this order, and the test style.include_layers reads every
# #include of the tree against these lists.
set(FH_LAYERS
  platform/core platform/physics platform/render platform/audio platform/anim platform/input
  platform/ui platform/net platform/device
  framework localization device character menu scenes folks voice photo parents promo
  app tools)
set(FH_LAYERS_ABOVE tests bench fuzz)
# Libraries that only platform/ includes (prefixes of the names in #include <...>).
set(FH_PLATFORM_ONLY_LIBRARIES SDL curl/ vorbis/ kiss_fft soundtouch/ SoundTouch fontconfig/ libv4l2
  linux/videodev2 pcre2)
# Known breaches, each "file|included header", tolerated until their FIXME is done.
set(FH_LAYER_EXCEPTIONS
  # FIXME: the app opens links with SDL_OpenURL itself; it belongs behind platform/.
  "app/app.cpp|SDL.h")
