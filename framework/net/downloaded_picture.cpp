/*
 * Decodes picture bytes from the network under the side limit for downloads.
 */
#include "framework/net/downloaded_picture.h"

namespace Vantor {

fh::TexturePtr DecodeDownloadedPicture(std::span<const std::uint8_t> bytes, std::string_view source) {
  return fh::Texture::Decode(bytes, source, kMaxDownloadedPictureSide);
}

}  // namespace Vantor
