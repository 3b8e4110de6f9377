#pragma once
#include <vector>

#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class SpriteRenderer;
class Text;
}  // namespace engine::ui

// Fades everything drawn under one saga goal group or its header panel: every sprite renderer
// and text below the root, inactive ones included, with the colours they had when first cached.
// A plain object owned by its view. Main thread only.
class SagaGoalsFader {
public:
    SagaGoalsFader() = default;
    SagaGoalsFader(const SagaGoalsFader&) = delete;
    SagaGoalsFader& operator=(const SagaGoalsFader&) = delete;
    ~SagaGoalsFader() { _fadeSequence.Kill(false); }

    // Remembers the rest colours, unless something is cached already.
    void CacheRestColors(const engine::GameObject& root);
    void Cache(const engine::GameObject& root) { CacheRestColors(root); }
    // Fades the active pieces out to 0, or in from 0 to their rest alpha, together; a fade-in
    // puts inactive pieces straight at their rest colour. A running fade stops where it stands.
    void Play(engine::GameObject& root, bool isFadeOut, float duration, engine::Ease ease);
    // Stops the fade, gives every cached piece still alive its rest colour and forgets the cache.
    void Restore();

    bool HasCache() const { return !_renderers.empty() || !_texts.empty(); }
    bool IsFading() const { return _fadeSequence.IsActive(); }

private:
    engine::Sequence _fadeSequence;
    std::vector<engine::WeakRef<engine::ui::SpriteRenderer>> _renderers;
    std::vector<engine::ui::Color> _rendererRestColors;
    std::vector<engine::WeakRef<engine::ui::Text>> _texts;
    std::vector<engine::ui::Color> _textRestColors;
};
