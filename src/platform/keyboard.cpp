// keyboard.cpp - the buffered standard-input stream and the key decoder.
#include "platform/keyboard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/arena.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/line_editor.h"
#include "platform/process.h"

// The keyboard of an engine: its buffer, and the terminal's modes it set.
struct Keyboard {
    bool tty = false;
    bool echo_to_model = false;      // stdin is the console's own terminal
    struct termios saved {};
    bool have_saved = false;
    unsigned char buf[4096];
    int start = 0, end = 0;          // unread bytes: buf[start, end)
    bool at_eof = false;
    int pending_scan = -1;           // scan code owed after a 0
    bool raw = false;                // a key read has the terminal in raw mode
    bool wake_on_resize = false;     // a key read returns when the window's size changes
    bool editor = false;             // prompt lines go through the line editor
    size_t edited_left = 0;          // bytes of a long edited line still unread
    void (*on_resume)() = nullptr;   // the line editor's, after Ctrl-Z and fg
};

namespace {

Keyboard& K() { return *current_engine->keyboard; }

// The terminal's modes as the keyboard found them, for what gives them back
// from a thread that runs no engine (a sanitizer's report, a signal): the
// terminal is the process's.
struct termios given_back {};
bool have_given_back = false;

void set_raw(bool raw);

// Reads standard input, as read does. A Ctrl-C that came before the wait
// (while the line editor was drawing the last key, say) is not slept
// through: Ctrl-C is let in only while waiting, and one already noted makes
// the read fail with EINTR at once; so does a resize when a key read wakes
// on it.
ssize_t wait_and_read(void* at, size_t room) {
    sigset_t intr, old;
    sigemptyset(&intr);
    sigaddset(&intr, SIGINT);
    sigaddset(&intr, SIGWINCH);
    sigprocmask(SIG_BLOCK, &intr, &old);
    struct pollfd p = {0, POLLIN, 0};
    bool noted = interrupt_pending || (K().wake_on_resize && resize_noted());
    int ready = noted ? -1 : ppoll(&p, 1, nullptr, &old);
    int wait_errno = ready < 0 ? (noted ? EINTR : errno) : 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (ready < 0) {
        errno = wait_errno;
        return -1;
    }
    return ::read(0, at, room);
}

// Fills the buffer with one read. Returns >0 bytes, 0 at end, KBD_INTR,
// KBD_RESIZE (a key read that wakes on a resize).
int fill(bool canonical) {
    Keyboard& k = K();
    if (k.at_eof) return 0;
    if (k.start == k.end) k.start = k.end = 0;
    for (;;) {
        void* at = k.buf + k.end;
        size_t room = sizeof k.buf - size_t(k.end);
        ssize_t n = host().read_input(at, room);
        if (n < 0 && errno == EINTR) {
            if (interrupt_pending) return KBD_INTR;
            if (platform_after_signals()) {
                // The terminal was given back at the stop: take the mode
                // of this read up again.
                if (k.raw) set_raw(true);
                if (k.on_resume) k.on_resume();
            }
            console_flush();
            if (k.wake_on_resize && console_window_changed()) return KBD_RESIZE;
            continue;
        }
        if (n <= 0) {
            k.at_eof = true;
            return 0;
        }
        if (canonical && k.echo_to_model)
            console_note_echo(reinterpret_cast<char*>(k.buf + k.end), size_t(n));
        k.end += int(n);
        return int(n);
    }
}

void set_raw(bool raw) {
    Keyboard& k = K();
    k.raw = raw;
    if (!k.have_saved) return;
    if (!raw) {
        tcsetattr(0, TCSANOW, &k.saved);
        return;
    }
    struct termios t = k.saved;
    t.c_lflag &= ~tcflag_t(ICANON | ECHO);
    t.c_iflag &= ~tcflag_t(ICRNL);    // Enter reads as 13, the code scripts compare with
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &t);
}

// Next byte, waiting at most ms milliseconds (-1: for ever). -1 when none;
// KBD_INTR or KBD_RESIZE when the wait was broken off.
int byte_within(int ms) {
    Keyboard& k = K();
    if (k.start == k.end) {
        if (ms >= 0) {
            struct pollfd p = {0, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return -1;
        }
        int r = fill(false);
        if (r <= 0) return r == KBD_INTR || r == KBD_RESIZE ? r : -1;
    }
    return k.buf[k.start++];
}

// Decodes the rest of an escape sequence into a scan code (0: unknown).
int decode_escape() {
    int c = byte_within(30);
    if (c != '[' && c != 'O') {
        if (c >= 0) --K().start;   // not a sequence: leave the byte for later
        return -1;                 // a lone Escape
    }
    int intro = c;
    int num = 0;
    for (;;) {
        c = byte_within(30);
        if (c < 0) return 0;
        if (c >= '0' && c <= '9') {
            num = num * 10 + (c - '0');
            continue;
        }
        if (c == ';') continue;
        break;
    }
    switch (c) {
    case 'A': return SCAN_UP;
    case 'B': return SCAN_DOWN;
    case 'C': return SCAN_RIGHT;
    case 'D': return SCAN_LEFT;
    case 'H': return SCAN_HOME;
    case 'F': return SCAN_END;
    case 'P': return SCAN_F1;
    case 'Q': return SCAN_F1 + 1;
    case 'R': return SCAN_F1 + 2;
    case 'S': return SCAN_F1 + 3;
    case 'Z': return SCAN_BACKTAB;
    case '~':
        switch (num) {
        case 1: case 7: return SCAN_HOME;
        case 2: return SCAN_INS;
        case 3: return SCAN_DEL;
        case 4: case 8: return SCAN_END;
        case 5: return SCAN_PGUP;
        case 6: return SCAN_PGDN;
        case 11: case 12: case 13: case 14: return SCAN_F1 + (num - 11);
        case 15: return SCAN_F1 + 4;
        case 17: case 18: case 19: case 20: case 21: return SCAN_F1 + 5 + (num - 17);
        default: return 0;
        }
    default:
        (void)intro;
        return 0;
    }
}

// Puts text back at the head of the stream, so it is read next. Text that
// does not fit beside the bytes already waiting is cut, keeping its line end.
// Returns the number of bytes put back.
size_t unread(std::string text) {
    Keyboard& k = K();
    size_t pending = size_t(k.end - k.start), room = sizeof k.buf - pending;
    if (text.size() > room) {
        text.resize(room - 1);
        text += '\n';
    }
    size_t n = text.size();
    if (size_t(k.start) < n) {
        std::memmove(k.buf + n, k.buf + k.start, pending);
        k.start = 0;
        k.end = int(n + pending);
    } else {
        k.start -= int(n);
    }
    std::memcpy(k.buf + k.start, text.data(), n);
    return n;
}

}  // namespace

ssize_t Host::read_input(void* buf, size_t n) { return wait_and_read(buf, n); }

void kbd_init() {
    Keyboard& k = K();
    k.tty = isatty(0);
    if (k.tty) {
        k.have_saved = tcgetattr(0, &k.saved) == 0;
        if (k.have_saved) {
            given_back = k.saved;
            have_given_back = true;
        }
        int tfd = console_terminal_fd();
        struct stat a {}, b {};
        k.echo_to_model = tfd >= 0 && fstat(0, &a) == 0 && fstat(tfd, &b) == 0 &&
                          a.st_rdev == b.st_rdev;
        // The editor draws on standard output: only when that is the terminal too.
        k.editor = k.echo_to_model && tfd == 1 && led_open();
    }
}

void kbd_reset() {
    Keyboard& k = K();
    k.start = k.end = 0;
    k.at_eof = false;
    k.pending_scan = -1;
    k.raw = false;
    k.edited_left = 0;
}

void kbd_input_resumed() { K().at_eof = false; }

void kbd_on_resume(void (*hook)()) { K().on_resume = hook; }

int kbd_next_byte() {
    int c = byte_within(-1);
    return c == KBD_INTR ? KBD_INTR : (c < 0 ? KBD_EOF : c);
}

int kbd_read_prompted(const char* prompt, char* out, int cap) {
    Keyboard& k = K();
    size_t left = k.edited_left;
    if (!k.editor || left > 0) {
        // Without the editor; also for the further pieces of an edited line
        // longer than the buffer, which arrive as lines of their own.
        out_puts(prompt);
    } else {
        platform_after_signals();
        console_flush();
        std::string line;
        int r = led_read(prompt, &line);
        if (k.have_saved) tcsetattr(0, TCSADRAIN, &k.saved);
        if (r < 0) return r;
        // The edited line goes through the stream like a typed one, so that
        // it is cut into pieces the same way and keys typed ahead stay
        // behind it.
        left = unread(line);
    }
    if (left == 0) return kbd_read_line(out, cap);
    // The stream begins with (the rest of) an edited line, line end
    // included, so this read takes it without refilling the buffer.
    int before = k.start;
    int n = kbd_read_line(out, cap);
    size_t used = size_t(k.start - before);
    k.edited_left = used < left ? left - used : 0;
    return n;
}

bool kbd_is_terminal() { return K().tty; }

void kbd_before_child() {
    Keyboard& k = K();
    if (k.tty || k.start == k.end || !host().input_is_stdin()) return;
    // Give a file on standard input back the bytes read ahead, so that the
    // child reads on where the program stands; a pipe cannot take them back.
    if (lseek(0, -off_t(k.end - k.start), SEEK_CUR) >= 0) {
        k.start = k.end = 0;
        k.at_eof = false;
    }
}

Keyboard* kbd_new() { return new Keyboard; }

void kbd_delete(Keyboard* k) { delete k; }

void kbd_restore_mode() {
    // Also from signal handlers, on any thread: no engine, nothing to restore.
    const Keyboard* k = current_engine ? current_engine->keyboard : nullptr;
    if (k && k->have_saved) tcsetattr(0, TCSANOW, &k->saved);
    else if (!k && have_given_back) tcsetattr(0, TCSANOW, &given_back);
}

int kbd_read_line(char* out, int cap, bool* ended) {
    Keyboard& k = K();
    platform_after_signals();
    console_flush();
    if (ended) *ended = false;
    int n = 0;
    for (;;) {
        while (k.start < k.end) {
            unsigned char c = k.buf[k.start];
            // Enter typed while a key read had the terminal in raw mode
            // arrived as a CR: from a terminal that ends the line too.
            if (c == '\n' || (c == '\r' && k.tty)) {
                ++k.start;
                if (c == '\r' && k.start < k.end && k.buf[k.start] == '\n') ++k.start;
                if (n > 0 && out[n - 1] == '\r') --n;   // a CR LF line end, as from a DOS file
                out[n] = 0;
                if (ended) *ended = true;
                return n;
            }
            if (n >= cap - 1) {
                out[n] = 0;
                return n;
            }
            out[n++] = char(c);
            ++k.start;
        }
        int r = fill(true);
        if (r == KBD_INTR) {
            out[0] = 0;
            return KBD_INTR;
        }
        if (r == 0) {
            out[n] = 0;
            if (ended) *ended = true;
            return n > 0 ? n : KBD_EOF;
        }
    }
}

int kbd_read_char() {
    Keyboard& k = K();
    console_flush();
    if (k.start == k.end) {
        int r = fill(true);
        if (r == KBD_INTR) return KBD_INTR;
        if (r == 0) return KBD_EOF;
    }
    return k.buf[k.start++];
}

int kbd_read_key() {
    Keyboard& k = K();
    console_flush();
    if (k.pending_scan >= 0) {
        int s = k.pending_scan;
        k.pending_scan = -1;
        return s;
    }
    if (console_window_changed()) return KBD_RESIZE;
    k.wake_on_resize = true;
    int result;
    if (!k.tty) {
        int c = byte_within(-1);
        result = c == KBD_INTR || c == KBD_RESIZE ? c : (c < 0 ? KBD_EOF : c);
        k.wake_on_resize = false;
        return result;
    }
    set_raw(true);
    for (;;) {
        int c = byte_within(-1);
        if (c < 0) {
            result = c == KBD_INTR || c == KBD_RESIZE ? c : KBD_EOF;
            break;
        }
        if (c == 27) {
            k.wake_on_resize = false;     // a sequence is read whole
            int scan = decode_escape();
            k.wake_on_resize = true;
            if (scan == 0) continue;      // a sequence we do not know: skip it
            if (scan < 0) {
                result = 27;
                break;
            }
            k.pending_scan = scan;
            result = 0;
            break;
        }
        result = (c == 127) ? 8 : c;      // Backspace reads as 8, the code scripts compare with
        break;
    }
    k.wake_on_resize = false;
    set_raw(false);
    return result;
}

void kbd_push_scan(int scan) { K().pending_scan = scan; }

bool kbd_key_waiting() {
    Keyboard& k = K();
    if (!k.tty) return false;
    if (k.pending_scan >= 0 || k.start < k.end) return true;
    console_flush();
    if (k.have_saved) {
        struct termios t = k.saved;
        t.c_lflag &= ~tcflag_t(ICANON | ECHO);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        tcsetattr(0, TCSANOW, &t);
    }
    struct pollfd p = {0, POLLIN, 0};
    bool ready = poll(&p, 1, 0) > 0;
    set_raw(false);
    return ready;
}
