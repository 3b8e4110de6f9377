#pragma once
#include <string>

#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelPressEffectButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The daily puzzle tile: a calendar leaf (short month, day), the active streak and a mark that
// says whether today's puzzle is done. Visible while the daily puzzle is unlocked.
class DailyPuzzleMenuView final : public engine::Component, public IMenuView {
public:
    static constexpr engine::Vector2 SIZE{420.0f, 460.0f};

    static DailyPuzzleMenuView& Create(engine::GameObject& parent, engine::Vector2 position);
    // "id_january_short" ... "id_december_short"; a month outside 2..12 gives January.
    static std::string GetShortMonthKey(int month);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void RefreshCalendar();
    void SetButtonInteractable(bool isInteractable);
    void SetParentLayoutGroupEnabled(bool enabled) { _isParentLayoutGroupEnabled = enabled; }
    bool IsParentLayoutGroupEnabled() const { return _isParentLayoutGroupEnabled; }
    void SetTutorialClickMode(bool enabled);
    engine::ui::RectTransform* GetButtonRectTransform() const;
    VorelPressEffectButton* GetButton() const;
    const std::string& GetMonthText() const;
    const std::string& GetDayText() const;
    const std::string& GetStreakText() const;
    bool IsCompletedMarkShown() const { return _isCompletedMarkShown; }

private:
    void BindButton(bool withInputLock);
    SoundType ClickSound() const;

    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelPressEffectButton> _button;
    engine::WeakRef<VorelText> _monthText;
    engine::WeakRef<VorelText> _dayText;
    engine::WeakRef<VorelText> _streakText;
    engine::WeakRef<engine::ui::Image> _stateImage;
    bool _isParentLayoutGroupEnabled = true;
    bool _isCompletedMarkShown = false;
};
