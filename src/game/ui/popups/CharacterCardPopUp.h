#pragma once

#include "engine/core/ObjectRef.h"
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
    engine::ObjectRef<engine::Image> characterCardImage;
    engine::ObjectRef<engine::Text> characterCardNameTxt;

    static CharacterCardPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

  protected:
    void OnOpening() override;
};

}  // namespace Tavrin
