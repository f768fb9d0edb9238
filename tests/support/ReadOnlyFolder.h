#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace dreeve::test {

/// Makes a folder read-only for the calling thread while it lives: its mode loses every write
/// bit, and a thread of the super-user (who writes anywhere regardless) also drops, for itself
/// only, the capabilities that override file modes. Everything the thread then creates, renames
/// or removes in the folder fails as it would for a player whose data folder is read-only. Both
/// come back when it goes.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    mode_ = std::filesystem::status(folder_).permissions();
    std::filesystem::permissions(folder_,
                                 mode_ & ~(std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write));
    if (::geteuid() == 0 && Get(caps_)) {
      __user_cap_data_struct lowered[2] = {caps_[0], caps_[1]};
      lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
      lowered_ = Set(lowered);
    }
  }
  ~ReadOnlyFolder() {
    if (lowered_) Set(caps_);
    std::filesystem::permissions(folder_, mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  // The calling thread's capabilities (the system calls act on the thread, not the process).
  static bool Get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  std::filesystem::path folder_;
  std::filesystem::perms mode_{};
  __user_cap_data_struct caps_[2]{};
  bool lowered_ = false;
};

}  // namespace dreeve::test
