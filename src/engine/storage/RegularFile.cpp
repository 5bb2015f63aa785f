/*
 * Wraps a POSIX file descriptor that is opened, checked, and then read or written in full. A
 * refused file does not make Open throw: it returns an object without a descriptor and with the
 * reason in error_, so ReadAll and Write can be called unchecked and simply report failure. One
 * object owns the descriptor at a time, and a move hands it over.
 */
#include "engine/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

RegularFile RegularFile::Open(const std::filesystem::path& file, Mode mode) {
    RegularFile opened;
    // Non-blocking, so that opening a FIFO returns at once; the check below then turns it away.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode == Mode::Read)
        flags |= O_RDONLY;
    else
        flags |= O_WRONLY | O_CREAT | O_NOFOLLOW | (mode == Mode::Append ? O_APPEND : 0);
    const int descriptor = ::open(file.c_str(), flags, 0644);
    if (descriptor < 0) {
        const int cause = errno;
        // For writing, O_CREAT makes a missing file, so ENOENT then points to the path leading to
        // it and does not count as missing.
        opened.missing_ = cause == ENOENT && mode == Mode::Read;
        opened.error_ = cause == ELOOP && mode != Mode::Read ? "it is a symbolic link"
                        : cause == EISDIR                    ? "it is a folder"
                        // A FIFO without a reader refuses a non-blocking writer.
                        : cause == ENXIO ? "it is not a regular file"
                                         : std::strerror(cause);
        return opened;
    }
    opened.descriptor_ = descriptor;
    struct stat status {};
    // Asked of the open descriptor, not the path, so replacing the name after the open cannot
    // change what was checked.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        opened.error_ = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        opened.Close();
        return opened;
    }
    // Emptied only once it is known to be a plain file: a device must not be touched at all.
    if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (mode == Mode::Replace && ::ftruncate(descriptor, 0) != 0)) {
        // Read before Close(), which may change errno.
        opened.error_ = std::strerror(errno);
        opened.Close();
    }
    return opened;
}

RegularFile::~RegularFile() {
    Close();
}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      missing_(other.missing_),
      error_(std::move(other.error_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        missing_ = other.missing_;
        error_ = std::move(other.error_);
    }
    return *this;
}

void RegularFile::Close() noexcept {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

std::optional<std::string> RegularFile::ReadAll() {
    if (!ok()) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            // The part read so far is dropped, so a caller never takes it for the whole file.
            error_ = std::strerror(errno);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool RegularFile::Write(std::string_view text) {
    if (!ok()) return false;
    while (!text.empty()) {
        const ssize_t put = ::write(descriptor_, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            return false;
        }
        // A write may take less than asked: if 4 of 10 bytes go out, the loop continues with the
        // other 6. Should that fail, the first 4 stay in the file.
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

}  // namespace engine
