/*
 * Builds the folk tests' world: a clock moved by hand, the registered component types, and one
 * scene written as JSON text. A test calls LoadFolks after SetUp, since the JSON names component
 * types that must be registered by then. The accessors then look their objects up by name in the
 * running scene, and SetValues and the shared clock together decide how much time a later drain
 * will count.
 */
#include "tests/folks/folks_fixture.h"

#include <fmt/format.h>

#include "app/register_all_types.h"
#include "character/character.h"

namespace fh::test {

void FolksFixture::SetUp() {
  PlayFixture::SetUp();
  RegisterAllTypes();
  // The fixture keeps a share of this clock, so advancing it in a test moves the time that the
  // code under test reads.
  Clock::SetSource(clock);
}

// The clock source is process-wide; left in place, it would give later tests a time that stands
// still.
void FolksFixture::TearDown() { Clock::SetSource(nullptr); }

void FolksFixture::LoadFolks(const FolksSceneDef& def) {
  // The fragment starts with its own comma because it goes straight after the last food; without
  // mood foods, the empty string keeps the list valid JSON. It is passed as an argument, not as
  // format text, so its braces stay single.
  const std::string flower =
      def.moodFoods
          ? R"(, {"Name": "Flower", "Influence": "Mood", "Amount": 0.5, "WishSprite": "Sprites/flower",
                           "Reaction": {"Layer": 0, "Animation": "Hop"}})"
          : "";
  // Doubled braces come out as single ones. The three bare pairs take, in order, the feeder's
  // folk, the flower fragment and the bar's folk, so a new placeholder must match the argument
  // order at the end.
  LoadSceneText(fmt::format(R"({{"objects": [
    {{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{{"type": "Camera", "orthographicSize": 5}}]}},
    {{"name": "Folks", "components": [{{"type": "FolksLifeSupportSystem", "Folks": [
      {{"name": "Pip", "Health": 1.5, "Mood": 1.5, "HealthDropCoefficient": 1, "MoodDropCoefficient": 0.5}},
      {{"name": "Rock", "Health": 1.5, "Mood": 1.5}}]}}]}},
    {{"name": "Pip", "components": [
      {{"type": "Animator", "runtimeAnimatorController": "Animations/Folk/folk"}},
      {{"type": "Character", "DefaultAnimation": {{"Layer": 0, "Animation": "Rest"}}, "IdleAnimationCooldownTime": 1000,
        "IdleAnimations": [{{"Trigger": "Blink", "Chance": 0.5}}, {{"Trigger": "ImHungry", "Chance": 0}},
                           {{"Trigger": "ImSad", "Chance": 0}}]}},
      {{"type": "FolkFeeder", "FolkName": "{}", "EmoController": "Emotions", "Foods": [
        {{"Name": "Apple", "Influence": "Health", "Amount": 0.2, "WishSprite": "Sprites/apple",
          "Reaction": {{"Layer": 0, "Animation": "Happy"}}}},
        {{"Name": "Berry", "Influence": "Health", "Amount": 0.2, "WishSprite": "Sprites/berry",
          "Reaction": {{"Layer": 0, "Animation": "Wave"}}}}{}]}}],
      "children": [{{"name": "Badge", "components": [{{"type": "SpriteRenderer"}}]}},
                   {{"name": "Crown", "components": [{{"type": "SpriteRenderer"}}]}}]}},
    {{"name": "Emotions", "components": [{{"type": "FolkEmotionController", "Cloud": "Cloud", "CloudWish": "Cloud/Wish"}}]}},
    {{"name": "Cloud", "components": [
      {{"type": "SpriteRenderer", "sprite": "Sprites/thought_bubble"}},
      {{"type": "Animator", "runtimeAnimatorController": "Animations/Folks/bubble"}}],
      "children": [{{"name": "Wish", "components": [{{"type": "SpriteRenderer"}}]}}]}},
    {{"name": "Bar", "components": [{{"type": "Image", "imageType": "Filled"}},
      {{"type": "FolkHealthBar", "FolkName": "{}", "bar": "Bar",
        "ColorLine": {{"colorKeys": [{{"time": 0, "color": "#FF0000"}}, {{"time": 1, "color": "#00FF00"}}]}}}}]}},
    {{"name": "Chest", "position": [3, 0, 0], "components": [
      {{"type": "BoxCollider", "size": [2, 2, 1]}},
      {{"type": "Animator", "runtimeAnimatorController": "Animations/Prize/chest"}},
      {{"type": "PrizeChestController", "CharFeeder": "Pip", "_animator": "Chest", "_sprite": "Chest/Prize",
        "_activator": "Chest", "Carousele": "Wheel", "ProgressBar": "Bar", "Prizes": [
        {{"PrizeName": "Star", "TargetSprites": ["Pip/Badge"], "PrizeSprite": "Sprites/prize_star",
          "PrizeAnimation": {{"Layer": 0, "Animation": "Hop"}}}},
        {{"PrizeName": "Crown", "TargetSprites": ["Pip/Crown"], "PrizeSprite": "Sprites/flower",
          "PrizeAnimation": {{"Layer": 0, "Animation": "Wave"}}}}]}}],
      "children": [{{"name": "Closed", "components": [{{"type": "SpriteRenderer", "sprite": "Sprites/chest_closed"}}]}},
                   {{"name": "Open", "active": false, "components": [{{"type": "SpriteRenderer", "sprite": "Sprites/chest_open"}}]}},
                   {{"name": "Prize", "active": false, "components": [{{"type": "SpriteRenderer"}}]}}]}},
    {{"name": "Wheel", "active": false}}]}})",
                            def.feederFolk, flower, def.barFolk));
  h.Step();
}

// Valid only after LoadFolks, because the found object and component are dereferenced directly.
FolkFeeder& FolksFixture::feeder() { return *Find("Pip")->GetComponent<FolkFeeder>(); }
FolkEmotionController& FolksFixture::emotions() {
  return *Find("Emotions")->GetComponent<FolkEmotionController>();
}
PrizeChestController& FolksFixture::chest() { return *Find("Chest")->GetComponent<PrizeChestController>(); }

// Stamping the record with the current reading makes the elapsed time zero, so a later drain
// covers just what the test advances: health 2 at coefficient 1 reads 1.94 after 60 seconds. The
// values are stored as given, without bounds.
void FolksFixture::SetValues(Char& folk, float health, float mood) {
  folk.Health = health;
  folk.Mood = mood;
  folk.LastModifiedTime = std::chrono::time_point_cast<std::chrono::microseconds>(clock->UtcNow());
}

float FolksFixture::Weight(const std::string& trigger) {
  for (const Character::IdleAnimation& row : Character::Instance()->IdleAnimations) {
    if (row.Trigger == trigger) return row.Chance;
  }
  // ADD_FAILURE marks the test failed but lets it run on, so a value must still be returned; -1
  // matches no weight in the scene.
  ADD_FAILURE() << "no idle row " << trigger;
  return -1;
}

}  // namespace fh::test
