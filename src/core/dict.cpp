// dict.cpp - entries, lookups, forget and the inspection words.
#include "core/dict.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/app_words.h"
#include "core/dict_index.h"
#include "core/machine.h"
#include "core/parser.h"
#include "core/where.h"
#include "platform/console.h"
#include "platform/keyboard.h"

int counted_text(Addr a, char* buf) {
    int n = int8_t(ldb(a));
    if (n < 0) n = 0;
    std::memcpy(buf, ptr(a + 1), size_t(n));
    buf[n] = 0;
    return n;
}

Addr CreateNFA(const char* name) {
    Addr nf = heap_alloc_or_exit(NAMEFIELD_SIZE, BlockKind::NameRecord, "createNFA 1", "Word", name);
    uint32_t len = uint32_t(std::strlen(name));
    st16(nf + NF_LEN, int32_t(len));
    Addr text = heap_alloc_or_exit(len + 2, BlockKind::NameText, "createNFA 2", "Word", name);
    std::memcpy(ptr(text), name, len + 1);
    st(nf + NF_NAME, int32_t(text));
    st16(nf + NF_SMUDGE, -1);
    st16(nf + NF_IMMEDIATE, 0);
    return nf;
}

namespace {

// Makes a new entry named by the counted string in pad; with `tell`, a name
// already defined is reported as redefined first.
void create_entry(bool tell) {
    Addr e = heap_alloc_or_exit(ENTRY_SIZE, BlockKind::Entry, "Create 1");
    char name[128];
    int len = counted_text(da::PAD, name);
    if (tell && prim_find() == 1) out_printf("%s: Word redefined...\n", name);
    Addr nf = CreateNFA(name);
    st(e + CFA, C_do_variable);
    st(e + PFA, 0);
    st(e + NFA, int32_t(nf));
    st(e + LFA, int32_t(vm().DP));
    vm().DP = e;
    index_add(e);
    app_word_made(name, len);
}

}  // namespace

void Create() { create_entry(true); }

void name_to_pad(const char* name) {
    uint32_t n = uint32_t(std::strlen(name));
    if (n > da::PAD_SIZE - 3) n = da::PAD_SIZE - 3;
    stb(da::PAD, int32_t(n));
    std::memcpy(ptr(da::PAD + 1), name, n);
    stb(da::PAD + 1 + n, 0);
}

// The entries of the built-in words registered at the last cold start, in
// address order: a document's tags, entities and attributes never reach them.
namespace {
// The built-in entries, by address.
const bool registered = add_part<std::vector<Addr>>(PART_DICT);
std::vector<Addr>& builtins() { return part<std::vector<Addr>>(PART_DICT); }
}  // namespace

static bool is_builtin(Addr e) {
    // The application's entries usually lie above all the built-ins.
    const std::vector<Addr>& b = builtins();
    if (b.empty() || e > b.back() || e < b.front()) return false;
    return std::binary_search(b.begin(), b.end(), e);
}

void builtins_reset() {
    builtins().clear();
    builtins().reserve(256);
}

static void build(const char* name, uint32_t code, bool imm) {
    name_to_pad(name);
    if (prim_find() != 0) {
        out_printf(imm ? "%s - Duplicate I-primitive!!\n" : "%s - Duplicate primitive!!\n", name);
        return;
    }
    create_entry(false);   // just looked up: not defined, so not redefined
    entry_store(vm().DP, CFA, int32_t(code));
    Addr nf = entry_nfa(vm().DP);
    st16(nf + NF_SMUDGE, 0);
    if (imm) st16(nf + NF_IMMEDIATE, -1);
    // A fresh heap hands the entries out in ascending order.
    std::vector<Addr>& b = builtins();
    Addr e = vm().DP;
    if (b.empty() || e > b.back())
        b.push_back(e);
    else
        b.insert(std::upper_bound(b.begin(), b.end(), e), e);
}

void entry_store(Addr e, Addr field, int32_t v) {
    note_write(e + field, 4);
    st(e + field, v);
}

void build_primitive(const char* name, uint32_t code) { build(name, code, false); }
void build_iprim(const char* name, uint32_t code) { build(name, code, true); }

Addr find_entry(const char* name, int len, int16_t* flag) {
    Addr e = index_find(name, len);
    int16_t imm = e ? nf_immediate(entry_nfa(e)) : 0;
    *flag = !e ? 0 : imm ? imm : 1;
    return e;
}

Addr find_app_entry(const char* name, int len) {
    // Any word defined after the built-ins is newer than all of them, so
    // the newest entry of the name is a built-in only when no such word exists.
    Addr e = index_find(name, len);
    return e && !is_builtin(e) ? e : 0;
}

int16_t prim_find() {
    int16_t flag;
    Addr e = find_parsed(&flag);
    vm().WA = e ? e : vm().DP0;
    return flag;
}

Addr set_WA(const char* name) {
    name_to_pad(name);
    if (prim_find() == 0) {
        out_error("%s: Word Not Found.\n", name);
        return 0;
    }
    return vm().WA;
}

const char* entry_name(Addr entry, char* buf, uint32_t cap) {
    Addr nf = entry_nfa(entry);
    arena_get_cstr(Addr(ld(nf + NF_NAME)), buf, cap);
    return buf;
}

void forget_word(Addr e) {
    char name[128];
    entry_name(e, name, sizeof name);
    uint32_t cfa = uint32_t(ld(e + CFA));
    bool data = cfa == C_do_variable || cfa == C_do_constant || cfa == C_do_colon ||
                cfa == C_do_allot;
    if (!data || ld(e + LFA) == 0 || !is_entry(e)) {
        out_error("Cannot forget %s!!\n", name);
        abort_F();
        return;
    }
    Addr nf = entry_nfa(e);
    if (heap_is_block(Addr(ld(nf + NF_NAME)), BlockKind::NameText)) heap_free(Addr(ld(nf + NF_NAME)));
    if (heap_is_block(nf, BlockKind::NameRecord)) heap_free(nf);
    Addr pfa = Addr(ld(e + PFA));
    if (cfa == C_do_colon && heap_is_block(pfa, BlockKind::List)) heap_free(pfa);
    if (cfa == C_do_allot && heap_is_block(pfa, BlockKind::Data)) heap_free(pfa);
    vm().DP = Addr(ld(e + LFA));
    // A built-in whose code field a script rewrote can be forgotten; its
    // block may then become an application's entry.
    auto at = std::lower_bound(builtins().begin(), builtins().end(), e);
    if (at != builtins().end() && *at == e) builtins().erase(at);
    heap_free(e);
    index_invalidate();
}

// ---- words -------------------------------------------------------------------

void minus_find() {
    Addr a = popsp_A();
    int16_t flag = 0;
    Addr e = 0;
    if (check_addr(a, 1)) {
        int n = int8_t(ldb(a));
        if (n < 0) n = 0;
        if (check_addr(a, uint32_t(n) + 1)) {
            char name[128];
            counted_text(a, name);
            e = find_entry(name, n, &flag);
        }
    }
    if (e) {
        pushsp_A(e);
        pushsp(flag == 1 ? 1 : -1);
    } else {
        pushsp_A(a);
        pushsp(0);
    }
}

Addr find_parsed(int16_t* flag) {
    // The name is looked up where it lies: pad holds at most 127 characters after its count.
    int len = int8_t(ldb(da::PAD));
    if (len < 0) len = 0;
    int16_t f;
    return find_entry(reinterpret_cast<const char*>(ptr(da::PAD + 1)), len, flag ? flag : &f);
}

void tick() {
    Addr w = parse_word(' ');
    if (!w) return;
    Addr e = find_parsed(nullptr);
    if (e) {
        pushsp_A(e);
    } else {
        pushsp_A(w);
        note_error("undefined word");
        abort_F();
    }
}

void immediate() {
    // The name record is wherever the newest entry's NFA points: a write
    // there may land on what the name index depends on.
    Addr a = (entry_nfa(vm().DP) + NF_IMMEDIATE) & ARENA_MASK;
    note_write(a, 2);
    st16(a, -1);
}

void do_smudge() {
    Addr e = popsp_A();
    if (!check_addr(e, ENTRY_SIZE)) return;
    Addr nf = entry_nfa(e);
    if (!check_addr(nf, NAMEFIELD_SIZE)) return;
    st16(nf + NF_SMUDGE, nf_smudge(nf) != 0 ? 0 : 1);
}

void forget() {
    if (!parse_word(' ')) return;
    char name[128];
    counted_text(da::PAD, name);
    if (!set_WA(name)) {
        abort_F();
        return;
    }
    if (!set_WA("fence")) {
        out_error("fence not found\n");
        abort_F();
        return;
    }
    vm().ABORT_FLAG = 0;
    char top[128];
    while (std::strcmp(entry_name(vm().DP, top, sizeof top), name) != 0) {
        forget_word(vm().DP);
        if (vm().ABORT_FLAG) break;
    }
    if (!vm().ABORT_FLAG) forget_word(vm().DP);
    app_words_recheck();
}

void complete_word(const std::string& prefix, std::vector<std::string>* out) {
    Addr e = vm().DP;
    for (int steps = 0; e && ld(e + LFA) != 0 && steps < MAX_WALK; ++steps) {
        if (nf_smudge(entry_nfa(e)) != 1) {
            char name[128];
            entry_name(e, name, sizeof name);
            if (name[0] && std::strncmp(name, prefix.c_str(), prefix.size()) == 0)
                out->push_back(name);
        }
        e = Addr(ld(e + LFA));
    }
}

void words() {
    out_puts("\n");
    int printed = 0;
    Addr e = vm().DP;
    for (int steps = 0; e && ld(e + LFA) != 0 && steps < MAX_WALK; ++steps) {
        if (kbd_key_waiting()) {
            int k = kbd_read_key();
            if (k == 27) return;
            kbd_read_key();
        }
        Addr nf = entry_nfa(e);
        if (nf_smudge(nf) == 0) {
            char name[128];
            out_printf("%16s ", entry_name(e, name, sizeof name));
            if (++printed % 4 == 0) out_puts("\n");
        }
        e = Addr(ld(e + LFA));
    }
    out_puts("\n");
}

// Parses a name and finds it as -find does; returns its entry, or 0 leaving
// the string's address on the stack.
static Addr find_next_name() {
    Addr w = parse_word(' ');
    if (!w) return 0;
    Addr e = find_parsed(nullptr);
    if (!e) pushsp_A(w);
    return e;
}

void dword() {
    Addr e = find_next_name();
    if (!e) return;
    char name[128];
    out_puts("Word       Addr     CFA      LFA      PFA      NFA      smud  immed\n");
    out_printf("%-10s %12lx %d\n", entry_name(e, name, sizeof name), (unsigned long)e,
               int(nf_immediate(entry_nfa(e))));
}

void vword() {
    Addr e = find_next_name();
    if (!e) return;
    char name[128];
    Addr nf = entry_nfa(e);
    out_printf("Word Address: %ld\n", (long)e);
    out_printf("NFA         : %s\n", entry_name(e, name, sizeof name));
    out_printf("  smudge    : %d\n", int(nf_smudge(nf)));
    out_printf("  immediate : %d\n", int(nf_immediate(nf)));
    out_printf("CFA         : %d\n", int(ld(e + CFA)));
    out_printf("LFA         : %d\n", int(ld(e + LFA)));
    out_printf("PFA         : %d\n", int(ld(e + PFA)));
    out_puts("\n");
}

void fence() {}
