#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/NetworkTime.h"

namespace engine {

/// One network time question at a time, asked without blocking the main thread: a real server on a worker
/// thread, whose answer the main thread takes when it is in; a service that answers at once, at once.
class NetworkTimeQuery {
  public:
    /// Asks the server unless a question is under way. The answer of a service that answers at once comes
    /// back here; otherwise nullopt, and the answer comes through TakeAnswer.
    std::optional<NtpAnswer> Ask(NetworkTime& service, const std::string& server);
    bool asking() const { return pending_ != nullptr; }
    /// The answer of the question under way once it is in (main thread); nullopt until then.
    std::optional<NtpAnswer> TakeAnswer();
    /// Forgets the question under way: its worker finishes on its own and its answer is dropped.
    void Reset() { pending_.reset(); }

  private:
    struct Pending {
        std::mutex mutex;
        std::optional<NtpAnswer> answer;
    };
    std::shared_ptr<Pending> pending_;
};

}  // namespace engine
