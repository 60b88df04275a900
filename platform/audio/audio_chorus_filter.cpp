/*
 * Keeps one chorus filter in step with the component's fields and puts it on the voice of the
 * object's audio source while enabled. Awake must run before OnEnable, since it finds the source.
 */
#include "platform/audio/audio_chorus_filter.h"

#include "platform/audio/audio_source_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(AudioChorusFilter)
void AudioChorusFilter::Reflect(TypeBuilder<AudioChorusFilter>& t) {
  t.field("delay", &AudioChorusFilter::delay)
      .field("rate", &AudioChorusFilter::rate)
      .field("depth", &AudioChorusFilter::depth)
      .field("dryMix", &AudioChorusFilter::dryMix)
      .field("wetMix", &AudioChorusFilter::wetMix)
      .op("SetDelay", &AudioChorusFilter::SetDelay)
      .op("SetRate", &AudioChorusFilter::SetRate);
}

void AudioChorusFilter::SetDelay(float ms) {
  delay = ms;
  filter_->SetDelay(ms);
}

void AudioChorusFilter::SetRate(float hz) {
  rate = hz;
  filter_->SetRate(hz);
}

void AudioChorusFilter::Awake() {
  // Reflected fields are written directly, without the setters, so their values are copied to the
  // filter here.
  filter_->SetDelay(delay);
  filter_->SetRate(rate);
  filter_->SetDepth(depth);
  filter_->SetDryMix(dryMix);
  filter_->SetWetMix(wetMix);
  source_ = GetComponent<AudioSourceComponent>();
  if (!source_) Log::Warningf("AUDIO: AudioChorusFilter on '{}' has no AudioSource to filter", name());
}

void AudioChorusFilter::OnEnable() {
  // The attached_ flag keeps a repeated enable from adding the filter twice.
  if (AudioSourceComponent* s = source_.get(); s && !attached_) {
    s->voice().AddFilter(filter_);
    attached_ = true;
  }
}

void AudioChorusFilter::OnDisable() {
  if (AudioSourceComponent* s = source_.get(); s && attached_) s->voice().RemoveFilter(filter_.get());
  attached_ = false;
}

}  // namespace fh
