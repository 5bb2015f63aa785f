#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/StringHash.h"

namespace engine {
class AnimationPlayer;
}

namespace Tavrin {

/// Plays and stops named interface animations wherever their players live. Clip names are unique over all
/// players; unknown names are ignored.
class AnimationController : public engine::Component {
  public:
    static inline AnimationController* Instance = nullptr;

    /// The players it controls, set up with the scene.
    std::vector<engine::ObjectRef<engine::AnimationPlayer>> animations;
    /// Clip name to the player that holds it, built at start-up.
    std::unordered_map<std::string, engine::AnimationPlayer*, engine::StringHash, std::equal_to<>> library;

    void PlayAnimation(std::string_view clipName);
    /// Rewinds the clip's player to its start and stops it.
    void StopAnimation(std::string_view clipName);
    void PlayAnimations(const std::vector<std::string>& clipNames);
    void StopAnimations(const std::vector<std::string>& clipNames);

    bool isDuplicate() const { return isDuplicate_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildLibrary();
    engine::AnimationPlayer* Find(std::string_view clipName);

    bool built_ = false;
    bool isDuplicate_ = false;
};

}  // namespace Tavrin
