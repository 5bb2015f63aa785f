#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/Tag.h"

namespace engine {

class GameObject;

/// A game object's tag: reads as a Tag; assigning it tells the object's scene, whose tag groups follow.
class ObjectTag {
  public:
    explicit ObjectTag(GameObject& owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag&) = delete;
    ObjectTag& operator=(Tag value);

    operator Tag() const { return value_; }  // NOLINT(google-explicit-constructor): reads as a tag
    const std::string& str() const { return value_.str(); }
    uint32_t id() const { return value_.id(); }

    friend bool operator==(const ObjectTag& a, Tag b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

  private:
    GameObject& owner_;
    Tag value_;
};

}  // namespace engine
