/*
 * Lets the caller drive the objective area through one abstract class, whichever kind of area is
 * in play. There is no state and no default behaviour here: a concrete board has to implement
 * every call, even one that means little to it. Words are named by their UTF-16 text, while word
 * objects, letters and transforms travel as raw pointers. The TryGet calls report success in the
 * return value and the find in reference parameters. Longer effects take callbacks, so control
 * comes back to the caller through those and not through the return.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/HintTargetWordProgress.h"
#include "engine/core/Event.h"
#include "engine/scene/Vector3.h"

// The types declared here appear below only as pointers and references, so their definitions are
// not needed; code that looks inside them must include their headers itself.
class TargetWord;
class TargetWordLetter;
struct LevelData;
namespace engine {
class Transform;
}

// The objective area above the board, as the grid manager drives it. The classic board fills
// word rows; the saga board counts words into goal groups. The gameplay scope registers one of
// them by mode. onComplete of PlayTargetWordLetterCollectEffects runs exactly once per call on
// every board, since the collect manager waits for it before it unlocks the interface.
class ITargetWordService {
public:
    // Virtual, so that deleting a board through a pointer to this interface runs the destructor of
    // the actual class.
    virtual ~ITargetWordService() = default;

    // ---- lifecycle ----
    virtual engine::Event<>& OnTargetWordsCreated() = 0;
    virtual engine::Transform* TargetWordsContext() const = 0;
    // Returns a reference, not a copy: the list stays with the implementer, so a caller that keeps
    // it across a rebuild of the words should take its own copy.
    virtual const std::vector<TargetWord*>& TargetWordsInHintOrder() const = 0;
    virtual engine::Transform* HintViewTransform() const = 0;
    virtual void Initialize() = 0;
    virtual void Reset() = 0;
    virtual void PrepareForLevel() = 0;
    virtual void CreateTargetWords(const LevelData& levelData, float areaHeight) = 0;
    virtual void RecreatePreservingState(const LevelData& levelData, float areaHeight) = 0;
    virtual void ReturnTargetWordObjects() = 0;

    // ---- collecting ----
    virtual void RevealTargetWord(const std::u16string& word, bool isInstant) = 0;
    // The callbacks are taken by value so that an implementer can store them and run them after
    // this call has returned. Whatever they capture must therefore live until the effects are
    // over.
    virtual void PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                                    std::function<void()> onComplete) = 0;
    virtual void PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) = 0;
    virtual void StopTargetWordFoundFeedback() = 0;
    virtual void PlayTargetWordCollectColorizeEffects(const std::u16string& word) = 0;
    virtual void PlayLettersFadeAnimation(bool isFadeOut) = 0;
    virtual void PlayTargetWordsFallAnimation(std::function<void()> onComplete) = 0;
    virtual float GetLevelWinFadeDelay() const = 0;

    // ---- coins ----
    virtual void PlayCoinCurrencyRevealAnimations() = 0;
    virtual void GrantCoinCurrencyForWord(const std::u16string& word) = 0;
    virtual void ReserveCollectiblesForWord(const std::u16string& word) = 0;
    virtual void DisableCoinCurrency() = 0;
    virtual int GetRemainingCoinCount() const = 0;
    virtual bool HasCoinCurrencyWord(const std::u16string& word) const = 0;

    // ---- hints and boosters ----
    virtual bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) = 0;
    virtual bool TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) = 0;
    virtual bool TryGetFullyRevealedHintWord(std::u16string& word) const = 0;
    virtual bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const = 0;
    // Not const, unlike the topmost-letter lookup above, so an implementer is free to change its
    // own state while choosing. Callers should not treat it as a pure query.
    virtual bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) = 0;
    virtual void RevealTargetWordLetter(TargetWordLetter* letter) = 0;
    virtual bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) = 0;

    // ---- queries ----
    virtual bool TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const = 0;
    virtual bool TryGetTargetWordForLetter(const TargetWordLetter* letter, TargetWord*& targetWord) const = 0;
    virtual bool TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const = 0;
    virtual bool ContainsTargetWordGroup(engine::Vector3 worldPoint) const = 0;
    // Returned by value, unlike TargetWordsInHintOrder, so a caller can walk the words safely
    // while the area changes. The two orders are separate and need not agree.
    virtual std::vector<std::u16string> GetTargetWordsInDisplayOrder() const = 0;
    virtual bool IsTargetWordCollected(const std::u16string& word) const = 0;
    virtual engine::Vector3 GetFirstTargetWordWorldPosition() const = 0;
    virtual void SetTargetWordsSortingLayer(const std::string& layer) = 0;
    virtual void SetTargetWordSortingLayer(const std::u16string& word, const std::string& layer) = 0;

    // ---- saves ----
    virtual std::vector<HintTargetWordProgress> CaptureHintTargetWordProgress(
        const std::vector<std::u16string>& collectedTargetWords) const = 0;
    // The counterpart of CaptureHintTargetWordProgress: it takes a list of the kind that call
    // returns. The collected words are passed beside it in both directions.
    virtual void ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                             const std::vector<std::u16string>& collectedTargetWords) = 0;
};
