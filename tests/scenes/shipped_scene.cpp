/*
 * Opens a scene of the build in a headless renderer, then looks objects up by path to read their
 * state or to aim touches at them. Open has to come first, since the other helpers work on the
 * loaded scene. Touches go out as script text, with at() turning a world position into the
 * script's coordinates.
 */
#include "tests/scenes/shipped_scene.h"

#include "app/register_all_types.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"

namespace fh::test {

void ShippedScene::Open(const char* scene) {
  RegisterAllTypes();
  Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
  LoadScene(std::string("Scenes/") + scene);
  // Gives the scene 0.3 s to run before the test first looks at it or touches it.
  h.StepSeconds(0.3);
}

GameObject& ShippedScene::At(const char* path) {
  // "Hedgehog/Face/Eye" splits at the first slash: the root "Hedgehog" is found by name, then
  // "Face/Eye" below its transform.
  std::string p(path);
  const auto slash = p.find('/');
  GameObject* root = Find(p.substr(0, slash).c_str());
  if (slash == std::string::npos) return *root;
  Transform* t = root->transform().Find(p.substr(slash + 1));
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject();
}

bool ShippedScene::In(const char* object, const char* state, int layer) {
  auto* a = At(object).GetComponent<AnimatorComponent>();
  return a && a->GetCurrentAnimatorStateInfo(layer).IsName(state);
}

bool ShippedScene::Sounding(const char* object) {
  auto* s = At(object).GetComponent<AudioSourceComponent>();
  return s && s->IsPlaying();
}

bool ShippedScene::Emitting(const char* object) {
  auto* p = At(object).GetComponent<ParticleSystem>();
  return p && p->isEmitting() && p->emissionEnabled;
}

// Does not finish the script as Tap does, so the caller can step frames and look while the touch
// is still down.
void ShippedScene::Hold(const char* object, int frames, Vec3 offset) {
  const std::string xy = at(At(object).transform().position() + offset);
  Play("frame 0 down 0 " + xy + "\nframe " + std::to_string(frames) + " up 0");
}

void ShippedScene::Tap(const char* object, Vec3 offset) {
  Play("frame 0 tap " + at(At(object).transform().position() + offset));
  FinishScript();
}

void ShippedScene::ExpectQuiet() {
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
  EXPECT_EQ(h.Count(LogKind::Warning), 0) << h.LogText();
}

}  // namespace fh::test
