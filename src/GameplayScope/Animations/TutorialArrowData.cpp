/*
 * Holds the starting pose and bob of each arrow placement and looks them up by enum value.
 */
#include "GameplayScope/Animations/TutorialArrowData.h"

namespace {
// BobDuration, BobEase and PointLeft keep their struct defaults, so every placement built here
// bobs 0.55 s each way and none points left.
TutorialArrowSettings Make(float offsetX, float offsetY, float scale, float bobX, float bobY, bool down, bool right) {
    TutorialArrowSettings settings;
    settings.LocalOffsetX = offsetX;
    settings.LocalOffsetY = offsetY;
    settings.DisplayScale = {scale, scale, 1.0f};
    settings.BobOffsetX = bobX;
    settings.BobOffsetY = bobY;
    settings.PointDown = down;
    settings.PointRight = right;
    return settings;
}
}  // namespace

// Offsets and scales are in the target's local units, hence the spread from 0.5 to 100. UsageCount
// rests at y -0.65 and bobs up to -0.53, towards its target.
TutorialArrowData::TutorialArrowData()
    : UsageCount(Make(0.0f, -0.65f, 0.5f, 0.0f, 0.12f, false, false)),
      Hint(Make(0.0f, 100.0f, 50.0f, 0.0f, -12.0f, true, false)),
      Firework(Make(0.0f, 100.0f, 50.0f, 0.0f, -12.0f, true, false)),
      ExtraWord(Make(0.0f, 100.0f, 50.0f, 0.0f, -12.0f, true, false)),
      DailyPuzzle(Make(0.0f, -40.0f, 100.0f, 0.0f, 12.0f, false, false)),
      DailyPuzzleGem(Make(0.0f, 0.65f, 1.0f, 0.0f, -0.12f, true, false)),
      LeaderboardIcon(Make(80.0f, 0.0f, 100.0f, 12.0f, 0.0f, false, true)),
      SagaJourney(Make(0.0f, -40.0f, 100.0f, 0.0f, 12.0f, false, false)),
      LeaderboardInfoButton(Make(0.0f, -80.0f, 100.0f, 0.0f, 12.0f, false, false)),
      SagaJourneyInfoButton(Make(0.0f, -80.0f, 100.0f, 0.0f, 12.0f, false, false)) {}

// Returns a reference into this object, so it lives only as long as the data does. A new enum
// value without its own case gets the UsageCount settings.
const TutorialArrowSettings& TutorialArrowData::GetSettings(TutorialArrowPlacement placement) const {
    switch (placement) {
        case TutorialArrowPlacement::Hint: return Hint;
        case TutorialArrowPlacement::Firework: return Firework;
        case TutorialArrowPlacement::ExtraWord: return ExtraWord;
        case TutorialArrowPlacement::DailyPuzzle: return DailyPuzzle;
        case TutorialArrowPlacement::DailyPuzzleGem: return DailyPuzzleGem;
        case TutorialArrowPlacement::LeaderboardIcon: return LeaderboardIcon;
        case TutorialArrowPlacement::LeaderboardInfoButton: return LeaderboardInfoButton;
        case TutorialArrowPlacement::SagaJourney: return SagaJourney;
        case TutorialArrowPlacement::SagaJourneyInfoButton: return SagaJourneyInfoButton;
        case TutorialArrowPlacement::UsageCount: break;
    }
    return UsageCount;
}
