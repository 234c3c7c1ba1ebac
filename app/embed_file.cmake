# Writes OUTPUT, a C++ source defining SYMBOL (the bytes of INPUT) and
# SYMBOL_SIZE, so the program carries the file and finds it from any
# directory.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "namespace vemora {\n\n"
  "extern const std::uint8_t ${SYMBOL}[${size}] = {\n    ${bytes}\n};\n"
  "extern const std::size_t ${SYMBOL}_SIZE = ${size};\n\n"
  "}  // namespace vemora\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
