/*
 * Small per-frame effects: scrolling texture offsets, a sparkle tied to a light, emission rates
 * that follow time or the camera, and an object pinned to another. The components work alone and
 * none calls another; the two scrollers share Scroll(). Movement is scaled by Time::deltaTime, so
 * its speed does not depend on the frame rate.
 */
#include "scenes/ambient_motion.h"

#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace fh {

FH_DEFINE_TYPE(TextureScroller)
void TextureScroller::Reflect(TypeBuilder<TextureScroller>& t) {
  t.field("TexName", &TextureScroller::TexName).field("Motion", &TextureScroller::Motion);
}
FH_DEFINE_TYPE(GodRayDust)
void GodRayDust::Reflect(TypeBuilder<GodRayDust>& t) {
  t.field("_textureName", &GodRayDust::_textureName)
      .field("_speed", &GodRayDust::_speed)
      .field("_speedX", &GodRayDust::_speedX);
}
FH_DEFINE_TYPE(StarRotator)
void StarRotator::Reflect(TypeBuilder<StarRotator>& t) { t.field("_light", &StarRotator::_light); }
FH_DEFINE_TYPE(SnowController)
void SnowController::Reflect(TypeBuilder<SnowController>&) {}
FH_DEFINE_TYPE(CameraRangeEmission)
void CameraRangeEmission::Reflect(TypeBuilder<CameraRangeEmission>& t) {
  t.field("leftBound", &CameraRangeEmission::leftBound)
      .field("rightBound", &CameraRangeEmission::rightBound)
      .field("TargetCamera", &CameraRangeEmission::TargetCamera);
}
FH_DEFINE_TYPE(FollowAnchorPosition)
void FollowAnchorPosition::Reflect(TypeBuilder<FollowAnchorPosition>& t) {
  t.field("Anchor", &FollowAnchorPosition::Anchor);
}

namespace {
void Scroll(Component& c, const std::string& texture, Vec2 perSecond) {
  auto* r = c.GetComponent<MeshRenderer>();
  if (!r || !r->sharedMaterial) return;
  Material& m = *r->sharedMaterial;
  m.SetTextureOffset(texture, m.GetTextureOffset(texture) + perSecond * Time::deltaTime);
}
}  // namespace

void TextureScroller::Update() { Scroll(*this, TexName, Motion); }
void GodRayDust::Update() { Scroll(*this, _textureName, {_speedX, _speed}); }

void StarRotator::Update() {
  auto* own = GetComponent<MeshRenderer>();
  if (!own) return;
  MeshRenderer* light = _light.get();
  const bool on = light && light->isActiveAndEnabled();
  // Switches the renderer, not this component, so Update() keeps running while hidden and can show
  // it again.
  own->setEnabled(on);
  if (!own->sharedMaterial) return;
  Material& m = *own->sharedMaterial;
  const Vec2 offset = m.GetTextureOffset("_SparkleTex");
  m.SetTextureOffset("_SparkleTex", on ? Vec2{0, offset.y + 0.1f * Time::deltaTime} : Vec2{0, 0});
}

void SnowController::Update() {
  timer += Time::deltaTime;
  if (timer < 10) return;
  // The overshoot is dropped: a timer at 10.02 restarts from 0, so changes are never less than 10
  // s apart.
  timer = 0;
  if (auto* ps = GetComponent<ParticleSystem>()) ps->SetEmissionRate(float(Random::Range(0, 100)));
}

void CameraRangeEmission::Start() {
  _ps = GetComponent<ParticleSystem>();
  if (!_ps || !TargetCamera) {
    Destroy(this);
    return;
  }
  // Read before Update() first writes a rate; read later, it could be the 0 set outside the range
  // and emission would not come back.
  _targetEmission = _ps->emissionRate;
}
void CameraRangeEmission::Update() {
  ParticleSystem* ps = _ps.get();
  Camera* cam = TargetCamera.get();
  if (!ps || !cam) return;
  const float x = cam->transform().position().x;
  // Both bounds count as inside: with -2 and 3, a camera at x = 3 still emits.
  ps->SetEmissionRate(x >= leftBound && x <= rightBound ? _targetEmission : 0);
}

void FollowAnchorPosition::Update() {
  if (Transform* a = Anchor.get()) transform().setPosition(a->position());
}

}  // namespace fh
