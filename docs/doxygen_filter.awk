# Doxygen's INPUT_FILTER for the public header (awk -f this header): the
# header's plain // comments, as they stand, become doxygen's. A comment and
# the declarations right below it form one member group, so that a comment
# over several exports documents each of them; a comment right above a type
# documents the type, and a trailing comment its member (///<), or each of the
# members declared on that line. The opening comment describes the file, and
# so does a section banner (text between "// ----" lines) that a comment
# follows; a banner right above declarations documents them.
function close_group() {
    if (open && declared) { print "///@}"; open = 0 }
}
function open_group() {
    close_group()
    if (!open) { print "///@{"; open = 1; declared = 0 }
}
# Prints the held comment (and the preprocessor lines after it) as a type's,
# a group's, or, at the end, the file's.
function flush(kind, i) {
    if (held_comment == 0) return
    if (kind == "file") print "/// \\file"
    else if (kind == "group") open_group()
    else close_group()
    for (i = 1; i <= held_comment; i++) print comment[i]
    for (i = 1; i <= held_lines; i++) print held[i]
    held_comment = 0; held_lines = 0
}
function hold(line) { comment[++held_comment] = line }
BEGIN { opening = 1; print "/// \\file" }
opening && /^\/\// { sub(/^\/\/ ?/, "/// "); print; next }
{ opening = 0 }
/^\/\/ ----------/ {
    if (in_banner) { in_banner = 0; next }
    flush("file"); in_banner = 1; next
}
in_banner { sub(/^\/\/ ?/, "/// "); hold($0); next }
# The C branch of an #ifdef __cplusplus is not what doxygen reads.
/^#else/ { in_else = 1 }
/^#endif/ { in_else = 0 }
in_else { print; next }
# Preprocessor lines other than #define, and the extern "C" braces, belong to
# no declaration.
(/^[ \t]*#/ && !/^#define/) || /^extern "C" \{/ || /^\}$/ {
    if (held_comment) held[++held_lines] = $0
    else print
    next
}
/^[ \t]*\/\// {
    if (held_lines) flush("file")
    if (depth > 0) { sub(/\/\//, "///"); print; next }
    sub(/\/\//, "///"); hold($0); next
}
/^[ \t]*$/ {
    if (held_comment) { held[++held_lines] = $0; next }
    if (depth == 0) close_group()
    print; next
}
{
    if (held_comment) flush($0 ~ /^(typedef )?(struct|enum)/ ? "type" : "group")
    if (open) declared = 1
    if ($0 ~ /[;{][ \t]*\/\/[^\/]/ || ($0 ~ /,[ \t]*\/\/[^\/]/ && depth > 0)) {
        text = $0; sub(/^.*\/\/ ?/, "", text)
        code = $0; sub(/[ \t]*\/\/.*$/, "", code)
        if (depth > 0 && code ~ /[a-zA-Z0-9_\]],[ \t]*[a-zA-Z_]/)
            print "///@{\n/// " text "\n" code "\n///@}"
        else
            print code " ///< " text
    } else print
    depth += gsub(/\{/, "{") - gsub(/\}/, "}")
}
END { flush("file"); close_group() }
