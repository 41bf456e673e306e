// history_file.cpp - the line editor's history file, read and written safely.
#include "platform/history_file.h"

#if VW_HAVE_LIBEDIT

#define LIBBSD_NETBSD_VIS 1   // the strvis and strunvis libedit uses; this file needs no strnvis
#include <bsd/vis.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fdio.h"

namespace {

constexpr int MISSING = -2;

// Opens path without following a symbolic link and without waiting, and
// keeps it only when it is a regular file: the descriptor, MISSING when
// there is no such file, or -1 with the reason in *why. The lstat before
// the open keeps devices and FIFOs from being opened at all; the fstat
// after it decides.
int open_checked(const std::string& path, int flags, std::string* why) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *why = S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a regular file";
        return -1;
    }
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ENOENT) return MISSING;
        *why = errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = "is not a regular file";
        return -1;
    }
    return fd;
}

// Takes the lock, waiting a second at most for another program to let go.
bool lock(int fd, int how) {
    for (int tries = 0; tries < 200; ++tries) {
        if (flock(fd, how | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// The whole file, from its start; false when it holds more than
// HISTORY_FILE_MAX bytes or cannot be read.
bool read_bounded(int fd, std::string* out, std::string* why) {
    out->clear();
    char buf[65536];
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        out->append(buf, size_t(n));
        at += n;
        if (out->size() > HISTORY_FILE_MAX) {
            *why = "is larger than 1 MiB";
            return false;
        }
    }
}

// Cuts a file's text into its encoded entry lines; false when it is
// neither empty nor begins with the marker line.
bool split_entries(const std::string& text, std::vector<std::string>* lines) {
    lines->clear();
    if (text.empty()) return true;
    size_t marker = std::strlen(HISTORY_MARKER);
    if (text.compare(0, marker, HISTORY_MARKER) != 0 || text.size() <= marker ||
        text[marker] != '\n')
        return false;
    for (size_t at = marker + 1; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines->push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

std::string encode(const std::string& entry) {
    std::string out(entry.size() * 4 + 1, '\0');
    out.resize(size_t(strvis(&out[0], entry.c_str(), VIS_WHITE)));
    return out;
}

std::string decode(const std::string& line) {
    std::string out(line.size() + 1, '\0');
    int n = strunvis(&out[0], line.c_str());
    if (n < 0) return line;   // not as the encoder writes: taken as it stands
    out.resize(size_t(n));
    return out;
}

bool write_at(int fd, const std::string& text, off_t at) {
    return lseek(fd, at, SEEK_SET) == at && write_fully(fd, text.data(), text.size());
}

}  // namespace

std::string history_load(const std::string& path, std::vector<std::string>* entries) {
    entries->clear();
    std::string why;
    int fd = open_checked(path, O_RDONLY, &why);
    if (fd == MISSING) return "";
    if (fd < 0) return why;
    lock(fd, LOCK_SH);   // read in any case: a writer holds it only for a moment
    std::string text;
    std::vector<std::string> lines;
    bool ok = read_bounded(fd, &text, &why);
    ::close(fd);
    if (!ok) return why;
    if (!split_entries(text, &lines)) return "is not a history file";
    for (const std::string& l : lines) entries->push_back(decode(l));
    return "";
}

std::string history_append(const std::string& path, const std::string& entry, size_t keep) {
    std::string why;
    int fd = open_checked(path, O_RDWR | O_CREAT, &why);
    if (fd == MISSING) return std::strerror(ENOENT);   // its folder does not exist
    if (fd < 0) return why;
    std::string text;
    std::vector<std::string> lines;
    if (!lock(fd, LOCK_EX)) {
        why = "is locked by another program";
    } else if (read_bounded(fd, &text, &why)) {
        if (!split_entries(text, &lines)) why = "is not a history file";
    }
    if (!why.empty()) {
        ::close(fd);
        return why;
    }
    std::string line = encode(entry);
    bool ok = true;
    if (lines.empty() || lines.back() != line) {
        lines.push_back(line);
        size_t bytes = text.size() + line.size() + 1;
        if (lines.size() > HISTORY_TRIM_AT || bytes > HISTORY_TRIM_BYTES) {
            // The newest entries that fit half the bound, so that the next
            // rewrite is many lines away.
            size_t first = lines.size(), used = 0;
            while (first > 0 && lines.size() - first < keep &&
                   used + lines[first - 1].size() + 1 <= HISTORY_TRIM_BYTES / 2)
                used += lines[--first].size() + 1;
            std::string all = std::string(HISTORY_MARKER) + '\n';
            for (size_t i = first; i < lines.size(); ++i) all += lines[i] + '\n';
            ok = ftruncate(fd, 0) == 0 && write_at(fd, all, 0);
        } else {
            std::string add = text.empty() ? std::string(HISTORY_MARKER) + '\n' : "";
            if (!text.empty() && text.back() != '\n') add += '\n';   // a line cut short
            ok = write_at(fd, add + line + '\n', off_t(text.size()));
        }
        if (!ok) why = std::strerror(errno);
    }
    ::close(fd);
    return why;
}

#endif
