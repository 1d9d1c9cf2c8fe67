#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wm::test {

// As root, no permission stops a read or a write: the thread gives up the
// capabilities that override permissions while this lives.
class WithoutOverrides {
public:
    WithoutOverrides() {
        if (geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            failed_ = true;
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        failed_ = syscall(SYS_capset, &header_, reduced) != 0;
        dropped_ = !failed_;
    }
    ~WithoutOverrides() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    bool Failed() const { return failed_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool failed_ = false;
};

} // namespace wm::test
