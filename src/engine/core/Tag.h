#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// An object tag: a name interned once, so that comparing two tags compares two integers. Reads as its
/// name. Code on a hot path compares against a tag made once (a static constant), not against a literal,
/// which is looked up each time.
class Tag {
  public:
    /// "Untagged".
    Tag() = default;
    Tag(std::string_view name) : id_(Intern(name)) {}  // NOLINT(google-explicit-constructor): reads as a name
    Tag(const char* name) : Tag(std::string_view(name)) {}
    Tag(const std::string& name) : Tag(std::string_view(name)) {}

    const std::string& str() const;
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    uint32_t id() const { return id_; }

    friend bool operator==(Tag a, Tag b) { return a.id_ == b.id_; }
    friend std::ostream& operator<<(std::ostream& out, Tag tag);

  private:
    static uint32_t Intern(std::string_view name);

    uint32_t id_ = 0;
};

}  // namespace engine
