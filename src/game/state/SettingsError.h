#pragma once

#include <stdexcept>

namespace Tavrin {

/// A settings file that is missing or does not fit its record; the message names the file and the field.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tavrin
