#pragma once
#include <vector>

#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "Core/LocalizationSystem/LanguageData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class LanguagePanel;
class Quellan;
namespace engine {
class GameObject;
}

// The list of every language, behind the panel's "other languages" button: the data source of
// a recycling list whose cells are language buttons.
class LanguageScrollView final : public engine::Component, public IQuellanDataSource {
public:
    // The list's viewport of size at position under parent, with its prototype cell.
    static LanguageScrollView& Create(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size);

    void Initialize(LanguagePanel& languagePanel, std::vector<LanguageData> languageDataList);
    int GetItemCount() override { return static_cast<int>(_languageDataList.size()); }
    void SetCell(ICell& cell, int index) override;
    // Marks exactly the entries of that language, then reloads the list.
    void UpdateSelection(SystemLanguage language);
    void Show();
    void Hide();

    const std::vector<LanguageData>& Entries() const { return _languageDataList; }
    Quellan* GetList() const { return _scrollRect.Get(); }

private:
    engine::WeakRef<Quellan> _scrollRect;
    std::vector<LanguageData> _languageDataList;
    LanguagePanel* _languagePanel = nullptr;
    bool _isListInitialized = false;
};
