/*
 * Shows a level's target words as one counter per word length instead of as separate words, and
 * counts each word down once when it is found. Building sorts the words into length groups, lays
 * the group views out in centred rows with a panel behind, and keeps total and remaining counts
 * per length. A found word either lands at once or flies from the word preview to its group; both
 * ways end in the same counting step, which remembers the words already counted. Beside this runs
 * at most one hint word, with its own view above the grid and its own count of revealed letters.
 * Views come from pools and must go back before the object that holds them is destroyed. Callbacks
 * that can arrive late check a lifetime watch before they touch the service.
 */
#include "GameplayScope/Services/SagaTargetWordBoardService.h"

#include <algorithm>
#include <limits>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/SagaBoard/SagaHintView.h"
#include "GameplayScope/SagaBoard/SagaTargetWordRowLayout.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"

namespace {

// The row layout is a template that knows nothing of groups; it reads the word length and the
// width through these two functions.
const SagaTargetWordRowLayout::Accessors<TargetWordSaga> GROUP_READ{
    [](const TargetWordSaga& group) { return group.WordLength(); },
    [](const TargetWordSaga& group) { return group.GetContentWidth(); }};

}  // namespace

// Pools and effects are optional. Without the effects manager a found word skips its flight and is
// counted at once.
void SagaTargetWordBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaTargetWordBoardService, VorelService>()
        .Inject(_objectiveService)
        .Inject(_gridManager)
        .Inject(_cameraManager)
        .Inject(_randomService)
        .InjectOptional(_pools)
        .InjectOptional(_visualFXManager);
}

ObjectPoolManager* SagaTargetWordBoardService::Pools() const { return _pools; }
VisualFXManager* SagaTargetWordBoardService::VisualFX() const { return _visualFXManager; }

void SagaTargetWordBoardService::Initialize() {
    VorelService::Initialize();
    ObjectPoolManager* pools = Pools();
    BoardObjectPools::EnsurePool<TargetWordSaga>(pools, INITIAL_GROUP_POOL_SIZE);
    BoardObjectPools::EnsurePool<TargetWordSagaBackground>(pools, INITIAL_BACKGROUND_POOL_SIZE);
    BoardObjectPools::EnsurePool<SagaHintView>(pools, INITIAL_HINT_VIEW_POOL_SIZE);
}

void SagaTargetWordBoardService::Reset() {
    // Colours are restored while the views are still listed; afterwards they would go back to the
    // pool faded and show up that way in the next level.
    RestoreGoalsFadeColors();
    VorelService::Reset();
    _onTargetWordsCreated.Clear();
    _completedTickEndTime = 0.0;
    ClearHintState();
    ReturnGroupViews();
    ClearGroupState();
}

// Touches only the counts and word lists. The views are handled by ReturnGroupViews, so a caller
// can give the objects back and keep the progress.
void SagaTargetWordBoardService::ClearGroupState() {
    _groupLengthsInDisplayOrder.clear();
    _totalWordCountByLength.clear();
    _remainingWordCountByLength.clear();
    _wordsInDisplayOrder.clear();
    _countedWords.clear();
    _alreadyFoundGroupView = nullptr;
}

void SagaTargetWordBoardService::ReturnGroupViews() {
    ObjectPoolManager* pools = Pools();
    // This list holds each view exactly once. The map and the rows point to the same views and are
    // only emptied, or a view would be returned twice.
    for (TargetWordSaga* view : _orderedGroupViewsBuffer) BoardObjectPools::Return<TargetWordSaga>(pools, *view);
    if (_backgroundView != nullptr) BoardObjectPools::Return<TargetWordSagaBackground>(pools, *_backgroundView);
    _backgroundView = nullptr;
    _groupViewsByLength.clear();
    _orderedGroupViewsBuffer.clear();
    _groupRowsBuffer.clear();
    _alreadyFoundGroupView = nullptr;
}

void SagaTargetWordBoardService::RestoreGoalsFadeColors() {
    for (TargetWordSaga* view : _orderedGroupViewsBuffer) view->RestoreGoalsFade();
    if (_backgroundView != nullptr) _backgroundView->RestoreGoalsFade();
}

void SagaTargetWordBoardService::ClearHintState() {
    _hintWord.clear();
    _hintRevealedLetterCount = 0;
    _hintCandidatesBuffer.clear();
    ReturnHintViews();
}

void SagaTargetWordBoardService::ReturnHintViews() {
    // Read before the pointers are cleared. A view that was merely closing does not count, since
    // the preview was already moved when it began to close.
    const bool hadView = _hintView != nullptr;
    ObjectPoolManager* pools = Pools();
    if (_hintView != nullptr) BoardObjectPools::Return<SagaHintView>(pools, *_hintView);
    if (_closingHintView != nullptr) BoardObjectPools::Return<SagaHintView>(pools, *_closingHintView);
    // With the pointers cleared, a found animation that still reports its end no longer matches
    // the closing view and does nothing.
    _hintView = nullptr;
    _closingHintView = nullptr;
    if (hadView && _gridManager != nullptr) _gridManager->RefreshWordPreviewPosition();
}

// The context hangs under the board and can be destroyed with it; the weak reference then gives
// null instead of a dead object.
engine::Transform* SagaTargetWordBoardService::TargetWordsContext() const {
    engine::GameObject* context = _targetWordsContext.Get();
    return context != nullptr ? &context->GetTransform() : nullptr;
}

engine::Transform* SagaTargetWordBoardService::HintViewTransform() const {
    return _hintView != nullptr ? &_hintView->GetTransform() : nullptr;
}

// ---- building ----

void SagaTargetWordBoardService::CreateTargetWords(const LevelData& levelData, float areaHeight) {
    (void)areaHeight;  // the grid manager places the goals
    // The old views go back before the counts and the context are replaced, because the steps
    // below fill the same containers again.
    RestoreGoalsFadeColors();
    ReturnGroupViews();
    ClearGroupState();

    // Has to follow ReturnGroupViews: the views were placed under this object and would be
    // destroyed along with it.
    if (engine::GameObject* old = _targetWordsContext.Get()) engine::GameObject::Destroy(*old);
    _targetWordsContext = nullptr;
    // Without a board there is no context and no views are built, but the counts below are still
    // made and words can still be counted.
    if (engine::Transform* boardContext = _gridManager != nullptr ? _gridManager->BoardContext() : nullptr) {
        engine::GameObject& context = engine::GameObject::Create(TARGET_WORDS_CONTEXT_NAME, &boardContext->GetGameObject());
        context.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        _targetWordsContext = &context;
    }

    if (levelData.TargetWords) {
        for (const WordEntry& entry : *levelData.TargetWords) {
            // An empty word would open a group of length 0, the value AlreadyFoundGroupLength uses
            // for "no group".
            if (entry.Word.empty()) continue;
            _wordsInDisplayOrder.push_back(entry.Word);
            // Length is the number of UTF-16 units, the same measure used when a found word looks
            // for its group.
            const int length = static_cast<int>(entry.Word.size());
            // Checked before the count goes up, so a length is listed only on its first word. CAT,
            // DOG and HOUSE give the lengths 3 and 5, with totals of 2 and 1.
            if (_totalWordCountByLength.count(length) == 0) _groupLengthsInDisplayOrder.push_back(length);
            ++_totalWordCountByLength[length];
            ++_remainingWordCountByLength[length];
        }
    }
    std::sort(_groupLengthsInDisplayOrder.begin(), _groupLengthsInDisplayOrder.end());
    // A stable sort, so words of equal length keep the order they have in the level.
    std::stable_sort(_wordsInDisplayOrder.begin(), _wordsInDisplayOrder.end(),
                     [](const std::u16string& a, const std::u16string& b) { return a.size() < b.size(); });

    BuildGroupViews();
    // Rest colours are taken after the views are complete and before the listeners run, since a
    // listener may start a fade and the faded colours would then be kept as the normal ones.
    for (TargetWordSaga* view : _orderedGroupViewsBuffer) view->CacheGoalsFadeRestColors();
    if (_backgroundView != nullptr) _backgroundView->CacheGoalsFadeRestColors();
    _onTargetWordsCreated.Invoke();
}

// Groups left to right in rows, the rows stacked about the context's origin, the panel behind.
void SagaTargetWordBoardService::BuildGroupViews() {
    engine::GameObject* context = _targetWordsContext.Get();
    if (context == nullptr) return;
    ObjectPoolManager* pools = Pools();
    // The lengths are sorted, so the groups run from the shortest words to the longest.
    for (int length : _groupLengthsInDisplayOrder) {
        TargetWordSaga& view = BoardObjectPools::Take<TargetWordSaga>(pools, *context);
        view.GetTransform().SetLocalScale(engine::Vector3::One());
        // Has to come before the layout below, which reads the width of each group.
        view.Initialize(length, GetTotalWordCount(length));
        _groupViewsByLength[length] = &view;
        _orderedGroupViewsBuffer.push_back(&view);
    }

    // Without a camera the row width has no practical limit.
    float availableWidth = std::numeric_limits<float>::max();
    if (const engine::ui::Camera* camera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr) {
        // The orthographic size is half the visible height, so twice the size times the aspect is
        // the visible width. A size of 5 and an aspect of 0.5 give 5 units, less the padding on
        // both sides.
        availableWidth = 2.0f * camera->OrthographicSize() * camera->Aspect() - 2.0f * ROW_HORIZONTAL_SCREEN_PADDING;
    }
    SagaTargetWordRowLayout::BuildRows(_orderedGroupViewsBuffer, availableWidth, GROUP_HORIZONTAL_GAP, _groupRowsBuffer,
                                       GROUP_READ);
    // The first group's height stands for all of them.
    const float groupHeight = _orderedGroupViewsBuffer.empty() ? 0.0f : _orderedGroupViewsBuffer.front()->GetContentHeight();
    const float spacing = GROUP_ROW_SPACING_RATIO * groupHeight;
    const int rowCount = static_cast<int>(_groupRowsBuffer.size());
    float widestRow = 0.0f;
    for (int r = 0; r < rowCount; ++r) {
        const std::vector<TargetWordSaga*>& row = _groupRowsBuffer[static_cast<size_t>(r)];
        const float rowWidth = SagaTargetWordRowLayout::GetRowWidth(row, GROUP_HORIZONTAL_GAP, GROUP_READ);
        widestRow = std::max(widestRow, rowWidth);
        // Centres the rows about zero, the first on top. Three rows with a spacing of 2 get y
        // values of 2, 0 and -2; a single row gets 0.
        const float y = static_cast<float>(rowCount - 1) * spacing / 2.0f - static_cast<float>(r) * spacing;
        // x is the left edge of the next group, while a view is placed by its centre. Widths 2 and
        // 4 with a gap of 1 make a row of 7: x starts at -3.5, the centres are -2.5 and 1.5, and
        // the row ends at 3.5.
        float x = -rowWidth / 2.0f;
        for (TargetWordSaga* view : row) {
            const float width = view->GetContentWidth();
            view->GetTransform().SetLocalPosition({x + width / 2.0f, y, 0.0f});
            x += width + GROUP_HORIZONTAL_GAP;
        }
    }

    TargetWordSagaBackground& background = BoardObjectPools::Take<TargetWordSagaBackground>(pools, *context);
    background.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    background.GetTransform().SetLocalScale(engine::Vector3::One());
    // The distance between the first and last row centres plus half a group above and below. Three
    // rows with a spacing of 2 and a group height of 1.5 give 5.5.
    const float contentHeight = rowCount > 0 ? static_cast<float>(rowCount - 1) * spacing + groupHeight : 0.0f;
    background.Initialize(widestRow, contentHeight);
    _backgroundView = &background;
    // Done last, so that it reaches the groups and the panel alike.
    if (_gridManager != nullptr)
        GridManager::SetSortingLayerRecursive(TargetWordsContext(), _gridManager->BoardSortingLayerName());
}

void SagaTargetWordBoardService::RecreatePreservingState(const LevelData& levelData, float areaHeight) {
    // A landing still bouncing counts its word now, so the copy below holds it.
    for (TargetWordSaga* view : _orderedGroupViewsBuffer) view->FinishWordFoundAnimation();
    // Real copies, as CreateTargetWords empties both containers.
    const std::map<int, int> remaining = _remainingWordCountByLength;
    const std::unordered_set<std::u16string> counted = _countedWords;
    CreateTargetWords(levelData, areaHeight);
    for (const auto& [length, count] : remaining) {
        auto it = _remainingWordCountByLength.find(length);
        // A length the new level data no longer has is dropped; a length that is new keeps its
        // full count.
        if (it == _remainingWordCountByLength.end()) continue;
        it->second = count;
        if (TargetWordSaga* view = GetGroupView(length)) view->ApplyCountInstant(count);
    }
    // Put back after the rebuild has cleared it. Without it a word found earlier could be counted
    // a second time. The hint word is left as it is.
    _countedWords = counted;
}

void SagaTargetWordBoardService::ReturnTargetWordObjects() {
    // Unlike Reset, this gives back only the objects and the hint; the word lists and counts stay.
    // Again the views go to the pool before their context is destroyed.
    RestoreGoalsFadeColors();
    _hintWord.clear();
    _hintRevealedLetterCount = 0;
    _hintCandidatesBuffer.clear();
    ReturnHintViews();
    ReturnGroupViews();
    if (engine::GameObject* context = _targetWordsContext.Get()) engine::GameObject::Destroy(*context);
    _targetWordsContext = nullptr;
}

// ---- groups ----

int SagaTargetWordBoardService::GetRemainingWordCount(int length) const {
    // A length without a group gives 0, the same as a finished group; GetTotalWordCount tells the
    // two apart.
    auto it = _remainingWordCountByLength.find(length);
    return it != _remainingWordCountByLength.end() ? it->second : 0;
}

int SagaTargetWordBoardService::GetTotalWordCount(int length) const {
    auto it = _totalWordCountByLength.find(length);
    return it != _totalWordCountByLength.end() ? it->second : 0;
}

TargetWordSaga* SagaTargetWordBoardService::GetGroupView(int length) const {
    auto it = _groupViewsByLength.find(length);
    return it != _groupViewsByLength.end() ? it->second : nullptr;
}

float SagaTargetWordBoardService::GetRowSpacing() const {
    // The same formula as in BuildGroupViews; change both together, or the reported spacing no
    // longer matches the rows on the board.
    const float groupHeight = _orderedGroupViewsBuffer.empty() ? 0.0f : _orderedGroupViewsBuffer.front()->GetContentHeight();
    return groupHeight * GROUP_ROW_SPACING_RATIO;
}

int SagaTargetWordBoardService::AlreadyFoundGroupLength() const {
    return _alreadyFoundGroupView != nullptr ? _alreadyFoundGroupView->WordLength() : 0;
}

// ---- counting ----

bool SagaTargetWordBoardService::TryConsumeWord(const std::u16string& word, int& length, int& remaining) {
    // Every way of counting a word passes through here, and the set of counted words makes it
    // happen once. The outputs hold usable values only when the result is true.
    if (word.empty() || _countedWords.count(word) != 0) return false;
    // Remembered before the group lookup, so a word with no matching length is also refused from
    // now on.
    _countedWords.insert(word);
    length = static_cast<int>(word.size());
    auto it = _remainingWordCountByLength.find(length);
    if (it == _remainingWordCountByLength.end()) return false;
    // Held at zero, so an extra word of this length cannot push the count below it.
    it->second = std::max(0, it->second - 1);
    remaining = it->second;
    // Finding the hinted word ends the hint. If the flight's start already ended it, the hint word
    // is empty by now and this is skipped.
    if (!_hintWord.empty() && word == _hintWord) OnHintWordFound();
    return true;
}

void SagaTargetWordBoardService::RevealTargetWord(const std::u16string& word, bool isInstant) {
    int length = 0;
    int remaining = 0;
    // A word already counted stops here, so the group neither counts down nor celebrates again.
    if (!TryConsumeWord(word, length, remaining)) return;
    TargetWordSaga* view = GetGroupView(length);
    if (view == nullptr) return;
    if (isInstant) {
        view->ApplyCountInstant(remaining);
        return;
    }
    view->PlayCountDecreaseAnimation(remaining);
    // Only the animated way plays the completed animation; an instant reveal just shows the final
    // count.
    if (remaining == 0) view->PlayCompletedAnimation();
}

void SagaTargetWordBoardService::PlayTargetWordLetterCollectEffects(const std::u16string& word,
                                                                    std::function<void(int)> onLetterHit,
                                                                    std::function<void()> onComplete) {
    // The group is chosen by the word's length alone.
    TargetWordSaga* view = GetGroupView(static_cast<int>(word.size()));
    WordPreview* preview = _gridManager != nullptr ? _gridManager->GetWordPreview() : nullptr;
    VisualFXManager* fx = VisualFX();
    if (view == nullptr || preview == nullptr || fx == nullptr) {
        // Nothing to fly to (or nothing to fly with): the word lands at once and the move ends.
        RevealTargetWord(word, true);
        if (onLetterHit) onLetterHit(0);
        if (onComplete) onComplete();
        return;
    }

    // Taken now, because the preview is hidden as soon as the flying word appears.
    const engine::Vector3 start = preview->GetTransform().Position();
    const engine::WeakRef<WordPreview> previewRef = preview;
    const engine::WeakRef<TargetWordSaga> viewRef = view;
    const engine::LifetimeToken::Watch alive = _lifetime.GetWatch();
    // Scale, font size and target height are read through weak references when the effect asks for
    // them. If the preview or the group has gone by then, a fixed value is used instead.
    auto spawnScale = [previewRef] {
        const WordPreview* shown = previewRef.Get();
        return shown != nullptr ? shown->GetVisualLossyScale() : 1.0f;
    };
    auto spawnFontSize = [previewRef] {
        const WordPreview* shown = previewRef.Get();
        return shown != nullptr ? shown->GetLetterWorldFontSize() : WordPreview::LETTER_FONT_SIZE;
    };
    auto targetHeight = [viewRef] {
        const TargetWordSaga* group = viewRef.Get();
        return group != nullptr ? group->GetContentWorldHeight() : 0.0f;
    };
    auto onSpawn = [this, alive, previewRef, word] {
        if (!alive.IsAlive()) return;
        // The flying word takes the preview's place, so the preview disappears at the moment it
        // starts.
        if (WordPreview* shown = previewRef.Get()) shown->Hide();
        // The hint closes at the start of the flight, although the word is counted only after
        // landing.
        if (!_hintWord.empty() && word == _hintWord) OnHintWordFound();
    };
    // The callbacks are moved from only here, after the early return above has had its chance to
    // call them.
    auto onHit = [this, alive, word, onLetterHit = std::move(onLetterHit)] {
        // The watch is checked before anything else, since the service behind the captured pointer
        // may have been reset or destroyed.
        if (!alive.IsAlive()) return;
        OnFlightHit(word, onLetterHit);
    };
    auto onDone = [alive, onComplete = std::move(onComplete)] {
        if (alive.IsAlive() && onComplete) onComplete();
    };
    const std::string layer = _gridManager->BoardSortingLayerName();
    fx->PlayWordPreviewFlightEffect(
        word, [start] { return start; }, view->GetFlightTargetPosition(), spawnScale, spawnFontSize, targetHeight,
        view->GetHitBounceDownScale(), view->GetHitBounceDownDuration(), view->GetHitBounceDownEase(),
        _gridManager->GetSelectionColor(), layer, onSpawn, onHit, onDone);
}

void SagaTargetWordBoardService::OnFlightHit(const std::u16string& word, const std::function<void(int)>& onLetterHit) {
    // The caller gets index 0, just as when the word lands without a flight.
    if (onLetterHit) onLetterHit(0);
    const int length = static_cast<int>(word.size());
    // The groups may have been rebuilt while the word flew: look the group up again.
    TargetWordSaga* view = GetGroupView(length);
    if (view == nullptr) {
        RevealTargetWord(word, true);
        return;
    }
    // A shake for an already found word would run into the landing bounce, so it ends first.
    view->StopAlreadyFoundAnimation();
    if (_alreadyFoundGroupView == view) _alreadyFoundGroupView = nullptr;
    // An earlier word still bouncing in this group is counted first, so the count below is true.
    view->FinishWordFoundAnimation();
    // The landing word is not counted yet, so a remaining count of 1 means it is the last of its
    // group.
    if (view->RemainingWordCount() <= 1) {
        const double end = engine::Time::GameTime() + view->GetSecondsUntilCompletedTickEnds();
        // Several groups can finish close together; the latest end is kept, and
        // GetLevelWinFadeDelay waits for that one.
        _completedTickEndTime = std::max(_completedTickEndTime, end);
    }
    const engine::WeakRef<TargetWordSaga> viewRef = view;
    const engine::LifetimeToken::Watch alive = _lifetime.GetWatch();
    // The count falls when the bounce ends, not on impact. If the word was counted some other way
    // meanwhile, nothing more is shown.
    auto onBounceComplete = [this, alive, viewRef, word] {
        if (!alive.IsAlive()) return;
        int counted = 0;
        int remaining = 0;
        if (!TryConsumeWord(word, counted, remaining)) return;
        if (TargetWordSaga* group = viewRef.Get()) group->PlayCountDecreaseAnimation(remaining);
    };
    // The completed animation waits until the word's letters are hidden, and plays only if the
    // group has reached zero.
    auto onLettersHidden = [alive, viewRef] {
        if (!alive.IsAlive()) return;
        TargetWordSaga* group = viewRef.Get();
        if (group != nullptr && group->RemainingWordCount() <= 0) group->PlayCompletedAnimation();
    };
    view->PlayWordFoundAnimation(word, onBounceComplete, onLettersHidden);
}

void SagaTargetWordBoardService::PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) {
    // One group at most shows this feedback, so the earlier one is stopped even when the new word
    // has no group.
    StopTargetWordFoundFeedback();
    TargetWordSaga* view = GetGroupView(static_cast<int>(word.size()));
    if (view == nullptr) return;
    _alreadyFoundGroupView = view;
    view->PlayAlreadyFoundAnimation(word, shakeStartDelay);
}

void SagaTargetWordBoardService::StopTargetWordFoundFeedback() {
    if (_alreadyFoundGroupView != nullptr) _alreadyFoundGroupView->StopAlreadyFoundAnimation();
    _alreadyFoundGroupView = nullptr;
}

void SagaTargetWordBoardService::PlayLettersFadeAnimation(bool isFadeOut) {
    if (_targetWordsContext.Get() == nullptr) return;
    if (isFadeOut) {
        // Before the win fade the groups stop their own animations, which could otherwise work
        // against it.
        for (TargetWordSaga* view : _orderedGroupViewsBuffer) view->StopForLevelWinFade();
    }
    const float duration = isFadeOut ? GOALS_LEVEL_WIN_FADE_DURATION : GOALS_LEVEL_START_FADE_DURATION;
    const engine::Ease ease = isFadeOut ? GOALS_LEVEL_WIN_FADE_EASE : GOALS_LEVEL_START_FADE_EASE;
    for (TargetWordSaga* view : _orderedGroupViewsBuffer) view->PlayGoalsFade(isFadeOut, duration, ease);
    if (_backgroundView != nullptr) _backgroundView->PlayGoalsFade(isFadeOut, duration, ease);
}

// There are no separate words to let fall here: the goals fade instead, and the callback runs at
// once without waiting for the fade.
void SagaTargetWordBoardService::PlayTargetWordsFallAnimation(std::function<void()> onComplete) {
    PlayLettersFadeAnimation(true);
    if (onComplete) onComplete();
}

float SagaTargetWordBoardService::GetLevelWinFadeDelay() const {
    // The time left until the last completed animation ends. With an end at 11.5 and the clock at
    // 10.5 the result is 1; once the end has passed, or if there was none, it is 0.
    return static_cast<float>(std::max(0.0, _completedTickEndTime - engine::Time::GameTime()));
}

// ---- hints ----

bool SagaTargetWordBoardService::IsCollected(const std::u16string& word) const {
    // Without an objective service no word counts as collected.
    return _objectiveService != nullptr && _objectiveService->IsCollected(word);
}

bool SagaTargetWordBoardService::TryStartHintWord() {
    _hintCandidatesBuffer.clear();
    for (const std::u16string& word : _wordsInDisplayOrder) {
        // Both checks are needed: a word can be collected for the objectives while it is still
        // flying and not yet counted here.
        if (!IsCollected(word) && _countedWords.count(word) == 0) _hintCandidatesBuffer.push_back(word);
    }
    if (_hintCandidatesBuffer.empty()) return false;
    const int count = static_cast<int>(_hintCandidatesBuffer.size());
    // Without a random service the first candidate is taken, which is one of the shortest because
    // the words are sorted by length. The clamp keeps the index inside the list whatever the
    // service returns.
    const int pick = _randomService != nullptr ? _randomService->Next(0, count) : 0;
    ShowHintWord(_hintCandidatesBuffer[static_cast<size_t>(std::clamp(pick, 0, count - 1))]);
    return true;
}

void SagaTargetWordBoardService::ShowHintWord(const std::u16string& word) {
    // Word and count are set before the board is looked for, so a hint also advances without a
    // view; TryRevealNextHintLetter then reports completion directly.
    _hintWord = word;
    _hintRevealedLetterCount = 0;
    engine::Transform* boardContext = _gridManager != nullptr ? _gridManager->BoardContext() : nullptr;
    if (boardContext == nullptr) return;
    // A hint view still in use is shown again with the new word. One that is closing is held
    // separately and is not taken back.
    if (_hintView == nullptr) {
        _hintView = &BoardObjectPools::Take<SagaHintView>(Pools(), boardContext->GetGameObject());
        _hintView->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    _hintView->GetTransform().SetLocalPosition({0.0f, _gridManager->GetGridTopY() + HINT_VIEW_GRID_Y_OFFSET, 0.0f});
    _hintView->Show(word);
    GridManager::SetSortingLayerRecursive(&_hintView->GetTransform(), _gridManager->BoardSortingLayerName());
    // The preview's place depends on whether a hint is shown, so it is refreshed after each change
    // of the hint view.
    _gridManager->RefreshWordPreviewPosition();
}

void SagaTargetWordBoardService::OnHintWordFound() {
    _hintWord.clear();
    _hintRevealedLetterCount = 0;
    _hintCandidatesBuffer.clear();
    if (_hintView == nullptr) return;
    ObjectPoolManager* pools = Pools();
    // Only one view can be closing. An older one goes back now, without waiting for its animation.
    if (_closingHintView != nullptr) BoardObjectPools::Return<SagaHintView>(pools, *_closingHintView);
    SagaHintView* closing = _hintView;
    // The view changes from shown to closing before its animation starts, so a new hint can take
    // another view in the meantime, and a callback that comes at once finds its view registered.
    _closingHintView = closing;
    _hintView = nullptr;
    const engine::LifetimeToken::Watch alive = _lifetime.GetWatch();
    closing->PlayFoundAnimation([this, alive, closing] {
        // A newer closing view took its place meanwhile and sent this one back already.
        if (!alive.IsAlive() || _closingHintView != closing) return;
        _closingHintView = nullptr;
        BoardObjectPools::Return<SagaHintView>(Pools(), *closing);
    });
    if (_gridManager != nullptr) _gridManager->RefreshWordPreviewPosition();
}

bool SagaTargetWordBoardService::TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) {
    // The first call picks the word and reveals its first letter in one go.
    if (_hintWord.empty() && !TryStartHintWord()) return false;
    const int i = _hintRevealedLetterCount;
    // A fully revealed hint that nobody has collected yet gives false. For CAT the first three
    // calls reveal the indexes 0, 1 and 2, the third also reports the word, and a fourth fails.
    if (i >= static_cast<int>(_hintWord.size())) return false;
    // Raised before the reveal, because its callback may end the hint and set the count to zero; a
    // later write would undo that.
    _hintRevealedLetterCount = i + 1;
    const bool isLast = _hintRevealedLetterCount == static_cast<int>(_hintWord.size());
    std::function<void()> onRevealed;
    if (isLast && onWordCompleted) {
        // The callback may collect the word and end the hint: it gets its own copy.
        onRevealed = [alive = _lifetime.GetWatch(), word = _hintWord, onWordCompleted = std::move(onWordCompleted)] {
            if (alive.IsAlive()) onWordCompleted(word);
        };
    }
    if (_hintView != nullptr) {
        _hintView->RevealLetterAt(i, std::move(onRevealed));
    } else if (onRevealed) {
        // Without a view there is no animation to wait for, so a completed word is reported now.
        onRevealed();
    }
    return true;
}

bool SagaTargetWordBoardService::TryGetFullyRevealedHintWord(std::u16string& word) const {
    // The output is written even when the result is false, so the return value has to be checked,
    // not the word.
    word = _hintWord;
    return !_hintWord.empty() && _hintRevealedLetterCount >= static_cast<int>(_hintWord.size()) && !IsCollected(_hintWord);
}

bool SagaTargetWordBoardService::TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    // This board shows counts and has no letter objects to point at. This and the similar queries
    // below clear their outputs and give false, so callers find no target.
    letter = nullptr;
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter,
                                                                              TargetWord*& targetWord) const {
    letter = nullptr;
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) {
    (void)count;
    letters.clear();
    return false;
}

// ---- queries ----

bool SagaTargetWordBoardService::TryGetTargetWord(const std::u16string&, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetTargetWordForLetter(const TargetWordLetter*, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::TryGetCollectedTargetWordAt(engine::Vector3, TargetWord*& targetWord) const {
    targetWord = nullptr;
    return false;
}

bool SagaTargetWordBoardService::ContainsTargetWordGroup(engine::Vector3 worldPoint) const {
    // The panel is asked first, as it also covers the gaps between groups; the groups are tested
    // only when it is absent or missed.
    if (_backgroundView != nullptr && _backgroundView->ContainsWorldPoint(worldPoint)) return true;
    return std::any_of(_orderedGroupViewsBuffer.begin(), _orderedGroupViewsBuffer.end(),
                       [worldPoint](const TargetWordSaga* view) { return view->ContainsWorldPoint(worldPoint); });
}

bool SagaTargetWordBoardService::IsTargetWordCollected(const std::u16string& word) const { return IsCollected(word); }

engine::Vector3 SagaTargetWordBoardService::GetFirstTargetWordWorldPosition() const {
    // Without groups the world origin is returned, which a caller cannot tell from a real
    // position.
    return _orderedGroupViewsBuffer.empty() ? engine::Vector3{0.0f, 0.0f, 0.0f}
                                            : _orderedGroupViewsBuffer.front()->GetWorldPosition();
}

// ---- saves ----

std::vector<HintTargetWordProgress> SagaTargetWordBoardService::CaptureHintTargetWordProgress(
    const std::vector<std::u16string>& collectedTargetWords) const {
    (void)collectedTargetWords;
    // A hint without a revealed letter leaves no record, so at most one is saved.
    if (_hintWord.empty() || _hintRevealedLetterCount < 1) return {};
    HintTargetWordProgress record;
    // Saves hold UTF-8 while the board works in UTF-16; ApplyHintTargetWordProgress converts back.
    record.Word = engine::text::Utf16ToUtf8(_hintWord);
    record.RevealedLetterCount = _hintRevealedLetterCount;
    return {record};
}

void SagaTargetWordBoardService::ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                                             const std::vector<std::u16string>& collectedTargetWords) {
    if (hintProgress.empty()) return;
    // Only the first record is used, matching the single one that is captured.
    const HintTargetWordProgress& record = hintProgress.front();
    const std::u16string word = engine::text::Utf8ToUtf16(record.Word);
    if (word.empty() || record.RevealedLetterCount <= 0) return;
    // Either source is enough: the saved list may name a word that the objective service does not
    // report as collected.
    if (IsCollected(word) ||
        std::find(collectedTargetWords.begin(), collectedTargetWords.end(), word) != collectedTargetWords.end()) {
        return;
    }
    // A damaged record naming a word this level does not have would hint a word nobody can find.
    if (std::find(_wordsInDisplayOrder.begin(), _wordsInDisplayOrder.end(), word) == _wordsInDisplayOrder.end()) return;
    ShowHintWord(word);
    // Set after ShowHintWord, which starts the count at zero. The limit keeps it within the word:
    // a record of 9 letters for a word of 5 gives 5, which counts as fully revealed.
    _hintRevealedLetterCount = std::min(record.RevealedLetterCount, static_cast<int>(word.size()));
    if (_hintView != nullptr) _hintView->ApplyRevealedLettersInstant(_hintRevealedLetterCount);
}

void SagaTargetWordBoardService::SetTargetWordsSortingLayer(const std::string& layer) {
    // Reaches the groups and their panel only. The hint view hangs directly under the board and
    // gets its layer in ShowHintWord.
    GridManager::SetSortingLayerRecursive(TargetWordsContext(), layer);
}
