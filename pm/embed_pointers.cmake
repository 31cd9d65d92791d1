# Writes OUT, a source file that holds the icon files given as id=path pairs
# in POINTERS (separated by commas) as byte arrays, for SysPointerImages().
string(REPLACE "," ";" pairs "${POINTERS}")
set(body "")
set(table "")
foreach(pair ${pairs})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 id)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "std::byte{0x\\1}," bytes "${hex}")
  string(APPEND body "const std::byte kPointer${id}[] = {${bytes}};\n")
  string(APPEND table "    {${id}, kPointer${id}},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Made by pm/embed_pointers.cmake from pm/pointers: do not edit.\n"
  "#include \"image/sys_pointers.h\"\n\nnamespace pm {\n\nnamespace {\n\n${body}\n"
  "const SysPointerImage kImages[] = {\n${table}};\n\n}  // namespace\n\n"
  "std::span<const SysPointerImage> SysPointerImages() { return kImages; }\n\n}  // namespace pm\n")
file(RENAME "${OUT}.tmp" "${OUT}")
