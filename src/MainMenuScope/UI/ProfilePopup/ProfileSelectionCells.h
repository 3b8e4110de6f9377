#pragma once
#include <functional>

#include "ApplicationScope/UI/VorelButton.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {
class Image;
}

// One selectable picture of the profile popup: its image, the tick of the chosen one and the
// button that chooses it. An avatar cell is always selectable; a frame cell may be locked.
class ProfileSelectionCell : public engine::Component {
public:
    using Action = std::function<void()>;

    static ProfileSelectionCell& BuildInto(ProfileSelectionCell& cell, engine::GameObject& object, float size);

    void SetSelected(bool isSelected);
    bool IsSelected() const;
    void Reset();
    VorelButton* GetSelectButton() const { return _selectButton.Get(); }
    const engine::ui::Sprite& GetSprite() const;

protected:
    void Bind(const engine::ui::Sprite& sprite, bool isSelected, bool isSelectable, Action onSelect);

private:
    engine::WeakRef<engine::ui::Image> _image;
    engine::WeakRef<engine::GameObject> _tick;
    engine::WeakRef<VorelButton> _selectButton;
};

class ProfileAvatarView final : public ProfileSelectionCell {
public:
    void Initialize(const engine::ui::Sprite& avatarSprite, int id, bool isSelected, Action onSelect) {
        AvatarId = id;
        Bind(avatarSprite, isSelected, true, std::move(onSelect));
    }
    int AvatarId = 0;
};

class ProfileFrameView final : public ProfileSelectionCell {
public:
    void Initialize(const engine::ui::Sprite& frameSprite, int id, bool isSelected, bool isSelectable, Action onSelect) {
        FrameId = id;
        Bind(frameSprite, isSelected, isSelectable, std::move(onSelect));
    }
    int FrameId = 0;
};
