// app_words.h - the words an application may define that the engine looks
// for, and acts on: utf8_text (its text is UTF-8), window_size (it is told
// the window's size, and resizes), char_widths (it is told the width of
// every character that is not one column wide), char_width_map (those
// widths go straight into its byte map). attrib_not_found, the
// first such word, is the viewer's (viewer/tokenizer.cpp).
//
// An application that defines none of them gets the 80 x 25 console of code
// page 437 bytes.
#pragma once

/**
 * Notes a new entry named name (len characters): Create calls it for every
 * entry it makes, so that defining utf8_text turns UTF-8 text on at once
 * and the output path only ever reads a flag.
 */
void app_word_made(const char* name, int len);

/**
 * Looks the words up again after entries went away (forget, every cold
 * start): UTF-8 text and the window's size only while their words exist;
 * without window_size the console goes back to 80 x 25.
 */
void app_words_recheck();

/**
 * At the start of sviewer: runs char_widths for every range of code points
 * that is not one column wide (the first time after its definition), then
 * window_size with the window's size (see app_window_resized). With
 * char_width_map ( -- addr n ) defined too, the ranges below n are written
 * into the n bytes at addr (a byte per code point) instead.
 */
void app_words_at_viewer_start();

/**
 * The console takes the window's size (cleared when that changes it), the
 * margins become 1 and the number of columns, and window_size runs with
 * ( cols rows ); a key read calls it when the window's size has changed.
 */
void app_window_resized();
