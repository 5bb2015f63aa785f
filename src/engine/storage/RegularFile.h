#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A plain file of the data folder, opened so that nothing else in its place can hold the game up or be
/// written through: a FIFO, a device or a folder is never read or written (a FIFO would block the open, a
/// device like /dev/zero never ends), and a file written to is never reached through a symbolic link.
class RegularFile {
  public:
    enum class Mode {
        /// An existing file; a symbolic link to a regular file is followed.
        Read,
        /// Created if missing, written at its end; never through a symbolic link.
        Append,
        /// Created if missing, emptied; never through a symbolic link.
        Replace,
    };

    static RegularFile Open(const std::filesystem::path& file, Mode mode);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return descriptor_ >= 0; }
    /// Nothing of that name, when opened for reading.
    bool missing() const { return missing_; }
    /// Why it is not open or why the last read or write failed ("it is a folder", "it is a symbolic link", or
    /// the system's reason).
    const std::string& error() const { return error_; }

    /// The whole rest of the file; nullopt when it cannot be read (see error()).
    std::optional<std::string> ReadAll();
    /// Writes all of text; false when the file refused (a full disk, a file-size limit).
    bool Write(std::string_view text);

  private:
    RegularFile() = default;
    void Close() noexcept;

    int descriptor_ = -1;
    bool missing_ = false;
    std::string error_;
};

}  // namespace engine
