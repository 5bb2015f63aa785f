/*
 * Takes an exclusive, non-blocking flock on a folder's ".lock" file and ties it to an object's
 * lifetime. A lock already held gives nullptr, while other failures throw StoreError.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/storage/KeyValueStore.h"

namespace engine {

std::unique_ptr<FolderLock> FolderLock::TryLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw StoreError("cannot create the folder " + folder.string() + ": " + error.message());
    const std::filesystem::path file = folder / ".lock";
    // Never through a symbolic link: that would create or lock a file elsewhere.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (descriptor < 0)
        throw StoreError("cannot open the lock " + file.string() + ": " +
                         (errno == ELOOP ? "it is a symbolic link" : std::strerror(errno)));
    struct stat status {};
    // Checks the opened descriptor, not the path, so the file tested is the one that gets locked.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw StoreError("cannot open the lock " + file.string() + ": it is not a regular file");
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int cause = errno;
        ::close(descriptor);
        // flock belongs to the open file, so a second TryLock in this same process also ends here.
        if (cause == EWOULDBLOCK) return nullptr;
        throw StoreError("cannot lock " + file.string() + ": " + std::strerror(cause));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(descriptor));
}

// Closing releases the lock; the ".lock" file stays on disk for the next TryLock to reopen.
FolderLock::~FolderLock() {
    ::close(descriptor_);
}

}  // namespace engine
