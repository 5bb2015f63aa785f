#pragma once

#include "game/ui/popups/PopUp.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The character the next match starts with: the start level's picture and name.
class CharacterCardPopUp : public PopUp {
  public:
    engine::Image* characterCardImage = nullptr;
    engine::Text* characterCardNameTxt = nullptr;

    static CharacterCardPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

  protected:
    void OnOpening() override;
};

}  // namespace Tavrin
