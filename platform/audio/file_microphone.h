// FileMicrophone: one capture device that hears a WAV (or Ogg) file (see microphone.h), so that
// headless runs and tests can speak to the app.
//
// The device is named "File microphone (<file name>)". Each recording starts at the file's
// beginning and takes its sound at the pace of the engine's frame clock: a frame of dt seconds
// writes the next dt x rate frames, channel 0 of the file resampled (linear) to the recording's
// rate; after the file's end it writes silence, as a quiet room would.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/microphone.h"

namespace fh {

/// Null (the decoder's error logged) when the file does not decode.
std::unique_ptr<MicrophoneBackend> CreateFileMicrophone(const std::filesystem::path& file);

}  // namespace fh
