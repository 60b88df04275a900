/*
 * Turns the sound of a recording into one mixer setting: Update measures a frame at a time while
 * the recorder reports a running recording, and the first frame after it averages the sums and
 * sets the parameter. Start must come first, because it finds the recorder and the source and
 * gives the spectrum its size.
 */
#include "voice/pitch_control.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/spectrum.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "voice/voice_recorder.h"

namespace fh {

FH_DEFINE_TYPE(PitchControl)
void PitchControl::Reflect(TypeBuilder<PitchControl>& t) {
  t.field("qSamples", &PitchControl::qSamples)
      .field("threshold", &PitchControl::threshold)
      .field("Freq", &PitchControl::Freq)
      .field("Mix", &PitchControl::Mix)
      .field("PitchName", &PitchControl::PitchName);
}

void PitchControl::Start() {
  audio = GetComponent<AudioSourceComponent>();
  recorder_ = GetComponent<VoiceRecorder>();
  if (!Spectrum::ValidBins(qSamples)) {
    Log::Errorf("PitchControl on '{}': {} bins is not a power of two from 64 to 2048; using 1024", name(),
                qSamples);
    qSamples = 1024;
  }
  spectrum.assign(std::size_t(qSamples), 0.0f);
  fSample = float(Audio::Current().OutputSampleRate());
}

// A peak in bin 0 comes out as 0 Hz, just like silence, so Update counts neither.
float PitchControl::Measure() const {
  const int q = int(spectrum.size());
  float v = 0;
  int n = 0;
  for (int i = 0; i < q; ++i) {
    if (spectrum[i] > v && spectrum[i] > threshold) {
      v = spectrum[i];
      n = i;
    }
  }
  float f = float(n);
  // The refinement needs a neighbour on both sides. With ratios of 0.5 below and 0.8 above, the
  // peak moves up by 0.5 x (0.64 - 0.25) = 0.195 bins.
  if (n > 0 && n < q - 1) {
    const float dL = spectrum[n - 1] / spectrum[n];
    const float dR = spectrum[n + 1] / spectrum[n];
    f += 0.5f * (dR * dR - dL * dL);
  }
  return q > 0 ? f * (fSample / 2) / float(q) : 0.0f;
}

void PitchControl::Update() {
  const VoiceRecorder* rec = recorder_.get();
  const bool recording = rec && rec->_rec && rec->_micReady;
  if (!recording) {
    // Only positive values were added, so the average is above zero and can be divided by.
    // Clearing `cnt` makes this run once per recording.
    if (cnt > 0) {
      FinalPitch = FinalPitch / float(cnt);
      if (Mix && !Mix->SetFloat(PitchName, Freq / FinalPitch))
        Log::Errorf("PitchControl on '{}': mixer '{}' exposes no '{}'", name(), Mix->name, PitchName);
      FinalPitch = 0;
      cnt = 0;
      pitchValue = 0;
    }
    return;
  }
  if (AudioSourceComponent* a = audio.get()) a->GetSpectrumData(spectrum, 0);
  pitchValue = Measure();
  if (pitchValue > 0) {
    ++cnt;
    FinalPitch += pitchValue;
  }
}

}  // namespace fh
