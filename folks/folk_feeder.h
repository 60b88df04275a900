// FolkFeeder: feeds the scene's folk. It sits on the character's object, names the folk's record
// (`FolkName`) and lists the foods the folk can be given.
//
//   "_correct": [{"target": "Folk", "component": "FolkFeeder", "op": "FeedByName", "arg": "Apple"}]
//
// Feed(index) raises the food's value through FolksLifeSupportSystem (AddHealth or AddMood, which
// drain first and clamp). While the value stays below Max − 0.1 and the food is the one wished for,
// the character plays the food's `Reaction` once it rests again and the wish is forgotten; a food
// not wished for only raises the value. When the value reaches Max − 0.1 (1.9 by default) the
// prize chest is shown instead (`Chest`, which the chest sets). The feeder does not run the
// emotion check: scene data binds Check() after feeding.
//
// At start, with `NullifyStatsOnSceneStart`, both values of the folk are written to 0 directly, so
// the first drain lifts them to Min: every visit begins with a hungry, sad folk.
//
// Bad input: FeedByName with a name no food has logs "BAD FOOD NAME"; an index out of range or an
// empty `FolkName` does nothing; a `FolkName` with no record is logged once (with the object and
// the name) and feeding does nothing.
#pragma once

#include <string>
#include <vector>

#include "folks/food.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

struct Char;
class FolkEmotionController;
class PrizeChestController;

class FolkFeeder : public Component {
  FH_COMPONENT(FolkFeeder, Component)
 public:
  std::string FolkName;
  std::vector<Food> Foods;
  Ref<FolkEmotionController> EmoController;
  bool NullifyStatsOnSceneStart = true;
  Ref<PrizeChestController> Chest;

  void Feed(int food);
  void FeedByName(std::string name);
  void DOMagicHealthInAnimation();
  void DOMagicMoodInAnimation();
  void KillHealthMagic();
  void KillMoodMagic();

  /// The folk's record, or nullptr (logged once per feeder).
  Char* Folk();

  void Start() override;

 private:
  bool missingFolkLogged_ = false;
};

}  // namespace fh
