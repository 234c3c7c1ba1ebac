#!/usr/bin/env bash
# The script interpreter and the renderer's command line under libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, a minute each from the
# seed corpora: no crash, no sanitizer report, no broken promise (messages on
# one printable line, routines leaving the context as they found it, nothing
# painted outside an update rectangle) and no input slower than one second.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/fuzz.sh 60
