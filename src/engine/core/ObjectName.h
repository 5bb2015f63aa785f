#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class GameObject;

/// A game object's name: reads as a string; assigning it tells the object's scene, whose name index follows.
class ObjectName {
  public:
    ObjectName(GameObject& owner, std::string value) : owner_(owner), value_(std::move(value)) {}
    ObjectName(const ObjectName&) = delete;
    ObjectName& operator=(const ObjectName&) = delete;
    ObjectName& operator=(std::string value);

    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }

    friend bool operator==(const ObjectName& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectName& name);

  private:
    GameObject& owner_;
    std::string value_;
};

}  // namespace engine
