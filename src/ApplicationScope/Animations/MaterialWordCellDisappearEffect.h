/*
 * Turns each tile material into a distinct effect type at compile time, so that code which works
 * by type, such as a pool, can tell the materials apart. The types differ only in the material
 * passed to BuildOn; behaviour comes from the shared base class. A further material needs only
 * another alias.
 */
#pragma once
#include "ApplicationScope/Animations/WordCellDisappearEffect.h"
#include "engine/scene/GameObject.h"

// The tile break of one tile material: the plain effect with the material's colours, in a pool
// of its own. The manager gives instances back to that pool itself.
template <LetterVisualType Material>
class MaterialWordCellDisappearEffect final : public WordCellDisappearEffect {
public:
    // The component is added as the concrete material type and not as the base, since that type is
    // what sets it apart. BuildOn then fills in the object, with the template argument passed on
    // as an ordinary value.
    static MaterialWordCellDisappearEffect& CreateInstance(engine::GameObject& parent) {
        engine::GameObject& object = engine::GameObject::Create("WordCellDisappearEffect", &parent);
        auto& effect = object.AddComponent<MaterialWordCellDisappearEffect>();
        BuildOn(object, effect, Material);
        return effect;
    }
};

using WoodWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Wood>;
using SandWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Sand>;
using StoneWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Stone>;
using IceWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Ice>;
using GrassWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Grass>;
using CottonCandyWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::CottonCandy>;
using OysterWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Oyster>;
using MelonWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Melon>;
using PillowWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Pillow>;
using SoapWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Soap>;
using PumpkinWordCellDisappearEffect = MaterialWordCellDisappearEffect<LetterVisualType::Pumpkin>;
