# Sourced by the stages that run programs built against an installed Vemora
# (examples/showcase_checksum, tests/consumer). They print
# "Vemora VERSION: showcase WxH, checksum C"; the reference line is made from
# the committed docs/showcase.png: its size and the Adler-32 checksum of its
# red, green and blue bytes, row by row. Needs ImageMagick; the sourcing
# script defines fail and version.
reference=$(convert docs/showcase.png -depth 8 rgb:- | od -An -v -tu1 |
  awk -v size="$(identify -format '%wx%h' docs/showcase.png)" \
    'BEGIN { a = 1; b = 0 }
     { for (i = 1; i <= NF; i++) { a = (a + $i) % 65521; b = (b + a) % 65521 } }
     END { printf "showcase %s, checksum %08x", size, b * 65536 + a }')

expect_checksum() {  # program output, what ran
  local output=${1%$'\r'}
  [[ "$output" == "Vemora $version: $reference" ]] || fail "$2 printed '$output', expected '$reference'"
}

same_as_reference() {  # png, what made it
  [ "$(compare -metric AE "$1" docs/showcase.png null: 2>&1)" = "0" ] ||
    fail "$2 does not paint docs/showcase.png"
}
