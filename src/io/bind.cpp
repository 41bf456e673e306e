// bind.cpp - the words of input sources, files, commands and sealed
// scripts: one row per word (registry.h), and what io plugs into core.
#include "core/start.h"
#include "core/registry.h"
#include "io/io.h"

namespace {

const WordRow io_words[] = {
    // input sources
    {"include", 170, include},
    {"load", 114, load},
    {"expect", 146, expect},
    {"span", 128, span},
    // file words
    {"READ", 160, file_READ},
    {"WRITE", 161, file_WRITE},
    {"APPEND", 162, file_APPEND},
    {"BINARY", 163, file_BINARY},
    {"fopen", 147, file_fopen},
    {"fclose", 148, file_fclose},
    {"fflush", 154, file_fflush},
    {"fgetc", 149, file_fgetc},
    {"fgets", 150, file_fgets},
    {"fputc", 151, file_fputc},
    {"fputs", 152, file_fputs},
    {"fcr", 153, file_fcr},
    {"fputline", 159, file_fputline},
    {"ftell", 155, file_ftell},
    {"fseek", 156, file_fseek},
    {"fread", 157, file_fread},
    {"fwrite", 158, file_fwrite},
    // operating-system commands
    {"system", 17, do_system},
    {"shell", 18, do_shell},
    {"dir", 20, do_dir},
    {"list", 19, do_list},
    {"edit", 22, do_edit},
    // sealed scripts
    {"seal", 177, seal},
};

}  // namespace

void install_io() {
    add_words(io_words);
    slots.open_startup_file = do_autoload;
    slots.close_source = close_include;
    slots.forget_sources = forget_sources;
}
