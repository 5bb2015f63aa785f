#pragma once

#include <stdexcept>

namespace Tavrin {

/// A text table that is missing, broken or lacks an id; the message names the file and the id.
class TextsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tavrin
