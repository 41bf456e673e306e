// quick.cpp - decoding lists, linking calls, flushing on a marked write.
#include "core/quick.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/barrier.h"
#include "core/machine.h"

const bool registered = add_part<QuickCache>(PART_QUICK);

namespace {

// Code retired by flushes while loops run is kept until none runs. A script
// that rewrites its own lists in a loop would pile it up: past this many
// instructions, nothing is decoded until the loops have ended.
constexpr size_t RETIRED_LIMIT = 1 << 16;

// Slots of the cache of entry lookups (a power of two, ENTRY_SLOT_BITS
// bits): the HTML reader's lists name a few hundred entries.
constexpr unsigned ENTRY_SLOT_BITS = 9;

// A word of the list as the walk meets it.
struct Word {
    Addr at;       // its cell
    QuickOp op;
    int32_t a;
    Addr b;
    Addr target;   // a branch's target cell
};

bool is_branch(QuickOp op) {
    return op == Q_zero_bran || op == Q_branch || op == Q_do_loop || op == Q_plus_loop;
}

// The words whose routines take the cell after them as their operand.
bool takes_operand(uint32_t code) {
    switch (code) {
    case C_lit: case C_quote: case C_zero_bran: case C_branch: case C_do_loop:
    case C_plus_loop: case C_dot_quote: case C_abort_quote: case C_do_compile:
        return true;
    default:
        return false;
    }
}

// The instruction of a word without an operand: an in-line word's own, or
// the routine table's.
QuickOp plain_op(uint32_t code) {
    switch (code) {
#define QUICK_CASE(c, body) \
    case c:                 \
        return Q_##body;
        QUICK_SIMPLE(QUICK_CASE)
        QUICK_STORES(QUICK_CASE)
#undef QUICK_CASE
    default:
        return Q_other;
    }
}

// The end (one past) of the heap block of the given kind that holds [a, a + n), or 0.
Addr block_end(Addr a, uint32_t n, BlockKind kind) {
    Addr start;
    uint32_t size;
    BlockKind k;
    if (!heap_block_at(a, &start, &size, &k) || k != kind) return 0;
    return uint64_t(a) + n <= uint64_t(start) + size ? start + size : 0;
}

// Empties the cache of entry lookups when the heap's blocks have changed
// since it was filled: a block freed and made again may be of another kind.
void entry_cache_check() {
    QuickCache& x = quick();
    uint32_t now = heap_changes();
    if (x.entry_ends.empty() || x.entry_changes != now) {
        x.entry_ends.assign(size_t(1) << ENTRY_SLOT_BITS, {0, 0});
        x.entry_changes = now;
    }
}

// block_end(a, 4, BlockKind::Entry) through the cache: lists name the same
// entries (dup, lit, +, the application's own) again and again, and the
// heap's books are a binary search of some 2,500 blocks.
Addr entry_block_end(Addr a) {
    std::pair<Addr, Addr>& slot = quick().entry_ends[(a * 0x9E3779B1u) >> (32 - ENTRY_SLOT_BITS)];
    if (slot.first != a) slot = {a, block_end(a, 4, BlockKind::Entry)};
    return slot.second;   // address 0 (an empty slot's) lies in no block: its end is 0 too
}

class Walk {
public:
    // Marking, a walk also notes the cells it reads in the decoded form's
    // record (checking builds) and looks entries up through the cache; else
    // it only reads, and asks the heap's books.
    Walk(Decoded* d, bool marking) : d_(d), marking_(marking) {}

    // Reads the list at head into words, as the plain loop would meet them
    // from head on; false when the list does not lie in a list block.
    bool read(Addr head, std::vector<Word>& words) {
        if (marking_) entry_cache_check();
        next_ = head;
        Addr end = block_end(head, 4, BlockKind::List);
        bool whole = end && walk(head, end, words);
        // The cells read, marked in one go; at least the head: an allocation
        // over it flushes even a list that runs plainly.
        if (marking_) mark_bytes(head, std::max(next_ - head, 4u), MARK_CODE, quick().marked);
        return whole;
    }

private:
    Decoded* d_;
    bool marking_;
    Addr next_ = 0;   // one past the last list cell read (they are read in a row)

    bool walk(Addr head, Addr end, std::vector<Word>& words) {
        for (Addr ip = head;; ip += 4) {
            if (ip + 4 > end) return false;
            Addr cell = Addr(cell_at(ip));
            if (cell == 0) {
                words.push_back({ip, Q_exit, 0, 0, 0});
                return true;
            }
            // The checking builds' fresh decodings ask the heap itself: a
            // stale cache then shows as a difference.
            Addr entry_end = marking_ ? entry_block_end(cell) : block_end(cell, 4, BlockKind::Entry);
            if (!entry_end) {   // no entry of the heap: its code field may change unnoted
                words.push_back({ip, Q_to_plain, int32_t(ip), 0, 0});
                continue;
            }
            uint32_t code = uint32_t(code_at(cell));
            if (!takes_operand(code)) {
                words.push_back(word(ip, cell, code, entry_end));
                continue;
            }
            if (ip + 8 > end) {   // the operand lies beyond the block: run the rest plainly
                words.push_back({ip, Q_to_plain, int32_t(ip), 0, 0});
                return true;
            }
            words.push_back(operand_word(ip, cell, code, cell_at(ip + 4)));
            ip += 4;
        }
    }

    // A list cell.
    int32_t cell_at(Addr a) {
        next_ = a + 4;
#ifdef VW_CHECKING
        if (marking_) d_->cells.push_back(ld(a));
#endif
        return ld(a);
    }

    // The code field of an entry the list names.
    int32_t code_at(Addr a) {
        if (marking_) mark_cell(a, MARK_CODE, quick().marked);
#ifdef VW_CHECKING
        if (marking_) d_->fields.push_back({a, ld(a)});
#endif
        return ld(a);
    }

    static Word word(Addr ip, Addr cell, uint32_t code, Addr entry_end) {
        Word w{ip, plain_op(code), int32_t(cell), ip + 4, 0};
        switch (code) {
        case C_do_colon:
            // An entry cut short before its PFA runs through the routine table.
            if (cell + 8 <= entry_end) w.op = Q_call;
            break;
        case C_zero: case C_one: case C_two: case C_three:
            w = {ip, Q_lit, int32_t(code - C_zero), 0, 0};
            break;
        case C_do_variable:
            w.op = Q_variable;
            break;
        case C_do_constant: case C_do_allot:
            w.op = Q_constant;
            break;
        default:
            break;
        }
        return w;
    }

    static Word operand_word(Addr ip, Addr cell, uint32_t code, int32_t operand) {
        // A branch counts cells from its operand cell, wrapping as the plain loop's IP does.
        Addr target = ip + 4 + Addr(operand) * 4u;
        switch (code) {
        case C_lit: case C_quote: return {ip, Q_lit, operand, 0, 0};
        case C_zero_bran: return {ip, Q_zero_bran, 0, 0, target};
        case C_branch: return {ip, Q_branch, 0, 0, target};
        case C_do_loop: return {ip, Q_do_loop, 0, 0, target};
        case C_plus_loop: return {ip, Q_plus_loop, 0, 0, target};
        default: return {ip, Q_other_operand, int32_t(cell), ip + 4, 0};
        }
    }
};

// A sequence of QUICK_SUPER or a scan loop's test: its instruction and its
// words' instructions.
struct Super {
    QuickOp op;
    uint8_t n;
    QuickOp words[4];
};

Super super_of(QuickOp op, std::initializer_list<QuickOp> words) {
    Super s{op, uint8_t(words.size()), {}};
    std::copy(words.begin(), words.end(), s.words);
    return s;
}

// The sequences that start with one instruction, the longest first, and
// the instructions that come second in them: most words start none, and
// their next word tells so at once.
struct Starting {
    std::vector<Super> supers;
    std::bitset<Q_COUNT> second;
};
using Supers = std::array<Starting, Q_COUNT>;

const Supers& supers() {
    static const Supers table = [] {
        Supers t;
        for (const Super& s : {
#define QUICK_ROW(name, words) super_of(Q_##name, {QUICK_EACH(QUICK_OP_OF, words)}),
                 QUICK_SUPER(QUICK_ROW)
#undef QUICK_ROW
             }) {
            t[s.words[0]].supers.push_back(s);
            t[s.words[0]].second.set(s.words[1]);
        }
        for (auto& starting : t)
            std::stable_sort(starting.supers.begin(), starting.supers.end(),
                             [](const Super& a, const Super& b) { return a.n > b.n; });
        return t;
    }();
    return table;
}

bool takes_arg(QuickOp op) { return op == Q_lit || op == Q_variable || op == Q_constant; }

// The sequence that starts at words[i]; none when one of its later words is
// a branch's target (a jump there must find an instruction of its own).
const Super* super_at(const std::vector<Word>& words, const std::vector<uint8_t>& target, size_t i) {
    const Starting& starting = supers()[words[i].op];
    if (i + 1 >= words.size() || !starting.second[words[i + 1].op] || target[i + 1]) return nullptr;
    for (const Super& s : starting.supers) {
        if (i + s.n > words.size()) continue;
        size_t k = 1;
        while (k < s.n && words[i + k].op == s.words[k] && !target[i + k]) ++k;
        if (k == s.n) return &s;
    }
    return nullptr;
}

// A scan loop of QUICK_SCANS starting at words[i], a `dup`: its instruction
// and the number of words it stands for (0: none starts there). Its words
// are `dup`, the test, `0bran` out of the loop, `1+` and `branch` back to
// the `dup`, and no branch leads into their middle.
std::pair<QuickOp, size_t> scan_at(const std::vector<Word>& words, const std::vector<uint8_t>& target, size_t i) {
    static const Super tests[] = {
#define QUICK_ROW(name, words, test) super_of(Q_##name, {QUICK_EACH(QUICK_OP_OF, words)}),
        QUICK_SCANS(QUICK_ROW)
#undef QUICK_ROW
    };
    for (const Super& test : tests) {
        size_t len = test.n + 4u;
        if (i + len > words.size()) continue;
        // The loop's end first: a branch back to this dup is rare.
        const Word& back = words[i + len - 1];
        if (back.op != Q_branch || back.target != words[i].at || words[i + len - 3].op != Q_zero_bran ||
            words[i + len - 2].op != Q_one_plus)
            continue;
        bool fits = true;
        for (size_t k = 1; fits && k < len; ++k) fits = !target[i + k];
        for (size_t k = 0; fits && k < test.n; ++k) fits = words[i + 1 + k].op == test.words[k];
        if (fits) return {test.op, len};
    }
    return {Q_COUNT, 0};
}

// The index of the instruction that starts at cell ip, or -1.
long word_at(const std::vector<Addr>& at, size_t words, Addr ip) {
    auto end = at.begin() + long(words);
    auto it = std::lower_bound(at.begin(), end, ip);
    return it != end && *it == ip ? long(it - at.begin()) : -1;
}

// The index of the word that starts at cell ip, or -1.
long word_at(const std::vector<Word>& words, Addr ip) {
    auto it = std::ranges::lower_bound(words, ip, {}, &Word::at);
    return it != words.end() && it->at == ip ? long(it - words.begin()) : -1;
}

// What a decoding works in, kept from one to the next so that its room is
// reused: a list is decoded once, but an application has hundreds.
struct Scratch {
    std::vector<Word> words;
    std::vector<uint8_t> target;                     // per word: a branch leads to it
    std::vector<std::pair<size_t, Addr>> branches;   // instruction, target cell
};

// Lays the words out as instructions, scan loops and sequences of
// QUICK_SUPER as one. A branch to a cell where no word starts gets an
// instruction of its own after the list's, which goes on plainly from there.
void assemble(Scratch& w, Decoded& d) {
    const std::vector<Word>& words = w.words;
    size_t n = words.size();
    std::vector<uint8_t>& target = w.target;
    target.assign(n, 0);
    size_t jumps = 0;
    for (const Word& word : words) {
        if (!is_branch(word.op)) continue;
        ++jumps;
        long t = word_at(words, word.target);
        if (t >= 0) target[size_t(t)] = 1;
    }
    // At most an instruction per word, and one per branch to a cell outside the list.
    d.code.reserve(n + jumps);
    d.at.reserve(n + jumps);
    std::vector<std::pair<size_t, Addr>>& branches = w.branches;
    branches.clear();
    const void* const* labels = quick().labels;
    for (size_t i = 0; i < n;) {
        if (words[i].op == Q_dup) {
            if (auto [op, len] = scan_at(words, target, i); len) {
                // Its exit is the 0bran's target; its literal the test's, if any.
                int32_t literal = 0;
                for (size_t j = i; j < i + len; ++j)
                    if (words[j].op == Q_lit) literal = words[j].a;
                branches.push_back({d.code.size(), words[i + len - 3].target});
                d.code.push_back({labels[op], nullptr, {literal, int32_t(words[i].at)}});
                d.at.push_back(words[i].at);
                i += len;
                continue;
            }
        }
        const Super* s = super_at(words, target, i);
        Ins in{labels[s ? s->op : words[i].op], nullptr, {words[i].a, int32_t(words[i].b)}};
        size_t len = s ? s->n : 1;
        if (s) {
            in.arg[1] = 0;
            int k = 0;
            for (size_t j = i; j < i + len; ++j)
                if (takes_arg(words[j].op)) in.arg[k++] = words[j].a;
        }
        const Word& last = words[i + len - 1];
        if (is_branch(last.op)) branches.push_back({d.code.size(), last.target});
        d.code.push_back(in);
        d.at.push_back(words[i].at);
        i += len;
    }
    d.words = d.code.size();
    for (auto [k, cell] : branches) {   // targets outside the list come after its instructions
        if (word_at(d.at, d.words, cell) >= 0) continue;
        d.code.push_back({labels[Q_to_plain], nullptr, {int32_t(cell), 0}});
        d.at.push_back(cell);
    }
    for (auto [k, cell] : branches) {
        long t = word_at(d.at, d.words, cell);
        if (t < 0) t = long(std::find(d.at.begin() + long(d.words), d.at.end(), cell) - d.at.begin());
        d.code[k].to = &d.code[size_t(t)];
    }
}

std::unique_ptr<Decoded> decode(Addr head, bool marking) {
    // Per thread: an engine runs on one thread at a time, and a decoding
    // calls nothing that decodes.
    static thread_local Scratch scratch;
    auto d = std::make_unique<Decoded>();
    d->head = head;
    scratch.words.clear();
    if (Walk(d.get(), marking).read(head, scratch.words)) assemble(scratch, *d);
    return d;
}

Decoded* decoded_of(const Ins* pc) {
    auto& by_code = quick().by_code;
    auto it = by_code.upper_bound(pc);
    if (it == by_code.begin()) return nullptr;
    Decoded* d = (--it)->second;
    return pc < d->code.data() + d->code.size() ? d : nullptr;
}

void free_retired() {
    QuickCache& x = quick();
    for (auto& d : quick().retired)
        if (!d->code.empty()) x.by_code.erase(d->code.data());
    quick().retired.clear();
    x.retired_size = 0;
    x.paused = false;
}

}  // namespace

void quick_bind(const void* const* labels) { quick().labels = labels; }

const Ins* quick_code(Addr head) {
    auto it = quick().lists.find(head);
    if (it == quick().lists.end()) {
        if (quick().paused) return nullptr;
        it = quick().lists.emplace(head, decode(head, true)).first;
        Decoded& d = *it->second;
        if (!d.code.empty()) quick().by_code[d.code.data()] = &d;
    }
    const Decoded& d = *it->second;
    return d.code.empty() ? nullptr : d.code.data();
}

void quick_link_call(Ins* call) {
    Addr e = Addr(call->arg[0]);
    mark_cell(e + PFA, MARK_CODE, quick().marked);
    Addr body = Addr(ld(e + PFA));
#ifdef VW_CHECKING
    if (Decoded* d = decoded_of(call)) d->fields.push_back({e + PFA, int32_t(body)});
#endif
    const Ins* code = body ? quick_code(body) : nullptr;
    if (code) {
        call->op = quick().labels[Q_call_direct];
        call->to = code;
    } else {
        call->op = quick().labels[Q_call_plain];
    }
}

void quick_flush() {
    unmark_all(quick().marked, MARK_CODE);
    ++quick().gen;
    QuickCache& x = quick();
    for (auto& [head, d] : quick().lists) {
        d->retired = true;
        x.retired_size += d->code.size();
        quick().retired.push_back(std::move(d));
    }
    quick().lists.clear();
    if (quick().running == 0)
        free_retired();
    else if (x.retired_size > RETIRED_LIMIT)
        x.paused = true;
}

namespace {
// A write to a list or a code field the decoded lists were made from flushes them.
[[maybe_unused]] const bool listening = (barrier_listen(MARK_CODE, quick_flush), true);
}  // namespace

void quick_reset() {
    quick().running = 0;
    quick_flush();
}

void quick_loop_leave() {
    if (--quick().running == 0 && !quick().retired.empty()) free_retired();
}

bool quick_stale(const Ins* pc) {
    const Decoded* d = decoded_of(pc);
    return !d || d->retired;
}

Addr quick_ip_of(const Ins* pc) {
    const Decoded* d = decoded_of(pc);
    return d ? d->at[size_t(pc - d->code.data())] : 0;
}

const Ins* quick_resume(const Ins* pc, Addr ip) {
    const Decoded* d = decoded_of(pc);
    if (!d || !quick_code(d->head)) return nullptr;
    const Decoded& now = *quick().lists.at(d->head);
    long i = word_at(now.at, now.words, ip);
    return i < 0 ? nullptr : &now.code[size_t(i)];
}

#ifdef VW_CHECKING
namespace {

// A fresh decoding of d's list gives d's instructions (calls linked since
// to the code their callees' PFAs name).
bool same_as_fresh(const Decoded& d) {
    auto fresh = decode(d.head, false);
    bool same = fresh->code.size() == d.code.size() && fresh->at == d.at;
    for (size_t i = 0; same && i < d.code.size(); ++i) {
        const Ins& was = d.code[i];
        const Ins& now = fresh->code[i];
        bool linked = now.op == quick().labels[Q_call] &&
                      (was.op == quick().labels[Q_call_plain] || was.op == quick().labels[Q_call_direct]);
        if (linked && was.op == quick().labels[Q_call_direct]) {
            auto callee = quick().lists.find(Addr(ld(Addr(was.arg[0]) + PFA)));
            linked = callee != quick().lists.end() && callee->second->code.data() == was.to;
        }
        bool target = (was.to == nullptr) == (now.to == nullptr) &&
                      (!now.to || was.to - d.code.data() == now.to - fresh->code.data());
        same = (was.op == now.op || linked) && was.arg[0] == now.arg[0] &&
               was.arg[1] == now.arg[1] && (target || linked);
    }
    return same;
}

}  // namespace
#endif

void quick_check([[maybe_unused]] const Ins* code) {
#ifdef VW_CHECKING
    const Decoded* d = decoded_of(code);
    if (!d) return;
    // The list's cells were read in a row from its head.
    size_t n = d->cells.size();
    bool same = n == 0 || std::memcmp(ptr(d->head), d->cells.data(), 4 * n) == 0;
    const std::pair<Addr, int32_t>* f = d->fields.data();
    for (size_t i = 0, k = d->fields.size(); same && i < k; ++i) same = ld(f[i].first) == f[i].second;
    if (same && ++quick().checks % 256 == 0) same = same_as_fresh(*d);
    if (!same) {
        std::fprintf(stderr, "decoded code out of step with the list at %u\n", d->head);
        std::abort();
    }
#endif
}
