/*
 * Replaces a file's contents as one step and clears out temporaries left by runs that have ended.
 * A write goes through create, write, fsync, close and rename in that order, and a failure after
 * creation unlinks the temporary and reports the first error. The cleanup recognises leftovers by
 * the name pattern the writer produces, so the naming and parsing functions must change together.
 */
#include "engine/services/SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zv {

namespace fs = std::filesystem;

namespace {

// Shared by all threads, so two writes to the same target at once draw different numbers and so
// different names.
std::atomic<unsigned> gCounter{0};

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The writing process of a ".tmp-PID-N" name; 0 for an old ".tmp" one.
long temporaryOwner(const std::string& name) {
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos) return 0;
    const std::string rest = name.substr(at + 5);
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return 0;
    return std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
}

}  // namespace

std::string temporaryName(const std::string& target, unsigned n) {
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

bool isGameTemporaryName(const std::string& name) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
    // The last marker counts, since the target's own name may contain one. For "a.png.tmp-812-3",
    // at is 5 and rest is "812-3", which splits into "812" and "3"; "a.tmp-812-3-4" fails because
    // "3-4" is not all digits.
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    const std::string rest = name.substr(at + 5);
    const size_t dash = rest.find('-');
    return dash != std::string::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

bool writeFileSafely(const std::string& target, const void* data, size_t size, std::string* error) {
    auto failWith = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A fresh name for each write; O_EXCL makes the file ours or fails, and
    // O_NOFOLLOW refuses a link planted at the name.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target, gCounter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another attempt; any other error would meet the next
        // name too.
        if (fd < 0 && errno != EEXIST) return failWith(std::strerror(errno));
    }
    if (fd < 0) return failWith("no free temporary name beside it");
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    int why = 0;
    // write() may take fewer bytes than asked, so the loop goes on from done; a size of 0 skips it
    // and leaves an empty file.
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = errno;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, so the target's name does not come to point at data that has not
    // reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false, why = errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false, why = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return failWith(std::strerror(why));
    }
    return true;
}

int removeStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isGameTemporaryName(name)) continue;
        // Only plain files and links (never followed); a folder of that name is not ours.
        std::error_code kind;
        const fs::file_status st = it->symlink_status(kind);
        if (kind || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        // Another running game may be writing beside us: its temporaries stay.
        const long owner = temporaryOwner(name);
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
        // does, under another user. Names carrying our own process id are removed, so call this
        // before this process starts writing in the folder.
        if (owner > 0 && owner != long(::getpid()) && (::kill(pid_t(owner), 0) == 0 || errno == EPERM)) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace zv
