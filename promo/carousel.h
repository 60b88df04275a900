// Carousel: an endless horizontal strip of the catalogue's big banners. The child drags it; on
// release the nearest banner in the direction of the drag glides to the centre (0.5 s); with
// `_autoSlide` it moves on by one banner every `_autoSlideSpeed` seconds. An item that leaves one
// end is put behind the item at the other end. A tap on an item opens its banner (BannerControl).
//
// The strip is built once, when the catalogue is loaded: the big banners repeated until there are
// at least 8 items (one banner gives 8, three give 9, five give 10), each made from
// `_movedObjPrefab` (a box collider giving its size, a renderer, a BannerControl and a first child
// with a text mesh for the title), its picture on a quad filling the box. An empty list of big
// banners builds nothing. Drags count only when they start on an object tagged "Carousel".
//
// Units are world units; `_autoSlideSpeed` is seconds.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_file.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/render/camera.h"

namespace fh {
class TextMesh;
}

namespace Vantor {

class Carousel : public fh::Component {
  FH_COMPONENT(Carousel, fh::Component)
 public:
  fh::Ref<fh::Camera> _camera;
  std::shared_ptr<fh::Template> _movedObjPrefab;
  bool _autoSlide = false;
  float _autoSlideSpeed = 5.0f;
  float _bannerOffset = 0.2f;

  fh::Vec2 _initTouchPos{0, 0};
  float _deltaVectorSign = -1;
  float _deviation = 0;
  bool _touch = false;
  float _leftEdge = 0, _rightEdge = 0;
  std::vector<fh::Ref<fh::GameObject>> _movedObjs;

  Carousel();
  void Start() override;
  void OnEnable() override;

  void UpdateApps();
  void AutoSlide();
  void CheckMoveObjLeftOut();
  void CheckMoveObjRightOut();
  /// The signed x offset from the carousel of the item to centre.
  float FindNearMovedGO() const;
  /// Shortens `text` to `size` world units of rendered width with three dots.
  static void CutText(fh::TextMesh& text, float size);

 private:
  void CreateMovedObject();
  void Align();
  void KillTweens();
  void MoveAll(float dx);
  fh::Vec2 TouchWorld(const fh::Gesture& g) const;
  static float HalfWidth(const fh::GameObject& item);
  std::vector<fh::GameObject*> ItemsByX(bool descending) const;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
