/*
 * Lays the level's words out as rows of letter tiles in the objective area, reveals them as words
 * are found, and hands single letters to hints and boosters. The views are kept twice, in a map
 * for lookup by word and in a vector in creation order that hints, saves and teardown walk; both
 * are filled and cleared together. PrepareForLevel has to run before CreateTargetWords, because
 * the coin words depend on the event flag it copies. A found word arrives as one flight per
 * letter, and a booster's letter is promised first and shown later. Whether a word counts as
 * collected is asked of ObjectiveService, not of the tiles.
 */
#include "GameplayScope/Services/TargetWordBoardService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

// Shared by the letters of one word's flights: counts arrivals and runs the callbacks.
struct LetterFlightState {
    std::function<void(int)> onLetterHit;
    std::function<void()> onComplete;
    // Set to the letter count before the first flight starts, because without visual effects the
    // arrivals run inside the starting loop. The arrival that brings it to zero runs onComplete.
    int remaining = 0;
    // Turned on by the first coin of the word, so a word with five coins asks for the collect
    // sound once and not five times.
    bool coinSoundPlayed = false;
};

namespace {
// The tolerance is one millionth of the larger magnitude: 5.0 and 5.000001 differ by about
// 0.000001, which is under 0.000005, so they count as equal. The tiny floor is needed because the
// comparison is strict; without it two zeros would give 0 < 0 and count as different.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

bool Contains(const std::vector<std::u16string>& words, const std::u16string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}
}  // namespace

// Optional members stay null when the scope has no such object, so the code here tests the
// effects, UI, daily puzzle and weekend event pointers before each use. The pool pointer is the
// exception: it is passed to BoardObjectPools as it is.
void TargetWordBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<TargetWordBoardService, VorelService>()
        .Inject(_wordPathService)
        .Inject(_cameraManager)
        .Inject(_safeAreaService)
        .Inject(_randomService)
        .Inject(_objectiveService)
        .Inject(_gridManager)
        .Inject(_bonusLevelService)
        .InjectOptional(_pools)
        .InjectOptional(_visualFXManager)
        .InjectOptional(_uiManager)
        .InjectOptional(_dailyPuzzleManager)
        .InjectOptional(_weekendEventBoardService);
}

// This body clears the event and the coin state but leaves the views and their two containers
// alone; those are given back by ReturnTargetWordObjects.
void TargetWordBoardService::Reset() {
    VorelService::Reset();
    _onTargetWordsCreated.Clear();
    _coinCurrencyWords.clear();
    _isHardWordCurrencyEventActive = false;
    _remainingCoinCount = 0;
}

// The remote flag is copied once per level, so choosing coin words and paying them later use the
// same answer even if the remote value changes in between.
void TargetWordBoardService::PrepareForLevel() {
    _remainingCoinCount = 0;
    _isHardWordCurrencyEventActive = RemoteValues::HardWordCurrencyEventActive;
}

ObjectPoolManager* TargetWordBoardService::Pools() const { return _pools; }
VisualFXManager* TargetWordBoardService::VisualFX() const { return _visualFXManager; }
UIManager* TargetWordBoardService::UI() const { return _uiManager; }
DailyPuzzleManager* TargetWordBoardService::DailyPuzzle() const { return _dailyPuzzleManager; }
WeekendEventBoardService* TargetWordBoardService::WeekendEventBoard() const { return _weekendEventBoardService; }

// The context is held weakly, so this gives null before the first build, after the views are
// returned, and also when the scene has destroyed the object by itself.
engine::Transform* TargetWordBoardService::TargetWordsContext() const {
    engine::GameObject* context = _targetWordsContext.Get();
    return context != nullptr ? &context->GetTransform() : nullptr;
}

// An exchange sort that can reorder words of equal length: with a and b of three letters and c of
// two, the list a, b, c becomes c, b, a. The outcome is the same for the same input, which
// TryRelayoutInPlace relies on when it compares orders. Another sort would change how ties are
// placed on the board.
void TargetWordBoardService::SortByLength(std::vector<std::u16string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        for (size_t j = i + 1; j < words.size(); ++j) {
            if (words[j].size() < words[i].size()) std::swap(words[i], words[j]);
        }
    }
}

// ---- building ----

void TargetWordBoardService::CreateTargetWords(const LevelData& levelData, float areaHeight) {
    // A rebuild gives every view back first; destroying the context would lose pooled objects.
    ReturnTargetWordObjects();
    // Has to come before the tiles are made, because CreateLetters asks HasCoinCurrencyWord for
    // each word.
    ChooseCoinWords(levelData);

    engine::Transform* boardContext = _gridManager != nullptr ? _gridManager->BoardContext() : nullptr;
    if (boardContext == nullptr) {
        // The event is raised on this path too, so a listener waiting for the board is still
        // called, only with no words in it.
        _onTargetWordsCreated.Invoke();
        return;
    }
    engine::GameObject& context = engine::GameObject::Create(TARGET_WORDS_CONTEXT_NAME, &boardContext->GetGameObject());
    _targetWordsContext = &context;

    const std::vector<std::u16string> words = SortedWords(levelData);
    if (!words.empty()) {
        const std::optional<TargetWordTileLayoutResult> layout = SolveLayout(words, areaHeight);
        if (!layout) {
            // The context stays and the event still fires, but no view exists. Lookups by word
            // then fail, and PlayTargetWordLetterCollectEffects finishes at once instead of flying
            // letters.
            TavrixLog::ErrorLog("Target words do not fit in the objective area.", LOG_CATEGORY);
        } else {
            context.GetTransform().SetLocalPosition({});
            const float tile = layout->TileSize();
            ForEachWordPlace(*layout, [&](const std::u16string& word, engine::Vector3 position) {
                TargetWord& view = BoardObjectPools::Take<TargetWord>(Pools(), context);
                view.GetGameObject().SetName(engine::text::Utf16ToUtf8(word));
                view.GetGameObject().GetTransform().SetLocalPosition(position);
                view.Initialize(word, CreateLetters(view, word, tile, layout->LetterStep()), tile);
                // If the same word were placed twice, the map would keep the later view while the
                // vector held both. Teardown walks the vector, so both would still go back to the
                // pool.
                _targetWords[word] = &view;
                _targetWordsInHintOrder.push_back(&view);
            });
        }
    }
    _onTargetWordsCreated.Invoke();
}

// On a bonus level each word of the level carries coins; with only the hard-word event active,
// just the words of type Hard do. The set is emptied before the early return, so a level with
// currency disabled, or without a word list, ends with no coin words rather than those of the
// level before.
void TargetWordBoardService::ChooseCoinWords(const LevelData& levelData) {
    _coinCurrencyWords.clear();
    const bool isBonusLevel = _bonusLevelService != nullptr && _bonusLevelService->IsBonusLevel();
    const bool currencyDisabled = _bonusLevelService != nullptr && _bonusLevelService->IsCurrencyDisabled();
    if (currencyDisabled || !(isBonusLevel || _isHardWordCurrencyEventActive) || !levelData.TargetWords) return;
    for (const WordEntry& entry : *levelData.TargetWords) {
        if (isBonusLevel || entry.Type == WordType::Hard) _coinCurrencyWords.insert(entry.Word);
    }
}

// Both the build and the in-place relayout take their words from here, so that the two see the
// same order. A level without a word list gives an empty result.
std::vector<std::u16string> TargetWordBoardService::SortedWords(const LevelData& levelData) {
    std::vector<std::u16string> words;
    if (levelData.TargetWords) {
        for (const WordEntry& entry : *levelData.TargetWords) words.push_back(entry.Word);
    }
    SortByLength(words);
    return words;
}

std::optional<TargetWordTileLayoutResult> TargetWordBoardService::SolveLayout(const std::vector<std::u16string>& words,
                                                                              float areaHeight) const {
    const engine::ui::Camera* camera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
    // Twice the orthographic size is the visible height, and the aspect turns it into a width:
    // size 5 with aspect 0.5 gives 5 units, from which the padding is taken on both sides. Without
    // a camera a fixed width stands in.
    const float width = camera != nullptr ? 2.0f * camera->OrthographicSize() * camera->Aspect() -
                                                2.0f * TARGET_WORD_AREA_HORIZONTAL_SCREEN_PADDING
                                          : NO_CAMERA_AREA_WIDTH;
    // A visible banner lowers only the upper limit for the tile size. The width and height given
    // to the solver stay the same, so a layout whose tiles were already below the lower limit need
    // not change.
    const bool banner = _safeAreaService != nullptr && _safeAreaService->GetBannerHeightOffset() > 0.0f;
    const float maxTile = banner ? TARGET_WORD_MAX_TILE_SIZE * TARGET_WORD_BANNER_MAX_TILE_SCALE : TARGET_WORD_MAX_TILE_SIZE;
    std::optional<TargetWordTileLayoutResult> layout =
        TargetWordTileLayoutSolver::Solve(words, width, areaHeight, TARGET_WORD_LETTER_SPACING, TARGET_WORD_ROW_GAP,
                                          TARGET_WORD_COLUMN_GAP, maxTile, width * TARGET_WORD_AREA_PADDING_RATIO);
    // A layout with tiles of zero size or less is treated as no layout, so callers need to test
    // only whether there is a result.
    if (layout && layout->TileSize() <= 0.0f) layout.reset();
    return layout;
}

// Columns left to right, each top to bottom: the creation order, which is also the hint order.
void TargetWordBoardService::ForEachWordPlace(
    const TargetWordTileLayoutResult& layout,
    const std::function<void(const std::u16string& word, engine::Vector3 localPosition)>& place) {
    const float tile = layout.TileSize();
    const auto& columns = layout.ColumnWords();
    // A word of n letters spans n tiles and n - 1 gaps: with tiles of 1 and a spacing of 0.1, four
    // letters take 4.3 units.
    auto width = [&](const std::u16string& word) {
        const float n = static_cast<float>(word.size());
        return tile * n + layout.LetterSpacing() * (n - 1.0f);
    };
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const auto& column = columns[static_cast<size_t>(c)];
        // Used only when there is a single column. If the widest word takes 4.3 units and another
        // takes 2.1, the shorter one moves right by half the difference, 1.1. With several columns
        // the words stay aligned at the left of their column.
        float widest = 0.0f;
        for (const auto& word : column) widest = std::max(widest, width(word));
        for (int r = 0; r < static_cast<int>(column.size()); ++r) {
            const std::u16string& word = column[static_cast<size_t>(r)];
            const engine::Vector2 topLeft = layout.GetWordTopLeft(c, r);
            // The solver gives the corner of a word, while the view is placed by the centre of its
            // first tile, hence the half tile added here and taken off y below.
            float x = tile / 2.0f + topLeft.x;
            // One column: the words are centred on each other.
            if (columns.size() == 1) x += (widest - width(word)) / 2.0f;
            // Moves the origin from the top of the block to its middle. For a block 6 high with
            // tiles of 1, a word whose topLeft.y is 0 lands at 3 - 0.5 = 2.5, so its upper edge is
            // at 3, half the block above zero.
            const float y = layout.BlockHeight() / 2.0f - tile / 2.0f + topLeft.y;
            place(word, {x, y, 0.0f});
        }
    }
}

std::vector<TargetWordLetter*> TargetWordBoardService::CreateLetters(TargetWord& view, const std::u16string& word, float tileSize,
                                                                     float letterStep) {
    (void)tileSize;
    std::vector<TargetWordLetter*> letters;
    const bool isCoinWord = HasCoinCurrencyWord(word);
    // A bonus level's coins wait hidden for its introduction.
    const bool showCoin =
        _bonusLevelService == nullptr || !_bonusLevelService->IsBonusLevel() || _bonusLevelService->HasPlayedCurrencyIntro();
    for (size_t i = 0; i < word.size(); ++i) {
        TargetWordLetter& letter = BoardObjectPools::Take<TargetWordLetter>(Pools(), view.GetGameObject());
        // Letters are placed relative to the word, with the first one at its origin. At a step of
        // 1.1 the letter at index 3 sits at 3.3.
        letter.GetGameObject().GetTransform().SetLocalPosition({static_cast<float>(i) * letterStep, 0.0f, 0.0f});
        // Only the first letter can start out shown, and only when ShowFirstLetter is on.
        // CaptureHintTargetWordProgress allows for this when it decides what is worth saving.
        letter.Initialize(word[i], i == 0 && GridManager::ShowFirstLetter, isCoinWord, showCoin, _gridManager);
        letters.push_back(&letter);
    }
    return letters;
}

// The same words in the same order are laid out again on their own views, so every tile that a
// booster flight, the rewarded-hint bubble or a letter flight holds keeps its place and its state.
bool TargetWordBoardService::TryRelayoutInPlace(const LevelData& levelData, float areaHeight) {
    // Everything up to the order check only reads. A false result therefore leaves the board as it
    // was, and RecreatePreservingState can still take its snapshot and rebuild.
    if (_targetWordsInHintOrder.empty() || _targetWordsContext.Get() == nullptr) return false;
    const std::vector<std::u16string> words = SortedWords(levelData);
    if (words.size() != _targetWordsInHintOrder.size()) return false;
    const std::optional<TargetWordTileLayoutResult> layout = SolveLayout(words, areaHeight);
    if (!layout) return false;
    bool matches = true;
    size_t k = 0;
    // A dry pass over the new places, which checks that the n-th place still belongs to the n-th
    // existing view. The pass below depends on this, because it assigns positions by index alone.
    ForEachWordPlace(*layout, [&](const std::u16string& word, engine::Vector3) {
        matches = matches && _targetWordsInHintOrder[k++]->Word() == word;
    });
    if (!matches) return false;

    ChooseCoinWords(levelData);
    k = 0;
    ForEachWordPlace(*layout, [&](const std::u16string&, engine::Vector3 position) {
        TargetWord& view = *_targetWordsInHintOrder[k++];
        view.StopFoundFeedback();
        view.GetTransform().SetLocalPosition(position);
        view.ApplyTileLayout(layout->TileSize(), layout->LetterStep());
        // This return ends the work for one word, not the whole pass; the next word is still laid
        // out.
        if (HasCoinCurrencyWord(view.Word())) return;
        // A word that is no coin word any more keeps only the coins already promised.
        for (TargetWordLetter* letter : view.Letters()) {
            // A reserved coin stays because IsCoinPayable still accepts it when its letter lands,
            // although the word has left the coin set.
            if (letter != nullptr && letter->HasCoinCurrency() && !letter->IsCollectibleReserved()) letter->HideCollectible();
        }
    });
    _onTargetWordsCreated.Invoke();
    return true;
}

void TargetWordBoardService::RecreatePreservingState(const LevelData& levelData, float areaHeight) {
    // The cheap path keeps the same view objects. Only when it refuses is the state copied out,
    // the board rebuilt and the state put back.
    if (TryRelayoutInPlace(levelData, areaHeight)) return;
    std::vector<std::u16string> collected;
    std::vector<std::pair<std::u16string, std::vector<int>>> revealed;
    for (TargetWord* view : _targetWordsInHintOrder) {
        // Needed because all_of is true for an empty list: a view without letters would otherwise
        // be recorded as collected.
        if (view->Letters().empty()) continue;
        const bool allCollected = std::all_of(view->Letters().begin(), view->Letters().end(),
                                              [](const TargetWordLetter* l) { return l != nullptr && l->IsCollected(); });
        if (allCollected) {
            // Words are kept as strings and not as views, because CreateTargetWords gives the
            // present views back to the pool before it makes new ones.
            collected.push_back(view->Word());
        } else if (auto indices = view->GetRevealedLetterIndices(); !indices.empty()) {
            revealed.emplace_back(view->Word(), std::move(indices));
        }
    }
    CreateTargetWords(levelData, areaHeight);
    for (const auto& [word, indices] : revealed) {
        TargetWord* view = nullptr;
        if (TryGetTargetWord(word, view)) view->RevealLettersAtIndices(indices);
    }
    // Collected words go through the instant reveal, which also takes the coins off their tiles.
    // Partly shown words were restored by letter index above, so gaps between shown letters
    // survive the rebuild.
    for (const auto& word : collected) RevealTargetWord(word, true);
}

void TargetWordBoardService::ReturnTargetWordObjects() {
    ObjectPoolManager* pools = Pools();
    for (TargetWord* view : _targetWordsInHintOrder) {
        // A copy, so the loop does not depend on the view's own list while its tiles are being
        // handed back.
        const std::vector<TargetWordLetter*> letters = view->Letters();
        for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
            if (*it != nullptr) BoardObjectPools::Return<TargetWordLetter>(pools, **it);
        }
        // The order runs from the inside out: the letters are children of the word and the word is
        // a child of the context, so the context is destroyed only after its pooled children have
        // been returned.
        BoardObjectPools::Return<TargetWord>(pools, *view);
    }
    _targetWords.clear();
    _targetWordsInHintOrder.clear();
    if (engine::GameObject* context = _targetWordsContext.Get()) engine::GameObject::Destroy(*context);
    _targetWordsContext = nullptr;
}

// ---- collecting ----

void TargetWordBoardService::RevealTargetWord(const std::u16string& word, bool isInstant) {
    TargetWord* view = nullptr;
    if (!TryGetTargetWord(word, view)) return;
    view->Reveal(isInstant);
    // Nothing is paid on this path; the coins only leave the tiles. Payment for a found word is
    // made by GrantCoinCurrencyForWord.
    for (TargetWordLetter* letter : view->Letters()) {
        if (letter != nullptr && letter->HasCoinCurrency()) letter->HideCollectible();
    }
}

// Sends one letter from the word preview to each tile. onLetterHit runs once per landing with the
// letter's index, and onComplete once after the last. Without visual effects both run before this
// method returns, so the caller must have its own state ready before the call.
void TargetWordBoardService::PlayTargetWordLetterCollectEffects(const std::u16string& word, std::function<void(int)> onLetterHit,
                                                                std::function<void()> onComplete) {
    TargetWord* view = nullptr;
    const int count = TryGetTargetWord(word, view) ? static_cast<int>(view->Letters().size()) : 0;
    if (count == 0) {
        // Words that did not fit have no slots; the move must still finish.
        if (onComplete) onComplete();
        return;
    }
    // Shared, because the flights end after this method has returned. Each arrival callback holds
    // a reference, and the state goes away with the last of them.
    auto state = std::make_shared<LetterFlightState>();
    state->onLetterHit = std::move(onLetterHit);
    state->onComplete = std::move(onComplete);
    state->remaining = count;

    // Start positions and the font size are read once, before any letter leaves the preview.
    WordPreview* preview = _gridManager != nullptr ? _gridManager->GetWordPreview() : nullptr;
    const float fontSize = preview != nullptr ? preview->GetLetterWorldFontSize() : WordPreview::LETTER_FONT_SIZE;
    // The buffer only grows. After a long word it may hold old positions past count, but the loops
    // below stop at count and do not read them.
    if (_letterCollectSpawnPositionsBuffer.size() < static_cast<size_t>(count)) {
        _letterCollectSpawnPositionsBuffer.resize(static_cast<size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        _letterCollectSpawnPositionsBuffer[static_cast<size_t>(i)] =
            preview != nullptr ? preview->GetLetterWorldPosition(i) : engine::Vector3{};
    }

    VisualFXManager* fx = VisualFX();
    const std::string layer = _gridManager != nullptr ? _gridManager->BoardSortingLayerName() : GridManager::BOARD_SORTING_LAYER;
    for (int i = 0; i < count; ++i) {
        if (fx == nullptr) {
            OnLetterArrived(word, i, state);
            continue;
        }
        TargetWordLetter* target = view->Letters()[static_cast<size_t>(i)];
        const engine::Vector3 start = _letterCollectSpawnPositionsBuffer[static_cast<size_t>(i)];
        // A missing tile gets a flight that ends where it starts. It still has to be flown,
        // because its arrival is part of the remaining count.
        const engine::Vector3 end = target != nullptr ? target->GetLetterWorldPosition() : start;
        const float endFontSize = target != nullptr ? target->GetLetterWorldFontSize() : fontSize;
        auto onSpawn = [this, word, i] {
            WordPreview* shown = _gridManager != nullptr ? _gridManager->GetWordPreview() : nullptr;
            // By the time the letter spawns the preview may already show another word, and hiding
            // a letter by index would then hit the wrong text.
            if (shown != nullptr && shown->IsShowingText(word)) shown->ToggleLetterVisibility(i, false);
        };
        auto onArrived = [this, word, i, state] { OnLetterArrived(word, i, state); };
        fx->PlayLetterCollectToTargetEffect(
            std::u16string(1, word[static_cast<size_t>(i)]), i, [start] { return start; }, end, [fontSize] { return fontSize; },
            endFontSize, layer, onSpawn, onArrived);
    }
}

void TargetWordBoardService::OnLetterArrived(const std::u16string& word, int index,
                                             const std::shared_ptr<LetterFlightState>& state) {
    // The views may have been rebuilt while the letter flew: look the tile up again.
    TargetWord* view = nullptr;
    TargetWordLetter* target = nullptr;
    if (TryGetTargetWord(word, view) && view->TryGetLetterAtIndex(index, target)) {
        // Reveals the tile but does not touch its coin, which is why the coin is dealt with
        // separately just below.
        RevealTargetWordLetter(target, false);
        if (IsCoinPayable(*target, word)) {
            // Paid by GrantCoinCurrencyForWord; the flight only moves the coin.
            PayCoin(*target, word, false, !state->coinSoundPlayed);
            state->coinSoundPlayed = true;
        }
    }
    // Outside the tile lookup on purpose: when a rebuild has removed the tile, the landing still
    // counts and the caller's move can finish.
    if (state->onLetterHit) state->onLetterHit(index);
    if (--state->remaining == 0 && state->onComplete) state->onComplete();
}

void TargetWordBoardService::PlayTargetWordFoundFeedback(const std::u16string& word, float shakeStartDelay) {
    (void)shakeStartDelay;
    TargetWord* view = nullptr;
    if (TryGetTargetWord(word, view)) view->PlayFoundFeedback();
}

void TargetWordBoardService::PlayTargetWordCollectColorizeEffects(const std::u16string& word) {
    TargetWord* view = nullptr;
    if (!TryGetTargetWord(word, view)) return;
    // Unlike RevealTargetWord, this goes through the single-letter path, so each tile gets its
    // particle burst and may hand over its event item, while coins stay on the tiles. Missing and
    // already collected letters are skipped there.
    for (TargetWordLetter* letter : view->Letters()) RevealTargetWordLetter(letter, false);
}

void TargetWordBoardService::PlayLettersFadeAnimation(bool isFadeOut) {
    for (TargetWord* view : _targetWordsInHintOrder) {
        for (TargetWordLetter* letter : view->Letters()) {
            if (letter != nullptr) letter->PlayFadeAnimation(isFadeOut);
        }
    }
}

void TargetWordBoardService::PlayTargetWordsFallAnimation(std::function<void()> onComplete) {
    // Sorted as a copy, because the member's order is the hint order and must not change.
    std::vector<TargetWord*> sorted = _targetWordsInHintOrder;
    // The lowest word comes first and so falls first. Words at the same height keep their creation
    // order because the sort is stable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TargetWord* a, const TargetWord* b) {
        return a->GetGameObject().GetTransform().LocalPosition().y < b->GetGameObject().GetTransform().LocalPosition().y;
    });
    struct Fall {
        TargetWordLetter* letter;
        float delay;
    };
    std::vector<Fall> falls;
    for (size_t k = 0; k < sorted.size(); ++k) {
        const auto& letters = sorted[k]->Letters();
        std::vector<int> order(letters.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        // A Fisher-Yates shuffle of the letters' turns. The upper bound passed is i + 1, so a
        // letter may also keep its turn. Without a random service j equals i, nothing moves, and
        // the letters fall from left to right.
        for (int i = static_cast<int>(order.size()) - 1; i >= 1; --i) {
            const int j = _randomService != nullptr ? _randomService->Next(0, i + 1) : i;
            std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        }
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == nullptr) continue;
            // The delay is the word's rank times the word stagger plus the letter's shuffled turn
            // times the letter stagger. In the third word (k = 2), a letter with turn 3 waits two
            // word delays and three letter delays.
            falls.push_back({letters[i], static_cast<float>(k) * LEVEL_END_WORD_STAGGER_DELAY +
                                             static_cast<float>(order[i]) * LEVEL_END_LETTER_STAGGER_DELAY});
        }
    }
    if (falls.empty()) {
        if (onComplete) onComplete();
        return;
    }
    // All falls last equally long, so the one with the greatest delay ends last, and it alone
    // carries onComplete. On a tie the later entry wins: delays of 0, 0.3, 0.1 and 0.3 choose
    // index 3.
    size_t last = 0;
    for (size_t i = 1; i < falls.size(); ++i) {
        if (falls[i].delay >= falls[last].delay) last = i;
    }
    for (size_t i = 0; i < falls.size(); ++i) {
        falls[i].letter->PlayFallAnimation(falls[i].delay, LEVEL_END_FALL_DURATION, i == last ? onComplete : nullptr);
    }
}

void TargetWordBoardService::RevealTargetWordLetter(TargetWordLetter* letter, bool isInstant) {
    // Makes a second reveal of the same letter do nothing, so the burst and the item collection
    // are not repeated for a collected tile.
    if (letter == nullptr || letter->IsCollected()) return;
    if (VisualFXManager* fx = VisualFX()) {
        const WordLetterColor colors = _gridManager != nullptr ? _gridManager->GetSelectionColor() : WordLetterColor{};
        fx->PlayTargetWordRevealEffect(letter->GetLetterWorldPosition(), colors.ParticleColor, nullptr);
    }
    letter->Reveal(isInstant, 0);
    if (WeekendEventBoardService* items = WeekendEventBoard()) items->TryCollectItem(letter);
}

// ---- coins ----

bool TargetWordBoardService::IsCoinPayable(const TargetWordLetter& letter, const std::u16string& word) const {
    // A reservation is a promise that outlasts its conditions: a reserved coin is paid even after
    // DisableCoinCurrency has emptied the word set. An unreserved coin needs both an active
    // currency and its word in the set.
    return letter.HasCoinCurrency() && (letter.IsCollectibleReserved() || (IsWordCurrencyActive() && HasCoinCurrencyWord(word)));
}

bool TargetWordBoardService::IsWordCurrencyActive() const {
    return _isHardWordCurrencyEventActive || (_bonusLevelService != nullptr && _bonusLevelService->IsBonusLevel());
}

std::string TargetWordBoardService::CoinSource() const {
    const bool isBonusLevel = _bonusLevelService != nullptr && _bonusLevelService->IsBonusLevel();
    // When a bonus level and the hard-word event are both active, the bonus level is named as the
    // source.
    return isBonusLevel ? BONUS_LEVEL_CURRENCY_COLLECT_SOURCE : HARD_WORD_CURRENCY_COLLECT_SOURCE;
}

// Collects the coin from a tile and flies it to the holder. withPayment is false when the amount
// has already been added to the inventory, by GrantCoinCurrencyForWord or PromiseToBooster. The
// result is true once the coin is collected, even if no animation could be shown.
bool TargetWordBoardService::PayCoin(TargetWordLetter& letter, const std::u16string& word, bool withPayment,
                                     bool isSoundEnabled) {
    if (!IsCoinPayable(letter, word)) return false;
    engine::Transform* startTransform = nullptr;
    float width = 0.0f;
    // Comes before the payment, so a tile that refuses to give up its coin changes nothing in the
    // inventory.
    if (!letter.TryCollect(startTransform, width)) return false;
    if (withPayment) {
        if (DataScope* data = GetDataScope()) {
            data->UpdateInventoryItemAmountWithLevelProgress(static_cast<int>(ItemType::Coin), COIN_CURRENCY_COLLECT_COIN_COUNT,
                                                             CoinSource());
        }
    }
    VisualFXManager* fx = VisualFX();
    const UIManager* ui = UI();
    CoinHolderView* holder = ui != nullptr ? ui->GetInGameCoinHolder() : nullptr;
    // The payment above does not depend on this. The holder's displayed amount is raised only when
    // the coin hits it, so the number on screen follows the flight and not the inventory.
    if (fx != nullptr && holder != nullptr) {
        // The holder may be gone by the time the coin lands (the scene ending).
        engine::WeakRef<CoinHolderView> target(holder);
        auto onHit = [target] {
            if (CoinHolderView* view = target.Get()) {
                view->StartHitEffect();
                view->AddDisplayedCoinAmount(COIN_CURRENCY_COLLECT_COIN_COUNT);
            }
        };
        fx->PlayCoinCollectAnimation(holder->GetCoinImageTransform(), startTransform, nullptr, nullptr, onHit,
                                     UISortingLayer::Panel, COIN_CURRENCY_COLLECT_COIN_COUNT, false, isSoundEnabled, width, 0.0f,
                                     false);
    }
    return true;
}

void TargetWordBoardService::PlayCoinCurrencyRevealAnimations() {
    for (TargetWord* view : _targetWordsInHintOrder) {
        if (!HasCoinCurrencyWord(view->Word())) continue;
        const auto& letters = view->Letters();
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] != nullptr) letters[i]->PlayCollectibleRevealAnimation(static_cast<int>(i));
        }
    }
}

void TargetWordBoardService::GrantCoinCurrencyForWord(const std::u16string& word) {
    TargetWord* view = nullptr;
    if (!TryGetTargetWord(word, view)) return;
    // Counts letters so that the word is paid in one update, ahead of the separate coin flights.
    // In a five-letter coin word with one letter promised to a booster, four are counted here.
    int payable = 0;
    for (const TargetWordLetter* letter : view->Letters()) {
        // A coin a booster flies to was paid as the booster was spent.
        if (letter != nullptr && !letter->IsReservedForBooster() && IsCoinPayable(*letter, word)) ++payable;
    }
    if (payable > 0) {
        if (DataScope* data = GetDataScope())
            data->UpdateInventoryItemAmountWithLevelProgress(static_cast<int>(ItemType::Coin), payable, CoinSource());
    }
}

void TargetWordBoardService::ReserveCollectiblesForWord(const std::u16string& word) {
    TargetWord* view = nullptr;
    if (!TryGetTargetWord(word, view)) return;
    for (TargetWordLetter* letter : view->Letters()) {
        if (letter != nullptr) ReserveCollectible(*letter, word);
    }
}

void TargetWordBoardService::ReserveCollectible(TargetWordLetter& letter, const std::u16string& word) {
    // A tile without a coin may hold a weekend event item instead, and then the event service
    // makes the reservation. A coin is reserved only while it could be paid.
    if (!letter.HasCoinCurrency()) {
        if (WeekendEventBoardService* items = WeekendEventBoard()) items->TryReserveItem(&letter);
        return;
    }
    if (IsWordCurrencyActive() && HasCoinCurrencyWord(word)) letter.ReserveCollectible();
}

void TargetWordBoardService::PromiseToBooster(TargetWordLetter& letter, const std::u16string& word) {
    // The mark is read in three places: GrantCoinCurrencyForWord leaves the letter out,
    // RevealTargetWordLetterOnly does not pay it again, and RecordedLetterIndices saves it as
    // shown. Setting it without the payment below would lose the coin.
    letter.ReserveForBooster();
    ReserveCollectible(letter, word);
    // Paid now, in the move that spends the booster, not when the booster lands: from the next
    // commit on the record shows the letter, and a letter restored as shown keeps no coin.
    if (!letter.HasCoinCurrency() || !letter.IsCollectibleReserved()) return;
    if (DataScope* data = GetDataScope()) {
        data->UpdateInventoryItemAmountWithLevelProgress(static_cast<int>(ItemType::Coin), COIN_CURRENCY_COLLECT_COIN_COUNT,
                                                         CoinSource());
    }
}

void TargetWordBoardService::DisableCoinCurrency() {
    // Emptied first, so coins without a reservation stop being payable before their hide animation
    // starts.
    _coinCurrencyWords.clear();
    for (TargetWord* view : _targetWordsInHintOrder) {
        for (TargetWordLetter* letter : view->Letters()) {
            if (letter == nullptr || !letter->HasCoinCurrency() || letter->IsCollectibleReserved()) continue;
            // Counts only the coins taken away here: a four-letter coin word with one coin
            // reserved adds 3. The count is set back to zero in PrepareForLevel and Reset, not
            // here.
            ++_remainingCoinCount;
            letter->PlayCollectibleHideAnimation();
        }
    }
}

// ---- hints and boosters ----

bool TargetWordBoardService::TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    letter = nullptr;
    targetWord = nullptr;
    if (_targetWordsInHintOrder.empty()) return false;
    // The gem letter goes ahead of the ordinary choice. On either path success has side effects,
    // since the letter is promised and its coin possibly paid, so this must not be called merely
    // to look.
    if (TryGetDailyPuzzleGemLetter(letter, targetWord)) {
        PromiseToBooster(*letter, targetWord->Word());
        return true;
    }
    size_t longest = 0;
    for (const TargetWord* view : _targetWordsInHintOrder) longest = std::max(longest, view->Letters().size());
    std::vector<std::pair<TargetWordLetter*, TargetWord*>> candidates;
    // Goes by letter position across all words and not word by word. While any word has a free
    // first letter, one of those is picked at random; only then come the second letters. With
    // words of three and five letters, indices 3 and 4 can come only from the longer one.
    for (size_t i = 0; i < longest; ++i) {
        candidates.clear();
        for (TargetWord* view : _targetWordsInHintOrder) {
            TargetWordLetter* candidate = nullptr;
            if (view->TryGetLetterAtIndex(static_cast<int>(i), candidate) && candidate->IsAvailableForBooster()) {
                candidates.emplace_back(candidate, view);
            }
        }
        if (candidates.empty()) continue;
        const int pick = _randomService != nullptr ? _randomService->Next(0, static_cast<int>(candidates.size())) : 0;
        letter = candidates[static_cast<size_t>(pick)].first;
        targetWord = candidates[static_cast<size_t>(pick)].second;
        PromiseToBooster(*letter, targetWord->Word());
        return true;
    }
    return false;
}

// In a daily puzzle the hint first helps towards the gem: a pending gem word through the gem's
// cell, else the current gem word.
bool TargetWordBoardService::TryGetDailyPuzzleGemLetter(TargetWordLetter*& letter, TargetWord*& targetWord) {
    DailyPuzzleManager* daily = DailyPuzzle();
    if (daily == nullptr || !daily->IsSessionActive() || !daily->HasActiveGemOpportunity()) return false;
    // Finds the first letter of a word that a booster may take. The outputs are written only on
    // success, so a failed word leaves them untouched for the next try.
    auto firstAvailable = [&](const std::u16string& word) {
        TargetWord* view = nullptr;
        if (!TryGetTargetWord(word, view)) return false;
        for (TargetWordLetter* candidate : view->Letters()) {
            if (candidate != nullptr && candidate->IsAvailableForBooster()) {
                letter = candidate;
                targetWord = view;
                return true;
            }
        }
        return false;
    };
    if (daily->HasGemCell() && _wordPathService != nullptr) {
        daily->CollectPendingGemWords(_pendingGemWordsBuffer);
        for (const std::u16string& word : _pendingGemWordsBuffer) {
            // A word qualifies only if one of its paths crosses the gem's cell and it still has a
            // free letter. Otherwise the search goes on with the next pending word.
            if (_wordPathService->DoesAnyPathContainCell(word, daily->CurrentGemCell()) && firstAvailable(word)) return true;
        }
    }
    // False when the gem word is not on the board or has no free letter left; the caller then
    // falls back to its ordinary choice.
    return firstAvailable(daily->CurrentGemWord());
}

// This board offers hints by letter through TryGetNextHintTargetWordLetter, so the whole-word hint
// calls of the interface answer false here and the callback is not run.
bool TargetWordBoardService::TryRevealNextHintLetter(std::function<void(const std::u16string&)> onWordCompleted) {
    (void)onWordCompleted;
    return false;
}

bool TargetWordBoardService::TryGetFullyRevealedHintWord(std::u16string& word) const {
    word.clear();
    return false;
}

// Finds the highest, then leftmost, of the words' next hidden letters. It only points at the
// letter: unlike the booster pickers it neither reserves nor pays anything.
bool TargetWordBoardService::TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter,
                                                                          TargetWord*& targetWord) const {
    letter = nullptr;
    targetWord = nullptr;
    for (TargetWord* view : _targetWordsInHintOrder) {
        if (IsTargetWordCollected(view->Word())) continue;
        TargetWordLetter* candidate = nullptr;
        // If a word's next hidden letter holds a coin or an event item, the whole word is passed
        // over; its later letters are not tried.
        if (!view->TryGetNextUnrevealedLetter(candidate) || candidate->HasCoinCurrency() || candidate->HasWeekendEventItem())
            continue;
        if (letter != nullptr) {
            const engine::Vector3 best = letter->GetLetterWorldPosition();
            const engine::Vector3 here = candidate->GetLetterWorldPosition();
            // A clearly lower letter loses, and at the same height the smaller x wins. With the
            // best at (2, 5), a letter at (1, 5.000001) counts as level and replaces it, while one
            // at (3, 7) replaces it by height alone. The tolerance keeps rounding from deciding
            // between tiles of one row.
            if (here.y < best.y && !ApproximatelyEqual(here.y, best.y)) continue;
            if (ApproximatelyEqual(here.y, best.y) && here.x >= best.x) continue;
        }
        letter = candidate;
        targetWord = view;
    }
    return letter != nullptr;
}

// The result tells whether any letter was free, not whether one was taken: a count of 0 with free
// tiles gives true and an empty list. The letters returned are already promised to the booster.
bool TargetWordBoardService::TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) {
    letters.clear();
    std::vector<TargetWordLetter*> available;
    for (TargetWord* view : _targetWordsInHintOrder) {
        for (TargetWordLetter* letter : view->Letters()) {
            if (letter != nullptr && letter->IsAvailableForBooster()) available.push_back(letter);
        }
    }
    // Shuffles from the back, so the first entries are a random choice without repeats. Without a
    // random service each swap is with itself and the board order stays.
    for (int k = static_cast<int>(available.size()); k >= 2; --k) {
        const int j = _randomService != nullptr ? _randomService->Next(0, k) : k - 1;
        std::swap(available[static_cast<size_t>(k - 1)], available[static_cast<size_t>(j)]);
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. Asking for 5 with 3 free letters gives 3.
    const size_t take = std::min(static_cast<size_t>(std::max(0, count)), available.size());
    for (size_t i = 0; i < take; ++i) {
        TargetWord* view = nullptr;
        if (TryGetTargetWordForLetter(available[i], view)) {
            PromiseToBooster(*available[i], view->Word());
        } else {
            available[i]->ReserveForBooster();
        }
        letters.push_back(available[i]);
    }
    return !available.empty();
}

// Shows a letter when a booster reaches it. The result says whether a coin was collected, not
// whether the letter was shown; a letter without a coin is revealed and still gives false.
bool TargetWordBoardService::RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) {
    if (letter == nullptr || letter->IsRevealed()) return false;
    // Read before the reveal, so that nothing the reveal does to the tile can change whether the
    // coin is paid again.
    const bool promised = letter->IsReservedForBooster();  // its coin was paid then
    letter->RevealLetterOnly(false);
    TargetWord* view = nullptr;
    if (!TryGetTargetWordForLetter(letter, view)) return false;
    if (WeekendEventBoardService* items = WeekendEventBoard()) items->TryCollectItem(letter);
    return PayCoin(*letter, view->Word(), !promised, isCurrencyCollectSoundEnabled);
}

// ---- queries ----

bool TargetWordBoardService::TryGetTargetWord(const std::u16string& word, TargetWord*& targetWord) const {
    auto it = _targetWords.find(word);
    // The output is set to null on a miss, so a pointer left from an earlier lookup does not
    // survive.
    targetWord = it != _targetWords.end() ? it->second : nullptr;
    return targetWord != nullptr;
}

bool TargetWordBoardService::TryGetTargetWordForLetter(const TargetWordLetter* letter, TargetWord*& targetWord) const {
    targetWord = nullptr;
    for (TargetWord* view : _targetWordsInHintOrder) {
        if (std::find(view->Letters().begin(), view->Letters().end(), letter) != view->Letters().end()) {
            targetWord = view;
            return true;
        }
    }
    return false;
}

bool TargetWordBoardService::TryGetCollectedTargetWordAt(engine::Vector3 worldPoint, TargetWord*& targetWord) const {
    targetWord = nullptr;
    for (TargetWord* view : _targetWordsInHintOrder) {
        // The word must be collected according to ObjectiveService; a word whose letters were all
        // shown by boosters does not match by that alone.
        if (IsTargetWordCollected(view->Word()) && view->ContainsWorldPoint(worldPoint)) {
            targetWord = view;
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> TargetWordBoardService::GetTargetWordsInDisplayOrder() const {
    std::vector<std::u16string> words;
    for (const TargetWord* view : _targetWordsInHintOrder) words.push_back(view->Word());
    return words;
}

bool TargetWordBoardService::IsTargetWordCollected(const std::u16string& word) const {
    // Without an objective service no word counts as collected.
    return _objectiveService != nullptr && _objectiveService->IsCollected(word);
}

engine::Vector3 TargetWordBoardService::GetFirstTargetWordWorldPosition() const {
    return _targetWordsInHintOrder.empty() ? engine::Vector3{}
                                           : _targetWordsInHintOrder.front()->GetGameObject().GetTransform().Position();
}

void TargetWordBoardService::SetTargetWordsSortingLayer(const std::string& layer) {
    GridManager::SetSortingLayerRecursive(TargetWordsContext(), layer);
}

void TargetWordBoardService::SetTargetWordSortingLayer(const std::u16string& word, const std::string& layer) {
    TargetWord* view = nullptr;
    if (TryGetTargetWord(word, view)) GridManager::SetSortingLayerRecursive(&view->GetTransform(), layer);
}

// ---- saves ----

std::vector<int> TargetWordBoardService::RecordedLetterIndices(const TargetWord& view) {
    // A letter a booster flies to is paid for already (the booster and the letter's coin): it is
    // recorded as shown, so a save made while the booster flies (an extra word's, a pause's)
    // never keeps the spent booster without its letter. When the letters in flight end the word,
    // the restart collects the word the landing would have.
    std::vector<int> recorded;
    const auto& letters = view.Letters();
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != nullptr && (letters[i]->IsRevealed() || letters[i]->IsReservedForBooster()))
            recorded.push_back(static_cast<int>(i));
    }
    return recorded;
}

std::vector<HintTargetWordProgress> TargetWordBoardService::CaptureHintTargetWordProgress(
    const std::vector<std::u16string>& collectedTargetWords) const {
    std::vector<HintTargetWordProgress> progress;
    for (const TargetWord* view : _targetWordsInHintOrder) {
        // Collected words are left out because the caller keeps them in a list of its own, and
        // ApplyHintTargetWordProgress skips them in the same way.
        if (Contains(collectedTargetWords, view->Word())) continue;
        const std::vector<int> indices = RecordedLetterIndices(*view);
        // With ShowFirstLetter on, one shown letter is the starting state and not progress. Then
        // index 0 alone (1 <= 1) is not saved, while indices 0 and 3 are saved with a count of 2.
        const size_t threshold = GridManager::ShowFirstLetter ? 1 : 0;
        if (indices.size() <= threshold) continue;
        HintTargetWordProgress entry;
        entry.Word = engine::text::Utf16ToUtf8(view->Word());
        entry.RevealedLetterCount = static_cast<int32_t>(indices.size());
        entry.RevealedLetterIndices = std::vector<int32_t>(indices.begin(), indices.end());
        progress.push_back(std::move(entry));
    }
    return progress;
}

void TargetWordBoardService::ApplyHintTargetWordProgress(const std::vector<HintTargetWordProgress>& hintProgress,
                                                         const std::vector<std::u16string>& collectedTargetWords) {
    for (const HintTargetWordProgress& entry : hintProgress) {
        const std::u16string word = engine::text::Utf8ToUtf16(entry.Word);
        TargetWord* view = nullptr;
        // Entries for words that are not on this board are skipped, so a record that does not
        // match the level's words is applied as far as it fits.
        if (Contains(collectedTargetWords, word) || !TryGetTargetWord(word, view)) continue;
        // Exact indices take precedence over the count, since a count cannot tell which letters
        // were open.
        if (entry.RevealedLetterIndices && !entry.RevealedLetterIndices->empty()) {
            view->RevealLettersAtIndices(
                std::vector<int>(entry.RevealedLetterIndices->begin(), entry.RevealedLetterIndices->end()));
            continue;
        }
        // With only a count, the letters are opened from the start of the word: a count of 2 shows
        // indices 0 and 1. A count longer than the word stops at the first index that has no
        // letter.
        for (int i = 0; i < entry.RevealedLetterCount; ++i) {
            TargetWordLetter* letter = nullptr;
            if (!view->TryGetLetterAtIndex(i, letter)) break;
            letter->RevealLetterOnly(true);
            // The coin is removed without payment, because a letter recorded as shown had its coin
            // settled before the save.
            if (letter->HasCoinCurrency()) letter->HideCollectible();
        }
    }
}
