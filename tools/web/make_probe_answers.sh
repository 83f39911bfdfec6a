#!/usr/bin/env bash
# Prints the answers a CMake configure found to its probes, as an initial cache for cmake -C:
#   tools/web/make_probe_answers.sh BUILD/CMakeCache.txt KEY >tools/web/probes/PACKAGE.cmake
# The answers are the results of CMake's check modules (include files, symbols, functions,
# libraries, sources that compile or run, type sizes, byte order), each a plain value: nothing
# that names a path, nothing else of the cache. KEY names the build they hold for;
# tools/web/build_libs.sh reads it from the "# key:" line and uses the answers only for the same.
set -euo pipefail
cache=$1
key=$2
[[ -f $cache ]] || { echo "make_probe_answers: no $cache" >&2; exit 1; }
echo "# The answers to a library's configure probes, for tools/web/build_libs.sh (cmake -C)."
echo "# Made by tools/web/make_probe_answers.sh from a configure that probed in full."
echo "# key: $key"
awk '
  function quoted(text) {
    gsub(/[\\"$]/, "\\\\&", text)
    return "\"" text "\""
  }
  /^\/\// { doc = substr($0, 3); next }
  /^[A-Za-z0-9_.+-]+:INTERNAL=/ {
    name = substr($0, 1, index($0, ":") - 1)
    value = substr($0, index($0, "=") + 1)
    names[++count] = name; docs[name] = doc; values[name] = value
  }
  { doc = "" }
  END {
    # A type size comes with the result of its compile, HAVE_<name>.
    for (i = 1; i <= count; i++) {
      name = names[i]
      if (docs[name] ~ /^CHECK_TYPE_SIZE: / && ("HAVE_" name) in docs) answer["HAVE_" name] = 1
      if (docs[name] ~ /^(Have (include|includes|symbol|function|library|variable|correct prototype for) |Test |CHECK_TYPE_SIZE: |Result of TEST_BIG_ENDIAN$|(NO_)?PIE \()/)
        answer[name] = 1
    }
    for (i = 1; i <= count; i++) {
      name = names[i]
      if (!(name in answer)) continue
      if (values[name] !~ /^[A-Za-z0-9_.+-]*$/) {
        print "make_probe_answers: " name " left out: \"" values[name] "\" is no plain value" > "/dev/stderr"
        continue
      }
      print "set(" name " " quoted(values[name]) " CACHE INTERNAL " quoted(docs[name]) ")"
    }
  }
' "$cache"
