// files.cpp - fuzz target: file names, modes, buffers and here-buffer texts
// given to the file words, the source words and the commands.
//
// The input is a program of steps, each an operation byte and its operands
// read from the bytes that follow; the steps call the words directly on a
// cold-started engine, with operands the language could not type (here
// texts without a zero byte, addresses anywhere, counts of every size).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/machine.h"
#include "fuzz.h"
#include "platform/arena.h"
#include "sandbox/sandbox.h"

namespace {

// The input, read front to back; past its end every read gives 0.
struct Bytes {
    const uint8_t* p;
    size_t n;
    uint8_t byte() { return n ? (--n, *p++) : 0; }
    int32_t cell() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return int32_t(v);
    }
    std::string text() {
        size_t len = byte();
        if (len > n) len = n;
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len;
        n -= len;
        return s;
    }
};

constexpr uint32_t SCRATCH = 1 << 17;   // a data block for buffers and strings

struct Step {
    Bytes& in;
    Addr scratch;
    std::vector<int32_t> handles;

    int32_t handle() {
        uint8_t b = in.byte();
        if (b < 128 && !handles.empty()) return handles[b % handles.size()];
        return int32_t(b % 36) - 1;   // the unopened, 0 and -1 included
    }
    // A buffer address: the scratch block, or anywhere.
    Addr address() { return in.byte() % 4 ? scratch + (uint32_t(in.byte()) << 8) : Addr(in.cell()); }
    // A zero-terminated text in the scratch block.
    Addr string() {
        std::string s = in.text();
        std::memcpy(ptr(scratch), s.data(), s.size());
        stb(scratch + Addr(s.size()), 0);
        return scratch;
    }
    void here(const std::string& s) {
        std::memcpy(ptr(da::HERE_HERE), s.data(), s.size() < da::HERE_SIZE ? s.size() : da::HERE_SIZE);
    }
    void word(const char* name, std::initializer_list<int32_t> operands = {}) {
        for (int32_t v : operands) pushsp(v);
        sandbox::call(name);
    }

    void run() {
        static const char* const modes[] = {"READ", "WRITE", "APPEND", "BINARY"};
        static const char* const per_handle[] = {"fclose", "fgetc", "fcr", "ftell", "fflush"};
        static const char* const commands[] = {"system", "edit", "dir", "shell", "seal"};
        uint8_t op = in.byte() % 16;
        switch (op) {
        case 0: here(in.text()); break;
        case 1: sandbox::call("{", " " + in.text()); break;
        case 2: word(modes[in.byte() % 4]); word("fopen"); break;
        case 3: word("fopen", {int32_t(string())}); break;
        case 4: word(per_handle[in.byte() % 5], {handle()}); break;
        case 5: word("fgets", {int32_t(address()), int32_t(in.cell() >> in.byte() % 32), handle()}); break;
        case 6: word("fputc", {in.byte(), handle()}); break;
        case 7: word(in.byte() % 2 ? "fputs" : "fputline", {int32_t(string()), handle()}); break;
        case 8: word("fseek", {in.byte() % 4, in.cell() >> in.byte() % 32, handle()}); break;
        case 9: word(in.byte() % 2 ? "fread" : "fwrite", {int32_t(address()), in.cell(), handle()}); break;
        case 10: sandbox::call("include", in.text()); sandbox::read_on(""); break;
        case 11: sandbox::call("list", in.text()); break;
        case 12: word(commands[in.byte() % 5]); break;
        default: word("fopen", {in.cell()}); break;
        }
        // fopen's handle is kept for later steps; every other result goes.
        bool opened = op == 2 || op == 3 || op >= 13;
        if (opened && vm().SP > 0 && ld(ps_slot(vm().SP - 1)) != 0) handles.push_back(ld(ps_slot(vm().SP - 1)));
        vm().SP = vm().RS = 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_dir();
    sandbox::run("", "", "");   // a cold start, then the end of the keyboard
    Addr scratch = heap_alloc(SCRATCH, BlockKind::Data);
    Bytes in{data, size};
    Step step{in, scratch, {}};
    for (int i = 0; in.n > 0 && i < 64; ++i) step.run();
    return 0;
}
