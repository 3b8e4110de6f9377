#pragma once
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"

class SafeAreaService;
namespace engine::ui {
class RectTransform;
}

enum class UIAreaType : int { Screen = 0, SafeArea = 1 };

// Fits its own rectangle to the screen or to the usable safe area, centred on its canvas, and
// fits it again whenever the safe area changes (the banner). Main thread only.
class VorelUIAreaFitter final : public engine::Component {
public:
    static constexpr engine::Vector2 CENTER_ANCHOR{0.5f, 0.5f};

    // Every fitter under root, inactive ones included, each initialised with safeAreaService.
    static std::vector<VorelUIAreaFitter*> InitializeAll(engine::Component& root, SafeAreaService& safeAreaService);
    static void ApplyAll(std::span<VorelUIAreaFitter* const> fitters);
    static void ResetAll(std::span<VorelUIAreaFitter* const> fitters);

    UIAreaType AreaType() const { return _areaType; }
    void SetAreaType(UIAreaType areaType) { _areaType = areaType; }

    // Once only: takes its rectangle and the service and follows its changes.
    void Initialize(SafeAreaService& safeAreaService);
    // Only when initialised and active.
    void Apply();
    void Reset();
    bool IsInitialized() const { return _isInitialized; }

    engine::Vector2 GetAreaSize() const;
    engine::Vector2 GetAreaCenter() const;

    void OnDestroy() override { Reset(); }

private:
    UIAreaType _areaType = UIAreaType::Screen;
    engine::ui::RectTransform* _rectTransform = nullptr;
    SafeAreaService* _safeAreaService = nullptr;
    engine::Event<>::Connection _connection;
    bool _isInitialized = false;
};
