/*
 * Sizes and centres a rectangle on the whole screen or the safe area. Initialize stores the
 * rectangle and the service and subscribes to its changes; Apply does the fitting, both on that
 * event and when called directly. Reset undoes Initialize and also runs on destruction. The static
 * methods do the same for a group of fitters, which InitializeAll collects and the caller keeps.
 */
#include "Core/UISystem/Components/VorelUIAreaFitter.h"

#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

std::vector<VorelUIAreaFitter*> VorelUIAreaFitter::InitializeAll(engine::Component& root, SafeAreaService& safeAreaService) {
    std::vector<VorelUIAreaFitter*> fitters = root.GetGameObject().GetComponentsInChildren<VorelUIAreaFitter>(true);
    for (VorelUIAreaFitter* fitter : fitters) fitter->Initialize(safeAreaService);
    return fitters;
}

// Null entries are skipped, but the pointers are not owned: a list must not be used after its
// fitters are destroyed.
void VorelUIAreaFitter::ApplyAll(std::span<VorelUIAreaFitter* const> fitters) {
    for (VorelUIAreaFitter* fitter : fitters) {
        if (fitter != nullptr) fitter->Apply();
    }
}

void VorelUIAreaFitter::ResetAll(std::span<VorelUIAreaFitter* const> fitters) {
    for (VorelUIAreaFitter* fitter : fitters) {
        if (fitter != nullptr) fitter->Reset();
    }
}

void VorelUIAreaFitter::Initialize(SafeAreaService& safeAreaService) {
    // A second call would subscribe again, so it is ignored, even with another service. Call Reset
    // first to change the service.
    if (_isInitialized) return;
    _rectTransform = dynamic_cast<engine::ui::RectTransform*>(&GetGameObject().GetTransform());
    _safeAreaService = &safeAreaService;
    // Subscribing does not replace the first fit, which the owner requests through Apply or
    // ApplyAll.
    _connection = safeAreaService.OnSafeAreaSizeChanged.Subscribe([this] { Apply(); });
    _isInitialized = true;
}

void VorelUIAreaFitter::Apply() {
    // A change that arrives while the object is inactive is dropped and not remembered, so Apply
    // has to be called again once the object is shown.
    if (!_isInitialized || _rectTransform == nullptr || !GetGameObject().ActiveInHierarchy()) return;
    // With both anchors on one point the size delta equals the size, whatever the parent measures.
    // Rotation and scale are reset so that the rectangle matches the area exactly.
    _rectTransform->SetAnchors(CENTER_ANCHOR, CENTER_ANCHOR);
    _rectTransform->SetPivot(CENTER_ANCHOR);
    _rectTransform->SetLocalRotationZ(0.0f);
    _rectTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
    _rectTransform->SetSizeDelta(GetAreaSize());
    const engine::Vector2 centre = GetAreaCenter();
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(GetGameObject());
    const engine::Transform* canvasTransform = canvas != nullptr ? &canvas->GetGameObject().GetTransform() : nullptr;
    // The centre is in canvas coordinates, so the canvas transform turns it into a world position.
    // Without a canvas it is used as a world position directly.
    _rectTransform->SetPosition(canvasTransform != nullptr ? canvasTransform->TransformPoint({centre.x, centre.y, 0.0f})
                                                           : engine::Vector3{centre.x, centre.y, 0.0f});
}

void VorelUIAreaFitter::Reset() {
    if (!_isInitialized) return;
    // The subscription captures this, so it has to end before the fitter does. The area type
    // survives a Reset, and Initialize may be called again.
    _connection.Disconnect();
    _safeAreaService = nullptr;
    _rectTransform = nullptr;
    _isInitialized = false;
}

engine::Vector2 VorelUIAreaFitter::GetAreaSize() const {
    if (_safeAreaService == nullptr) return {};
    if (_areaType == UIAreaType::Screen) return _safeAreaService->GetScreenSize();
    return _safeAreaService->GetSafeAreaBounds().Size();
}

// Zero is the centre of the canvas, which is the right answer for the whole screen; only the safe
// area can lie off centre.
engine::Vector2 VorelUIAreaFitter::GetAreaCenter() const {
    if (_safeAreaService == nullptr || _areaType == UIAreaType::Screen) return {};
    return _safeAreaService->GetSafeAreaBounds().Center();
}
