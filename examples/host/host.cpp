// host.cpp - a program that shows a document through the vweaver engine in
// an area of its own: the engine's 60 x 15 screen in a box the host draws,
// a key pressed each time the application waits for one.
//
//   c++ -o host host.cpp $(pkg-config --cflags --libs vweaver)
//   ./host APP.app DOCUMENT [KEYS]
//
// KEYS are the keys pressed in turn (default " q": the next page, then
// quit); the screen is drawn before each of them.
#include <cstdio>
#include <string>

#include <vweaver.h>

struct Area {
    vw_Engine* engine = nullptr;
    const char* keys = " q";
};

// Draws the engine's screen inside a box.
void draw(vw_Engine* engine) {
    int cols, rows;
    vw_screen_size(engine, &cols, &rows);
    std::string rule = "+" + std::string(size_t(cols), '-') + "+";
    std::printf("%s\n", rule.c_str());
    for (int row = 1; row <= rows; ++row) {
        char text[4096];
        vw_screen_text(engine, row, text, sizeof text);
        std::printf("|%s|\n", text);
    }
    std::printf("%s\n", rule.c_str());
}

// The application waits for a key: show the screen, then press the next one.
long read_keys(void* ud, char* buf, size_t) {
    Area* area = static_cast<Area*>(ud);
    draw(area->engine);
    if (!*area->keys) return 0;   // no more keys: the input ends
    std::printf("key '%c'\n", *area->keys);
    buf[0] = *area->keys++;
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: host APP.app DOCUMENT [KEYS]\n");
        return 2;
    }
    Area area;
    if (argc > 3) area.keys = argv[3];
    vw_Host host{};
    host.ud = &area;
    host.read_keys = read_keys;
    vw_Result r;
    area.engine = vw_create(&host, &r);
    if (!area.engine) {
        std::fprintf(stderr, "host: %s\n", r.message);
        return 1;
    }
    vw_set_window(area.engine, 60, 15);
    r = vw_show_document(area.engine, argv[1], argv[2]);
    std::printf("%s (status %d)%s%s\n",
                r.status == VW_ENDED ? "the application ended" : r.status == VW_OK ? "done" : "failed",
                r.exit_status, *r.message ? ": " : "", r.message);
    vw_destroy(area.engine);
    return r.status == VW_OK || (r.status == VW_ENDED && r.exit_status == 0) ? 0 : 1;
}
