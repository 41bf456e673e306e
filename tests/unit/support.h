// support.h - a fresh interpreter for unit tests, with console output
// captured as the plain teletype rendering.
#pragma once
#include <string>

#include <gtest/gtest.h>

/** Boots a machine (cold start included) and discards the start-up output. */
void boot_machine();
/** What the console and standard output received since the last call. */
std::string take_output();
/** Sets tib to line (as a refill would) with IN at 0. */
void set_line(const std::string& line);
/** Interprets text as the outer interpreter does, one word after another, until the line ends. */
void interpret(const std::string& text);

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { boot_machine(); }
};
