// bind.cpp - the primitive words: one row per word (registry.h), and what
// they add to the engine reset.
#include "core/engine.h"
#include "core/registry.h"
#include "words/words.h"

namespace {

const WordRow primitive_words[] = {
    // stack
    {"dup", 61, dup_},
    {"?dup", 106, query_dup},
    {"2dup", 62, two_dup},
    {"swap", 60, swap},
    {"over", 123, over},
    {"rot", 59, rot},
    {"-rot", 65, minus_rot},
    {"roll", 125, roll},
    {"pick", 124, pick},
    // memory
    {"@", 69, fetch},
    {"!", 67, store},
    {"+!", 100, plus_store},
    {"c@", 68, c_fetch},
    {"c!", 66, c_store},
    {"count", 95, count},
    {"cmove", 108, cmove},
    {"cmove>", 109, cmove_up},
    {"fill", 110, fill_},
    // characters; key and c_type are the default routines of key_vect and type_vect
    {nullptr, C_key, key},
    {nullptr, C_c_type, c_type},
    {"?terminal", 176, query_terminal},
    {"emit", 50, emit},
    {"cr", 49, cr},
    {"space", 126, space},
    {"spaces", 127, spaces},
    // arithmetic
    {"+", 58, plus},
    {"-", 57, minus},
    {"*", 64, star},
    {"/", 63, slash},
    {"mod", 117, mod},
    {"/mod", 102, slash_mod},
    {"*/", 99, star_slash},
    {"*/mod", 101, star_slash_mod},
    {"1+", 37, one_plus},
    {"1-", 38, one_minus},
    {"2+", 39, two_plus},
    {"2-", 40, two_minus},
    {"2/", 41, two_slash},
    {"abs", 107, abs_},
    {"negate", 118, negate},
    {"max", 115, max_},
    {"min", 116, min_},
    // comparison and logic
    {"<", 56, less},
    {">", 55, greater},
    {"=", 54, equal},
    {"u<", 53, u_less},
    {"u>", 52, u_greater},
    {"0<", 34, zero_less},
    {"0>", 35, zero_greater},
    {"0=", 36, zero_equal},
    {"and", 122, and_},
    {"or", 120, or_},
    {"xor", 121, xor_},
    {"not", 119, not_},
    {"decimal", 103, decimal},
    {"hex", 104, hex},
    {"binary", 105, binary},
    {"base", 33, base},
    // double numbers
    {"d+", 171, d_plus},
    {"d-", 172, d_minus},
    {"d<", 173, d_less},
    {"dnegate", 174, dnegate},
    {"um*", 131, um_star},
    {"um/mod", 132, um_slash_mod},
    // number formatting; dot is also the default routine of dot_vect
    {"<#", 25, less_sharp},
    {"#", 26, sharp},
    {"#s", 28, sharp_s},
    {"hold", 29, hold},
    {"sign", 30, sign},
    {"#>", 27, sharp_greater},
    {".", C_dot, dot},
    {"u.", 130, u_dot},
    {"?", 175, query},
    // strings
    {"strcmp", 8, C_strcmp},
    {"strncmp", 7, C_strncmp},
    {"strcpy", 12, C_strcpy},
    {"strncpy", 11, C_strncpy},
    {"strcat", 10, C_strcat},
    {"strncat", 9, C_strncat},
    {"strlen", 13, C_strlen},
    {"atol", 16, C_atol},
    {"toupper", 14, C_toupper},
    {"tolower", 15, C_tolower},
    {">counted", 167, to_counted},
    {">null", 168, to_null},
    {"null->counted", 169, null_to_counted},
    {"-trailing", 143, dash_trailing},
    // system and diagnostics
    {"dump", 44, dump},
    {"time", 166, time_},
    {"argc", 164, argc},
    {"argv", 165, argv},
    {"forth-83", 112, forth_83},
    {"forth", 111, forth},
    {"printf", 24, prim_printf},
};

}  // namespace

void install_words() {
    add_words(primitive_words);
    on_engine_reset(reset_picture);
}
