/*
 * Fades a group of sprites and texts together and can put their colours back afterwards. Play
 * caches the rest colours on first use and passes each living piece to FadePiece, which adds a
 * tween to one shared sequence. Pieces and colours are kept in lists with matching indices. The
 * cache lasts until Restore, so later fades still aim at the original colours.
 */
#include "GameplayScope/SagaBoard/SagaGoalsFader.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
template <class T>
void FadePiece(engine::Sequence& sequence, bool& hasSequence, T& piece, engine::ui::Color rest, bool isFadeOut, float duration,
               engine::Ease ease) {
    // An inactive piece gets no tween: a fade-in sets its final colour at once, a fade-out leaves
    // it as it is.
    if (!piece.GetGameObject().ActiveInHierarchy()) {
        if (!isFadeOut) piece.SetColor(rest);
        return;
    }
    if (!isFadeOut) piece.SetAlpha(0.0f);
    // The sequence is created with the first active piece, so a group without one leaves it empty
    // and Play skips the link.
    if (!hasSequence) {
        sequence = engine::Tweens::CreateSequence();
        hasSequence = true;
    }
    sequence.Insert(0.0f, engine::Tweens::Fade(piece, isFadeOut ? 0.0f : rest.a, duration).SetEase(ease));
}
}  // namespace

void SagaGoalsFader::CacheRestColors(const engine::GameObject& root) {
    // Caching again during a fade would take half-faded colours for the rest colours.
    if (HasCache()) return;
    for (engine::ui::SpriteRenderer* renderer : root.GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) {
        _renderers.emplace_back(renderer);
        _rendererRestColors.push_back(renderer->GetColor());
    }
    for (engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>(true)) {
        _texts.emplace_back(text);
        _textRestColors.push_back(text->GetColor());
    }
}

void SagaGoalsFader::Play(engine::GameObject& root, bool isFadeOut, float duration, engine::Ease ease) {
    _fadeSequence.Kill(false);
    _fadeSequence = {};
    CacheRestColors(root);
    bool hasSequence = false;
    for (size_t i = 0; i < _renderers.size(); ++i) {
        if (engine::ui::SpriteRenderer* renderer = _renderers[i].Get()) {
            FadePiece(_fadeSequence, hasSequence, *renderer, _rendererRestColors[i], isFadeOut, duration, ease);
        }
    }
    for (size_t i = 0; i < _texts.size(); ++i) {
        if (engine::ui::Text* text = _texts[i].Get())
            FadePiece(_fadeSequence, hasSequence, *text, _textRestColors[i], isFadeOut, duration, ease);
    }
    if (hasSequence) _fadeSequence.SetLink(root);
}

void SagaGoalsFader::Restore() {
    // The fade has to stop first, or it could write over the restored colours.
    _fadeSequence.Kill(false);
    _fadeSequence = {};
    for (size_t i = 0; i < _renderers.size(); ++i) {
        if (engine::ui::SpriteRenderer* renderer = _renderers[i].Get()) renderer->SetColor(_rendererRestColors[i]);
    }
    for (size_t i = 0; i < _texts.size(); ++i) {
        if (engine::ui::Text* text = _texts[i].Get()) text->SetColor(_textRestColors[i]);
    }
    // With the lists empty, the next Play reads the colours afresh.
    _renderers.clear();
    _rendererRestColors.clear();
    _texts.clear();
    _textRestColors.clear();
}
