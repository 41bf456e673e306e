// support.h - a fresh interpreter for unit tests, with console output
// captured as the plain teletype rendering, and the helpers the tests share.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/arena.h"

/** Installs the subsystems, resets the engine, runs a cold start and discards its output. */
void boot_machine();
/** What the console and standard output received since the last call. */
std::string take_output();
/** Sets tib to line (as a refill would) with IN at 0. */
void set_line(const std::string& line);
/** Interprets text as the outer interpreter does, one word after another, until the line ends. */
void interpret(const std::string& text);

using Cells = std::vector<int32_t>;
/** The cells on the parameter stack, the bottom first. */
Cells stack();
/** The entry named name, or 0. */
Addr entry_of(const std::string& name);

/** A test that starts on a freshly booted machine. */
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { boot_machine(); }
};

/** A parameterised test that starts on a freshly booted machine. */
template <typename Case>
class MachineCaseTest : public MachineTest, public ::testing::WithParamInterface<Case> {};

/**
 * A name for a parameterised case made of its text: letters and digits as
 * they stand, the language's signs spelled out, joined by '_' ("-7 2 /"
 * gives "minus_7_2_slash").
 */
std::string case_name(const std::string& text);

/** Names each case after the text in one of its fields: CaseNamedBy<&Case::source>(). */
template <auto Field>
struct CaseNamedBy {
    template <typename Info>
    std::string operator()(const Info& info) const { return case_name(info.param.*Field); }
};

/** Makes dir the current directory until the end of the scope. */
struct InFolder {
    std::string before;
    explicit InFolder(const std::string& dir);
    ~InFolder();
};

/** A temporary directory, removed with everything in it at the end of the test. */
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    /** The path of name inside the directory. */
    std::string at(const std::string& name) const;
    /** Writes a file. */
    void write(const std::string& name, const std::string& text) const;
    /** The contents of a file ("" when it does not exist). */
    std::string read(const std::string& name) const;
    /** True when the file exists. */
    bool exists(const std::string& name) const;
};
