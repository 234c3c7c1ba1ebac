#!/usr/bin/env bash
# The script interpreter, the renderer's command line and the held raster
# against the immediate one under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, a minute each from the seed corpora: no crash,
# no sanitizer report, no broken promise (messages on one printable line,
# routines leaving the context as they found it, nothing painted outside an
# update rectangle, the same pixels both ways) and no input slower than one
# second.
set -euo pipefail
[ $# -eq 0 ] || { echo "60-fuzz: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
bash scripts/fuzz.sh 60
