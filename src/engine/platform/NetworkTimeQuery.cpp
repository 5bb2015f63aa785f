/*
 * Passes one question to a worker thread and its answer back through a shared Pending record. Ask
 * starts the worker, and TakeAnswer, called again until it yields something, collects the result;
 * the mutex guards the answer between them.
 */
#include "engine/platform/NetworkTimeQuery.h"

#include <system_error>
#include <thread>

namespace engine {

std::optional<NtpAnswer> NetworkTimeQuery::Ask(NetworkTime& service, const std::string& server) {
    if (pending_) return std::nullopt;
    std::function<NtpAnswer()> question = service.Question(server);
    if (!question) return NtpAnswer{.milliseconds = service.NtpMilliseconds(server), .error = {}};
    auto pending = std::make_shared<Pending>();
    try {
        // Detached: the worker owns all it touches, so a quit or a new question never waits for it.
        std::thread([pending, question = std::move(question)] {
            NtpAnswer answer = question();
            const std::lock_guard<std::mutex> lock(pending->mutex);
            pending->answer = std::move(answer);
        }).detach();
    } catch (const std::system_error& e) {
        return NtpAnswer{.milliseconds = 0.0, .error = std::string("cannot start the question: ") + e.what()};
    }
    // Set only once the thread runs, so a failed start leaves the way open for another Ask.
    pending_ = std::move(pending);
    return std::nullopt;
}

std::optional<NtpAnswer> NetworkTimeQuery::TakeAnswer() {
    if (!pending_) return std::nullopt;
    std::optional<NtpAnswer> answer;
    {
        const std::lock_guard<std::mutex> lock(pending_->mutex);
        answer = std::move(pending_->answer);
    }
    // The lock is released by now, as reset may destroy the mutex.
    if (answer) pending_.reset();
    return answer;
}

}  // namespace engine
