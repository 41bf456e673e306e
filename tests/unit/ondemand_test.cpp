// Tests of on-demand streams: a producer thread's output read while it is
// made, kept a bounded lead ahead of the reader, repositioned back and
// forth, stopped when the reader closes, refused past its bound.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/ondemand.h"

namespace {

constexpr int LINES = 200000;   // "line 000000\n" ... 12 bytes each: 2.4 MB, over two leads
constexpr size_t LINE_LEN = 12;
static_assert(LINES * LINE_LEN > 2 * ON_DEMAND_LEAD);

struct Lines {
    std::atomic<size_t> made{0};     // bytes the producer has written
    std::atomic<bool> finished{false};
    std::atomic<bool> refused{false};   // a write was refused
};

// Writes the lines a hundred at a time, as a converter writes its buffer.
void write_lines(void* job, OnDemand* d) {
    auto* l = static_cast<Lines*>(job);
    std::string batch;
    char line[16];
    for (int i = 0; i < LINES; ++i) {
        std::snprintf(line, sizeof line, "line %06d\n", i);
        batch += line;
        if (i % 100 < 99) continue;
        if (!on_demand_write(d, batch.data(), batch.size())) {
            l->refused = true;
            break;
        }
        l->made += batch.size();
        batch.clear();
    }
    l->finished = true;
}

std::string line_at(Stream* s) {
    char buf[32];
    return stream_gets(s, buf, sizeof buf) > 0 ? buf : "(end)";
}

std::string line_text(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %06d\n", i);
    return buf;
}

bool eventually(const std::atomic<bool>& flag) {
    for (int i = 0; i < 500 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return flag;
}

TEST(OnDemand, TheReaderSeesTheFirstBytesWhileTheProducerStaysALeadAhead) {
    Lines l;
    Stream* s = on_demand_stream(ProducerJob{write_lines, &l, nullptr, "lines"}, size_t(1) << 30);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(line_at(s), line_text(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(l.made.load(), ON_DEMAND_LEAD + 65536) << "the producer waits a lead ahead";
    // Every line in order, to the end.
    for (int i = 1; i < LINES; ++i)
        if (line_at(s) != line_text(i)) FAIL() << "line " << i;
    EXPECT_EQ(line_at(s), "(end)");
    EXPECT_TRUE(eventually(l.finished));
    stream_close(s);
}

struct SeekCase {
    const char* name;
    long offset;
    int whence;
    std::string line;   // what is read there
};

TEST(OnDemand, RepositionsBackIntoWhatIsMadeAndOnBeyondIt) {
    const SeekCase cases[] = {
        {"back to the start", 0, SEEK_SET, line_text(0)},
        {"beyond what is made", long(LINES - 3) * long(LINE_LEN), SEEK_SET, line_text(LINES - 3)},
        {"back from there", -2 * long(LINE_LEN), SEEK_CUR, line_text(LINES - 4)},
        {"from the end", -long(LINE_LEN), SEEK_END, line_text(LINES - 1)},
        {"past the end", 5, SEEK_END, "(end)"},
        {"back into the middle", 7 * long(LINE_LEN), SEEK_SET, line_text(7)},
    };
    Lines l;
    Stream* s = on_demand_stream(ProducerJob{write_lines, &l, nullptr, "lines"}, size_t(1) << 30);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(line_at(s), line_text(0));
    EXPECT_EQ(stream_tell(s), long(LINE_LEN));
    for (const SeekCase& c : cases) {
        EXPECT_EQ(stream_seek(s, c.offset, c.whence), 0) << c.name;
        EXPECT_EQ(line_at(s), c.line) << c.name;
    }
    stream_close(s);
}

TEST(OnDemand, ClosingStopsTheProducer) {
    Lines l;
    Stream* s = on_demand_stream(ProducerJob{write_lines, &l, nullptr, "lines"}, size_t(1) << 30);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(line_at(s), line_text(0));
    stream_close(s);
    EXPECT_TRUE(eventually(l.finished));
    EXPECT_TRUE(l.refused) << "the producer stopped before its end";
}

std::string too_big_name;
void note_too_big(const char* name) { too_big_name = name; }

TEST(OnDemand, OutputPastTheBoundEndsTheStreamAndSaysSo) {
    Lines l;
    too_big_name.clear();
    const size_t bound = 150 * LINE_LEN;   // the second hundred lines do not fit, nor does any later write
    Stream* s = on_demand_stream(ProducerJob{write_lines, &l, note_too_big, "page.html"}, bound);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 100; ++i)
        if (line_at(s) != line_text(i)) FAIL() << "line " << i;
    EXPECT_EQ(line_at(s), "(end)");
    EXPECT_EQ(too_big_name, "page.html");
    EXPECT_TRUE(l.refused);
    stream_close(s);
}

}  // namespace
