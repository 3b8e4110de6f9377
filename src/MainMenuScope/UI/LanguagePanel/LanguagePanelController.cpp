/*
 * Decides what happens when the language card is opened, closed or applied. Show keeps a copy of
 * the open data, and later steps read the first-launch flag and the hide action from it.
 * ApplyLanguage stores the choice and starts one of two routines: a change outside first launch
 * hides the card and reopens the scene around the reload, while the other cases reload only if
 * needed and then hide the card with its resolved action. _isApplying blocks a second apply or a
 * close until the running one clears it.
 */
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"

#include "ApplicationScope/ApplicationScope.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void LanguagePanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    _languagePanel = dynamic_cast<LanguagePanel*>(panel);
    if (_languagePanel != nullptr) _languagePanel->Initialize(*this);
}

void LanguagePanelController::Show(const PanelOpenData& panelOpenData) {
    // Starting from fresh data keeps the flags of an earlier showing from leaking into this one.
    // Fields are copied one by one, so a field added to LanguagePanelOpenData has to be copied
    // here too.
    _openData = LanguagePanelOpenData{};
    _openData.Source = panelOpenData.Source;
    _openData.OnHideAction = panelOpenData.OnHideAction;
    if (const auto* data = dynamic_cast<const LanguagePanelOpenData*>(&panelOpenData)) {
        _openData.KeepPanelOverlayOnHide = data->KeepPanelOverlayOnHide;
        _openData.IsFirstLaunchFlow = data->IsFirstLaunchFlow;
    }
    _isApplying = false;
    BasePanelController::Show(panelOpenData);
    SetPanelOverlay(true);
    // The panel gets the stored copy, so its cast to LanguagePanelOpenData succeeds even when the
    // caller passed plain open data.
    if (_languagePanel != nullptr) _languagePanel->OnShown(_openData);
}

std::vector<LanguageData> LanguagePanelController::GetActiveLanguageList(SystemLanguage selectedLanguage) {
    std::vector<LanguageData> list;
    for (const SystemLanguage language : LocalizationSystem::SupportedLanguages())
        list.push_back(LanguageData{language, language == selectedLanguage});
    return list;
}

void LanguagePanelController::ApplyLanguage(SystemLanguage pendingSelectedLanguage) {
    if (_uiManager == nullptr || _isApplying) return;
    // Has to be read before the new language is stored; afterwards the two would be equal and no
    // reload would follow.
    const bool changed = pendingSelectedLanguage != LocalizationSystem::GetSelectedLanguage();
    const bool firstLaunch = _openData.IsFirstLaunchFlow;
    // On first launch the language is stored even if it matches the current one.
    if (changed || firstLaunch) LocalizationSystem::SetSelectedLanguage(pendingSelectedLanguage);
    _isApplying = true;
    if (changed && !firstLaunch) {
        // This path hides the card without the resolved hide action, which would otherwise turn
        // the overlay off, so it is done here.
        SetPanelOverlay(false);
        _uiManager->GetNewTask([this] { return ApplyChangedRoutine(); })->Start();
        return;
    }
    _uiManager->GetNewTask([this, changed] { return ApplyInPlaceRoutine(changed); })->Start();
}

engine::Routine LanguagePanelController::ApplyChangedRoutine() {
    co_await BasePanelController::Hide(nullptr);
    auto* application = dynamic_cast<ApplicationScope*>(_uiManager->Scope());
    if (application == nullptr) {
        // Without this the flag would stay set and later taps on Apply and close would be ignored.
        _isApplying = false;
        co_return;
    }
    UIManager* ui = _uiManager;
    co_await application->OpenSceneAfterLanguageChange([ui] { return ReloadRoutine(ui); });
    _isApplying = false;
}

engine::Routine LanguagePanelController::ApplyInPlaceRoutine(bool changed) {
    // The reload finishes before the card hides, so the hide action already runs with the new
    // texts and level lists.
    if (changed) co_await ReloadRoutine(_uiManager);
    _isApplying = false;
    co_await BasePanelController::Hide(ResolveOnHideAction());
}

engine::Routine LanguagePanelController::ReloadRoutine(UIManager* uiManager) {
    DataScope* data = uiManager != nullptr ? uiManager->GetDataScope() : nullptr;
    ResourcesScope* resources = uiManager != nullptr ? uiManager->GetResourcesScope() : nullptr;
    // Parked before anything is reloaded and restored only after both reloads are done. Without a
    // data scope the texts are still reloaded.
    if (data != nullptr) data->ParkLevelProgress();
    co_await LocalizationSystem::Reload();
    if (resources != nullptr) co_await resources->ReloadLevelLists();
    if (data != nullptr) data->RestoreParkedLevelProgress();
}

void LanguagePanelController::HidePanel() {
    if (_uiManager == nullptr || _isApplying) return;
    _uiManager->HideLanguagePanel(ResolveOnHideAction());
}

// The returned action holds copies of the manager pointer and the base action, so it does not
// depend on _openData, which the next Show overwrites.
BasePanelController::Action LanguagePanelController::ResolveOnHideAction() const {
    UIManager* ui = _uiManager;
    Action base = _openData.OnHideAction;
    if (!base)
        base = [ui] {
            if (ui != nullptr) ui->ShowMainPanel("");
        };
    if (_openData.KeepPanelOverlayOnHide) return base;
    return [ui, base] {
        if (ui != nullptr) ui->ActivatePanelOverlay(false, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
        base();
    };
}

void LanguagePanelController::SetPanelOverlay(bool isActive) {
    if (_uiManager == nullptr) return;
    _uiManager->ActivatePanelOverlay(isActive, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
}
