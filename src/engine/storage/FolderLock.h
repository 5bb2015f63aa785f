#pragma once

#include <filesystem>
#include <memory>

namespace engine {

/// An advisory lock on a folder for as long as the object lives: a file ".lock" in the folder held with
/// flock, so that two processes never write one store at once. The operating system drops the lock when the
/// process ends, however it ends.
class FolderLock {
  public:
    /// Creates the folder if needed and takes its lock; nullptr when another process holds it. Throws
    /// StoreError when the folder or the lock file cannot be made.
    static std::unique_ptr<FolderLock> TryLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

}  // namespace engine
