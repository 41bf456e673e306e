#!/bin/sh
# The example host built against an installed tree, as a user of the
# library builds it: the build is installed into a temporary prefix,
# examples/host/host.cpp (installed with the docs) is compiled with the
# flags `pkg-config --cflags --libs vweaver` gives, and it shows the
# installed guide in its 60 x 15 box, pressing Space, then q.
#   example_host.sh BUILD_DIR CMAKE CXX
set -eu
build=$1 cmake=$2 cxx=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --prefix "$tmp/prefix" >/dev/null
pc=$(find "$tmp/prefix" -name vweaver.pc)
export PKG_CONFIG_PATH="$(dirname "$pc")"
docs="$tmp/prefix/share/doc/vweaver"
apps="$tmp/prefix/share/vweaver/examples"
fail() { echo "example_host: $*" >&2; exit 1; }
[ -e "$apps/host" ] && fail "the example host is installed among the applications"
[ -f "$docs/examples/host/host.cpp" ] || fail "no example host in $docs"
"$cxx" -std=c++20 -o "$tmp/host" "$docs/examples/host/host.cpp" $(pkg-config --cflags --libs vweaver)
cd "$tmp"
LD_LIBRARY_PATH="$(pkg-config --variable=libdir vweaver)" ./host "$apps/guide.app" "$apps/guide.sgm" > out.txt
rule="+------------------------------------------------------------+"
[ "$(head -1 out.txt)" = "$rule" ] || fail "no box of 60 columns: $(head -1 out.txt)"
grep -q "^|.*vweaver: a user guide.*|\$" out.txt || fail "the guide's first section is not in the box"
grep -q "^key ' '\$" out.txt && grep -q "^key 'q'\$" out.txt || fail "the keys were not pressed"
[ "$(tail -1 out.txt)" = "the application ended (status 0)" ] || fail "it ended with: $(tail -1 out.txt)"
echo "example host: $(grep -c '^+--' out.txt) box rules drawn"
