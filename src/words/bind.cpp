// bind.cpp - the primitive words: one row per word (registry.h), and what
// they add to the engine reset.
#include "core/start.h"
#include "core/registry.h"
#include "words/words.h"

namespace {

// One row per primitive: the name a script uses, the word's code number and the routine that runs
// it. Several names differ from their routine: "dup" runs dup_, and "null->counted" runs the
// no-argument stack word, which the row's routine type selects over the bool helper of the same
// name. The two rows without a name carry key and c_type, the default routines behind key_vect and
// type_vect.
const WordRow primitive_words[] = {
    // stack
    {"dup", C_dup, dup_},
    {"?dup", C_query_dup, query_dup},
    {"2dup", C_two_dup, two_dup},
    {"swap", C_swap, swap},
    {"over", C_over, over},
    {"rot", C_rot, rot},
    {"-rot", 65, minus_rot},
    {"roll", 125, roll},
    {"pick", 124, pick},
    // memory
    {"@", C_fetch, fetch},
    {"!", C_store, store},
    {"+!", C_plus_store, plus_store},
    {"c@", C_c_fetch, c_fetch},
    {"c!", C_c_store, c_store},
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
    {"+", C_plus, plus},
    {"-", C_minus, minus},
    {"*", C_star, star},
    {"/", 63, slash},
    {"mod", 117, mod},
    {"/mod", 102, slash_mod},
    {"*/", 99, star_slash},
    {"*/mod", 101, star_slash_mod},
    {"1+", C_one_plus, one_plus},
    {"1-", C_one_minus, one_minus},
    {"2+", C_two_plus, two_plus},
    {"2-", C_two_minus, two_minus},
    {"2/", 41, two_slash},
    {"abs", 107, abs_},
    {"negate", 118, negate},
    {"max", C_max, max_},
    {"min", C_min, min_},
    // comparison and logic
    {"<", C_less, less},
    {">", C_greater, greater},
    {"=", C_equal, equal},
    {"u<", C_u_less, u_less},
    {"u>", C_u_greater, u_greater},
    {"0<", C_zero_less, zero_less},
    {"0>", C_zero_greater, zero_greater},
    {"0=", C_zero_equal, zero_equal},
    {"and", C_and, and_},
    {"or", C_or, or_},
    {"xor", C_xor, xor_},
    {"not", C_not, not_},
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
    // The whole table goes in with this one call, so a new primitive needs only a row above and
    // its routine declared in words.h.
    add_words(primitive_words);
}
