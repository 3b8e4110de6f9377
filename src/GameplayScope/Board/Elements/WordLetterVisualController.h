#pragma once
#include <string>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/LetterMaterialSet.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "GameplayScope/Board/Data/WordLetterData.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "GameplayScope/Board/Elements/UsageCountPop.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

class VorelText;
class WordLetter;
struct WordLetterColors;

namespace engine {
class Transform;
namespace ui {
class SpriteRenderer;
class Text;
}  // namespace ui
}  // namespace engine

// Draws one letter tile: letter, usage number, press and release while selected, the link piece
// to the next selected tile, fades and the pulsing tutorial circle. Regular look: coloured base
// and bevel sprites with a press movement. Material look (the level has a material set): one
// letter-set sprite whose sprite and text colours switch instantly, without movement.
// Times are game-clock seconds; every animation of a kind stops the running one first.
class WordLetterVisualController : public engine::Component, public IPoolable {
public:
    static constexpr float OFFSET_AMOUNT = 0.028f;
    static constexpr float PRESS_DURATION = 0.14f;
    static constexpr engine::Ease PRESS_EASE = engine::Ease::OutBack;
    static constexpr float RELEASE_DURATION = 0.1f;
    static constexpr float COLOR_BLEND_DURATION = 0.07f;
    static constexpr engine::Ease COLOR_BLEND_EASE = engine::Ease::OutSine;
    static constexpr float SELECTED_COLOR_MINIMUM_VISIBLE_DURATION = 0.08f;
    static constexpr float LINK_FADE_IN_DURATION = 0.08f;
    static constexpr engine::Ease LINK_FADE_IN_EASE = engine::Ease::Linear;
    static constexpr float USAGE_COUNT_SCALE_UP_AMOUNT = 1.5f;
    static constexpr float USAGE_COUNT_SCALE_UP_DURATION = 0.15f;
    static constexpr engine::Ease USAGE_COUNT_SCALE_UP_EASE = engine::Ease::OutQuad;
    static constexpr float USAGE_COUNT_SCALE_DOWN_DURATION = 0.1f;
    static constexpr engine::Ease USAGE_COUNT_SCALE_DOWN_EASE = engine::Ease::InQuad;
    static constexpr float USAGE_COUNT_TEXT_UPDATE_DELAY = 0.05f;
    static constexpr float TUTORIAL_CIRCLE_PULSE_SCALE = 1.25f;
    static constexpr float TUTORIAL_CIRCLE_PULSE_DURATION = 0.55f;
    static constexpr engine::Ease TUTORIAL_CIRCLE_PULSE_EASE = engine::Ease::InOutSine;
    static constexpr float DROP_SHADOW_ALPHA = 76.0f / 255.0f;
    static constexpr float LINK_SET_HORIZONTAL_POSITION_X = 0.479f;
    static constexpr float LINK_SET_LEFT_POSITION_X = 0.491f;
    static constexpr float LINK_SET_UP_POSITION_X = 0.527f;
    static constexpr float LINK_SET_DOWN_POSITION_X = 0.469f;
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr engine::Ease FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr engine::Ease FADE_IN_EASE = engine::Ease::OutSine;

    // Sprite names the built tile draws with; registered with plain shapes unless art exists.
    static constexpr const char* BASE_SPRITE = "Board/LetterBase";
    static constexpr const char* BEVEL_SPRITE = "Board/LetterBevel";
    static constexpr const char* DROP_SHADOW_SPRITE = "Board/LetterDropShadow";
    static constexpr const char* LINK_BASE_SPRITE = "Board/LetterLinkBase";
    static constexpr const char* TUTORIAL_CIRCLE_SPRITE = "Board/LetterTutorialCircle";
    static constexpr const char* SORTING_LAYER = "Board";
    static constexpr const char* OBJECT_NAME = "WordLetter";

    // A built tile under a new object (the pool's template).
    static WordLetterVisualController& CreateInstance(engine::GameObject& parent);

    // Fast start that settles gently.
    static const engine::AnimationCurve& ReleaseCurve();

    // The drawing parts. Build creates them as children of this object with the sprites above;
    // a tile template may set them itself instead.
    struct Parts {
        VorelText* LetterText = nullptr;
        VorelText* UsageCountText = nullptr;
        engine::ui::SpriteRenderer* BaseSpriteRenderer = nullptr;
        engine::ui::SpriteRenderer* BevelSpriteRenderer = nullptr;
        engine::ui::SpriteRenderer* LetterSetSpriteRenderer = nullptr;
        engine::ui::SpriteRenderer* DropShadowSpriteRenderer = nullptr;
        engine::ui::SpriteRenderer* LinkBaseSpriteRenderer = nullptr;
        engine::ui::SpriteRenderer* LinkSetSpriteRenderer = nullptr;
        engine::Transform* LinkParentTransform = nullptr;
        engine::ui::SpriteRenderer* TutorialCircleSpriteRenderer = nullptr;
    };
    void Build();
    void SetParts(const Parts& parts);
    const Parts& GetParts() const { return _parts; }

    // ---- driven by the tile ----
    // Sets up ahead, for a view no tile is bound to yet, what a tile of that letter shows at rest
    // in that look (the letter, the parts of the look, no link, no tutorial circle). Initialize
    // then leaves out what it finds done for the same letter and look; Reset forgets it.
    void PrepareLook(char16_t letter, const WordLetterColors* colors, const WordLetterColor& selection,
                     const LetterMaterialSet* materialSet);
    void Initialize(WordLetter& wordLetter, const WordLetterData& data);
    void SetState(WordLetterState state);
    void SetUsageCount(int usageCount, bool isInstant);
    void ShowLink(Vorel2Int direction);
    void HideLink();
    void PlayFadeAnimation(bool isFadeOut);
    // What PlayFadeAnimation tweens, added to one tween that fades a whole board: the tile's
    // own fade stops, a fade-in starts from clear. Each faded part goes into parts when given (a
    // caller that ties the tween to the whole view instead passes none).
    void AppendFadeChannels(bool isFadeOut, std::vector<engine::TweenChannel>& channels, std::vector<engine::Object*>* parts);
    static float FadeDuration(bool isFadeOut) { return isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION; }
    static engine::Ease FadeEase(bool isFadeOut) { return isFadeOut ? FADE_OUT_EASE : FADE_IN_EASE; }
    void SetFadeAlpha(float alpha);
    void SetTutorialCircleVisible(bool visible);
    engine::Transform* GetTutorialCircleTransform() const;
    // Out of play until its pool takes it back: every animation stopped, every part clear, no
    // tile bound. Reset brings the rest look back as the pool takes it.
    void HideForReturn();
    // Back to the pool: animations stopped, pose and link undone, the "Board" layer again.
    void Reset() override;

    // ---- queries ----
    WordLetterState CurrentState() const { return _currentState; }
    bool IsPressed() const { return _isPressed; }
    bool IsMaterialActive() const { return _isMaterialActive; }
    WordLetter* GetWordLetter() const { return _wordLetter; }

private:
    WordLetterColor RegularColors() const;
    WordLetterColor SelectionColors() const;
    void PaintColors(const WordLetterColor& colors);
    void SetLabelColors(engine::ui::Color color);
    void SetLinkMaterials(bool isVertical);
    void ApplyLook();
    void ShowRestLook(char16_t letter);
    void CompleteHideLink();
    void CaptureRestPose();
    double Now() const;

    Parts _parts;

    const WordLetterColors* _wordLetterColors = nullptr;
    WordLetter* _wordLetter = nullptr;
    const LetterMaterialSet* _letterMaterialSet = nullptr;
    WordLetterColor _selectionColors;
    engine::Sequence _pressSequence;
    engine::Sequence _linkSequence;
    UsageCountPop _usageCountPop;  // the count labels of a whole collect share one tween
    engine::Tween _fadeTween;
    engine::Tween _tutorialCirclePulseSequence;  // endless, so a plain looping tween
    engine::Vector3 _tutorialCircleDefaultScale{1.0f, 1.0f, 1.0f};
    bool _hasCachedTutorialCircleScale = false;
    bool _isPressed = false;
    bool _isMaterialActive = false;
    double _selectedVisibleUntilTime = 0.0;  // game-clock seconds; double keeps ms over long sessions
    WordLetterState _currentState = WordLetterState::Default;
    // What PrepareLook set up, while no tile has been bound since.
    struct PreparedLook {
        bool valid = false;
        char16_t letter = 0;
        WordLetterColor regular;
        WordLetterColor selection;
        const LetterMaterialSet* materialSet = nullptr;
    };
    PreparedLook _preparedLook;

    // Press and release move to fixed heights, so a movement cut short never leaves the tile
    // drifting up or down.
    bool _hasRestPose = false;
    float _tileRestY = 0.0f;
    float _bevelRestY = 0.0f;
};
